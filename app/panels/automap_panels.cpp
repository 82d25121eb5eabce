// The direction pad, the automap panel and its map frame in the main
// window: their creation, docking and the entry points that drive them.
#include "automap_panels.h"

#include <stddef.h>

#include <memory>

#include "automap_panel.h"
#include "panel_reparent.h"
#include "destroy_owned.h"
#include "direction_buttons.h"
#include "main_window_parts.h"
#include "automap_frame.h"
#include "output_window.h"
#include "panel_peers.h"

automap_panels::automap_panels(wxWindow &window, panel_peers &peers, zorv_output_window *const &output,
                               const settings_view &settings)
    : window(window),
      peers(peers),
      output(output),
      settings(settings),
      automap(nullptr),
      directions(nullptr),
      map_frame(nullptr)
{
}

void automap_panels::build(view_commands &view)
{
  auto pad = std::make_unique<zorv_direction_buttons>(peers, &window);
  pad->init_buttons();
  // The pad, no window itself, goes when its first button goes with the
  // main window (which is by then past its own destructor: its fields are
  // not touched).
  wxWindow &first_button = *pad->button(0);
  directions = keep_until_destroyed(first_button, std::move(pad));
  map_frame = new zorv_automap_frame(window, view, wxID_ANY, "Brenmoor Map", wxDefaultPosition, wxDefaultSize);
  automap = new zorv_automap_window(peers, &window, wxID_ANY, "main automap");
  automap->set_zoom(peers.settings->stored_automap_cell_size());

  automap_dock();
  show_automap();
}

void automap_panels::automap_dock()
{
  zorv_automap_window *panel = automap;
  if (!panel)
    return;
  zorv_mw_settings s;
  mw_read_settings(settings, &s);
  panel->Show(s.automap_display != 0);
  if (s.automap_docked)
  {
    if (s.current_layout == 0 && output)
    {
      reparent_panel(panel, output->textctrl());
      output->dock_automap(panel);
    }
    else
    {
      reparent_panel(panel, &window);
      if (output)
        output->undock_automap(panel);
    }
    if (map_frame)
      map_frame->Hide();
    return;
  }
  if (output)
    output->undock_automap(panel);
  if (!map_frame)
    return;
  reparent_panel(panel, map_frame);
  int w = panel->get_width(), h = panel->get_height();
  panel->set_position_and_size(0, 0, w < 1 ? 1 : w, h < 1 ? 1 : h);
  map_frame->hold_panel(w < 1 ? 1 : w, h < 1 ? 1 : h, 1);
  show_map_frame(s.automap_display != 0);
  map_frame->Refresh();
}

// The frame floats on the main window: shown before that window is, a
// window manager maps it first and stacks the main window over it. Until
// then it waits; the main window shows it once it is shown itself.
void automap_panels::show_map_frame(bool on)
{
  if (!map_frame)
    return;
  if (on && !window.IsShown())
    on = false;
  bool was_shown = map_frame->IsShown();
  map_frame->Show(on);
  if (on && !was_shown)
    map_frame->place_new();
  else if (on)
    map_frame->keep_place();
}

void automap_panels::show_automap()
{
  zorv_mw_settings s;
  mw_read_settings(settings, &s);
  if (s.automap_display)
  {
    if (!s.automap_docked)
      show_map_frame(true);
    if (automap)
      automap->Show();
    return;
  }
  if (automap)
    automap->Hide();
  if (map_frame)
    map_frame->Hide();
}

void automap_panels::automap_panels_apply_themes()
{
  zorv_direction_buttons *pad = directions;
  zorv_automap_window *panel = automap;
  if (pad)
    pad->regenerate();
  if (panel)
    panel->theme_changed();
}

void automap_panels::automap_panels_fonts_changed()
{
  // The pad's labels are drawn in the button font.
  zorv_direction_buttons *pad = directions;
  if (pad)
    pad->regenerate();
  zorv_automap_window *panel = automap;
  if (!panel)
    return;
  panel->text_font_changed();
  panel->button_font_changed();
}

void automap_panels::automap_set_cell_size(int z)
{
  zorv_automap_window *panel = automap;
  if (panel)
    panel->set_zoom(z);
}

// ---- The game's tags and the connection flows ----

namespace
{
// The tags that only hand their data to the map.
const panel_tag_row<automap_panels> map_rows[] = {
    {"map", [](automap_panels &side, const char *data, int length) { side.automap_data(data, length); }},
    {"walkfail", [](automap_panels &side, const char *data, int length) { side.automap_walkfail(data, length); }},
    {"areaname", [](automap_panels &side, const char *data, int) { side.area_name(data); }},
};
}  // namespace

int automap_panels::panel_tag(const char *name, const char *data, int length)
{
  return run_panel_tag(map_rows, *this, name, data, length);
}

int automap_panels::takes_tag(const char *name) { return find_panel_tag(map_rows, name) != nullptr; }
void automap_panels::print_tags(FILE *out) { print_panel_tags(map_rows, out); }

void automap_panels::automap_data(const char *data, int length)
{
  zorv_automap_window *panel = automap;
  if (panel)
    panel->map_view().handle_socket_data(data, length);
}

void automap_panels::automap_walkfail(const char *data, int length)
{
  zorv_automap_window *panel = automap;
  (void)length;
  if (panel)
    panel->map_view().process_walkfail(data);
}

void automap_panels::area_name(const char *name)
{
  zorv_automap_window *panel = automap;
  if (panel)
    panel->set_area_name(name);
}

void automap_panels::combat(int on)
{
  zorv_automap_window *panel = automap;
  if (!panel)
    return;
  if (on)
    panel->set_combat();
  else
    panel->clear_combat();
}

void automap_panels::automap_clear()
{
  zorv_automap_window *panel = automap;
  if (panel)
    panel->clear();
}

void automap_panels::direction_buttons_enable(int on)
{
  zorv_direction_buttons *pad = directions;
  if (!pad)
    return;
  if (on)
    pad->enable_all();
  else
    pad->disable_all();
}

void automap_panels::exits(int mask)
{
  if (directions)
    directions->set_exits(mask);
  if (automap)
    automap->map_view().set_exit_mask(mask);
}
