// The reader of the client's XML files. Index, in file order:
//   Reports and the tag stack  report_with_text, push_stack_entry,
//                              pop_stack_entry, compact_string
//   Blocks                     read_block_status, report_refused_block,
//                              read_markup
//   Tags and data              read_tag, read_closing_tag, read_data (text,
//                              number), read_cdata, skip_chunk, skip_data
//   The header                 header_item, check_xml_header_string
//   Reading a file             zorv_xml_file_reader
#include "xml_reader.h"

#include <string.h>
#include <strings.h>

#include <utility>

#include "debug_log.h"
#include "string_helpers.h"
#include "text_buffer.h"
#include "word_parse.h"

#define XML_REPORT(text, bits) debug_message(text, bits, LOG_CAT_XML)

namespace
{
// Reports "head" + text + "tail" (the text cut to fit).
void report_with_text(const char *head, const char *text, const char *tail, int bits)
{
  zorv_text_buffer msg;
  msg.append(head);
  msg.append(text);
  msg.append(tail);
  XML_REPORT(msg.text(), bits);
}

inline int is_space(char c) { return c == ' ' || c == '\t'; }
inline int is_line_end(char c) { return c == 0 || c == '\n' || c == '\r'; }
}  // namespace

zorv_xml_reader::zorv_xml_reader() : open_depth(0) {}

// Unlinked one by one, so that a deep stack is not freed by recursion.
zorv_xml_reader::~zorv_xml_reader()
{
  while (tag_stack)
    tag_stack = std::move(tag_stack->next);
  open_depth = 0;
}

int zorv_xml_reader::push_stack_entry(const char *text)
{
  if (open_depth >= ZORV_XML_MAX_DEPTH)
  {
    XML_REPORT("Error in zorv_xml_reader::read_tag(), tags nested too deep.", LOG_PROTOCOL);
    return 0;
  }
  std::unique_ptr<zorv_xml_tag_entry> entry = std::make_unique<zorv_xml_tag_entry>();
  safe_strcpy_quiet(entry->name, text, ZORV_XML_NAME_SIZE);
  entry->next = std::move(tag_stack);
  tag_stack = std::move(entry);
  open_depth++;
  return 1;
}

void zorv_xml_reader::pop_stack_entry(const char *text)
{
  if (!text)
    text = "";
  if (text[0] == '/')
    text++;
  else
    report_with_text("Warning in zorv_xml_reader::pop_stack_entry() - got bad closing tag '", text, "'?",
                     LOG_PROTOCOL);
  if (!tag_stack)
  {
    report_with_text("Warning in zorv_xml_reader::pop_stack_entry() - closing tag '", text,
                     "' without an open tag, ignored.", LOG_PROTOCOL);
    return;
  }
  std::unique_ptr<zorv_xml_tag_entry> entry = std::move(tag_stack);
  tag_stack = std::move(entry->next);
  open_depth--;
  if (strcmp(entry->name, text) != 0)
  {
    zorv_text_buffer msg;
    msg.append("Warning in zorv_xml_reader::pop_stack_entry() - popped tag '");
    msg.append(text);
    msg.append("' did not match expected tag '");
    msg.append(entry->name);
    msg.append("'.");
    XML_REPORT(msg.text(), LOG_PROTOCOL);
  }
}

void zorv_xml_reader::compact_string(char *text)
{
  if (!text)
    return;
  static const struct
  {
    const char *entity;
    char c;
  } entities[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}};
  char *out = text;
  for (const char *in = text; *in;)
  {
    int replaced = 0;
    if (*in == '&')
    {
      for (const auto &e : entities)
        if (strncmp(in, e.entity, strlen(e.entity)) == 0)
        {
          *out++ = e.c;
          in += strlen(e.entity);
          replaced = 1;
          break;
        }
      if (!replaced)
        XML_REPORT("Warning in zorv_xml_reader::compact_string(), unknown '&' conversion found?", LOG_PROTOCOL);
    }
    if (!replaced)
      *out++ = *in++;
  }
  *out = 0;
}

