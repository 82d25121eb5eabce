/*
 * Forwards automap and direction-pad requests to the hooks in automap_links. When a hook is NULL,
 * game state, sending, focus transfer and scroll unlock fall back on the input line's typing_
 * functions, and the cell size falls back on a default.
 */
#include "automap_links.h"

#include <stddef.h>

#include "line_edit_services.h"

zorv_automap_links automap_links = {NULL, NULL, NULL, NULL, NULL, NULL};

int automap_game_state() { return automap_links.game_state ? automap_links.game_state() : typing_game_state(); }

void automap_send_command(const char *word, int local_echo)
{
  // A NULL word is dropped here, so neither the hook nor typing_send_line ever receives it.
  if (!word)
    return;
  if (automap_links.send_command)
    automap_links.send_command(word, local_echo);
  else
    typing_send_line(word, local_echo);
}

int automap_transfer_focus_main(wxWindow *from)
{
  return automap_links.transfer_focus_main ? automap_links.transfer_focus_main(from)
                                           : typing_transfer_focus_main(from);
}

void automap_unlock_scrollback()
{
  if (automap_links.unlock_scrollback)
    automap_links.unlock_scrollback();
  else
    typing_unlock_scrollback();
}

// With no hook the size is 9. Storing is dropped until store_cell_size is set, so the fallback
// never reflects a stored value.
int automap_stored_cell_size() { return automap_links.stored_cell_size ? automap_links.stored_cell_size() : 9; }

void automap_store_cell_size(int z)
{
  if (automap_links.store_cell_size)
    automap_links.store_cell_size(z);
}
