/*
 * Wraps the main window's display_links function pointers for the display panels. Each setting
 * getter returns its fresh-record default while its pointer is NULL. URL opening, focus transfer,
 * pasting and the status-bar redraw go through the same table. Three separate hook pointers, set
 * independently of it, cover the status-bar redraw, the group member count and the automap cell
 * size.
 */
#include "display_services.h"

#include <string.h>

#include <wx/window.h>

#include "clipboard_exchange.h"
#include "debug_log.h"
#include "embedded_window.h"
#include "process_launch.h"
#include "text_buffer.h"
#include "url_detect.h"

zorv_display_links display_links = {};

namespace
{
// The current character's setting once the main window gives it, the
// fresh-record value until then.
int setting(int (*getter)(), int fallback) { return getter ? getter() : fallback; }
}  // namespace

int display_setting_url_hotlinking() { return setting(display_links.url_hotlinking, 1); }
int display_setting_compact_mode() { return setting(display_links.compact_mode, 0); }
int display_setting_mw_scrollbar() { return setting(display_links.mw_scrollbar, 1); }
int display_setting_automap_display() { return setting(display_links.automap_display, 1); }
int display_setting_group_display() { return setting(display_links.group_display, 1); }
int display_setting_color_scheme() { return setting(display_links.color_scheme, 0); }


int display_game_state() { return display_links.game_state ? display_links.game_state() : 0; }

int display_open_url(const char *url)
{
  // NULL, empty or '-'-leading URLs return 0 without opening anything.
  if (!url || !*url || url[0] == '-')
    return 0;
  zorv_text_buffer address;
  address.clear();
  if (!has_url_scheme(url))
    address.append("http://");
  address.append(url);
  // The main window starts the browser on its next tick, outside the
  // mouse handler that got the click.
  if (display_links.open_url)
  {
    display_links.open_url(address.text);
    return 1;
  }
  // With no open_url link the browser is started here instead, and the result of zorv_http_fork is
  // returned.
  if (zorv_get_log_level() > 1)
    zorv_client_debug_log("open_url() - '%s'.\n", address.text);
  return zorv_http_fork(address.text);
}

int display_transfer_focus_main(wxWindow *from)
{
  return display_links.transfer_focus_main ? display_links.transfer_focus_main(from) : 0;
}

void display_paste_into_input()
{
  if (display_links.paste_into_input)
    display_links.paste_into_input();
}

void display_set_clipboard_text(const char *text)
{
  // NULL text leaves the clipboard untouched.
  if (text)
    set_clipboard_data(wxString::FromAscii(text));
}

void (*display_status_bar_redraw_hook)() = NULL;
int (*display_group_member_count_hook)(zorv_embedded_window *group) = NULL;

void display_redraw_status_bar()
{
  // The separate hook takes precedence over display_links.redraw_status_bar, and only one of the
  // two runs.
  if (display_status_bar_redraw_hook)
    display_status_bar_redraw_hook();
  else if (display_links.redraw_status_bar)
    display_links.redraw_status_bar();
}

int (*display_automap_cell_size_link)(zorv_embedded_window *automap) = NULL;

int display_automap_cell_size(zorv_embedded_window *automap)
{
  // 8 is returned both when no link is set and when automap is NULL, so the link never receives a
  // NULL window.
  return display_automap_cell_size_link && automap ? display_automap_cell_size_link(automap) : 8;
}

int display_group_member_count(zorv_embedded_window *group)
{
  return display_group_member_count_hook ? display_group_member_count_hook(group) : 0;
}

int display_group_needed_height(zorv_embedded_window *group)
{
  // The group window's current height in pixels; a NULL group gives 1.
  return group ? group->GetSize().y : 1;
}
