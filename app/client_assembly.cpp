/*
 * Builds the main window together with the graph of objects that run it, and ties that graph to
 * the frame's events. open creates the frame and hands the assembly to it through keep_contents,
 * returning a reference. The constructor gives each member references to members built before it.
 * Links that need both ends are made in the body: attach calls, the game's tag dispatcher and the
 * panel peers. bind_events binds or unbinds all the frame's handlers as one set. release_windows
 * stops the clock and unbinds before child windows go. delayed_initialization builds the remaining
 * panels and starts the clock, and start_game_session starts the game and chooses its output.
 */
#include "client_assembly.h"

#include <memory>

#include <wx/menu.h>

#include "ansi_display.h"
#include "color_scheme.h"
#include "debug_log.h"
#include "main_window_parts.h"
#include "menu_ids.h"
#include "output_window.h"

// The frame is made on the heap and then keeps the assembly, so the returned reference lasts as
// long as the frame holds it.
client_assembly &client_assembly::open(main_window_parts &parts, const wxString &title, const wxPoint &position,
                                       const wxSize &size)
{
  zorv_mw *frame = new zorv_mw(title, position, size);
  std::unique_ptr<client_assembly> made(new client_assembly(*frame, parts));
  // The reference is taken before the move, since made is empty afterwards.
  client_assembly &assembly = *made;
  frame->keep_contents(std::move(made));
  return assembly;
}

client_assembly::client_assembly(zorv_mw &frame, main_window_parts &parts)
    : frame(frame),
      parts(parts),
      panel_parts(frame, panel_links.panels_peers(), divert_flag, vitals_figures),
      window_side(frame, panel_parts, parts),
      game(session_peers{panel_parts.output_side(), panel_parts.input(), panel_parts.chat(), window_side, window_side},
           vitals_figures, divert_flag),
      gathered(window_side),
      screen(frame, panel_parts, game, gathered),
      clock(frame, window_side, game, panel_parts.output_side(), panel_parts.status(), parts, gathered, game),
      config(setting_receivers{window_side, parts, game, panel_parts.status(), panel_parts.status(),
                               panel_parts.automap(), panel_parts.chat(), screen}),
      menu_set(menu_peers{panel_parts.output_side(), panel_parts, panel_parts, game, clock, window_side}, config,
               screen, panel_parts.automap(), panel_parts.chat(), panel_parts.status()),
      panel_actions(frame, screen, menu_set, config, clock, game, panel_parts.status()),
      dispatcher(tag_receivers{panel_parts.output_side(), panel_parts.automap(), panel_parts.status(),
                               panel_parts.chat(), window_side, parts, clock, menu_set.panel_config(), gathered},
                 game, config.view())
{
  // The ties both ways, now that both ends exist.
  window_side.attach(screen, game, gathered, clock, config, menu_set);
  // The game gets its dispatcher only here, because the dispatcher is itself built from the game.
  game.attach_tags(dispatcher);
  panel_links.attach_panel_peers(game, panel_parts.output_side(), panel_parts.chat(), panel_parts.input(),
                                 panel_parts.status(), panel_actions);
  // Events are bound last, once every handler object exists.
  bind_events(1);
}

client_assembly::~client_assembly() = default;

namespace
{
// The menu ids with a command, in their designed order (main_menus.h).
const int menu_event_ids[] = {ZORV_MW_MENU_EVENT_ENTRIES};

// Every kind of mouse event of the frame's own area (the link in the
// background's corner), one by one (the toolkit's all-mouse list would
// add a twentieth).
const wxEventTypeTag<wxMouseEvent> mouse_events[] = {
    wxEVT_LEFT_DOWN,         wxEVT_LEFT_UP,           wxEVT_LEFT_DCLICK,       wxEVT_MIDDLE_DOWN,
    wxEVT_MIDDLE_UP,         wxEVT_MIDDLE_DCLICK,     wxEVT_RIGHT_DOWN,        wxEVT_RIGHT_UP,
    wxEVT_RIGHT_DCLICK,      wxEVT_AUX1_DOWN,         wxEVT_AUX1_UP,           wxEVT_AUX1_DCLICK,
    wxEVT_AUX2_DOWN,         wxEVT_AUX2_UP,           wxEVT_AUX2_DCLICK,       wxEVT_MOTION,
    wxEVT_LEAVE_WINDOW,      wxEVT_ENTER_WINDOW,      wxEVT_MOUSEWHEEL};

// Bind and Unbind go through one call with identical arguments, because wxWidgets' Unbind removes
// a handler only when type, method, handler and id range match those given to Bind.
template <class Event, class Handler>
void tie(int on, wxWindow &frame, const wxEventTypeTag<Event> &type, void (Handler::*method)(Event &),
         Handler *handler, int id = wxID_ANY, int last_id = wxID_ANY)
{
  if (on)
    frame.Bind(type, method, handler, id, last_id);
  else
    frame.Unbind(type, method, handler, id, last_id);
}
}  // namespace

