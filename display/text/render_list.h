#ifndef DISPLAY_RENDER_LIST_H
#define DISPLAY_RENDER_LIST_H

#include <stdint.h>

#include "scrollback_storage.h"

// A run is closed at this many bytes, so that every entry comes back whole
// (tabs included) when the scrollback is rebuilt from the list.
#define ZORV_RENDER_RUN_MAX 512

// One run of one colour, kept so the text can be rebuilt and saved.
struct zorv_render_entry
{
  const char *text;  // NUL-terminated
  int length;
  uint32_t rgb;
  int attribute;
  int color_code;
};

// Every run since the last clear, in arrival order; consecutive text of
// one colour is merged into one entry up to the run bound.
class zorv_render_list
{
 public:
  zorv_render_list() : pending_length(0), pending_rgb(0), pending_attribute(0), pending_code(0) {}

  // Appends text in a colour; a change of colour (RGB or attribute)
  // closes the pending run first.
  void append(const char *text, int length, uint32_t rgb, int attribute, int color_code);
  // Moves a non-empty pending run into the list.
  void close_run();
  void clear();

  int size() const { return entries.size(); }
  const zorv_render_entry &operator[](int i) const { return entries[i]; }
  int pending_size() const { return pending_length; }
  long long memory_bytes() const { return entries.memory_bytes() + text.memory_bytes(); }

 private:
  zorv_paged_array<zorv_render_entry> entries;
  zorv_text_store text;
  char pending[ZORV_RENDER_RUN_MAX];
  int pending_length;
  uint32_t pending_rgb;
  int pending_attribute;
  int pending_code;
};

#endif
