#ifndef DISPLAY_PANEL_BUTTON_LINKS_H
#define DISPLAY_PANEL_BUTTON_LINKS_H

class wxWindow;

// How the function-key and hint buttons reach the main window. The main
// window sets these when it attaches the panels; until then the input
// line's links stand in (and a game-supplied line goes nowhere).
struct zorv_panel_button_links
{
  // A line the client made (function keys): zorv_mw::process_command_line
  // with LINE_FROM_CLIENT.
  void (*send_client_line)(const char *line, int echo);
  // A line whose text came from the game (hint buttons): LINE_FROM_GAME,
  // which never runs a "//" client command.
  void (*send_game_line)(const char *line, int echo);
  int (*game_state)();
};

extern zorv_panel_button_links panel_button_links;

void panel_send_client_line(const char *line, int echo);
void panel_send_game_line(const char *line, int echo);
int panel_game_state();
// Focus back to the input line and the main output's scroll lock ended,
// as after every click into a panel button.
void panel_button_clicked_away(wxWindow *from);

#endif
