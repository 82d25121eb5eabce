/*
 * Fills display_links with the setting getters and main-window services that the text displays
 * call, so the displays reach configuration and the main window only through these pointers.
 */
#include "display_wiring.h"

#include "display_services.h"
#include "embedded_window.h"
#include "line_edit.h"
#include "main_window.h"
#include "vconfig.h"

namespace
{
// Before the main window exists the displays see the not-logged-in state.
int game_state() { return main_window ? main_window->game_state : GAME_STATE_NOT_LOGGED_IN; }

// Each service looks up main_window and the part it needs at call time, doing nothing while either
// is missing.
void paste_into_input()
{
  if (main_window && main_window->input_line)
    main_window->input_line->manual_clipboard_paste();
}

void redraw_status_bar()
{
  if (main_window && main_window->status_bar)
    main_window->status_bar->invalidate();
}
}  // namespace

void attach_display_services(zorv_mw *mw)
{
  (void)mw;
  display_links.url_hotlinking = VConfig::GetUrlHotlinking;
  display_links.compact_mode = VConfig::GetCompactMode;
  display_links.mw_scrollbar = VConfig::GetMwScrollbarEnable;
  display_links.automap_display = VConfig::GetAutomapDisplay;
  display_links.group_display = VConfig::GetGroupStatusDisplay;
  display_links.color_scheme = VConfig::GetFontColorsSetting;
  display_links.game_state = game_state;
  display_links.open_url = open_url;
  display_links.transfer_focus_main = transfer_focus_main;
  display_links.paste_into_input = paste_into_input;
  display_links.redraw_status_bar = redraw_status_bar;
}
