// The main window's panels: which exist, how they are made, and where the
// layout puts them.
#include "panel_set.h"

#include "channel_window.h"
#include "direction_buttons.h"
#include "fkey_manager.h"
#include "channel_divert.h"
#include "vitals_values.h"
#include "group_display.h"
#include "hint_buttons.h"
#include "input_window.h"
#include "main_layout.h"
#include "main_window_parts.h"
#include "automap_frame.h"
#include "automap_panel.h"
#include "output_window.h"
#include "panel_group.h"
#include "popup_manager.h"
#include "status_bar.h"
#include "vitals_bar.h"

namespace
{
// The main window places the main output as a plain window; its back
// buffer follows the new size here.
void main_output_sized(wxSizeEvent &event)
{
  static int inside = 0;
  zorv_output_window *output = dynamic_cast<zorv_output_window *>((wxWindow *)event.GetEventObject());
  if (!output || inside)
    return;
  inside = 1;
  wxSize size = event.GetSize();
  output->set_size(size.GetWidth(), size.GetHeight());
  inside = 0;
}

void place_panel(zorv_embedded_window *panel, const zorv_layout_rect &r)
{
  if (!panel)
    return;
  if (r.shown)
    panel->set_position_and_size(r.x, r.y, r.w, r.h);
}

void place_group(zorv_panel_group *group, const zorv_layout_rect &r)
{
  if (!group)
    return;
  // Placed before it is shown: a group that decides what fits by its
  // size (the channel window's tabs) shows it by the size it now has.
  if (r.shown)
    group->set_rect(r.x, r.y, r.w, r.h);
  group->show(r.shown != 0);
}
}  // namespace

panel_set::panel_set(wxWindow &window, panel_peers &peers, channel_divert &divert, zorv_vitals_values &vitals,
                     const settings_view &settings)
    : window(window),
      peers(peers),
      output(nullptr),
      output_writer(output),
      input_side(peers, window),
      map_side(window, peers, output, settings),
      chat_side(peers, window, divert),
      status_side(peers, window, output, vitals)
{
}

void panel_set::build_input_line() { input_side.build(); }

void panel_set::build_side_panels(view_commands &view, popup_owner &popups)
{
  map_side.build(view);
  chat_side.build();
  status_side.build(popups);
}

zorv_output_window *panel_set::make_main_output()
{
  if (output)
    return output;
  output = new zorv_output_window(peers, &window, wxID_ANY, "main output window");
  output->Bind(wxEVT_SIZE, main_output_sized);
  return output;
}

// ---- The menus' side ----

zorv_ansi_display *panel_set::main_display() { return output; }
void panel_set::clear_channel_window() { chat_side.channel_window_remove_all(); }

void panel_set::flash_automap()
{
  if (map_side.panel())
    map_side.panel()->start_flash();
}

void panel_set::flash_vitals_bar()
{
  if (status_side.vitals_bar())
    status_side.vitals_bar()->start_flash();
}

void panel_set::flash_main_output()
{
  if (output)
    output->start_flash();
}

void panel_set::flash_input_window()
{
  if (input_side.window())
    input_side.window()->start_flash();
}

void panel_set::place(const zorv_mw_settings &s, int W, int H, int game_state)
{
  zorv_automap_window *automap = map_side.panel();
  zorv_automap_frame *map_frame = map_side.frame();
  zorv_group_display *group = status_side.group_display();
  zorv_fkey_manager *fkeys = chat_side.fkeys();
  zorv_layout_input in = {};
  in.width = W;
  in.height = H;
  in.game_state = game_state;
  if (automap)
  {
    automap->GetSize(&in.automap_width, &in.automap_height);
    if (!s.automap_docked && map_frame)
    {
      // Grown where it stands, it may reach past the screen's edge.
      if (map_frame->hold_panel(in.automap_width, in.automap_height, 0))
        map_frame->keep_place();
      automap->set_position_and_size(0, 0, in.automap_width, in.automap_height);
    }
  }
  if (group)
    in.group_needed_height = group->GetSize().GetHeight();
  if (fkeys)
    in.fkey_row_width = fkeys->width();
  zorv_main_layout l;
  compute_main_layout(s, in, &l);
  place_group(map_side.pad(), l.direction_pad);
  place_group(chat_side.hints(), l.hint_buttons);
  if (s.current_layout != 0)
  {
    place_panel(automap, l.automap);
    place_panel(group, l.group_display);
  }
  place_group(fkeys, l.fkey_row);
  place_group(status_side.popup_manager(), l.popup_buttons);
  zorv_status_bar *status = status_side.status_bar();
  if (status && l.status_bar.shown)
  {
    place_panel(status, l.status_bar);
    status->invalidate();
  }
  zorv_input_window *input_window = input_side.window();
  if (input_window)
  {
    input_window->Show(l.input_window.shown != 0);
    place_panel(input_window, l.input_window);
  }
  zorv_vitals_bar *vitals = status_side.vitals_bar();
  if (vitals && l.vitals_bar.shown)
  {
    place_panel(vitals, l.vitals_bar);
    vitals->invalidate();
  }
  place_group(chat_side.channels(), l.channel_window);
  // Placed as a panel even at an unchanged size: the automap and the group
  // display over its text (the Embedded layout) move with what it shows.
  if (output)
  {
    output->Show(l.main_output.shown != 0);
    place_panel(output, l.main_output);
  }
}
