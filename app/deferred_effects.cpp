// The main window's side of deferred_effects.h: requests noted while the
// tick reads the connection, and carried out once afterwards.
#include "deferred_effects.h"

#include "main_window.h"
#include "main_window_links.h"
#include "time_text.h"

void zorv_mw::set_title_soon(const char *title)
{
  if (!gathered.gathering)
  {
    SetTitle(title);
    return;
  }
  gathered.title.set(title);
  gathered.title_pending = 1;
}

void zorv_mw::apply_record_soon()
{
  if (gathered.gathering)
    gathered.record_pending = 1;
  else
    config.apply_current_record();
}

void zorv_mw::group_dock_soon()
{
  if (gathered.gathering)
    gathered.group_dock_pending = 1;
  else
    panels().status().group_display_dock();
}

void zorv_mw::request_config_save() { gathered.save_pending = 1; }

int zorv_mw::save_config_now()
{
  gathered.save_pending = 0;
  gathered.last_save_ms = zorv_monotonic_ms();
  gathered.saves_run++;
  return parts.save_system_config();
}

void zorv_mw::run_deferred_effects()
{
  if (gathered.title_pending)
  {
    gathered.title_pending = 0;
    SetTitle(gathered.title.text);
  }
  if (gathered.record_pending)
  {
    gathered.record_pending = 0;
    // The record's menus, fonts and themes each ask for a layout: one does.
    gathered.gathering = 1;
    config.apply_current_record();
    gathered.gathering = 0;
  }
  if (gathered.group_dock_pending)
  {
    gathered.group_dock_pending = 0;
    panels().status().group_display_dock();
  }
  if (gathered.layout_pending)
  {
    gathered.layout_pending = 0;
    layout_panels();
    Refresh(true);
  }
  if (gathered.save_pending &&
      (gathered.last_save_ms < 0 || zorv_monotonic_ms() - gathered.last_save_ms >= MW_SAVE_GAP_MS))
    save_config_now();
}
