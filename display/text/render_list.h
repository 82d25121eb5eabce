#ifndef DISPLAY_TEXT_RENDER_LIST_H
#define DISPLAY_TEXT_RENDER_LIST_H

#include <stdint.h>

#include "scrollback_model.h"

// One run of one colour, as it was given, for rebuilds and saved logs.
struct zorv_render_entry
{
  const char *text;  // NUL-terminated
  int length;
  uint32_t rgb;
  int attribute;
  int color_code;
};

// Every run since the last clear, in arrival order. The runs are the
// scrollback's own chunks (text of one colour merged), so the text is held
// once; a clear while the display is suspended only moves the start, as
// the old text stays in view until the rebuild.
class zorv_render_list
{
 public:
  explicit zorv_render_list(const zorv_scrollback_model *model_in) : model(model_in), base(0) {}

  // Calls visit(entry) for each run in order.
  template <typename F>
  void for_each(F visit) const
  {
    for (int i = base; i < model->chunk_count(); i++)
    {
      const zorv_textctrl_chunk &c = model->chunk_at(i);
      if (c.flags & ZORV_CHUNK_UNLOGGED)
        continue;
      zorv_render_entry e;
      e.text = model->raw_text(i);
      e.length = (c.flags & ZORV_CHUNK_RAW_APART) ? (int)strlen(e.text) : c.length;
      e.rgb = c.color;
      e.attribute = zorv_style_attribute(c.style);
      e.color_code = zorv_style_color_code(c.style);
      visit(e);
    }
  }
  // The number of runs (counted).
  int size() const
  {
    int n = 0;
    for_each([&n](const zorv_render_entry &) { n++; });
    return n;
  }
  // The runs start at the scrollback's next chunk.
  void clear() { base = model->chunk_count(); }
  // The runs start at the scrollback's first chunk.
  void reset() { base = 0; }
  int first_chunk() const { return base; }

 private:
  const zorv_scrollback_model *model;
  int base;
};

#endif