// 1 for a good block, 0 for a block with characters outside 32..126, -1 for
// bad arguments or the end of input.
int zorv_xml_reader::read_block_status(char *dest, int size, int in_tag)
{
  if (!dest)
  {
    XML_REPORT("Error in zorv_xml_reader::read_block_status(), NULL dest?", LOG_MISUSE);
    return -1;
  }
  if (size <= 0)
  {
    XML_REPORT("Error in zorv_xml_reader::read_block_status(), dest is too small?", LOG_MISUSE);
    return -1;
  }
  int stored = 0, bad = 0, c;
  while ((c = read_char()) != '<' && c != '>')
  {
    if (c < 0)
    {
      dest[stored] = 0;
      XML_REPORT("Warning in zorv_xml_reader::read_block_status(), file corruption - got EOF before trailing bracket.",
                 LOG_PROTOCOL);
      return -1;
    }
    if (stored < size - 1)
    {
      dest[stored++] = (char)c;
      if (c < 32 || c > 126)
        bad = 1;
    }
  }
  if (in_tag && c == '<')
    XML_REPORT("Warning in zorv_xml_reader::read_block_status(), got second open bracket?", LOG_PROTOCOL);
  if (!in_tag && c == '>')
    XML_REPORT("Warning in zorv_xml_reader::read_block_status(), got second closing bracket?", LOG_PROTOCOL);
  dest[stored] = 0;
  if (bad)
  {
    report_refused_block();
    return 0;
  }
  compact_string(dest);
  return 1;
}

// A refused block is never shown: it may be a password.
void zorv_xml_reader::report_refused_block()
{
  report_with_text("Warning in zorv_xml_reader::read_block_status(), refused a block holding a control or non-ASCII "
                   "character in '",
                   tag_stack ? tag_stack->name : "", "'.", LOG_PROTOCOL);
}

// Everything after a '<' up to the end of its markup. Comments ("<!--" to
// "-->") may hold anything, '<' and '>' included; declarations ("<!" or
// "<?") may run over several lines; both keep only the first size - 1
// characters, line breaks and tabs as spaces. Tags are read as read_block_status
// reads them. 1 good, 0 refused, -1 bad arguments or the end of input.
int zorv_xml_reader::read_markup(char *dest, int size)
{
  if (!dest || size <= 0)
    return read_block_status(dest, size, 1);
  int stored = 0, bad = 0, c, dashes = 0;
  int comment = 0, declaration = 0, count = 0;
  char head[2] = {0, 0};
  for (;;)
  {
    c = read_char();
    if (c < 0)
    {
      dest[stored] = 0;
      XML_REPORT("Warning in zorv_xml_reader::read_block_status(), file corruption - got EOF before trailing bracket.",
                 LOG_PROTOCOL);
      return -1;
    }
    count++;
    if (count <= 2)
      head[count - 1] = (char)c;
    if (count == 1)
      declaration = c == '!' || c == '?';
    if (count == 3 && head[0] == '!' && head[1] == '-' && c == '-')
      comment = 1;
    if (c == '>' && (!comment || (count > 5 && dashes >= 2)))
      break;
    if (c == '<' && !comment)
    {
      XML_REPORT("Warning in zorv_xml_reader::read_block_status(), got second open bracket?", LOG_PROTOCOL);
      break;
    }
    dashes = c == '-' ? dashes + 1 : 0;
    if (declaration && (c == '\n' || c == '\r' || c == '\t'))
      c = ' ';
    if (!comment && (c < 32 || c > 126))
      bad = 1;
    if (stored < size - 1)
      dest[stored++] = (char)c;
  }
  dest[stored] = 0;
  if (bad)
  {
    report_refused_block();
    return 0;
  }
  if (!comment)
    compact_string(dest);
  return 1;
}

