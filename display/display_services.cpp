#include "display_services.h"

#include <string.h>

#include <wx/clipbrd.h>
#include <wx/log.h>
#include <wx/window.h>

#include "debug_log.h"
#include "embedded_window.h"
#include "process_launch.h"
#include "text_buffer.h"
#include "url_detect.h"

int display_setting_url_hotlinking() { return 1; }
int display_setting_compact_mode() { return 0; }
int display_setting_mw_scrollbar() { return 1; }
int display_setting_automap_display() { return 1; }
int display_setting_group_display() { return 1; }
int display_setting_color_scheme() { return 0; }
int display_game_state() { return 0; }

int display_open_url(const char *url)
{
  if (!url || !*url || url[0] == '-')
    return 0;
  zorv_text_buffer address;
  address.clear();
  if (!has_url_scheme(url))
    address.append("http://");
  address.append(url);
  if (zorv_get_log_level() > 1)
    zorv_client_debug_log("open_url() - '%s'.\n", address.text);
  return zorv_http_fork(address.text);
}

int display_transfer_focus_main(wxWindow *from)
{
  (void)from;
  return 0;
}

void display_paste_into_input() {}

void display_set_clipboard_text(const char *text)
{
  if (!text)
    return;
  wxLogNull quiet;
  wxString data = wxString::FromAscii(text);
  for (int primary = 1; primary >= 0; primary--)
  {
    wxTheClipboard->UsePrimarySelection(primary != 0);
    if (!wxTheClipboard->Open())
    {
      if (zorv_get_log_level() >= 2)
        zorv_client_debug_log("Error in set_clipboard_data(), unable to open clipboard.\n");
      break;
    }
    wxTheClipboard->SetData(new wxTextDataObject(data));
    wxTheClipboard->Close();
  }
  wxTheClipboard->UsePrimarySelection(false);
}

void (*display_status_bar_redraw_hook)() = NULL;
int (*display_group_member_count_hook)(zorv_embedded_window *group) = NULL;

void display_redraw_status_bar()
{
  if (display_status_bar_redraw_hook)
    display_status_bar_redraw_hook();
}

int (*display_automap_cell_size_link)(zorv_embedded_window *automap) = NULL;

int display_automap_cell_size(zorv_embedded_window *automap)
{
  return display_automap_cell_size_link && automap ? display_automap_cell_size_link(automap) : 8;
}

int display_group_member_count(zorv_embedded_window *group)
{
  return display_group_member_count_hook ? display_group_member_count_hook(group) : 0;
}

int display_group_needed_height(zorv_embedded_window *group)
{
  return group ? group->GetSize().y : 1;
}
