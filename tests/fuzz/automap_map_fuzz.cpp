// "map" and "walkfail" tag payloads from the game into the automap's data:
// blocks parsed directly and through the queue, with animation steps.
#include <stddef.h>
#include <stdint.h>

#include <string>

#include "automap_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  zorv_automap_model model;
  model.set_cell_size(zorv_automap_model::legal_zoom(size > 0 ? data[0] : 9));
  model.parse_block((const char *)data, (int)size);
  size_t at = 0;
  while (at < size)
  {
    size_t piece = 1 + (data[at] * 61u) % 700;
    if (piece > size - at)
      piece = size - at;
    model.handle_socket_data((const char *)data + at, (int)piece);
    model.animation_step(1 + data[at] % 3);
    std::string text((const char *)data + at, piece < 12 ? piece : 12);
    model.walkfail(text.c_str());
    at += piece;
  }
  for (int i = 0; i < 2000 && model.animation_step(3) >= 0; i++)
  {
  }
  model.clear_state();
  return 0;
}
