#ifndef DISPLAY_AUTOMAP_LINKS_H
#define DISPLAY_AUTOMAP_LINKS_H

class wxWindow;

// What the automap and the direction pad need from the window that holds
// them, through its panel_host (panel_host.h).
int automap_game_state();
// A walking word for the game, through the command entry as a client line.
void automap_send_command(const char *word, int local_echo);
int automap_transfer_focus_main(wxWindow *from);
void automap_unlock_scrollback();
int automap_stored_cell_size();
void automap_store_cell_size(int z);

#endif
