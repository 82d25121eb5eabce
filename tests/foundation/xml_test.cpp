// The XML writer and reader. Index, in file order: the writer's exact
// output, round trips, a file Python wrote, declarations; refused values and
// tags, comments over lines, small destinations and entities, skipping
// data, malformed input; the writer's misuse and write errors.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <string>

#include "log_capture.h"
#include "test_helpers.h"
#include "xml_reader.h"
#include "xml_writer.h"

namespace
{
// The fixture's logged, count_logged and log read what the code under test logged, and dir gives
// paths for files.
class Xml : public LogCapture
{
 protected:
  // Reads text through the file reader.
  struct source
  {
    FILE *f;
    zorv_xml_file_reader *reader;
    // Makes an in-memory stream one byte larger than the text, writes the text and rewinds, so the
    // reader starts at the first byte.
    explicit source(const std::string &text)
    {
      f = fmemopen(nullptr, text.size() + 1, "w+");
      fwrite(text.data(), 1, text.size(), f);
      rewind(f);
      reader = new zorv_xml_file_reader(f);
    }
    // The reader is deleted before its stream is closed.
    ~source()
    {
      delete reader;
      fclose(f);
    }
  };

  // Runs xmllint with --noout on the file with a limit of 30. A nonzero exit fails the test and
  // shows xmllint's output along with the file.
  void expect_xmllint_accepts(const std::string &path)
  {
    child_result r = run_child("/usr/bin/xmllint", {"--noout", path}, {}, 30);
    EXPECT_EQ(0, r.exit_status) << r.output << read_file(path);
  }
};

// Writes a small configuration with nested lists and values.
void write_config(zorv_xml_writer *w, const char *value)
{
  w->write_header();
  w->write_tag("config", 1);
  w->write_tag("name", 0);
  w->write_string(value);
  w->end_tag("name", 0);
  w->write_tag("window", 1);
  w->write_tag("x", 0);
  w->write_string("-17");
  w->end_tag("x", 0);
  w->write_tag("title", 0);
  w->write_string("a<b & c > d");
  w->end_tag("title", 0);
  w->end_tag("window", 1);
  // Tags written with 1 put their content on separate lines, indented two spaces per level, while
  // with 0 the value stays inline. The bytes run i * 7 + 1, so the first is 0x01 and the last is
  // 32 * 7 + 1 = 225, or 0xe1.
  unsigned char bytes[33];
  for (int i = 0; i < 33; i++)
    bytes[i] = (unsigned char)(i * 7 + 1);
  w->write_tag("blob", 1);
  w->write_cdata(bytes, 33);
  w->end_tag("blob", 1);
  w->end_tag("config", 1);
}
}  // namespace

TEST_F(Xml, WriterOutputIsExactAndValid)
{
  std::string path = dir.file("out.xml");
  FILE *f = fopen(path.c_str(), "w");
  zorv_xml_file_writer w(f);
  write_config(&w, "plain");
  EXPECT_EQ(1, w.close_file());
  // The CDATA block starts at column 0 and holds the bytes as hex, 32 bytes (64 digits) per line,
  // so the 33rd byte, e1, sits alone on the next line. &, < and > in values are escaped.
  std::string expected =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
      "<config>\n"
      "  <name>plain</name>\n"
      "  <window>\n"
      "    <x>-17</x>\n"
      "    <title>a&lt;b &amp; c &gt; d</title>\n"
      "  </window>\n"
      "  <blob>\n"
      "<![CDATA[\n"
      "01080f161d242b323940474e555c636a71787f868d949ba2a9b0b7bec5ccd3da\n"
      "e1\n"
      "]]>\n"
      "  </blob>\n"
      "</config>\n";
  EXPECT_EQ(expected, read_file(path));
  expect_xmllint_accepts(path);
}

