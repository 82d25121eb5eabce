#ifndef DISPLAY_PANEL_BUTTON_LINKS_H
#define DISPLAY_PANEL_BUTTON_LINKS_H

class wxWindow;

// How the function-key and hint buttons reach the window that holds them,
// through its panel_host (panel_host.h).

// A line the client made (function keys).
void panel_send_client_line(const char *line, int echo);
// A line whose text came from the game (hint buttons): never a "//" client command.
void panel_send_game_line(const char *line, int echo);
int panel_game_state();
// Focus back to the input line and the main output's scroll lock ended,
// as after every click into a panel button.
void panel_button_clicked_away(wxWindow *from);

#endif
