/*
 * Creates the automap's direction pad, floating frame and map panel for the main window, and
 * carries the window's automap entry points to them. attach_automap_panels builds the three pieces
 * and stores them in the window's pointer fields, then calls automap_dock and show_automap. Both
 * read the window settings on every call to decide where the panel sits (inside the output's text
 * control, in the main window, or in the frame) and what is shown. The other members find the
 * panel or pad through a dynamic_cast of the stored field and do nothing when that gives null, so
 * they can be called before attach without effect.
 */
#include "automap_attach.h"

#include <stddef.h>

#include "automap_panel.h"
#include "direction_pad.h"
#include "main_window.h"
#include "main_window_links.h"
#include "map_frame.h"
#include "output_window.h"
#include "vconfig.h"

namespace
{
// Frees a pad, which is no window itself, when its first button goes with
// the main window (which is by then past its own destructor: its fields
// are not touched).
void watch_pad(zorv_direction_buttons *watched)
{
  // The handler deletes the pad only when the destroyed object is the pad's own first button.
  watched->buttons[0]->Bind(wxEVT_DESTROY, [watched](wxWindowDestroyEvent &event) {
    if (event.GetEventObject() == watched->buttons[0])
      delete watched;
    // Skip lets other destroy handlers on the button still run; nothing of the deleted pad is read
    // after the delete.
    event.Skip();
  });
}
}  // namespace

// dynamic_cast gives null for a null field or for an object of another type, and each entry point
// below checks for that null.
zorv_automap_window *zorv_mw::automap_window() { return dynamic_cast<zorv_automap_window *>(automap_panel); }
zorv_direction_buttons *zorv_mw::direction_buttons() { return dynamic_cast<zorv_direction_buttons *>(direction_pad); }

void attach_automap_panels(zorv_mw &mw)
{
  zorv_direction_buttons *pad = new zorv_direction_buttons(mw.host, &mw);
  // init_buttons must come before watch_pad, which reads buttons[0].
  pad->init_buttons();
  watch_pad(pad);
  mw.direction_pad = pad;
  // The frame exists before the panel is docked, so automap_dock can reparent the panel into it
  // when undocked.
  zorv_automap_frame *frame = new zorv_automap_frame(mw, wxID_ANY, "Brenmoor Map", wxDefaultPosition, wxDefaultSize);
  mw.map_frame = frame;
  zorv_automap_window *panel = new zorv_automap_window(mw.host, &mw, wxID_ANY, "main automap");
  mw.automap_panel = panel;
  // The zoom is set before automap_dock sizes the frame from the panel's width and height.
  panel->set_zoom(VConfig::GetAutomapSize());

  // automap_dock places the panel; show_automap then applies the display setting to both panel and
  // frame.
  mw.automap_dock();
  mw.show_automap();
}

void zorv_mw::automap_dock()
{
  zorv_automap_window *panel = automap_window();
  if (!panel)
    return;
  zorv_mw_settings s;
  mw_read_settings(&s);
  // The panel's visibility follows the setting wherever it ends up.
  panel->Show(s.automap_display != 0);
  zorv_output_window *output = dynamic_cast<zorv_output_window *>(main_output);
  if (s.automap_docked)
  {
    // In layout 0 with an output window, the panel goes inside the output's text control and the
    // output keeps a pointer to it. In any other layout it moves to the main window, and the
    // output's pointer is cleared only if it still names this panel.
    if (s.current_layout == 0 && output)
    {
      panel->Reparent(output->textctrl);
      output->automap_panel = panel;
    }
    else
    {
      panel->Reparent(this);
      if (output && output->automap_panel == panel)
        output->automap_panel = NULL;
    }
    // A docked panel needs no floating frame, so the frame is hidden.
    if (map_frame)
      map_frame->Hide();
    return;
  }
  // Undocked, the output must no longer point at the panel it no longer holds.
  if (output && output->automap_panel == panel)
    output->automap_panel = NULL;
  // Without a frame an undocked panel stays where it was.
  if (!map_frame)
    return;
  panel->Reparent(map_frame);
  int w = panel->get_width(), h = panel->get_height();
  // Each side is held at 1 or more for both the panel and the frame's client area: a panel
  // reporting 0 by 240 gets 1 by 240.
  panel->set_position_and_size(0, 0, w < 1 ? 1 : w, h < 1 ? 1 : h);
  map_frame->SetClientSize(w < 1 ? 1 : w, h < 1 ? 1 : h);
  map_frame->Show(s.automap_display != 0);
  map_frame->Refresh();
}

void zorv_mw::show_automap()
{
  zorv_mw_settings s;
  mw_read_settings(&s);
  // With display on, the frame is shown only when undocked. With display off, both are hidden
  // whatever the docking.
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

void zorv_mw::automap_panels_apply_themes()
{
  zorv_direction_buttons *pad = direction_buttons();
  zorv_automap_window *panel = automap_window();
  if (pad)
    pad->regenerate();
  if (panel)
    panel->theme_changed();
}

void zorv_mw::automap_panels_fonts_changed()
{
  // The pad's labels are drawn in the button font.
  zorv_direction_buttons *pad = direction_buttons();
  if (pad)
    pad->regenerate();
  zorv_automap_window *panel = automap_window();
  if (!panel)
    return;
  // Both the text and button font changes are passed on.
  panel->text_font_changed();
  panel->button_font_changed();
}

void zorv_mw::automap_set_cell_size(int z)
{
  zorv_automap_window *panel = automap_window();
  if (panel)
    panel->set_zoom(z);
}

// The game's tags and the connection flows.
void zorv_mw::automap_renderer_handle_socket_data(const char *data, int length)
{
  zorv_automap_window *panel = automap_window();
  if (panel)
    panel->renderer.handle_socket_data(data, length);
}

void zorv_mw::automap_renderer_process_walkfail(const char *data, int length)
{
  zorv_automap_window *panel = automap_window();
  (void)length;
  if (panel)
    panel->renderer.process_walkfail(data);
}

void zorv_mw::automap_renderer_set_exit_mask(int mask)
{
  zorv_automap_window *panel = automap_window();
  if (panel)
    panel->renderer.set_exit_mask(mask);
}

void zorv_mw::automap_window_set_area_name(const char *name)
{
  zorv_automap_window *panel = automap_window();
  if (panel)
    panel->set_area_name(name);
}

void zorv_mw::automap_window_set_combat(int on)
{
  zorv_automap_window *panel = automap_window();
  if (!panel)
    return;
  // Any nonzero value sets combat; 0 clears it.
  if (on)
    panel->set_combat();
  else
    panel->clear_combat();
}

void zorv_mw::automap_clear()
{
  zorv_automap_window *panel = automap_window();
  if (panel)
    panel->clear();
}

void zorv_mw::direction_buttons_enable_all(int on)
{
  zorv_direction_buttons *pad = direction_buttons();
  if (!pad)
    return;
  // Any nonzero value enables every button; 0 disables them all.
  if (on)
    pad->enable_all();
  else
    pad->disable_all();
}

void zorv_mw::direction_buttons_set_exits(int mask)
{
  zorv_direction_buttons *pad = direction_buttons();
  if (pad)
    pad->set_exits(mask);
}