TEST_F(Xml, RoundTripOfNestedValuesWithEscapesAndNonAscii)
{
  struct
  {
    const char *written;
    const char *read_back;
  } values[] = {
      {"a<b & c", "a<b & c"},
      {"&amp; literally", "&amp; literally"},
      {"caf\xC3\xA9 \xE2\x80\x9Cquoted\xE2\x80\x9D", "cafe \"quoted\""},
      {"tab\there\nnewline", "tab?here?newline"},
      {"\xC2\xAB" "guillemets" "\xC2\xBB", "<<guillemets>>"},
      {"\xE4\xB8\xAD\xFF", "?."},  // no table text: '?'; a byte that never starts a sequence reads as '.'
      {"", ""},
  };
  // Each value goes through write_config and back. &, < and > come back as written, a literal
  // "&amp;" included, while characters outside 32..126 are replaced on writing, tab and newline by
  // '?'.
  for (auto &v : values)
  {
    SCOPED_TRACE(v.written);
    std::string path = dir.file("rt.xml");
    FILE *f = fopen(path.c_str(), "w");
    zorv_xml_file_writer w(f);
    write_config(&w, v.written);
    ASSERT_EQ(1, w.close_file());
    expect_xmllint_accepts(path);

    f = fopen(path.c_str(), "r");
    zorv_xml_file_reader r(f);
    char line[200], tag[100], text[200];
    // The declaration line is read with fgets and checked on its own before tags are read from the
    // same stream.
    ASSERT_NE(nullptr, fgets(line, sizeof(line), f));
    EXPECT_EQ(1, r.check_xml_header_string(line));
    ASSERT_EQ(1, r.read_tag(tag, sizeof(tag)));
    EXPECT_STREQ("config", tag);
    ASSERT_EQ(1, r.read_tag(tag, sizeof(tag)));
    EXPECT_STREQ("name", tag);
    EXPECT_EQ(1, r.read_data(text, sizeof(text)));
    EXPECT_STREQ(v.read_back, text);
    ASSERT_EQ(1, r.read_tag(tag, sizeof(tag)));
    EXPECT_STREQ("window", tag);
    ASSERT_EQ(1, r.read_tag(tag, sizeof(tag)));
    int x = 0;
    EXPECT_EQ(1, r.read_data(&x));
    EXPECT_EQ(-17, x);
    ASSERT_EQ(1, r.read_tag(tag, sizeof(tag)));
    EXPECT_EQ(1, r.read_data(text, sizeof(text)));
    EXPECT_STREQ("a<b & c > d", text);
    // A closing tag returns 0 and writes its name with a leading '/'.
    EXPECT_EQ(0, r.read_tag(tag, sizeof(tag)));  // </window>
    EXPECT_STREQ("/window", tag);
    ASSERT_EQ(1, r.read_tag(tag, sizeof(tag)));
    unsigned char bytes[40];
    // read_cdata returns the byte count and also consumes </blob>, so the next read_tag meets
    // </config>.
    ASSERT_EQ(33, r.read_cdata(bytes, sizeof(bytes)));
    for (int i = 0; i < 33; i++)
      EXPECT_EQ((unsigned char)(i * 7 + 1), bytes[i]);
    EXPECT_EQ(0, r.read_tag(tag, sizeof(tag)));  // </config>
    EXPECT_EQ(nullptr, r.innermost_tag());
    EXPECT_EQ(0, r.read_tag(tag, sizeof(tag)));  // end of input
    fclose(f);
  }
  // Writing the non-ASCII values logs the replacement, and no pop_stack_entry warning means every
  // closing tag matched.
  EXPECT_TRUE(logged("characters outside 32..126 replaced"));
  EXPECT_FALSE(logged("pop_stack_entry"));
}

