/*
 * Writes indented XML through a subclass's write_text, with a stack of open tag names that end_tag
 * pops to close the innermost tag and a depth that sets the indent. All tag names and element text
 * go through write_string, which keeps printable 7-bit characters with the three escapes and
 * replaces anything else by transliteration or '?'. The file writer sends the text to a FILE and
 * keeps a failed flag that close_file checks along with flush, stream error and close.
 */
#include "xml_writer.h"

#include <string.h>

#include <utility>

#include "debug_log.h"
#include "string_helpers.h"
#include "text_buffer.h"
#include "utf8_to_ascii.h"

// Logs under the XML category with the given severity bits.
#define XML_REPORT(text, bits) debug_message(text, bits, LOG_CAT_XML)

zorv_xml_writer::zorv_xml_writer() : depth(0) {}

// Unlinked one by one, so that a deep stack is not freed by recursion.
zorv_xml_writer::~zorv_xml_writer()
{
  // Each step moves the head's next link into tag_stack, destroying the old head once its own next
  // is already empty, so no chain of nested destructors runs.
  while (tag_stack)
    tag_stack = std::move(tag_stack->next);
}

void zorv_xml_writer::write_header() { write_text("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"); }

void zorv_xml_writer::write_indent()
{
  // Two spaces per level; depth counts write_tag calls not yet matched by end_tag.
  for (int i = 0; i < depth; i++)
    write_text("  ");
}

void zorv_xml_writer::write_newline() { write_text("\n"); }

void zorv_xml_writer::write_escaped_char(char c)
{
  if (c == '<')
    write_text("&lt;");
  else if (c == '>')
    write_text("&gt;");
  else if (c == '&')
    write_text("&amp;");
  else
  {
    // A one-character string, since write_text takes only terminated text.
    char one[2] = {c, 0};
    write_text(one);
  }
}

void zorv_xml_writer::write_string(const char *text)
{
  if (!text)
  {
    XML_REPORT("Error in zorv_xml_writer::write_string(), NULL data.\n", LOG_MISUSE);
    return;
  }
  int replaced = 0;
  uint32_t cp;
  // The loop ends when utf8_decode_char returns nullptr.
  while ((text = utf8_decode_char(text, &cp)) != nullptr)
  {
    if (cp >= 32 && cp <= 126)
    {
      write_escaped_char((char)cp);
      continue;
    }
    replaced = 1;
    // Below 128, a class of 32 or more from ascii_control_class is written in place of the control
    // character; from 128 up, the transliteration is written; otherwise '?'.
    char control = cp < 128 ? ascii_control_class(cp) : 0;
    const char *ascii = cp >= 128 ? unicode_to_ascii(cp) : nullptr;
    if (control >= 32)
      write_escaped_char(control);
    else if (ascii)
      for (; *ascii; ascii++)
        write_escaped_char(*ascii);
    else
      write_text("?");
  }
  // One warning per call, however many characters were replaced.
  if (replaced)
    XML_REPORT("Warning in zorv_xml_writer::write_string(), characters outside 32..126 replaced.\n", LOG_PROTOCOL);
}

// The indented "<name attributes" that an opening or an empty tag starts with.
void zorv_xml_writer::write_tag_opening(const char *name, const char *attributes)
{
  write_indent();
  write_text("<");
  write_string(name);
  // Attributes go out unescaped, exactly as the caller gives them.
  if (attributes)
  {
    write_text(" ");
    write_text(attributes);
  }
}

void zorv_xml_writer::write_tag(const char *name, int newline, const char *attributes)
{
  if (!name)
  {
    XML_REPORT("Error in zorv_xml_writer::write_tag(), NULL tag.\n", LOG_MISUSE);
    return;
  }
  // The name is pushed before anything is written, so end_tag closes it; the stored copy is
  // bounded by ZORV_XML_NAME_SIZE.
  std::unique_ptr<zorv_xml_tag_entry> entry = std::make_unique<zorv_xml_tag_entry>();
  safe_strcpy_quiet(entry->name, name, ZORV_XML_NAME_SIZE);
  entry->next = std::move(tag_stack);
  tag_stack = std::move(entry);
  write_tag_opening(name, attributes);
  // With newline 0 the element text follows on the same line; end_tag(name, 0) then closes it
  // without an indent.
  write_text(newline ? ">\n" : ">");
  // Raised after the opening, so the tag itself sits at its parent's indent and its content one
  // level deeper.
  depth++;
}

