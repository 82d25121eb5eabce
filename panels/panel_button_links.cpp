/*
 * Forwards panel button actions to the process-wide panel host. Null lines are dropped, and a
 * click away returns focus to the main window before ending the scroll lock.
 */
#include "panel_button_links.h"

#include "panel_host.h"

void panel_send_client_line(const char *line, int echo)
{
  if (line)
    the_panel_host().send_client_line(line, echo);
}

void panel_send_game_line(const char *line, int echo)
{
  if (line)
    the_panel_host().send_game_line(line, echo);
}

int panel_game_state() { return the_panel_host().game_state(); }

void panel_button_clicked_away(wxWindow *from)
{
  the_panel_host().transfer_focus_main(from);
  the_panel_host().unlock_scrollback();
}
