// The main window's side of deferred_effects.h: requests noted while the
// tick reads the connection, and carried out once afterwards.
#include "deferred_effects.h"

#include "main_window.h"
#include "main_window_links.h"
#include "time_text.h"

void zorv_mw::set_title_soon(const char *title)
{
  if (!deferred.gathering)
  {
    SetTitle(title);
    return;
  }
  deferred.title.set(title);
  deferred.title_pending = 1;
}

void zorv_mw::apply_record_soon()
{
  if (deferred.gathering)
    deferred.record_pending = 1;
  else
    config.apply_current_record();
}

void zorv_mw::group_dock_soon()
{
  if (deferred.gathering)
    deferred.group_dock_pending = 1;
  else
    panels().status().group_display_dock();
}

void zorv_mw::request_config_save() { deferred.save_pending = 1; }

int zorv_mw::save_config_now()
{
  deferred.save_pending = 0;
  deferred.last_save_ms = zorv_monotonic_ms();
  deferred.saves_run++;
  return parts.save_system_config();
}

void zorv_mw::run_deferred_effects()
{
  if (deferred.title_pending)
  {
    deferred.title_pending = 0;
    SetTitle(deferred.title.text);
  }
  if (deferred.record_pending)
  {
    deferred.record_pending = 0;
    // The record's menus, fonts and themes each ask for a layout: one does.
    deferred.gathering = 1;
    config.apply_current_record();
    deferred.gathering = 0;
  }
  if (deferred.group_dock_pending)
  {
    deferred.group_dock_pending = 0;
    panels().status().group_display_dock();
  }
  if (deferred.layout_pending)
  {
    deferred.layout_pending = 0;
    layout_panels();
    Refresh(true);
  }
  if (deferred.save_pending &&
      (deferred.last_save_ms < 0 || zorv_monotonic_ms() - deferred.last_save_ms >= MW_SAVE_GAP_MS))
    save_config_now();
}
