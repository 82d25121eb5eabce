#include "automap_attach.h"

#include <stddef.h>

#include "automap_panel.h"
#include "direction_pad.h"
#include "game_session.h"
#include "main_window.h"
#include "main_window_links.h"
#include "map_frame.h"
#include "output_window.h"
#include "tag_receivers.h"
#include "vconfig.h"

#define MENU_AUTOMAP_ITEM 69

namespace
{
zorv_automap_window *panel = NULL;
zorv_direction_buttons *pad = NULL;
void relayout()
{
  if (!main_window)
    return;
  main_window->layout_panels();
  main_window->Refresh(true);
}

zorv_output_window *main_output_window()
{
  return main_window ? dynamic_cast<zorv_output_window *>(main_window->main_output) : NULL;
}


// The panels die with the main window: forget them then, and free the pad,
// which is no window itself.
void panel_destroyed(wxWindowDestroyEvent &event)
{
  if (event.GetEventObject() == panel)
    panel = NULL;
  event.Skip();
}

// Frees a pad when its first button goes with the main window (which is
// by then past its own destructor: its fields are not touched).
void watch_pad(zorv_direction_buttons *watched)
{
  watched->buttons[0]->Bind(wxEVT_DESTROY, [watched](wxWindowDestroyEvent &event) {
    if (event.GetEventObject() == watched->buttons[0])
    {
      if (pad == watched)
        pad = NULL;
      delete watched;
    }
    event.Skip();
  });
}
}  // namespace

zorv_automap_window *automap_window() { return panel; }
zorv_direction_buttons *direction_buttons() { return pad; }

void attach_automap_panels(zorv_mw *mw)
{
  pad = new zorv_direction_buttons(mw->host, mw);
  pad->init_buttons();
  watch_pad(pad);
  mw->direction_pad = pad;
  zorv_automap_frame *frame = new zorv_automap_frame(mw, wxID_ANY, "Brenmoor Map", wxDefaultPosition, wxDefaultSize);
  mw->map_frame = frame;
  panel = new zorv_automap_window(mw->host, mw, wxID_ANY, "main automap");
  panel->Bind(wxEVT_DESTROY, panel_destroyed);
  mw->automap_panel = panel;
  panel->set_zoom(VConfig::GetAutomapSize());

  automap_dock();
  mw->show_automap();
}

void automap_dock()
{
  if (!main_window || !panel)
    return;
  zorv_mw_settings s;
  mw_read_settings(&s);
  panel->Show(s.automap_display != 0);
  zorv_output_window *output = main_output_window();
  if (s.automap_docked)
  {
    if (s.current_layout == 0 && output)
    {
      panel->Reparent(output->textctrl);
      output->automap_panel = panel;
    }
    else
    {
      panel->Reparent(main_window);
      if (output && output->automap_panel == panel)
        output->automap_panel = NULL;
    }
    if (main_window->map_frame)
      main_window->map_frame->Hide();
    return;
  }
  if (output && output->automap_panel == panel)
    output->automap_panel = NULL;
  if (!main_window->map_frame)
    return;
  panel->Reparent(main_window->map_frame);
  int w = panel->get_width(), h = panel->get_height();
  panel->set_position_and_size(0, 0, w < 1 ? 1 : w, h < 1 ? 1 : h);
  main_window->map_frame->SetClientSize(w < 1 ? 1 : w, h < 1 ? 1 : h);
  main_window->map_frame->Show(s.automap_display != 0);
  main_window->map_frame->Refresh();
}

void zorv_mw::show_automap()
{
  zorv_mw_settings s;
  mw_read_settings(&s);
  if (s.automap_display)
  {
    if (!s.automap_docked && map_frame)
      map_frame->Show();
    if (automap_panel)
      automap_panel->Show();
    return;
  }
  if (automap_panel)
    automap_panel->Hide();
  if (map_frame)
    map_frame->Hide();
}

void automap_set_display(int on)
{
  if (!main_window)
    return;
  main_window->config.SetAutomapDisplay(on ? 1 : 0);
  main_window->effects.mark_menu_item(MENU_AUTOMAP_ITEM, on ? 1 : 0);
  main_window->effects.enable_map_size_items(on ? 1 : 0);
  main_window->show_automap();
  main_window->layout_panels();
}

void automap_panels_apply_themes()
{
  if (pad)
    pad->regenerate();
  if (panel)
    panel->theme_changed();
}

void automap_panels_fonts_changed()
{
  if (!panel)
    return;
  panel->text_font_changed();
  panel->button_font_changed();
}

void automap_set_cell_size(int z)
{
  if (panel)
    panel->set_zoom(z);
}

void automap_set_zoom(int z)
{
  if (panel)
    panel->set_zoom(z);
  relayout();
}

void automap_zoom_in()
{
  if (panel)
    panel->zoom_in();
  relayout();
}

void automap_zoom_out()
{
  if (panel)
    panel->zoom_out();
  relayout();
}

void automap_start_flash()
{
  if (panel)
    panel->start_flash();
}

// The game's tags and the connection flows.
void automap_renderer_handle_socket_data(const char *data, int length)
{
  if (panel)
    panel->renderer.handle_socket_data(data, length);
}

void automap_renderer_process_walkfail(const char *data, int length)
{
  (void)length;
  if (panel)
    panel->renderer.process_walkfail(data);
}

void automap_renderer_set_exit_mask(int mask)
{
  if (panel)
    panel->renderer.set_exit_mask(mask);
}

void automap_window_set_area_name(const char *name)
{
  if (panel)
    panel->set_area_name(name);
}

void automap_window_set_combat(int on)
{
  if (!panel)
    return;
  if (on)
    panel->set_combat();
  else
    panel->clear_combat();
}

void automap_clear()
{
  if (panel)
    panel->clear();
}

void direction_buttons_enable_all(int on)
{
  if (!pad)
    return;
  if (on)
    pad->enable_all();
  else
    pad->disable_all();
}

void direction_buttons_set_exits(int mask)
{
  if (pad)
    pad->set_exits(mask);
}
