// The system file and the character files are read back from disk, where
// anyone with access to the directory may have changed them: a damaged file
// must give defaults and log lines, never a crash, a hang or a leak.
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "config_xml.h"
#include "system_config.h"
#include "text_buffer.h"
#include "vconfig.h"
#include "word_parse.h"
#include "xml_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  FILE *f = fmemopen(nullptr, size + 1, "w+");
  if (!f)
    return 0;
  fwrite(data, 1, size, f);
  rewind(f);
  // A declaration first makes it a system file, anything else a character file.
  if (size > 1 && data[0] == '<' && data[1] == '?')
  {
    zorv_text_buffer previous_name;
    read_system_config_file(f, &previous_name);
  }
  else
  {
    zorv_xml_file_reader reader(f);
    char tag[10000];
    while (config_next_tag(&reader, tag, sizeof(tag)))
    {
      if (same_word(tag, "single_config"))
        VConfig::load_xml_single_system_config(&reader, nullptr);
      else
        reader.skip_data();
    }
  }
  fclose(f);
  for (VConfig *record = system_config.records.get(); record; record = record->next())
    record->validate();
  reset_system_config();
  return 0;
}
