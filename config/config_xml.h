#ifndef CONFIG_CONFIG_XML_H
#define CONFIG_CONFIG_XML_H

class zorv_xml_reader;
class zorv_xml_writer;

// The next opening tag of the configuration reader (see read_tag), passing
// over declarations and comments that hand-made files may hold, and over
// refused tags with their elements.
int config_next_tag(zorv_xml_reader *reader, char *tag, int size);

// One value element on a line of its own: <tag>value</tag>.
void config_write_leaf(zorv_xml_writer *writer, const char *tag, const char *text);
void config_write_leaf(zorv_xml_writer *writer, const char *tag, int value);

// 1 when the text, as the writer escapes it ('<', '>' and '&' take four
// or five bytes), fits a reader's buffer of that size: a read cuts the
// written form at the buffer, so a text that does not fit is never kept
// (it could not come back whole).
int config_text_reads_back(const char *text, int buffer_size);

#endif
