/*
 * Builds the whole client and sends the main window's events to its parts. open() makes the frame,
 * builds one client_assembly into it and hands it to the frame through keep_contents. The
 * constructor's initializer list makes each part from references to parts already made, and its
 * body then ties the links that run both ways. Start-up calls delayed_initialization and then
 * start_game_session, once each; release_windows runs from the frame's destructor before the child
 * windows go.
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

client_assembly &client_assembly::open(zorv_system_config &settings, main_window_parts &parts, const wxString &title,
                                       const wxPoint &position, const wxSize &size)
{
  zorv_mw *frame = new zorv_mw(settings_view(settings), title, position, size);
  std::unique_ptr<client_assembly> made = std::make_unique<client_assembly>(*frame, settings, parts);
  // The reference is taken before the move empties made; the object itself stays where it is, now
  // owned by the frame, so the reference lives as long as the frame.
  client_assembly &assembly = *made;
  frame->keep_contents(std::move(made));
  return assembly;
}

// Members are built in their declaration order in client_assembly.h, not the order written here;
// the two agree, and vitals_figures and divert_flag are declared before every part given them.
// Moving a member in the header can hand a part a reference to one not yet built.
client_assembly::client_assembly(zorv_mw &frame, zorv_system_config &settings, main_window_parts &parts)
    : frame(frame),
      parts(parts),
      panel_links(settings_view(settings)),
      panel_parts(frame, panel_links.panels_peers(), divert_flag, vitals_figures, settings_view(settings)),
      window_side(frame, panel_parts),
      game(session_peers{panel_parts.output_side(), panel_parts.input(), panel_parts.chat(), window_side},
           vitals_figures, divert_flag, settings_view(settings)),
      gathered(frame, window_side, panel_parts.status(), parts),
      screen(frame, panel_parts, game, gathered, settings_view(settings)),
      clock(frame, frame, screen, game, panel_parts.output_side(), panel_parts.status(), parts, gathered, game,
            settings_view(settings)),
      config(settings, setting_receivers{parts, game, panel_parts.status(), panel_parts.status(),
                               panel_parts.automap(), panel_parts.chat(), screen}),
      menu_set(menu_peers{panel_parts.output_side(), panel_parts, panel_parts, game, clock, frame, window_side}, config,
               screen, panel_parts.automap(), panel_parts.chat(), panel_parts.status()),
      panel_actions(frame, screen, menu_set, config, clock, game, panel_parts.status()),
      dispatcher(tag_receivers{panel_parts.output_side(), panel_parts.output_side(), panel_parts.automap(),
                               panel_parts.status(), panel_parts.chat(), window_side, parts, clock,
                               menu_set.panel_config(), gathered},
                 game, config.view())
{
  // The ties both ways, now that both ends exist.
  window_side.attach(screen, game, gathered, clock, config);
  // Each of these parts was made before the one it now receives, so it could not be given it in
  // the initializer list.
  clock.attach_exit_question(menu_set.file());
  game.commands().attach(menu_set.help(), clock);
  config.attach_menus(menu_set);
  gathered.attach_layout(screen);
  game.attach_tags(dispatcher);
  panel_links.attach_panel_peers(game, panel_parts.output_side(), panel_parts.chat(), panel_parts.input(),
                                 panel_parts.status(), panel_actions);
}

client_assembly::~client_assembly() = default;

// Before the frame's child windows go: nothing runs any more, no event
// reaches a part, and the panels reach stand-ins from here on.
void client_assembly::release_windows()
{
  // Timers first, so no tick, ping or save runs while the parts below are let go.
  clock.stop();
  // The popup manager is no window of its own: its buttons are, and go with
  // the frame's children.
  panel_parts.status().destroy_popup_manager();
  panel_links.detach_panel_peers();
}

void client_assembly::delayed_initialization()
{
  // Built here rather than in the constructor, once every part exists; set_constructed comes
  // before the timers start, so the first tick finds a finished window.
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

  // When audio is on in the settings but cannot start, the setting itself is switched off in the
  // store.
  if (config.view().system_audio() && !parts.start_audio())
  {
    if (zorv_log_verbose())
      zorv_client_debug_log(
          "Warning in client_assembly::delayed_initialization() - unable to open audio path.  Disabling in config.\n");
    config.SetSystemAudio(0);
  }
}

void client_assembly::start_game_session()
{
  game.start();
  // A main output is made only when none exists; a session still without a target then falls back
  // to it.
  if (!panel_parts.main_output())
    game.set_output_target(panel_parts.make_main_output());
  if (!game.output_target())
    game.set_output_target(panel_parts.main_output());
  screen.layout_and_refresh();
}

// Each forwards one frame event to the part that handles it.
void client_assembly::menu_event(wxCommandEvent &event) { menu_set.menu_event(event); }
void client_assembly::tick_event(wxTimerEvent &event) { clock.on_tick_timer(event); }
void client_assembly::ping_event(wxTimerEvent &event) { clock.on_ping_timer(event); }
void client_assembly::save_event(wxTimerEvent &event) { clock.on_save_timer(event); }
void client_assembly::size_event(wxSizeEvent &event) { screen.on_resize(event); }
void client_assembly::focus_event(wxFocusEvent &event) { screen.on_focus(event); }
void client_assembly::close_event(wxCloseEvent &event) { clock.close_handler(event); }
void client_assembly::mouse_event(wxMouseEvent &event) { window_side.link_click_handler(event); }