TEST_F(Xml, ReadsFileWrittenByPython)
{
  std::string path = dir.file("py.xml");
  const char *script =
      "import sys, xml.etree.ElementTree as ET\n"
      "root = ET.Element('settings')\n"
      "ET.SubElement(root, 'game_host').text = 'example <host> & co'\n"
      "ET.SubElement(root, 'game_port').text = '3020'\n"
      "chars = ET.SubElement(root, 'characters')\n"
      "for n in ['Alda', 'Bren']:\n"
      "  c = ET.SubElement(chars, 'character')\n"
      "  ET.SubElement(c, 'name').text = n\n"
      "  ET.SubElement(c, 'skip').text = 'unknown'\n"
      "ET.indent(root)\n"
      "with open(sys.argv[1], 'w') as f:\n"
      "  f.write('<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\\n')\n"
      "  f.write(ET.tostring(root, encoding='unicode'))\n";
  child_result py = run_child("/usr/bin/python3", {"-c", script, path}, {}, 30);
  ASSERT_EQ(0, py.exit_status) << py.output;

  FILE *f = fopen(path.c_str(), "r");
  zorv_xml_file_reader r(f);
  char line[200], tag[100], text[200];
  ASSERT_NE(nullptr, fgets(line, sizeof(line), f));
  EXPECT_EQ(1, r.check_xml_header_string(line));
  std::string seen;
  // Closing tags return 0 too, so the loop continues while any tag is open and ends at a 0 with
  // the stack empty. For a closing tag, tag holds a name starting with '/', which matches no
  // branch.
  while (r.read_tag(tag, sizeof(tag)) || r.innermost_tag())
  {
    if (!strcmp(tag, "game_host") || !strcmp(tag, "name"))
    {
      ASSERT_EQ(1, r.read_data(text, sizeof(text)));
      seen += std::string(tag) + "=" + text + ";";
    }
    else if (!strcmp(tag, "game_port"))
    {
      int port = 0;
      ASSERT_EQ(1, r.read_data(&port));
      seen += "port=" + std::to_string(port) + ";";
    }
    else if (!strcmp(tag, "skip"))
      r.skip_data();
  }
  fclose(f);
  EXPECT_EQ("game_host=example <host> & co;port=3020;name=Alda;name=Bren;", seen);
  EXPECT_FALSE(logged("Warning"));
}

TEST_F(Xml, DeclarationChecks)
{
  source s("");
  struct
  {
    const char *line;
    int ok;
    const char *warning;
  } cases[] = {
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n", 1, nullptr},
      {"<?XML encoding = \"x\"   version=\"1\" ?>", 1, nullptr},
      {"<?xml version=\"1.0\"?>", 0, "didn't get encoding."},
      {"<?xml encoding=\"a\"?>", 0, "didn't get version."},
      {"<?xml ?>", 0, "didn't get either version or encoding."},
      {"<?xml", 0, "didn't get either version or encoding."},
      {"<xml version=\"1\" encoding=\"2\"?>", 0, "missing opening '<?xml' tag."},
      {"<?xml version='1.0' encoding='us-ascii'?>", 0, "'version' tag found, but no opening version quote."},
      {"<?xml version \"1.0\"", 0, "'version' tag found, but no version."},
      {"<?xml version=\"1.0\" encoding=\"abc", 0, "'encoding' tag found, but no closing encoding quote."},
      {"<?xml version=\"1.0\" standalone=\"yes\"?>", 0, "unknown tag found."},
      {nullptr, 0, "missing opening"},
  };
  // The declaration keyword may be uppercase, spaces may surround '=', and version and encoding
  // may come in either order. Both need double quotes, and no other attribute may appear. Each
  // refusal logs its reason after the "check_xml_header_string(), " prefix.
  for (auto &c : cases)
  {
    SCOPED_TRACE(c.line ? c.line : "NULL");
    EXPECT_EQ(c.ok, s.reader->check_xml_header_string(c.line));
    if (c.warning)
    {
      EXPECT_TRUE(logged(std::string("check_xml_header_string(), ") + c.warning)) << log();
    }
  }
}

