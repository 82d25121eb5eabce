// Saved logs from a real render list: the HTML page checked by xmllint and
// Python's HTML parser, and the plain text.
#include <gtest/gtest.h>

#include <string>

#include "ansi_text.h"
#include "color_scheme.h"
#include "display_test_support.h"
#include "saved_log.h"
#include "scrollback_model.h"

namespace
{
struct log_fixture
{
  zorv_scrollback_model model;
  zorv_ansi_owner owner;
  zorv_ansi_text text{&model, &owner};
  temp_dir dir;
  log_fixture()
  {
    int widths[256];
    for (int i = 0; i < 256; i++)
      widths[i] = (i >= 32 && i <= 126) ? 10 : 0;
    model.set_metrics(widths, 10);
    model.set_window_size(1000, 100);
  }
  void feed(const std::string &s) { text.process_text(s.data(), (int)s.size()); }
  std::string save(int format)
  {
    std::string path = dir.file(format == SAVED_LOG_HTML ? "log.html" : "log.txt");
    EXPECT_EQ(1, save_log_file(text, path.c_str(), format));
    return read_file(path);
  }
};

const char *const style_block =
    "<style type=\"text/css\">\n"
    "body     {background-color:#000000}\n"
    ".dwhite  {color:606060}\n";

// The page's body between "<body><pre><tt>" and the closing lines.
std::string body_of(const std::string &page)
{
  size_t start = page.find("<body><pre><tt>");
  size_t end = page.rfind("\n</tt></pre></body>\n</html>\n");
  if (start == std::string::npos || end == std::string::npos || end < start)
    return "(malformed)";
  return page.substr(start + 15, end - start - 15);
}
}  // namespace

TEST(SavedLog, EmptyListGivesHeaderAndClosingLines)
{
  log_fixture f;
  std::string page = f.save(SAVED_LOG_HTML);
  EXPECT_EQ(0u, page.find("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n<html>\n<head>\n"
                          "<title>Brenmoor Logfile - "));
  EXPECT_NE(std::string::npos, page.find("\n</title>\n<meta http-equiv=\"Content-Type\" "
                                         "content=\"text/html;charset=utf-8\" >\n"));
  EXPECT_NE(std::string::npos, page.find(style_block));
  EXPECT_NE(std::string::npos, page.find(".bpurple {color:"));
  EXPECT_NE(std::string::npos, page.find("</style>\n</head>\n<body><pre><tt>\n</tt></pre></body>\n</html>\n"));
  EXPECT_EQ("", f.save(SAVED_LOG_TEXT));
}

TEST(SavedLog, SpansCarryClassesAndEscapedText)
{
  log_fixture f;
  f.feed("\x1b[1m\x1b[31ma<b & c>\x1b[0m plain \x1b[2m\x1b[32mdim\x1b[0m\x1b[34mblue\n");
  std::string body = body_of(f.save(SAVED_LOG_HTML));
  EXPECT_NE(std::string::npos, body.find("<span class=\"bred\">a&lt;b &amp; c&gt;</span>")) << body;
  EXPECT_NE(std::string::npos, body.find("<span class=\"white\"> plain </span>")) << body;
  EXPECT_NE(std::string::npos, body.find("<span class=\"dgreen\">dim</span>")) << body;
  EXPECT_NE(std::string::npos, body.find("<span class=\"blue\">blue\n</span>")) << body;
  EXPECT_EQ("a<b & c> plain dimblue\n", f.save(SAVED_LOG_TEXT));
}

TEST(SavedLog, ClassNamesForEveryCode)
{
  captured_log log(2);
  struct
  {
    int code, attribute;
    const char *want;
  } cases[] = {
      {0x31, ANSI_ATTR_NONE, "red"},   {0x32, ANSI_ATTR_BOLD, "bgreen"}, {0x33, ANSI_ATTR_DIM, "dyellow"},
      {0x34, ANSI_ATTR_BLINK, "blue"}, {0x35, ANSI_ATTR_REVERSE, "purple"}, {0x36, ANSI_ATTR_BOLD, "bcyan"},
      {0x37, ANSI_ATTR_DIM, "dwhite"}, {0, ANSI_ATTR_NONE, "white"},       {0x30, ANSI_ATTR_NONE, "bogus"},
      {0x38, ANSI_ATTR_BOLD, "bogus"},
  };
  for (const auto &c : cases)
    EXPECT_STREQ(c.want, render_get_html_color(c.code, c.attribute)) << c.code << " " << c.attribute;
  EXPECT_NE(std::string::npos, log.text().find("error in render_get_html_color() - bad color '56'?\n"));
}

