#ifndef FOUNDATION_XML_WRITER_H
#define FOUNDATION_XML_WRITER_H

#include <stdio.h>

#include "xml_reader.h"

// Indented XML output with the reader's three escapes. Text is written as
// printable 7-bit characters only (UTF-8 goes through the transliteration,
// anything else becomes '?', with a warning), so everything written reads
// back.
class zorv_xml_writer
{
 public:
  zorv_xml_writer();
  virtual void write_text(const char *text) = 0;  // writes text unchanged
  virtual ~zorv_xml_writer();
  zorv_xml_writer(const zorv_xml_writer &) = delete;
  zorv_xml_writer &operator=(const zorv_xml_writer &) = delete;

  void write_header();
  void write_tag(const char *name, int newline, const char *attributes = nullptr);
  void write_empty_tag(const char *name, const char *attributes = nullptr);
  void end_tag(const char *expected_name = nullptr, int indent = 1);
  void write_string(const char *text);
  void write_cdata(const unsigned char *bytes, int count);
  void write_indent();
  void write_newline();

 private:
  int depth;
  std::unique_ptr<zorv_xml_tag_entry> tag_stack;  // the innermost open tag

  void write_escaped_char(char c);
  void write_tag_opening(const char *name, const char *attributes);
};

class zorv_xml_file_writer : public zorv_xml_writer
{
 public:
  explicit zorv_xml_file_writer(FILE *file_in);
  void write_text(const char *text) override;
  ~zorv_xml_file_writer() override;

  // Flushes and closes the file: 1 when every write and the close
  // succeeded, else 0 after a report. The writer forgets the file either
  // way. Callers replacing a good file check this first.
  int close_file();
  // 1 when this writer writes to f.
  int writes_to(const FILE *f) const { return file != nullptr && file == f; }
  // 1 once a write failed, the writer's or one its user made to the same
  // file and told with mark_write_failed; close_file then fails.
  int write_failed() const { return failed; }
  void mark_write_failed() { failed = 1; }

 private:
  FILE *file;
  int failed;
};

#endif
