/*
 * Collects appended text into runs of one colour and attribute. Bytes wait in a pending buffer,
 * and each finished run becomes an entry whose text goes into the list's text store.
 */
#include "render_list.h"

void zorv_render_list::append(const char *in, int length, uint32_t rgb, int attribute, int color_code)
{
  if (length <= 0)
    return;
  // Only rgb and attribute split runs; a changed color_code alone joins the pending run, which
  // keeps its first code.
  if (pending_length > 0 && (rgb != pending_rgb || attribute != pending_attribute))
    close_run();
  if (pending_length == 0)
  {
    pending_rgb = rgb;
    pending_attribute = attribute;
    pending_code = color_code;
  }
  while (length > 0)
  {
    int room = ZORV_RENDER_RUN_MAX - pending_length;
    int n = length < room ? length : room;
    memcpy(pending + pending_length, in, n);
    pending_length += n;
    in += n;
    length -= n;
    // A full buffer becomes a run of its own, and the rest goes on under the same colour.
    if (pending_length == ZORV_RENDER_RUN_MAX)
    {
      close_run();
      pending_rgb = rgb;
      pending_attribute = attribute;
      pending_code = color_code;
    }
  }
}

void zorv_render_list::close_run()
{
  if (pending_length == 0)
    return;
  zorv_render_entry &e = entries.append();
  e.text = text.store(pending, pending_length);
  e.length = pending_length;
  e.rgb = pending_rgb;
  e.attribute = pending_attribute;
  e.color_code = pending_code;
  pending_length = 0;
}

void zorv_render_list::clear()
{
  // Pending text is dropped, not stored.
  pending_length = 0;
  entries.reset();
  entries.release_spare_pages();
  text.reset();
}
