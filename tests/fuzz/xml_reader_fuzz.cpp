// Configuration files are read back with the XML reader; a damaged or
// hostile file must give errors, never a crash or a hang.
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "xml_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  FILE *f = fmemopen(nullptr, size + 1, "w+");
  if (!f)
    return 0;
  fwrite(data, 1, size, f);
  rewind(f);
  zorv_xml_file_reader reader(f);
  char line[256];
  if (fgets(line, sizeof(line), f))
    reader.check_xml_header_string(line);
  char tag[64], text[32];
  unsigned char bytes[8];
  int value;
  // The input's own bytes choose what to read next, like a caller that
  // knows some element names and skips the rest.
  for (int steps = 0; steps < 10000; steps++)
  {
    int opened = reader.read_tag(tag, sizeof(tag));
    if (!opened)
    {
      if (feof(f))
        break;
      continue;
    }
    switch (tag[0] % 5)
    {
      case 0:
        reader.read_data(text, sizeof(text));
        break;
      case 1:
        reader.read_data(&value);
        break;
      case 2:
        reader.read_cdata(bytes, sizeof(bytes));
        break;
      case 3:
        reader.skip_data();
        break;
      default:
        break;
    }
  }
  fclose(f);
  return 0;
}