void zorv_xml_writer::write_empty_tag(const char *name, const char *attributes)
{
  if (!name)
  {
    XML_REPORT("Error in zorv_xml_writer::write_tag(), NULL tag.\n", LOG_MISUSE);
    return;
  }
  // An empty tag is neither pushed nor counted in depth.
  write_tag_opening(name, attributes);
  write_text(" />\n");
}

void zorv_xml_writer::end_tag(const char *expected_name, int indent)
{
  // Lowered before indenting so the closing tag lines up with its opening; never below zero.
  if (depth > 0)
    depth--;
  if (indent)
    write_indent();
  write_text("</");
  std::unique_ptr<zorv_xml_tag_entry> entry = std::move(tag_stack);
  if (!entry)
  {
    XML_REPORT("Error in zorv_xml_writer::end_tag(), tag stack empty.\n", LOG_MISUSE);
    write_text("_BOGUS_ENDING_TAG_");
  }
  else
  {
    tag_stack = std::move(entry->next);
    // The stacked name is written even when expected_name differs; a mismatch only warns.
    if (expected_name && strcmp(expected_name, entry->name) != 0)
      XML_REPORT("Warning in zorv_xml_writer::end_tag(), tried to close wrong tag.\n", LOG_PROTOCOL);
    write_string(entry->name);
  }
  write_text(">\n");
}

void zorv_xml_writer::write_cdata(const unsigned char *bytes, int count)
{
  static const char hex[] = "0123456789abcdef";
  write_text("<![CDATA[\n");
  for (int i = 0; bytes && i < count; i++)
  {
    // High nibble first: byte 0xa5 becomes "a5".
    char pair[3] = {hex[bytes[i] >> 4], hex[bytes[i] & 15], 0};
    write_text(pair);
    // 32 bytes, 64 hex digits, per line.
    if (i % 32 == 31)
      write_text("\n");
  }
  // Ends a partial last line; when count is a multiple of 32 the newline was already written.
  if (bytes && count > 0 && count % 32)
    write_text("\n");
  write_text("]]>\n");
}

zorv_xml_file_writer::zorv_xml_file_writer(FILE *file_in) : file(file_in), failed(0)
{
  // A null file is kept; each write_text then sets failed.
  if (!file)
    XML_REPORT("Error in zorv_xml_file_writer::zorv_xml_file_writer(), NULL file handle.\n", LOG_SERIOUS);
}

void zorv_xml_file_writer::write_text(const char *text)
{
  if (!file || !text)
  {
    failed = 1;
    return;
  }
  // Only the first failure is reported.
  if (fputs(text, file) < 0 && !failed)
  {
    failed = 1;
    XML_REPORT("Error in zorv_xml_file_writer::write_text(), write failed.\n", LOG_ERROR);
  }
}

int zorv_xml_file_writer::close_file()
{
  if (!file)
  {
    XML_REPORT("Error in zorv_xml_file_writer::close_file(), no file.\n", LOG_ERROR);
    return 0;
  }
  // Earlier write failures, the flush and the stream's error flag all count; fclose runs either
  // way so the handle is released.
  int ok = !failed && fflush(file) == 0 && !ferror(file);
  if (fclose(file) != 0)
    ok = 0;
  // A second close_file then reports no file and returns 0.
  file = nullptr;
  if (!ok)
    XML_REPORT("Error in zorv_xml_file_writer::close_file(), the file was not written completely.\n", LOG_ERROR);
  return ok;
}

// The destructor does not close the file; one not closed with close_file stays open.
zorv_xml_file_writer::~zorv_xml_file_writer() { file = nullptr; }
