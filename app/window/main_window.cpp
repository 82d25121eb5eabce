#include "main_window.h"

#include <string.h>

#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include "color_scheme.h"
#include "configured_themes.h"
#include "idle_wakeup.h"
#include "debug_log.h"
#include "embedded_window.h"
#include "file_commands.h"
#include "glyph_font.h"
#include "help_commands.h"
#include "input_window.h"
#include "line_edit.h"
#include "main_layout.h"
#include "ansi_display.h"
#include "main_window_parts.h"
#include "output_window.h"
#include "panel_group.h"
#include "themes.h"
#include "time_text.h"
#include "zorv_bitmap.h"
#include "vconfig.h"
#include "window_placement.h"

// clang-format off
wxBEGIN_EVENT_TABLE(zorv_mw, wxFrame)
  ZORV_MW_MENU_EVENT_ENTRIES
  EVT_TIMER(MW_TICK_TIMER_ID, zorv_mw::OnTimer)
  EVT_TIMER(MW_PING_TIMER_ID, zorv_mw::send_ping_handler)
  EVT_TIMER(MW_SAVE_TIMER_ID, zorv_mw::save_timer_handler)
  EVT_SIZE(zorv_mw::OnResize)
  EVT_SET_FOCUS(zorv_mw::focus_handler)
  EVT_CLOSE(zorv_mw::close_handler)
  EVT_PAINT(zorv_mw::repaint_handler)
  EVT_ERASE_BACKGROUND(zorv_mw::erase_handler)
  ZORV_MW_MOUSE_EVENT_ENTRIES
wxEND_EVENT_TABLE()
// clang-format on

zorv_mw::zorv_mw(zorv_system_config &settings, main_window_parts &parts, const wxString &title,
                 const wxPoint &position, const wxSize &size)
    : window_host_holder(settings_view(settings)),
      zorv_frame(nullptr, wxID_ANY, title, position, size, wxDEFAULT_FRAME_STYLE),
      parts(parts),
      panel_parts(*this, *this, panels_peers(), divert_flag, vitals_figures, settings_view(settings)),
      game(session_peers{panel_parts.output_side(), panel_parts.input(), panel_parts.chat(), *this, *this}, dispatcher,
           vitals_figures, divert_flag, settings_view(settings)),
      gathered(*this),
      clock(*this, *this, game, panel_parts.output_side(), panel_parts.status(), parts, gathered, game,
            settings_view(settings)),
      menu_set(menu_peers{panel_parts.output_side(), panel_parts, panel_parts, game, clock, *this}, config, *this,
               panel_parts.automap(), panel_parts.chat(), panel_parts.status()),
      config(settings, setting_receivers{menu_set, parts, game, panel_parts.status(), panel_parts.status(),
                                         panel_parts.automap(), panel_parts.chat(), *this}),
      panel_actions(*this, menu_set, config, clock),
      dispatcher(tag_receivers{panel_parts.output_side(), panel_parts.automap(), panel_parts.status(),
                               panel_parts.chat(), *this, parts, clock, menu_set.panel_config(), gathered},
                 game, config.view())
{
  // Every panel reaches the part that does the work.
  attach_panel_peers(game, panel_parts.output_side(), panel_parts.chat(), panel_parts.input(), panel_parts.status(),
                     panel_actions);
  // The check items of settings added after the fixed ids, beside the
  // event table's entries (main_menus.h).
  Bind(wxEVT_MENU, &zorv_mw::menu_event, this, MENU_ID_SETTING_ITEMS_FIRST, MENU_ID_SETTING_ITEMS_LIMIT);
  background_width = background_height = -1;
  background_style = background_theme_id = -1;
  link_x = link_y = link_width = link_height = 0;
  saved_client_width = saved_client_height = -1;
  popup_menu_item_count = 0;
  main_window_constructed = 0;
  first_fit_until_ms = zorv_monotonic_ms() + MW_FIRST_FIT_MS;
  // Shown at once, not held back until the window manager tells the size
  // of its frame: the held-back show allocates the menu bar less than it
  // needs (a toolkit warning at every start); the frame's size is fitted
  // to the screen once it is known instead.
  m_deferShow = false;
}

zorv_mw::~zorv_mw()
{
  clock.stop();
  background.reset();
  // The popup manager is no window of its own: its buttons are, and go with
  // the base window below.
  panel_parts.status().destroy_popup_manager();
  // The panels die after this body, with the base window: from here on
  // they are on their own.
  detach_panel_peers();
}

