#include "main_window.h"

#include <string.h>

#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/menu.h>

#include "automap_attach.h"
#include "chat_panels.h"
#include "color_scheme.h"
#include "configured_themes.h"
#include "idle_wakeup.h"
#include "debug_log.h"
#include "embedded_window.h"
#include "glyph_font.h"
#include "input_window.h"
#include "input_wiring.h"
#include "line_edit.h"
#include "main_layout.h"
#include "ansi_display.h"
#include "main_window_links.h"
#include "menu_bar.h"
#include "panel_group.h"
#include "status_panels.h"
#include "themes.h"
#include "time_text.h"
#include "zorv_bitmap.h"
#include "vconfig.h"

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

zorv_mw::zorv_mw(main_window_parts &parts, const wxString &title, const wxPoint &position, const wxSize &size)
    : window_host_holder(*this),
      zorv_frame(NULL, wxID_ANY, title, position, size, wxDEFAULT_FRAME_STYLE),
      parts(parts),
      effects(*this),
      config(effects),
      tick_timer(this, MW_TICK_TIMER_ID),
      save_timer(this, MW_SAVE_TIMER_ID),
      ping_timer(this, MW_PING_TIMER_ID),
      pacing(*this, tick_timer, MW_TICK_MS, IDLE_SLEEP_TICK_MS)
{
  memset(&rx_state, 0, sizeof(rx_state));
  rx_state.state = RX_STATE_TEXT;
  last_ping_time = 0;
  ping_in_flight = 0;
  menu_bar = NULL;
  game_connection = NULL;
  input_window = NULL;
  input_line = NULL;
  main_output = NULL;
  output_target = NULL;
  group_display = vitals_bar = status_bar = automap_panel = NULL;
  map_frame = NULL;
  popup_manager = NULL;
  fkey_manager = direction_pad = hint_buttons = channel_window = NULL;
  newbie_quit_dialog = save_quit_dialog = pgm_exit_dialog = NULL;
  newbie_disconnect_dialog = disconnect_dialog = NULL;
  background = NULL;
  background_width = background_height = -1;
  background_style = background_theme_id = -1;
  link_x = link_y = link_width = link_height = 0;
  shutdown_countdown = 0;
  status_report_pending = 0;
  pending_messages.clear();
  pending_messages_dirty = 0;
  game_state = GAME_STATE_NOT_LOGGED_IN;
  saved_client_width = saved_client_height = -1;
  popup_menu_item_count = 0;
  channel_divert_active = 0;
  connection_started = 0;
  main_window_constructed = 0;
  refocus_input_pending = 0;
  pending_url[0] = '\0';
  pending_url_waiting = 0;
  partial_line_ticks = 0;
  first_tick_done = 0;
  password_mode = 0;
  first_fit_until_ms = zorv_monotonic_ms() + MW_FIRST_FIT_MS;
  // Shown at once, not held back until the window manager tells the size
  // of its frame: the held-back show allocates the menu bar less than it
  // needs (a toolkit warning at every start); the frame's size is fitted
  // to the screen once it is known instead.
  m_deferShow = false;
}

zorv_mw::~zorv_mw()
{
  pacing.stop();
  tick_timer.Stop();
  save_timer.Stop();
  ping_timer.Stop();
  delete background;
  // The popup manager is no window of its own: its buttons are, and go with
  // the base window below.
  delete popup_manager;
  popup_manager = NULL;
  // The panels die after this body, with the base window: from here on
  // they are on their own.
  host.detach();
}

// The panels that exist so far; the main output, the side panels and the
// map frame are created here as they are built.
void zorv_mw::create_panels()
{
  attach_input_line(*this);
  last_ping_time = 0;
  menu_bar = new wxMenuBar();
}

void zorv_mw::delayed_initialization()
{
  create_panels();
  attach_menus(*this);
  attach_automap_panels(*this);
  attach_chat_panels(*this);
  attach_status_panels(*this);
  SetMenuBar(menu_bar);
  ansi_select_scheme(VConfig::GetFontColorsSetting());
  SetBackgroundColour(*wxBLACK);
  focus_input_line();
  layout_panels();
  Refresh(true);
  main_window_constructed = 1;
  tick_timer.Start(MW_TICK_MS);
  ping_timer.Start(MW_PING_MS);
  save_timer.Start(MW_SAVE_MS);

  zorv_mw_settings settings;
  mw_read_settings(&settings);
  if (settings.system_audio && !parts.start_audio())
  {
    if (zorv_log_verbose())
      zorv_client_debug_log(
          "Warning in zorv_mw::delayed_initialization() - unable to open audio path.  Disabling in config.\n");
    config.SetSystemAudio(0);
  }
}