TEST_F(Xml, RefusedValuesKeepTheStackRight)
{
  // Values with a newline or a byte above 126 are refused, "12x" reads as 12, and "abc" leaves
  // value at 12. Each refused read still consumes its closing tag, so after <d> the depth is back
  // to 1 and no mismatch is logged.
  source s("<a><b>line\nfeed</b><c>x\xE9y</c><n>12x</n><m>abc</m><d>ok</d></a>");
  char tag[100], text[100];
  ASSERT_EQ(1, s.reader->read_tag(tag, sizeof(tag)));
  ASSERT_EQ(1, s.reader->read_tag(tag, sizeof(tag)));
  EXPECT_EQ(0, s.reader->read_data(text, sizeof(text)));
  ASSERT_EQ(1, s.reader->read_tag(tag, sizeof(tag)));
  EXPECT_EQ(0, s.reader->read_data(text, sizeof(text)));
  int value = 5;
  ASSERT_EQ(1, s.reader->read_tag(tag, sizeof(tag)));
  EXPECT_EQ(1, s.reader->read_data(&value));
  EXPECT_EQ(12, value);
  ASSERT_EQ(1, s.reader->read_tag(tag, sizeof(tag)));
  EXPECT_EQ(0, s.reader->read_data(&value));
  EXPECT_EQ(12, value);
  EXPECT_TRUE(logged("got non-number'abc'."));
  ASSERT_EQ(1, s.reader->read_tag(tag, sizeof(tag)));
  EXPECT_STREQ("d", tag);
  EXPECT_EQ(1, s.reader->read_data(text, sizeof(text)));
  EXPECT_STREQ("ok", text);
  EXPECT_EQ(1, s.reader->depth());
  EXPECT_EQ(0, s.reader->read_tag(tag, sizeof(tag)));
  EXPECT_EQ(nullptr, s.reader->innermost_tag());
  EXPECT_FALSE(logged("did not match"));
}

TEST_F(Xml, CommentsAndDeclarationsMaySpanLines)
{
  // A comment holding tags, brackets, line breaks and a byte above 126; a
  // declaration over two lines; a comment inside a skipped element.
  source s("<?xml version=\"1.0\"\n  encoding=\"UTF-8\"?>\n<top>\n<!-- off for now:\n"
           "  <a>1</a> a > b, c < d\t\xE9 -- still -->\n<a>2</a><!---->"
           "<skip><x>1</x><!-- <y>\n</y> --></skip><b>3</b></top>");
  char tag[100], text[100];
  // The declaration comes back as an open tag with its line break turned into a space. read_tag
  // pushes it, so the test pops it by hand with the '/' form of its name, as it does for each
  // comment below.
  ASSERT_EQ(ZORV_XML_TAG_OPEN, s.reader->read_tag(tag, sizeof(tag)));
  EXPECT_STREQ("?xml version=\"1.0\"   encoding=\"UTF-8\"?", tag);
  s.reader->pop_stack_entry((std::string("/") + tag).c_str());
  ASSERT_EQ(ZORV_XML_TAG_OPEN, s.reader->read_tag(tag, sizeof(tag)));
  EXPECT_STREQ("top", tag);
  ASSERT_EQ(ZORV_XML_TAG_OPEN, s.reader->read_tag(tag, sizeof(tag)));
  // Only 41 characters are compared, which takes in the tab (now a space) and stops before the
  // byte above 126.
  EXPECT_EQ(0, strncmp(tag, "!-- off for now:   <a>1</a> a > b, c < d ", 41)) << tag;
  s.reader->pop_stack_entry((std::string("/") + tag).c_str());
  ASSERT_EQ(ZORV_XML_TAG_OPEN, s.reader->read_tag(tag, sizeof(tag)));
  EXPECT_STREQ("a", tag);
  ASSERT_EQ(1, s.reader->read_data(text, sizeof(text)));
  EXPECT_STREQ("2", text);
  ASSERT_EQ(ZORV_XML_TAG_OPEN, s.reader->read_tag(tag, sizeof(tag)));
  EXPECT_STREQ("!----", tag);
  s.reader->pop_stack_entry((std::string("/") + tag).c_str());
  ASSERT_EQ(ZORV_XML_TAG_OPEN, s.reader->read_tag(tag, sizeof(tag)));
  EXPECT_STREQ("skip", tag);
  // skip_data passes over the comment inside <skip>, tags and line break included.
  s.reader->skip_data();
  ASSERT_EQ(ZORV_XML_TAG_OPEN, s.reader->read_tag(tag, sizeof(tag)));
  EXPECT_STREQ("b", tag);
  ASSERT_EQ(1, s.reader->read_data(text, sizeof(text)));
  EXPECT_STREQ("3", text);
  EXPECT_EQ(0, s.reader->read_tag(tag, sizeof(tag)));
  EXPECT_EQ(nullptr, s.reader->innermost_tag());
  EXPECT_FALSE(logged("Warning")) << log();

  // A comment that never ends is the end of the input.
  source open_comment("<a><!-- <b>1</b>");
  ASSERT_EQ(ZORV_XML_TAG_OPEN, open_comment.reader->read_tag(tag, sizeof(tag)));
  EXPECT_EQ(0, open_comment.reader->read_tag(tag, sizeof(tag)));
  EXPECT_TRUE(logged("got EOF before trailing bracket."));
}

