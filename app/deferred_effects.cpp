// deferred_effects.h: requests noted while the
// tick reads the connection, and carried out once afterwards.
#include "deferred_effects.h"

#include "main_window.h"
#include "status_panels.h"
#include "main_window_parts.h"
#include "time_text.h"

// Outside a gathering pass the title is set at once; inside, the text is copied and marked, so
// run() sets only the last title asked for.
void deferred_effects::set_title_soon(const char *text)
{
  if (!gathering)
  {
    window.SetTitle(text);
    return;
  }
  title.set(text);
  title_pending = 1;
}

// 1 tells the caller that run() will do the layout; 0 means the caller lays out now, and that
// layout is counted.
int deferred_effects::defer_layout()
{
  if (gathering)
  {
    layout_pending = 1;
    return 1;
  }
  layouts_run++;
  return 0;
}

void deferred_effects::apply_record_soon()
{
  if (gathering)
    record_pending = 1;
  else
    config.apply_current_record();
}

void deferred_effects::group_dock_soon()
{
  if (gathering)
    group_dock_pending = 1;
  else
    status.group_display_dock();
}

int deferred_effects::save_config_now()
{
  // The stamp is taken before the save, so the gap in run() counts from the attempt whatever the
  // save returns.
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
    window.SetTitle(title.text);
  }
  if (record_pending)
  {
    record_pending = 0;
    // The record's menus, fonts and themes each ask for a layout: one does.
    gathering = 1;
    config.apply_current_record();
    gathering = 0;
  }
  if (group_dock_pending)
  {
    group_dock_pending = 0;
    status.group_display_dock();
  }
  // After the record is applied, so the layouts it asked for while gathering end in this single
  // one.
  if (layout_pending)
  {
    layout_pending = 0;
    window.layout_panels();
    window.Refresh(true);
  }
  // A save waits MW_SAVE_GAP_MS after the last one and stays pending for a later run; a negative
  // stamp lets it go at once.
  if (save_pending &&
      (last_save_ms < 0 || zorv_monotonic_ms() - last_save_ms >= MW_SAVE_GAP_MS))
    save_config_now();
}