void zorv_mw::delayed_initialization()
{
  panel_parts.build_input_line();
  menu_set.attach();
  panel_parts.build_side_panels(menu_set.view());
  SetMenuBar(menu_set.bar());
  ansi_select_scheme(config.view().font_colors_setting());
  SetBackgroundColour(*wxBLACK);
  focus_input_line();
  layout_panels();
  Refresh(true);
  main_window_constructed = 1;
  clock.start();

  if (config.view().system_audio() && !parts.start_audio())
  {
    if (zorv_log_verbose())
      zorv_client_debug_log(
          "Warning in zorv_mw::delayed_initialization() - unable to open audio path.  Disabling in config.\n");
    config.SetSystemAudio(0);
  }
}

void zorv_mw::focus_input_line()
{
  if (panel_parts.input().line())
    panel_parts.input().line()->SetFocus();
}

void zorv_mw::layout_panels()
{
  if (gathered.defer_layout())
    return;
  int W, H;
  GetClientSize(&W, &H);
  if (W == 0 || H == 0)
  {
    W = saved_client_width;
    H = saved_client_height;
  }
  zorv_mw_settings settings;
  mw_read_settings(config.view(), &settings);
  rebuild_background(0);
  panel_parts.place(settings, W, H, game.game_state());
}

// The theme pointers switch first: every panel drawn again after it draws
// with the new theme, none with the one before.
void zorv_mw::apply_themes(int rebuild)
{
  switch_themes(config.view());
  panels().automap().automap_panels_apply_themes();
  panels().chat().chat_panels_regenerate();
  panels().status().popup_manager_regenerate_buttons();
  if (rebuild)
    rebuild_background(1);
  layout_panels();
  Refresh(true);
}

// While the window is new: its outer size (with the window manager's
// frame, known only once it is shown) stays inside the work area.
void zorv_mw::fit_first_window()
{
  if (zorv_monotonic_ms() >= first_fit_until_ms || !IsShown())
    return;
  if (GetRect() == first_fit_checked)
    return;
  wxRect r = GetRect();
  wxRect fit = place_on_screen(this, r);
  if (fit.width != r.width || fit.height != r.height)
    SetSize(fit.width, fit.height);
  if (fit.x != r.x || fit.y != r.y)
    Move(fit.x, fit.y);
  first_fit_checked = GetRect();
}

void zorv_mw::OnResize(wxSizeEvent &)
{
  fit_first_window();
  if (!main_window_constructed)
  {
    if (zorv_log_verbose())
      zorv_client_debug_log(
          "zorv_mw::OnResize() - windows bug triggered, constructor not yet finished.  Ignoring.\n");
    return;
  }
  int W, H;
  GetClientSize(&W, &H);
  if (W == saved_client_width && H == saved_client_height)
  {
    if (zorv_log_verbose())
      zorv_client_debug_log("zorv_mw::OnResize() - ignoring double resize.\n");
    return;
  }
  if (W != 0 && H != 0)
  {
    saved_client_width = W;
    saved_client_height = H;
  }
  layout_panels();
  Refresh(true);
}

void zorv_mw::focus_handler(wxFocusEvent &) { focus_input_line(); }

void zorv_mw::destroy_window() { Destroy(); }

// Never erased by the toolkit: the paint handler covers the whole area.
void zorv_mw::erase_handler(wxEraseEvent &) {}

void zorv_mw::say(const char *text) { panel_parts.output_side().say(text); }

void zorv_mw::begin_system_message()
{
  panel_parts.output_side().begin_system_message();
  // The stream parser keeps its state: a tag split across two packets must
  // still arrive whole when the client prints a message in between.
}

// The File menu's question, asked for the clock's close request.
void zorv_mw::verify_program_exit() { menu_set.file().verify_program_exit(); }


int zorv_mw::transfer_focus_main(wxWindow *window)
{
  if (!window)
  {
    if (zorv_log_verbose())
      zorv_client_debug_log("Error in transfer_focus_main() - null w?\n");
    return 0;
  }
  for (wxWindow *w = window; w; w = w->GetParent())
  {
    // Popup windows and the detached map frame keep their own focus.
    if (w->IsTopLevel() && (w->GetWindowStyleFlag() & wxFRAME_FLOAT_ON_PARENT))
      return 0;
    if (w == this)
    {
      focus_input_line();
      clock.set_refocus_pending(1);
      return 1;
    }
  }
  wxWindow *parent = window->GetParent();
  if (!parent)
    return 0;
  parent->SetFocus();
  return 1;
}

