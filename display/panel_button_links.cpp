/*
 * Routes function-key and hint-button lines through panel_button_links. The input line's typing_
 * functions stand in for client lines and game state.
 */
#include "panel_button_links.h"

#include "line_edit_services.h"

zorv_panel_button_links panel_button_links = {NULL, NULL, NULL};

void panel_send_client_line(const char *line, int echo)
{
  if (panel_button_links.send_client_line)
    panel_button_links.send_client_line(line, echo);
  else
    typing_send_line(line, echo);
}

void panel_send_game_line(const char *line, int echo)
{
  // With no send_game_line hook a game line is dropped rather than sent as a client line.
  if (panel_button_links.send_game_line)
    panel_button_links.send_game_line(line, echo);
}

int panel_game_state()
{
  return panel_button_links.game_state ? panel_button_links.game_state() : typing_game_state();
}

void panel_button_clicked_away(wxWindow *from)
{
  // Focus moves before the scroll lock ends. Both calls go straight to the typing links, not
  // through panel_button_links.
  typing_transfer_focus_main(from);
  typing_unlock_scrollback();
}