TEST_F(Xml, RefusedTagsAreToldFromClosingTagsAndLogged)
{
  // An opening tag over two lines and a value over two lines: each refused
  // with a log line, and reading goes on.
  source s("<top><a\n>1</a><b>two\nlines</b><c>3</c>\n</top>");
  char tag[100], text[100];
  ASSERT_EQ(ZORV_XML_TAG_OPEN, s.reader->read_tag(tag, sizeof(tag)));
  // A line break inside a tag makes read_tag return ZORV_XML_TAG_REFUSED. The tag is still pushed,
  // so depth is 2 and skip_data must pop it. The log names the enclosing tag, 'top'.
  ASSERT_EQ(ZORV_XML_TAG_REFUSED, s.reader->read_tag(tag, sizeof(tag)));
  EXPECT_EQ(2, s.reader->depth());
  EXPECT_EQ(1, count_logged("refused a block holding a control or non-ASCII character in 'top'."));
  s.reader->skip_data();
  EXPECT_EQ(1, s.reader->depth());
  ASSERT_EQ(ZORV_XML_TAG_OPEN, s.reader->read_tag(tag, sizeof(tag)));
  EXPECT_STREQ("b", tag);
  // A value spread over two lines is refused with a log line that names its tag but not its text.
  EXPECT_EQ(0, s.reader->read_data(text, sizeof(text)));
  EXPECT_EQ(1, count_logged("refused a block holding a control or non-ASCII character in 'b'."));
  EXPECT_FALSE(logged("two")) << "a refused value is never shown";
  ASSERT_EQ(ZORV_XML_TAG_OPEN, s.reader->read_tag(tag, sizeof(tag)));
  EXPECT_STREQ("c", tag);
  ASSERT_EQ(1, s.reader->read_data(text, sizeof(text)));
  EXPECT_STREQ("3", text);
  EXPECT_EQ(0, s.reader->read_tag(tag, sizeof(tag)));
  EXPECT_EQ(nullptr, s.reader->innermost_tag());
}

