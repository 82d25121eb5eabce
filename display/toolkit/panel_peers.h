#ifndef DISPLAY_TOOLKIT_PANEL_PEERS_H
#define DISPLAY_TOOLKIT_PANEL_PEERS_H

#include "channel_pane.h"
#include "input_paste.h"
#include "main_output_control.h"
#include "panel_commands.h"
#include "panel_settings_source.h"
#include "panel_window.h"
#include "status_bar_redraw.h"

// What the panels, the text displays and the input line reach outside
// themselves, one narrow interface for each part that does the work: the
// settings (the configuration), the game and its command entry (the game
// session), the main output (the main output side), the channel window's
// current pane (the chat side), the input line's paste (the input side),
// the status bar's redraw (the status side) and the window's own actions. Every panel
// is given the one set of its window at construction and keeps a reference
// to it; the window points each at its part once and, while it is being
// destroyed, at stand-ins that answer as for a panel on its own, so a
// panel that outlives the parts never reaches them. A panel on its own
// gets a panel_host_defaults, which is all seven and its own set.
struct panel_peers
{
  panel_settings_source *settings;
  panel_commands *commands;
  main_output_control *output;
  channel_pane *channel;
  input_paste *input;
  status_bar_redraw *status_bar;
  panel_window *window;
};

// Focus back to the input line and the main output's scroll lock ended,
// as after every click into a panel button.
inline void clicked_away(const panel_peers &peers, wxWindow *from)
{
  peers.window->transfer_focus_main(from);
  peers.output->unlock_scrollback();
}

#endif