int zorv_xml_reader::read_tag(char *dest, int size)
{
  if (!dest)
  {
    XML_REPORT("Error in zorv_xml_reader::read_tag(), NULL dest?", LOG_MISUSE);
    return 0;
  }
  if (size <= 0)
  {
    XML_REPORT("Error in zorv_xml_reader::read_tag(), dest is too small?", LOG_MISUSE);
    return 0;
  }
  int c;
  while ((c = read_char()) != '<')
    if (c < 0)
      return 0;
  int status = read_markup(dest, size);
  if (status < 0)
    return 0;
  if (dest[0] == '/')
  {
    pop_stack_entry(dest);
    return 0;
  }
  // A refused opening tag still opens an element: it is pushed so that its
  // closing tag balances, and the caller can skip it.
  if (!push_stack_entry(dest))
    return 0;
  return status ? ZORV_XML_TAG_OPEN : ZORV_XML_TAG_REFUSED;
}

// Reads the text of a closing tag and pops it; 0 at the end of input.
int zorv_xml_reader::read_closing_tag()
{
  char closing[ZORV_XML_NAME_SIZE];
  if (read_block_status(closing, sizeof(closing), 1) < 0)
    return 0;
  pop_stack_entry(closing);
  return 1;
}

int zorv_xml_reader::read_data(char *dest, int size)
{
  if (!dest || size <= 0)
  {
    XML_REPORT(!dest ? "Error in zorv_xml_reader::read_data(char[]), NULL dest?"
                     : "Error in zorv_xml_reader::read_data(char[]), dest is too small?",
               LOG_MISUSE);
    return 0;
  }
  int status = read_block_status(dest, size, 0);
  if (status < 0)
    return 0;
  // A refused value still has its closing tag read, so the stack stays right.
  read_closing_tag();
  return status;
}

int zorv_xml_reader::read_data(int *value)
{
  if (!value)
  {
    XML_REPORT("Error in zorv_xml_reader::read_data(int), NULL dest?", LOG_MISUSE);
    return 0;
  }
  char text[100];
  int status = read_block_status(text, sizeof(text), 0);
  if (status < 0)
    return 0;
  read_closing_tag();
  if (!status)
    return 0;
  int first = (text[0] == '+' || text[0] == '-') ? 1 : 0;
  if (text[first] < '0' || text[first] > '9')
  {
    report_with_text("Warning in zorv_xml_reader::read_data(int) - got non-number'", text, "'.", LOG_PROTOCOL);
    return 0;
  }
  return parse_integer(text, value);
}

int zorv_xml_reader::read_cdata(unsigned char *dest, int size)
{
  if (!dest || size <= 0)
  {
    XML_REPORT(!dest ? "Error in zorv_xml_reader::read_cdata(), NULL dest?"
                     : "Error in zorv_xml_reader::read_cdata(), dest is too small?",
               LOG_MISUSE);
    return 0;
  }
  int c;
  while ((c = read_char()) != '<')
    if (c < 0)
      return 0;
  // The header is read on its own, whatever the destination's size.
  char header[9];
  int got = 0;
  while (got < 8 && (c = read_char()) >= 0)
    header[got++] = (char)c;
  header[got] = 0;
  if (strcmp(header, "![CDATA[") != 0)
  {
    XML_REPORT("Warning in zorv_xml_reader::read_cdata(), did not get ![CDATA[ header.", LOG_PROTOCOL);
    return 0;
  }
  int stored = 0, high = -1;
  while ((c = read_char()) != '<' && c != '>')
  {
    if (c < 0)
      return 0;
    int v = hex_digit_value(c);
    if (v < 0)
      continue;
    if (high < 0)
      high = v;
    else
    {
      if (stored < size)
        dest[stored++] = (unsigned char)(high * 16 + v);
      high = -1;
    }
  }
  skip_data();
  return stored;
}

int zorv_xml_reader::skip_chunk()
{
  int c;
  while ((c = read_char()) != '<')
  {
    if (c < 0)
      return 0;
    if (c == '>')
      XML_REPORT("Warning in zorv_xml_reader::skip_chunk(), got closing bracket?", LOG_PROTOCOL);
  }
  return 1;
}