TEST_F(Xml, SmallDestinationsAndEntities)
{
  source s("<v>abcdefgh</v><w>&lt;&quot;&gt;</w><c><![CDATA[\n0a0b0c0d\n]]></c><e>x</e>");
  char tag[100], text[4];
  unsigned char bytes[2];
  ASSERT_EQ(1, s.reader->read_tag(tag, sizeof(tag)));
  // A value longer than the destination is cut to size - 1 characters and still returns 1.
  EXPECT_EQ(1, s.reader->read_data(text, sizeof(text)));
  EXPECT_STREQ("abc", text);
  ASSERT_EQ(1, s.reader->read_tag(tag, sizeof(tag)));
  char wide[40];
  // &lt; and &gt; are decoded, while &quot; is left as written and logged.
  EXPECT_EQ(1, s.reader->read_data(wide, sizeof(wide)));
  EXPECT_STREQ("<&quot;>", wide);
  EXPECT_TRUE(logged("unknown '&' conversion found?"));
  ASSERT_EQ(1, s.reader->read_tag(tag, sizeof(tag)));
  // read_cdata stops at the destination size, 2 bytes here, yet still finishes the element: the
  // stack is empty afterwards and <e> reads next.
  EXPECT_EQ(2, s.reader->read_cdata(bytes, sizeof(bytes)));
  EXPECT_EQ(0x0a, bytes[0]);
  EXPECT_EQ(0x0b, bytes[1]);
  EXPECT_EQ(nullptr, s.reader->innermost_tag());
  ASSERT_EQ(1, s.reader->read_tag(tag, sizeof(tag)));
  EXPECT_STREQ("e", tag);
}

TEST_F(Xml, SkipDataSkipsNestedElements)
{
  source s("<top><skip><x>1</x><!-- note --><y><z>2</z></y></skip><keep>k</keep></top>");
  char tag[100], text[100];
  ASSERT_EQ(1, s.reader->read_tag(tag, sizeof(tag)));
  ASSERT_EQ(1, s.reader->read_tag(tag, sizeof(tag)));
  // skip_data passes nested elements and comments up to the matching </skip> and pops it, leaving
  // depth 1.
  s.reader->skip_data();
  EXPECT_EQ(1, s.reader->depth());
  ASSERT_EQ(1, s.reader->read_tag(tag, sizeof(tag)));
  EXPECT_STREQ("keep", tag);
  EXPECT_EQ(1, s.reader->read_data(text, sizeof(text)));
  EXPECT_STREQ("k", text);

  source empty("<a>");
  // skip_data called before any tag is read only logs.
  empty.reader->skip_data();
  EXPECT_TRUE(logged("you must read at least the opening tag before skipping data."));
}

