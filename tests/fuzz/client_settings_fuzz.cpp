// The settings file is hand-edited: anything in it must give the defaults
// or checked values, never a crash.
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "client_settings.h"
#include "xml_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  // The extra byte keeps an empty input from asking fmemopen for a zero-size stream, which it may
  // refuse.
  FILE *f = fmemopen(nullptr, size + 1, "w+");
  if (!f)
    return 0;
  fwrite(data, 1, size, f);
  // Writing left the position at the end; the reader must start from the first byte.
  rewind(f);
  zorv_client_settings settings;
  // Zeroing first leaves every field that the defaults do not set at a known value.
  memset(&settings, 0, sizeof(settings));
  client_settings_defaults(&settings);
  {
    zorv_xml_file_reader reader(f);
    read_client_settings(&reader, &settings);
  }
  fclose(f);
  if (settings.game_port < 1 || settings.game_port > 65535 || settings.web_port < 1 || settings.web_port > 65535)
    __builtin_trap();
  if (strlen(settings.auth_server_label) != 4 || strlen(settings.auth_client_label) != 5)
    __builtin_trap();
  // No NUL within the array means the host text would run past its end.
  if (strnlen(settings.game_host, sizeof(settings.game_host)) == sizeof(settings.game_host))
    __builtin_trap();
  client_settings_wipe(&settings);
  return 0;
}