void zorv_mw::apply_text_font()
{
  if (!text_font)
    return;
  zorv_ansi_display *output = panel_parts.main_output();
  if (output)
    output->change_font(text_font);
  if (panel_parts.input().line())
    panel_parts.input().line()->apply_font();
  panels().status().popup_manager_change_font(text_font);
  panels().chat().chat_panels_apply_text_font();
  panels().automap().automap_panels_fonts_changed();
  layout_panels();
  Refresh(true);
}

void zorv_mw::apply_button_font()
{
  panels().automap().automap_panels_fonts_changed();
  panels().chat().chat_panels_regenerate();
  panels().status().status_panels_button_font_changed();
  layout_panels();
  Refresh(true);
}

void zorv_mw::apply_scrollbar_setting()
{
  // The main output reads the setting when it lays itself out.
  zorv_embedded_window *output = panel_parts.main_output();
  if (output)
    output->on_resize(false);
}

void zorv_mw::apply_layout()
{
  panels().automap().automap_dock();
  panels().status().group_display_dock();
  layout_panels();
  Refresh(true);
}

void zorv_mw::toggle_popup_window(int n)
{
  if (game.playing())
    panels().status().popup_manager_toggle_window(n);
}

// ---- The game session's entry points ----

void zorv_mw::start_game_session()
{
  game.start();
  if (!panel_parts.main_output())
    game.set_output_target(panel_parts.make_main_output());
  if (!game.output_target())
    game.set_output_target(panel_parts.main_output());
  layout_panels();
  Refresh(true);
}

void zorv_mw::show_automap() { panel_parts.automap().show_automap(); }

// ---- What the effects gathered in a tick finally do ----

void zorv_mw::set_title(const char *title) { SetTitle(title); }

void zorv_mw::layout_and_refresh()
{
  layout_panels();
  Refresh(true);
}

void zorv_mw::apply_record()
{
  config.apply_current_record();
  if (panel_parts.status().popup_manager())
    panel_parts.status().popup_manager()->size_all_for_text();
}

void zorv_mw::group_display_dock() { panel_parts.status().group_display_dock(); }
int zorv_mw::save_config() { return parts.save_system_config(); }

// ---- What the tags ask of the window ----

void zorv_mw::character_named(const char *name)
{
  zorv_text_buffer title;
  title.append("Brenmoor - Player ");
  title.append(name);
  gathered.set_title_soon(title.text());
  // The record is in force at once; what it shows waits for the tick,
  // so a run of logins costs one application of the last one.
  config.login_select_record(name);
  clock.show_messages_now();
  gathered.apply_record_soon();
}

void zorv_mw::show_playing_panels()
{
  panel_parts.input().input_line_select_history_set(2);
  show_automap();
  panel_parts.chat().fkey_manager_set_active(1);
  config.show_playing_settings();
  layout_panels();
  Refresh(true);
}

void zorv_mw::group_update(const char *data)
{
  if (panel_parts.status().group_display_parse_update(data))
  {
    gathered.group_dock_soon();
    layout_panels();
  }
}

// ---- What the game session asks of the window itself ----

void zorv_mw::bell() { wxBell(); }

void zorv_mw::reset_game_panels()
{
  SetTitle("Brenmoor");
  show_automap();
  panel_parts.chat().fkey_manager_set_active(0);
  panel_parts.status().status_bar_reset();
  panel_parts.status().vitals_bar_reset();
  panel_parts.status().vitals_changed();
  panel_parts.status().group_display_reset();
}

void zorv_mw::show_disconnected_panels()
{
  panel_parts.automap().direction_buttons_enable(0);
  panel_parts.chat().clear_hint_buttons();
  panel_parts.chat().hint_buttons_set_disconnected_defaults();
  panel_parts.automap().automap_clear();
  panel_parts.status().destroy_popup_windows();
  layout_panels();
  Refresh(true);
}

void zorv_mw::show_keyboard_help() { menu_set.help().show_keyboard_help(); }
void zorv_mw::show_version() { menu_set.help().show_version(); }
void zorv_mw::send_ping() { clock.send_ping(); }
void zorv_mw::shut_down() { clock.system_shutdown_handler(); }

// ---- The menus ----

void zorv_mw::menu_event(wxCommandEvent &event) { menu_set.menu_event(event); }
main_menus &zorv_mw::the_menus() { return menu_set; }

// ---- The timers' entry points ----

void zorv_mw::OnTimer(wxTimerEvent &) { clock.on_tick_timer(); }
void zorv_mw::send_ping_handler(wxTimerEvent &event) { clock.on_ping_timer(event); }
void zorv_mw::save_timer_handler(wxTimerEvent &event) { clock.on_save_timer(event); }
void zorv_mw::close_handler(wxCloseEvent &event) { clock.close_handler(event); }