TEST_F(Xml, MalformedInputGivesErrorsWithoutCrash)
{
  char tag[100], text[100];
  {
    source s("<a><b>unclosed");
    ASSERT_EQ(1, s.reader->read_tag(tag, sizeof(tag)));
    ASSERT_EQ(1, s.reader->read_tag(tag, sizeof(tag)));
    // An unclosed value returns 0 and logs the missing bracket, and later reads return 0.
    EXPECT_EQ(0, s.reader->read_data(text, sizeof(text)));
    EXPECT_TRUE(logged("got EOF before trailing bracket."));
    EXPECT_EQ(0, s.reader->read_tag(tag, sizeof(tag)));
  }
  {
    source s("</stray><a>1</b>");
    // A closing tag with nothing open is ignored with a log line. A closing tag that differs from
    // the open one still pops it, so read_data returns 1, logs the mismatch and the depth falls to
    // 0.
    EXPECT_EQ(0, s.reader->read_tag(tag, sizeof(tag)));
    EXPECT_TRUE(logged("closing tag 'stray' without an open tag, ignored."));
    ASSERT_EQ(1, s.reader->read_tag(tag, sizeof(tag)));
    EXPECT_EQ(1, s.reader->read_data(text, sizeof(text)));
    EXPECT_TRUE(logged("popped tag 'b' did not match expected tag 'a'."));
    EXPECT_EQ(0, s.reader->depth());
  }
  {
    std::string deep;
    for (int i = 0; i < 10000; i++)
      deep += "<d>";
    source s(deep);
    int opened = 0;
    // Opening tags stop being accepted at ZORV_XML_MAX_DEPTH: read_tag then returns 0 and logs,
    // and skip_data then runs on the full stack.
    while (s.reader->read_tag(tag, sizeof(tag)))
      opened++;
    EXPECT_EQ(ZORV_XML_MAX_DEPTH, opened);
    EXPECT_TRUE(logged("tags nested too deep."));
    s.reader->skip_data();
  }
  {
    source s("<a><c><![CDATX[00]]></c>");
    unsigned char bytes[4];
    ASSERT_EQ(1, s.reader->read_tag(tag, sizeof(tag)));
    ASSERT_EQ(1, s.reader->read_tag(tag, sizeof(tag)));
    // A CDATA section with a misspelled header gives 0.
    EXPECT_EQ(0, s.reader->read_cdata(bytes, sizeof(bytes)));
    EXPECT_TRUE(logged("did not get ![CDATA[ header."));
  }
  {
    source s("<a>");
    // A NULL or zero-size destination gives 0, and read_tag logs each of its two cases.
    EXPECT_EQ(0, s.reader->read_tag(nullptr, 10));
    EXPECT_EQ(0, s.reader->read_tag(tag, 0));
    EXPECT_EQ(0, s.reader->read_data((char *)nullptr, 10));
    EXPECT_EQ(0, s.reader->read_data((int *)nullptr));
    EXPECT_EQ(0, s.reader->read_cdata(nullptr, 10));
    EXPECT_TRUE(logged("read_tag(), NULL dest?"));
    EXPECT_TRUE(logged("read_tag(), dest is too small?"));
  }
  // A reader built on a NULL stream logs at construction and reads nothing.
  zorv_xml_file_reader none(nullptr);
  EXPECT_EQ(0, none.read_tag(tag, sizeof(tag)));
  EXPECT_TRUE(logged("zorv_xml_file_reader::zorv_xml_file_reader(), NULL file handle."));
}

TEST_F(Xml, WriterMisuseAndWrongEndTag)
{
  std::string path = dir.file("w.xml");
  FILE *f = fopen(path.c_str(), "w");
  zorv_xml_file_writer w(f);
  // write_header is never called, so no declaration is written.
  w.write_tag("outer", 1);
  w.write_tag("inner", 0);
  w.write_string("v");
  // end_tag with the wrong name logs and still closes the open tag, under its own name "inner".
  w.end_tag("other", 0);
  // write_empty_tag writes its attributes and closes the tag itself, leaving the stack as it was.
  w.write_empty_tag("empty", "a=\"1\"");
  w.end_tag();
  // The first end_tag() closes "outer". The second finds the stack empty, logs and writes a
  // placeholder closing tag. The NULL tag and NULL data calls log and write nothing.
  w.end_tag();
  w.write_tag(nullptr, 0);
  w.write_string(nullptr);
  EXPECT_EQ(1, w.close_file());
  EXPECT_EQ("<outer>\n  <inner>v</inner>\n  <empty a=\"1\" />\n</outer>\n</_BOGUS_ENDING_TAG_>\n", read_file(path));
  EXPECT_TRUE(logged("tried to close wrong tag."));
  EXPECT_TRUE(logged("tag stack empty."));
  EXPECT_TRUE(logged("write_tag(), NULL tag."));
  EXPECT_TRUE(logged("write_string(), NULL data."));
}

TEST_F(Xml, WriteErrorsAreReported)
{
  temp_dir dir;
  // Writes to this node are expected to fail, so close_file returns 0 and logs the short write. A
  // second close_file also returns 0.
  FILE *f = fopen(test_device_node(dir.path(), "full").c_str(), "w");
  ASSERT_NE(nullptr, f);
  zorv_xml_file_writer w(f);
  write_config(&w, "value");
  EXPECT_EQ(0, w.close_file());
  EXPECT_TRUE(logged("the file was not written completely."));
  EXPECT_EQ(0, w.close_file());
}