TEST(SavedLog, ResetTextAndSchemeIndependence)
{
  log_fixture f;
  int visible = f.model.get_visible_line_count();
  f.feed("x\x1b" "c");
  std::string text = f.save(SAVED_LOG_TEXT);
  EXPECT_EQ("x" + std::string(2 * visible + 1, '\n'), text);

  ansi_select_scheme(2);
  std::string page = f.save(SAVED_LOG_HTML);
  ansi_select_scheme(0);
  EXPECT_NE(std::string::npos, page.find(style_block));
  EXPECT_EQ(page.substr(page.find("<meta")), f.save(SAVED_LOG_HTML).substr(page.find("<meta")));
}

TEST(SavedLog, HostileGameTextStaysValidHtml)
{
  log_fixture f;
  f.feed("\x1b[31m</span></pre><script>alert(1)</script>&amp;\x1b[1m<!-- \"quoted\" 'x' -->\n");
  std::string long_line(7000, 'q');
  f.feed(long_line + "\n");
  std::string path = f.dir.file("hostile.html");
  ASSERT_EQ(1, save_log_file(f.text, path.c_str(), SAVED_LOG_HTML));
  std::string page = read_file(path);
  EXPECT_EQ(std::string::npos, page.find("<script>"));
  EXPECT_NE(std::string::npos, page.find("&lt;/span&gt;&lt;/pre&gt;&lt;script&gt;"));

  child_result lint = run_child("/usr/bin/xmllint", {"--html", "--noout", path}, {}, 30);
  EXPECT_EQ(0, lint.exit_status) << lint.output;
  EXPECT_EQ("", lint.output);

  // Every span opens and closes in order inside <tt>, and the text read
  // back is the game text.
  std::string script = f.dir.file("check.py");
  write_file(script,
             "import sys, html.parser\n"
             "class P(html.parser.HTMLParser):\n"
             "  def __init__(s):\n"
             "    super().__init__(); s.stack=[]; s.text=''; s.spans=0; s.bad=[]\n"
             "  def handle_starttag(s, t, a):\n"
             "    if t=='span': s.spans+=1\n"
             "    if t in ('script',): s.bad.append(t)\n"
             "    if t not in ('meta',): s.stack.append(t)\n"
             "  def handle_endtag(s, t):\n"
             "    if not s.stack or s.stack[-1]!=t: s.bad.append('/'+t)\n"
             "    else: s.stack.pop()\n"
             "  def handle_data(s, d):\n"
             "    if 'tt' in s.stack: s.text+=d\n"
             "p=P(); p.feed(open(sys.argv[1]).read()); p.close()\n"
             "want='</span></pre><script>alert(1)</script>&amp;<!-- \"quoted\" \\'x\\' -->\\n'\n"
             "print('bad', p.bad, 'stack', p.stack, 'spans', p.spans, 'q', p.text.count('q'))\n"
             "sys.exit(0 if not p.bad and not p.stack and p.text.startswith(want) and p.text.count('q')==7001 else 1)\n");
  child_result py = run_child("/usr/bin/python3", {script, path}, {}, 30);
  EXPECT_EQ(0, py.exit_status) << py.output;
}

TEST(SavedLog, UnwritablePathIsReportedAsFailure)
{
  log_fixture f;
  f.feed("text\n");
  EXPECT_EQ(0, save_log_file(f.text, f.dir.file("missing/dir/log.html").c_str(), SAVED_LOG_HTML));
  EXPECT_EQ(0, save_log_file(f.text, "", SAVED_LOG_TEXT));
  EXPECT_EQ(0, save_log_file(f.text, "/dev/full", SAVED_LOG_TEXT));
  EXPECT_EQ(0, save_log_file((zorv_ansi_display *)NULL, f.dir.file("x").c_str(), SAVED_LOG_TEXT));
}
