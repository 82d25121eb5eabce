#include "config_xml.h"

#include <stdio.h>

#include "text_buffer.h"
#include "xml_reader.h"
#include "xml_writer.h"

int config_next_tag(zorv_xml_reader *reader, char *tag, int size)
{
  for (;;)
  {
    int status = reader->read_tag(tag, size);
    if (!status)
      return 0;
    // A refused tag (logged by the reader) is passed over with its element.
    if (status == ZORV_XML_TAG_REFUSED)
    {
      reader->skip_data();
      continue;
    }
    if (tag[0] != '?' && tag[0] != '!')
      return 1;
    // read_tag took it for an element; it has no end, so take it off again.
    zorv_text_buffer closing;
    closing.append("/");
    closing.append(reader->innermost_tag() ? reader->innermost_tag() : "");
    reader->pop_stack_entry(closing.text());
  }
}

void config_write_leaf(zorv_xml_writer *writer, const char *tag, const char *text)
{
  writer->write_tag(tag, 0);
  writer->write_string(text ? text : "");
  writer->end_tag(tag, 0);
}

void config_write_leaf(zorv_xml_writer *writer, const char *tag, int value)
{
  char number[16];
  snprintf(number, sizeof(number), "%d", value);
  config_write_leaf(writer, tag, number);
}

int config_text_reads_back(const char *text, int buffer_size)
{
  long written = 0;
  for (const char *p = text ? text : ""; *p; p++)
    written += *p == '&' ? 5 : (*p == '<' || *p == '>') ? 4 : 1;
  return written < buffer_size;
}
