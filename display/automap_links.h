#ifndef DISPLAY_AUTOMAP_LINKS_H
#define DISPLAY_AUTOMAP_LINKS_H

class wxWindow;

// What the automap and the direction pad need from the main window and the
// character record. Each entry starts NULL; the client sets them when it
// attaches the panels, and until then the wrappers fall back on the input
// line's links (game state, sending, focus) or on the record's default.
struct zorv_automap_links
{
  int (*game_state)();
  // A walking word for the game, through the main window's command entry.
  void (*send_command)(const char *word, int local_echo);
  int (*transfer_focus_main)(wxWindow *from);
  void (*unlock_scrollback)();
  int (*stored_cell_size)();
  void (*store_cell_size)(int z);
};

extern zorv_automap_links automap_links;

int automap_game_state();
void automap_send_command(const char *word, int local_echo);
int automap_transfer_focus_main(wxWindow *from);
void automap_unlock_scrollback();
int automap_stored_cell_size();  // 9 until the record tells
void automap_store_cell_size(int z);

#endif
