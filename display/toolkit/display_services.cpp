/*
 * Each display_ function forwards to the single host returned by the_panel_host(), so the text
 * displays reach the current character's settings, the game state, the clipboard, the focus and
 * the browser without seeing the window. Only display_open_url does work of its own: it checks the
 * address and builds the full one in a text buffer before handing it on.
 */
#include "display_services.h"

#include <string.h>

#include <wx/window.h>

#include "embedded_window.h"
#include "panel_host.h"
#include "text_buffer.h"
#include "url_detect.h"

int display_setting_url_hotlinking() { return the_panel_host().url_hotlinking(); }
int display_setting_compact_mode() { return the_panel_host().compact_mode(); }
int display_setting_mw_scrollbar() { return the_panel_host().mw_scrollbar(); }
int display_setting_automap_display() { return the_panel_host().automap_display(); }
int display_setting_group_display() { return the_panel_host().group_display(); }
int display_setting_color_scheme() { return the_panel_host().color_scheme(); }
int display_game_state() { return the_panel_host().game_state(); }

int display_open_url(const char *url)
{
  // Returns 0 without reaching the host for a null or empty address or one that starts with '-'.
  if (!url || !*url || url[0] == '-')
    return 0;
  zorv_text_buffer address;
  address.clear();
  if (!has_url_scheme(url))
    address.append("http://");
  address.append(url);
  the_panel_host().open_url(address.text);
  return 1;
}

int display_transfer_focus_main(wxWindow *from) { return the_panel_host().transfer_focus_main(from); }
void display_paste_into_input() { the_panel_host().paste_into_input(); }

void display_set_clipboard_text(const char *text)
{
  // A null text leaves the clipboard as it was.
  if (text)
    the_panel_host().set_clipboard_data(wxString::FromAscii(text));
}

void display_redraw_status_bar() { the_panel_host().redraw_status_bar(); }