void zorv_mw::focus_input_line()
{
  if (input_line)
    input_line->SetFocus();
}

static void place_window(wxWindow *window, const zorv_layout_rect &r)
{
  if (!window)
    return;
  window->Show(r.shown != 0);
  if (r.shown)
    window->SetSize(r.x, r.y, r.w, r.h);
}

static void place_panel(zorv_embedded_window *panel, const zorv_layout_rect &r)
{
  if (!panel)
    return;
  if (r.shown)
    panel->set_position_and_size(r.x, r.y, r.w, r.h);
}

static void place_group(zorv_panel_group *group, const zorv_layout_rect &r)
{
  if (!group)
    return;
  group->show(r.shown != 0);
  if (r.shown)
    group->set_rect(r.x, r.y, r.w, r.h);
}

void zorv_mw::place_panels(const zorv_mw_settings &s, int W, int H)
{
  zorv_layout_input in = {};
  in.width = W;
  in.height = H;
  in.game_state = game_state;
  if (automap_panel)
  {
    automap_panel->GetSize(&in.automap_width, &in.automap_height);
    if (!s.automap_docked && map_frame)
    {
      map_frame->SetClientSize(in.automap_width, in.automap_height);
      automap_panel->set_position_and_size(0, 0, in.automap_width, in.automap_height);
    }
  }
  if (group_display)
    in.group_needed_height = group_display->GetSize().GetHeight();
  if (fkey_manager)
    in.fkey_row_width = fkey_manager->w;
  zorv_main_layout l;
  compute_main_layout(s, in, &l);
  place_group(direction_pad, l.direction_pad);
  place_group(hint_buttons, l.hint_buttons);
  if (s.current_layout != 0)
  {
    place_panel(automap_panel, l.automap);
    place_panel(group_display, l.group_display);
  }
  place_group(fkey_manager, l.fkey_row);
  place_group(popup_manager, l.popup_buttons);
  if (status_bar && l.status_bar.shown)
  {
    place_panel(status_bar, l.status_bar);
    status_bar->invalidate();
  }
  if (input_window)
  {
    input_window->Show(l.input_window.shown != 0);
    place_panel(input_window, l.input_window);
  }
  if (vitals_bar && l.vitals_bar.shown)
  {
    place_panel(vitals_bar, l.vitals_bar);
    vitals_bar->invalidate();
  }
  place_group(channel_window, l.channel_window);
  // Placed as a panel even at an unchanged size: the automap and the group
  // display over its text (the Embedded layout) move with what it shows.
  zorv_embedded_window *output = dynamic_cast<zorv_embedded_window *>(main_output);
  if (output)
  {
    output->Show(l.main_output.shown != 0);
    place_panel(output, l.main_output);
  }
  else
    place_window(main_output, l.main_output);
}

void zorv_mw::layout_panels()
{
  if (deferred.gathering)
  {
    deferred.layout_pending = 1;
    return;
  }
  deferred.layouts_run++;
  int W, H;
  GetClientSize(&W, &H);
  if (W == 0 || H == 0)
  {
    W = saved_client_width;
    H = saved_client_height;
  }
  zorv_mw_settings settings;
  mw_read_settings(&settings);
  rebuild_background(0);
  place_panels(settings, W, H);
}

