/*
 * Forwards each automap and direction-pad request to the single panel host, so these panels reach
 * their window only through it.
 */
#include "automap_links.h"

#include "panel_host.h"

int automap_game_state() { return the_panel_host().game_state(); }

void automap_send_command(const char *word, int local_echo)
{
  // A null word sends nothing.
  if (word)
    the_panel_host().send_client_line(word, local_echo);
}

int automap_transfer_focus_main(wxWindow *from) { return the_panel_host().transfer_focus_main(from); }
void automap_unlock_scrollback() { the_panel_host().unlock_scrollback(); }
int automap_stored_cell_size() { return the_panel_host().stored_automap_cell_size(); }
void automap_store_cell_size(int z) { the_panel_host().store_automap_cell_size(z); }
