// The "config" tag's words: any text from the game picks a panel and an
// action or is refused, without reading past the text.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "panel_config_commands.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  char *text = (char *)malloc(size + 1);
  if (!text)
    return 0;
  memcpy(text, data, size);
  text[size] = 0;
  const char *rest = nullptr;
  int panel = config_tag_panel_of(text, &rest);
  if (panel < -1 || panel >= CONFIG_TAG_PANEL_COUNT)
    abort();
  if (rest && (rest < text || rest > text + size))
    abort();
  int action = config_tag_action_of(panel, rest);
  if (action < CONFIG_TAG_NONE || action > CONFIG_TAG_BAD)
    abort();
  if (panel < 0 && action != CONFIG_TAG_NONE)
    abort();
  free(text);
  return 0;
}
