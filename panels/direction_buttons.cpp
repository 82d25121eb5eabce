/*
 * Builds the walking pad from direction_button_specs. The constructor makes eleven blank buttons,
 * and init_buttons gives each its label and command from the table and leaves them all disabled.
 * Later calls to enable_all, disable_all and set_exits change which buttons respond and which are
 * lit. layout places each button at its table rectangle offset by the group's position, and
 * set_visible lays the pad out before showing it.
 */
#include "direction_buttons.h"

#include <wx/event.h>

#include "panel_peers.h"

// Three rows of 31-pixel squares on a 33-pixel pitch start at y 33, with Up and Down, each 48
// wide, on the row above. The last column ends at 66+31 = 97 and the last row at 99+31 = 130, the
// pad's preferred size.
const direction_button_spec direction_button_specs[DIRECTION_BUTTON_COUNT] = {
    {"NW", "nwest", AUTOMAP_EXIT_NORTHWEST, 0, 33, 31, 31},  {"N", "north", AUTOMAP_EXIT_NORTH, 33, 33, 31, 31},
    {"NE", "neast", AUTOMAP_EXIT_NORTHEAST, 66, 33, 31, 31}, {"W", "west", AUTOMAP_EXIT_WEST, 0, 66, 31, 31},
    {"Out", "out", 0, 33, 66, 31, 31},                        {"E", "east", AUTOMAP_EXIT_EAST, 66, 66, 31, 31},
    {"SW", "swest", AUTOMAP_EXIT_SOUTHWEST, 0, 99, 31, 31},  {"S", "south", AUTOMAP_EXIT_SOUTH, 33, 99, 31, 31},
    {"SE", "seast", AUTOMAP_EXIT_SOUTHEAST, 66, 99, 31, 31}, {"Up", "up", AUTOMAP_EXIT_UP, 49, 0, 48, 31},
    {"Down", "down", AUTOMAP_EXIT_DOWN, 0, 0, 48, 31},
};

// clang-format off
wxBEGIN_EVENT_TABLE(zorv_direction_button, zorv_command_button)
  EVT_BUTTON(wxID_ANY, zorv_direction_button::direction_click_handler)
wxEND_EVENT_TABLE()
// clang-format on

void zorv_direction_button::direction_click_handler(wxCommandEvent &)
{
  // A disabled button sends nothing, but clicked_away runs either way. Being lit does not affect
  // sending.
  if (state() != BUTTON_STATE_DISABLED)
    peers().commands->send_client_line(command(), 1);
  clicked_away(peers(), this);
}

zorv_direction_buttons::zorv_direction_buttons(panel_peers &peers, wxWindow *parent) : zorv_panel_group(parent)
{
  for (int i = 0; i < DIRECTION_BUTTON_COUNT; i++)
  {
    buttons[i] = new zorv_direction_button(peers, parent);
    // The buttons stay blank until init_buttons fills them from the table.
    buttons[i]->setup_button("", "", 0);
  }
}

// The buttons are children of the parent window, which destroys them.
zorv_direction_buttons::~zorv_direction_buttons() {}

void zorv_direction_buttons::init_buttons()
{
  for (int i = 0; i < DIRECTION_BUTTON_COUNT; i++)
  {
    buttons[i]->setup_button(direction_button_specs[i].label, direction_button_specs[i].command, 0);
    // "Out" has no exit bit, so it is lit here once and set_exits never touches it.
    if (direction_button_specs[i].exit_bit == 0)
      buttons[i]->set_lit(1);
  }
  disable_all();
}

void zorv_direction_buttons::enable_all()
{
  for (int i = 0; i < DIRECTION_BUTTON_COUNT; i++)
    buttons[i]->set_enabled(1);
}

void zorv_direction_buttons::disable_all()
{
  for (int i = 0; i < DIRECTION_BUTTON_COUNT; i++)
    buttons[i]->set_enabled(0);
}

void zorv_direction_buttons::set_exits(automap_exit_mask mask)
{
  for (int i = 0; i < DIRECTION_BUTTON_COUNT; i++)
    if (direction_button_specs[i].exit_bit)
      buttons[i]->set_lit((mask & direction_button_specs[i].exit_bit) ? 1 : 0);
}

void zorv_direction_buttons::set_visible(bool shown)
{
  // Laying out before showing places the buttons before they appear.
  if (shown)
    layout();
  for (int i = 0; i < DIRECTION_BUTTON_COUNT; i++)
    buttons[i]->Show(shown);
}

void zorv_direction_buttons::layout()
{
  for (int i = 0; i < DIRECTION_BUTTON_COUNT; i++)
  {
    const direction_button_spec &s = direction_button_specs[i];
    buttons[i]->set_position_and_size(x + s.x, y + s.y, s.w, s.h);
  }
}

void zorv_direction_buttons::regenerate()
{
  for (int i = 0; i < DIRECTION_BUTTON_COUNT; i++)
    buttons[i]->regenerate();
}
