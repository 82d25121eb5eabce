#ifndef FOUNDATION_XML_READER_H
#define FOUNDATION_XML_READER_H

#include <stdio.h>

#include <memory>

// A small streaming reader for the restricted XML of the configuration
// files: one tag or one element text at a time, a stack of open tags to
// check closing tags and skip whole elements, no attributes, no empty-element
// tags, and only the entities &lt; &gt; &amp;.

#define ZORV_XML_NAME_SIZE 1000
// Deeper nesting than this is refused: the configuration files use a few
// levels, and a hostile file must not grow the stack without bound.
#define ZORV_XML_MAX_DEPTH 64

// Results of read_tag besides 0.
#define ZORV_XML_TAG_OPEN 1
#define ZORV_XML_TAG_REFUSED 2

// One open tag; each owns the one opened before it.
struct zorv_xml_tag_entry
{
  char name[ZORV_XML_NAME_SIZE];
  std::unique_ptr<zorv_xml_tag_entry> next;
};

class zorv_xml_reader
{
 public:
  zorv_xml_reader();
  virtual int read_char() = 0;  // the next character, or -1 at the end
  virtual ~zorv_xml_reader();
  zorv_xml_reader(const zorv_xml_reader &) = delete;
  zorv_xml_reader &operator=(const zorv_xml_reader &) = delete;

  // Checks an XML declaration line that the caller has read itself: 1 only
  // when it declares both a version and an encoding.
  int check_xml_header_string(const char *line);
  // The next tag's text into dest: ZORV_XML_TAG_OPEN for an opening tag
  // (pushed), ZORV_XML_TAG_REFUSED for an opening tag holding a control or
  // non-ASCII character (logged and pushed all the same, so that skip_data
  // passes over its element), 0 for a closing tag (popped), the end of input
  // or an error. Comments and declarations ("<!...>", "<?...?>") are opening
  // tags that may span lines; a comment may hold '<' and '>'.
  int read_tag(char *dest, int size);
  // The current element's text and its closing tag. 0 for a text with
  // characters outside 32..126 (its closing tag is still consumed).
  int read_data(char *dest, int size);
  // The same, read as a decimal integer (clamped to int); 0 and the value
  // untouched for anything else.
  int read_data(int *value);
  // Hex-encoded bytes in a CDATA section; the number of bytes stored.
  int read_cdata(unsigned char *dest, int size);
  // Skips the rest of the current element, nested elements included.
  void skip_data();

  int skip_chunk();
  void pop_stack_entry(const char *text);
  void compact_string(char *text);

  // Tags open now, and the name of the innermost (nullptr when none).
  int depth() const { return open_depth; }
  const char *innermost_tag() const { return tag_stack ? tag_stack->name : nullptr; }

 private:
  std::unique_ptr<zorv_xml_tag_entry> tag_stack;  // the innermost open tag
  int open_depth;

  int read_block_status(char *dest, int size, int in_tag);
  int read_markup(char *dest, int size);
  void report_refused_block();
  int push_stack_entry(const char *text);
  int read_closing_tag();
};

class zorv_xml_file_reader : public zorv_xml_reader
{
 public:
  explicit zorv_xml_file_reader(FILE *file_in);
  int read_char() override;
  ~zorv_xml_file_reader() override;

 private:
  FILE *file;
};

#endif