void client_assembly::bind_events(int on)
{
  // Repeat calls with the same value return at once, so handlers are never bound twice or unbound
  // when not bound.
  if (events_bound == on)
    return;
  events_bound = on;
  // Each command id is bound on its own; the range binding that follows covers FIRST through LIMIT
  // inclusive.
  for (int id : menu_event_ids)
    tie(on, frame, wxEVT_MENU, &main_menus::menu_event, &menu_set, id);
  // The check items of settings added after the fixed ids.
  tie(on, frame, wxEVT_MENU, &main_menus::menu_event, &menu_set, MENU_ID_SETTING_ITEMS_FIRST,
      MENU_ID_SETTING_ITEMS_LIMIT);
  // The three timers share one event type and are told apart by id.
  tie(on, frame, wxEVT_TIMER, &main_window_timers::on_tick_timer, &clock, MW_TICK_TIMER_ID);
  tie(on, frame, wxEVT_TIMER, &main_window_timers::on_ping_timer, &clock, MW_PING_TIMER_ID);
  tie(on, frame, wxEVT_TIMER, &main_window_timers::on_save_timer, &clock, MW_SAVE_TIMER_ID);
  tie(on, frame, wxEVT_SIZE, &window_layout::on_resize, &screen);
  tie(on, frame, wxEVT_SET_FOCUS, &window_layout::on_focus, &screen);
  tie(on, frame, wxEVT_CLOSE_WINDOW, &main_window_timers::close_handler, &clock);
  // Each mouse event type is bound separately to the link handler.
  for (const wxEventTypeTag<wxMouseEvent> &type : mouse_events)
    tie(on, frame, type, &window_sides::link_click_handler, &window_side);
}

// Before the frame's child windows go: nothing runs any more, no event
// reaches a part, and the panels reach stand-ins from here on.
void client_assembly::release_windows()
{
  // The clock stops first so no tick runs during teardown; unbinding then keeps frame events from
  // reaching the parts; the peers are detached last.
  clock.stop();
  bind_events(0);
  // The popup manager is no window of its own: its buttons are, and go with
  // the frame's children.
  panel_parts.status().destroy_popup_manager();
  panel_links.detach_panel_peers();
}

void client_assembly::delayed_initialization()
{
  // Order matters: the side panels need the menus' view, so menu_set.attach comes first. The frame
  // is marked constructed before the clock starts, so the first tick sees it.
  panel_parts.build_input_line();
  menu_set.attach();
  panel_parts.build_side_panels(menu_set.view(), window_side);
  frame.SetMenuBar(menu_set.bar());
  ansi_select_scheme(config.view().font_colors_setting());
  frame.SetBackgroundColour(*wxBLACK);
  screen.focus_input_line();
  screen.layout_panels();
  frame.Refresh(true);
  frame.set_constructed(1);
  clock.start();

  // Audio is tried only when the setting asks for it; on failure the setting is switched off so it
  // matches what is running.
  if (config.view().system_audio() && !parts.start_audio())
  {
    if (zorv_log_verbose())
      zorv_client_debug_log(
          "Warning in zorv_mw::delayed_initialization() - unable to open audio path.  Disabling in config.\n");
    config.SetSystemAudio(0);
  }
}

void client_assembly::start_game_session()
{
  game.start();
  // An output is made only if the panels have none, and the game's target is set only when it has
  // none, so an existing target is kept.
  if (!panel_parts.main_output())
    game.set_output_target(panel_parts.make_main_output());
  if (!game.output_target())
    game.set_output_target(panel_parts.main_output());
  screen.layout_and_refresh();
}
