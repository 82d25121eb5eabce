// The main window's side of the effects gathered during a tick.
#include "window_deferred_host.h"

#include "main_window.h"
#include "main_window_parts.h"
#include "popup_manager.h"
#include "status_panels.h"

// The title goes straight to the frame; layout_and_refresh lays the panels out first and then
// repaints the whole frame, erasing the background.
void window_deferred_host::set_title(const char *title) { mw.SetTitle(title); }

void window_deferred_host::layout_and_refresh()
{
  mw.layout_panels();
  mw.Refresh(true);
}

// The record is applied before the popups are sized, so each popup is sized for the settings just
// applied; without a popup manager only the record is applied.
void window_deferred_host::apply_record()
{
  mw.settings_store().apply_current_record();
  if (mw.panels().status().popup_manager())
    mw.panels().status().popup_manager()->size_all_for_text();
}
void window_deferred_host::group_display_dock() { mw.panels().status().group_display_dock(); }
int window_deferred_host::save_config() { return parts.save_system_config(); }
