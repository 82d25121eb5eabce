// deferred_effects.h: requests noted while the
// tick reads the connection, and carried out once afterwards.
#include "deferred_effects.h"

#include <wx/toplevel.h>

#include "main_window_parts.h"
#include "setting_effects.h"
#include "time_text.h"

// Outside a gathering the title changes at once; inside, only the last text asked for is shown
// when run is called.
void deferred_effects::set_title_soon(const char *text)
{
  if (!gathering)
  {
    frame.SetTitle(text);
    return;
  }
  title.set(text);
  title_pending = 1;
}

int deferred_effects::defer_layout()
{
  if (gathering)
  {
    layout_pending = 1;
    return 1;
  }
  // The caller lays out now; the count feeds layouts_done.
  layouts_run++;
  return 0;
}

void deferred_effects::apply_record_soon()
{
  if (gathering)
    record_pending = 1;
  else
    host.apply_record();
}

void deferred_effects::group_dock_soon()
{
  if (gathering)
    group_dock_pending = 1;
  else
    dock.group_display_dock();
}

// Clears the waiting save and stamps its time, so save_due_in spaces the next game-caused save
// from this one.
int deferred_effects::save_config_now()
{
  save_pending = 0;
  last_save_ms = zorv_monotonic_ms();
  saves_run++;
  return parts.save_system_config();
}

void deferred_effects::run()
{
  if (title_pending)
  {
    title_pending = 0;
    frame.SetTitle(title.text());
  }
  if (record_pending)
  {
    record_pending = 0;
    // The record's menus, fonts and themes each ask for a layout: one does.
    gathering = 1;
    host.apply_record();
    gathering = 0;
  }
  if (group_dock_pending)
  {
    group_dock_pending = 0;
    dock.group_display_dock();
  }
  if (layout_pending)
  {
    layout_pending = 0;
    // Needs attach_layout first; layout is null until then.
    layout->layout_and_refresh();
  }
  if (save_due_in(zorv_monotonic_ms()) == 0)
    save_config_now();
}

int64_t deferred_effects::save_due_in(int64_t now_ms) const
{
  if (!save_pending)
    return -1;
  // Example: last save at 10000, now 12000: 2000 is under 5000, so 10000 + 5000 - 12000 = 3000 ms
  // remain.
  if (last_save_ms < 0 || now_ms - last_save_ms >= MW_SAVE_GAP_MS)
    return 0;
  return last_save_ms + MW_SAVE_GAP_MS - now_ms;
}