void zorv_xml_reader::skip_data()
{
  if (!tag_stack)
  {
    XML_REPORT("Error in zorv_xml_reader::skip_data() - you must read at least the opening tag before skipping "
               "data.",
               LOG_MISUSE);
    return;
  }
  zorv_xml_tag_entry *remembered = tag_stack.get();
  char text[ZORV_XML_NAME_SIZE];
  for (;;)
  {
    if (!skip_chunk())
    {
      XML_REPORT("Warning in zorv_xml_reader::skip_data() - unable to read chunk?", LOG_PROTOCOL);
      return;
    }
    // A refused tag is still a tag: its element is skipped with the rest.
    if (read_markup(text, sizeof(text)) < 0)
    {
      XML_REPORT("Warning in zorv_xml_reader::skip_data() - unable to read block?", LOG_PROTOCOL);
      return;
    }
    if (text[0] == '!' || text[0] == '?')
      continue;
    if (text[0] == '/')
    {
      int done = tag_stack.get() == remembered;
      pop_stack_entry(text);
      if (done || !tag_stack)
        return;
    }
    else if (!push_stack_entry(text))
      return;
  }
}

namespace
{
// Reads one "name = \"value\"" item of the declaration; returns the position
// after it, or nullptr after the named report.
const char *header_item(const char *p, const char *name, int *seen)
{
  p += strlen(name);
  while (is_space(*p))
    p++;
  zorv_text_buffer msg;
  msg.append_format("Warning in zorv_xml_reader::check_xml_header_string(), '%s' tag found, but no ", name);
  if (*p != '=')
  {
    msg.append_format("%s.", name);
    XML_REPORT(msg.text(), LOG_NOTE);
    return nullptr;
  }
  p++;
  while (is_space(*p))
    p++;
  if (*p != '"')
  {
    msg.append_format("opening %s quote.", name);
    XML_REPORT(msg.text(), LOG_NOTE);
    return nullptr;
  }
  const char *close = strchr(p + 1, '"');
  if (!close)
  {
    msg.append_format("closing %s quote.", name);
    XML_REPORT(msg.text(), LOG_NOTE);
    return nullptr;
  }
  *seen = 1;
  for (p = close + 1; is_space(*p);)
    p++;
  return p;
}
}  // namespace

int zorv_xml_reader::check_xml_header_string(const char *line)
{
  static const char prefix[] = "Warning in zorv_xml_reader::check_xml_header_string(), ";
  const char *p = line ? line : "";
  while (is_space(*p))
    p++;
  if (strncasecmp(p, "<?xml", 5) != 0 || !(is_space(p[5]) || is_line_end(p[5])))
  {
    report_with_text(prefix, "missing opening '<?xml' tag.", "", LOG_NOTE);
    return 0;
  }
  p += 5;
  while (is_space(*p))
    p++;
  int version = 0, encoding = 0;
  while (!is_line_end(*p) && strncmp(p, "?>", 2) != 0)
  {
    if (strncmp(p, "version", 7) == 0)
      p = header_item(p, "version", &version);
    else if (strncmp(p, "encoding", 8) == 0)
      p = header_item(p, "encoding", &encoding);
    else
    {
      report_with_text(prefix, "unknown tag found.", "", LOG_NOTE);
      return 0;
    }
    if (!p)
      return 0;
  }
  if (version && encoding)
    return 1;
  report_with_text(prefix,
                   version ? "didn't get encoding." : encoding ? "didn't get version." : "didn't get either version or encoding.",
                   "", LOG_NOTE);
  return 0;
}

zorv_xml_file_reader::zorv_xml_file_reader(FILE *file_in) : file(file_in)
{
  if (!file)
    XML_REPORT("Error in zorv_xml_file_reader::zorv_xml_file_reader(), NULL file handle.", LOG_SERIOUS);
}

int zorv_xml_file_reader::read_char() { return file ? fgetc(file) : -1; }

zorv_xml_file_reader::~zorv_xml_file_reader() { file = nullptr; }
