#ifndef APP_CLIENT_ASSEMBLY_H
#define APP_CLIENT_ASSEMBLY_H

#include "channel_divert_flag.h"
#include "config_store.h"
#include "deferred_effects.h"
#include "frame_contents.h"
#include "game_session.h"
#include "main_menus.h"
#include "main_window.h"
#include "main_window_timers.h"
#include "panel_set.h"
#include "tag_dispatcher.h"
#include "window_host_holder.h"
#include "window_layout.h"
#include "window_panel_host.h"
#include "window_sides.h"

class main_window_parts;
struct zorv_system_config;

// The one place that builds the client: the main window's frame first, then
// every part in the order of what it is given, each handed its peers when
// it is made. Some ties run both ways and cannot be made in one order:
// the panels and their command entry, main output, channel pane and input
// line (given through panel_peers, window_host_holder.h, which starts on
// stand-ins); the session and the tag dispatcher that answers it (given to
// the session before it starts); the window sides (window_sides.h) and the
// parts whose work they combine; and a part given to one made before it:
// the File menu to the clock, the Help menu and the clock to the command
// entry, the menus to the configuration store, the layout to the gathered
// effects. Each is tied here, at the end of the construction, once both
// ends exist and before anything runs.
//
// Lifetime: the frame owns the assembly (frame_contents.h) and hands it its
// events. The toolkit destroys the frame (Destroy, then at its next idle;
// or a test deletes it): the frame's destructor first calls
// release_windows(), which stops the timers, lets the popup manager go and
// points the panels' peers at stand-ins, and from then on the frame's
// events reach no part; the toolkit then destroys the
// child windows (the panels, the dialogs), and the assembly with its parts
// goes last. So no part outlives the frame and no panel reaches a part
// that is gone.
class client_assembly final : public frame_contents
{
 public:
  // Makes the frame and everything in it; the frame owns the result.
  // settings: the program's one store of settings, which every part that
  // reads or changes a setting is given (or a view of it).
  static client_assembly &open(zorv_system_config &settings, main_window_parts &parts, const wxString &title,
                               const wxPoint &position, const wxSize &size);
  client_assembly(const client_assembly &) = delete;
  client_assembly &operator=(const client_assembly &) = delete;
  // The frame made by open(), which the assembly builds into.
  client_assembly(zorv_mw &frame, zorv_system_config &settings, main_window_parts &parts);
  ~client_assembly() override;

  // Builds the panels, the menu bar and the dialogs, and starts the timers.
  void delayed_initialization();
  // Reads the program settings, makes the main output and the connection.
  // Once, by the start-up, after the delayed initialization.
  void start_game_session();

  // ---- The parts ----
  zorv_mw &window() { return frame; }
  panel_set &panels() { return panel_parts; }
  game_session &session() { return game; }
  deferred_effects &deferred() { return gathered; }
  window_layout &layout() { return screen; }
  main_window_timers &timers() { return clock; }
  config_store &settings_store() { return config; }
  main_menus &menus() { return menu_set; }
  window_sides &sides() { return window_side; }
  panel_peers &panels_peers() { return panel_links.panels_peers(); }

  // ---- The frame's events, each to the part that handles it ----
  void release_windows() override;
  void menu_event(wxCommandEvent &event) override;
  void tick_event(wxTimerEvent &event) override;
  void ping_event(wxTimerEvent &event) override;
  void save_event(wxTimerEvent &event) override;
  void size_event(wxSizeEvent &event) override;
  void focus_event(wxFocusEvent &event) override;
  void close_event(wxCloseEvent &event) override;
  void mouse_event(wxMouseEvent &event) override;

 private:

  zorv_mw &frame;
  main_window_parts &parts;
  // The health, experience and enemy figures: the tags write them through
  // the session, the vitals bar draws them.
  zorv_vitals_values vitals_figures{};
  // Whether a channel diverts received text: the chat side and the session
  // are each given it.
  channel_divert_flag divert_flag;
  window_host_holder panel_links;
  panel_set panel_parts;
  window_sides window_side;
  game_session game;
  deferred_effects gathered;
  window_layout screen;
  main_window_timers clock;
  config_store config;
  main_menus menu_set;
  window_panel_host panel_actions;
  tag_dispatcher dispatcher;
};

#endif
