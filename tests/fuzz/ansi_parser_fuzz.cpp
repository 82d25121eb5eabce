// Game text into the ANSI text side and its scrollback, in pieces, with a
// narrow window so wrapping runs too; then a rebuild and a rewrap. A
// reset repeated on its blank screen must add nothing.
#include <stdint.h>
#include <stddef.h>
#include <stdlib.h>

#include "ansi_text.h"
#include "scrollback_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  zorv_scrollback_model model;
  int widths[256];
  for (int i = 0; i < 256; i++)
    widths[i] = (i >= 32 && i <= 126) ? 1 + i % 9 : 0;
  model.set_metrics(widths, 7);
  model.set_window_size(size > 0 ? 5 + data[0] % 120 : 40, 50);
  zorv_ansi_text text(&model, nullptr);
  size_t at = 0;
  while (at < size)
  {
    size_t piece = 1 + (data[at] % 37);
    if (piece > size - at)
      piece = size - at;
    text.process_text((const char *)data + at, (int)piece);
    at += piece;
  }
  // A reset of a screen that a reset has just blanked adds no lines (the
  // newline first ends any sequence the input left open).
  text.process_text("\n\x1b" "c", 3);
  int after_reset = model.current_line();
  text.process_text("\x1b" "c\x1b" "c", 4);
  if (model.current_line() != after_reset)
    abort();
  text.rerender_all();
  model.set_window_size(size > 1 ? 3 + data[1] % 60 : 20, 50);
  for (int line = 0; line <= model.current_line(); line++)
    model.translate_xy_to_line_and_offset(line % 40, line * 7 - 25);
  model.begin_drag(zorv_text_position{0, 1});
  model.drag_to(zorv_text_position{model.current_line(), 3});
  model.update_selection();
  std::string copied;
  model.selection_text(&copied);
  return 0;
}
