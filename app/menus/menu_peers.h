#ifndef APP_MENU_PEERS_H
#define APP_MENU_PEERS_H

#include "menu_clock.h"
#include "menu_game.h"
#include "menu_output.h"
#include "menu_panels.h"
#include "menu_window.h"
#include "panel_flashes.h"

class wxWindow;

// The parts that do the work the menus ask for, one narrow side each,
// handed to main_menus when the window makes it; each command class is
// given only the sides it uses. A setting's change goes through the
// configuration store instead.
struct menu_peers
{
  menu_output &output;     // the window's route to the main output
  menu_panels &panels;     // the panel set: the main output itself, the channel window
  panel_flashes &flashes;  // the panel set
  menu_game &game;         // the game session
  menu_clock &clock;       // the clock (main_window_timers)
  wxWindow &frame;         // the main window's frame: the parent of the dialogs
  menu_window &window;     // the window sides (window_sides): the "&Popups" items
};

#endif