// The theme pointers switch first: every panel drawn again after it draws
// with the new theme, none with the one before.
void zorv_mw::apply_themes(int rebuild)
{
  switch_themes();
  automap_panels_apply_themes();
  chat_panels_regenerate();
  popup_manager_regenerate_buttons();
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
  int index = wxDisplay::GetFromWindow(this);
  wxRect area = wxDisplay(index == wxNOT_FOUND ? 0u : (unsigned)index).GetClientArea();
  // At a scale above 1 the manager's frame, in screen pixels, need not be a
  // whole number of the window's own: a pixel of margin keeps it inside.
  if (GetContentScaleFactor() > 1)
    area.Deflate(1);
  wxRect r = GetRect();
  if (area.width <= 0 || area.height <= 0)
    return;
  int w = r.width > area.width ? area.width : r.width;
  int h = r.height > area.height ? area.height : r.height;
  if (w != r.width || h != r.height)
    SetSize(w, h);
  int x = r.x + w > area.GetRight() + 1 ? area.GetRight() + 1 - w : r.x;
  int y = r.y + h > area.GetBottom() + 1 ? area.GetBottom() + 1 - h : r.y;
  x = x < area.x ? area.x : x;
  y = y < area.y ? area.y : y;
  if (x != r.x || y != r.y)
    Move(x, y);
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

// Never erased by the toolkit: the paint handler covers the whole area.
void zorv_mw::erase_handler(wxEraseEvent &) {}

void zorv_mw::say(const char *text)
{
  parts.output_add_text(*this, text ? text : "(null)");
}

void zorv_mw::begin_system_message()
{
  parts.output_begin_system_message(*this);
  // The stream parser keeps its state: a tag split across two packets must
  // still arrive whole when the client prints a message in between.
}

void zorv_mw::queue_message(const char *text)
{
  pending_messages.append(text);
  pending_messages_dirty = 1;
}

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
      refocus_input_pending = 1;
      return 1;
    }
  }
  wxWindow *parent = window->GetParent();
  if (!parent)
    return 0;
  parent->SetFocus();
  return 1;
}

void wx_center_on_parent(wxWindow *window, wxWindow *dialog)
{
  if (!window || !dialog)
    return;
  int wx, wy, ww, wh, dw, dh;
  window->GetPosition(&wx, &wy);
  window->GetSize(&ww, &wh);
  dialog->GetSize(&dw, &dh);
  dialog->Move((ww - dw) / 2 + wx, (wh - dh) / 2 + wy);
  if (dialog->IsShown())
    dialog->Hide();
  dialog->Show();
}

wxRect wx_screen_area(wxWindow *window, const char *caller)
{
  int index = wxDisplay::GetFromWindow(window);
  wxDisplay display(index == wxNOT_FOUND ? 0u : (unsigned)index);
  wxRect area = display.GetClientArea();
  int level = zorv_get_log_level();
  if (area.width <= 0)
  {
    if (level > 0)
      zorv_client_debug_log("Error in %s(), got bogus screen/display xsize of %d.  Setting to 640.\n", caller,
                            area.width);
    area.width = 640;
  }
  if (area.height <= 0)
  {
    if (level > 0)
      zorv_client_debug_log("Error in %s(), got bogus screen/display ysize of %d.  Setting to 480.\n", caller,
                            area.height);
    area.height = 480;
  }
  if (level > 1)
    zorv_client_debug_log("%s(), got screen/display size of %d, %d.\n", caller, area.width, area.height);
  return area;
}

wxSize main_window_first_size(const wxRect &work_area)
{
  int w = 984, h = 728;
  if (work_area.width > 0 && work_area.width < w)
    w = work_area.width;
  if (work_area.height > 0 && work_area.height < h)
    h = work_area.height;
  return wxSize(w, h);
}

void wx_center_window(wxWindow *window)
{
  if (!window)
    return;
  wxRect area = wx_screen_area(window, "wx_center_window");
  int w, h;
  window->GetSize(&w, &h);
  window->Move(area.GetX() + (area.width - w) / 2, area.GetY() + (area.height - h) / 2);
}

void zorv_mw::apply_text_font()
{
  if (!text_font)
    return;
  zorv_ansi_display *output = dynamic_cast<zorv_ansi_display *>(main_output);
  if (output)
    output->change_font(text_font);
  if (input_line)
    input_line->apply_font();
  popup_manager_change_font(text_font);
  chat_panels_apply_text_font();
  automap_panels_fonts_changed();
  layout_panels();
  Refresh(true);
}

void zorv_mw::apply_button_font()
{
  automap_panels_fonts_changed();
  chat_panels_regenerate();
  status_panels_button_font_changed();
  layout_panels();
  Refresh(true);
}

void zorv_mw::apply_scrollbar_setting()
{
  // The main output reads the setting when it lays itself out.
  zorv_embedded_window *output = dynamic_cast<zorv_embedded_window *>(main_output);
  if (output)
    output->on_resize(false);
}

void zorv_mw::apply_layout()
{
  automap_dock();
  group_display_dock();
  layout_panels();
  Refresh(true);
}

void zorv_mw::toggle_popup_window(int n)
{
  if (game_state == GAME_STATE_PLAYING)
    popup_manager_toggle_window(n);
}
