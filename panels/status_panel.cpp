/*
 * Shared base for the status and vitals bars. It provides a border that can flash, a tooltip set
 * only on change, focus handed back to the main window, and the main output's scroll lock reached
 * through peers.
 */
#include "status_panel.h"

#include <string.h>

#include "buttons.h"
#include "panel_peers.h"
#include "zorv_bitmap.h"

zorv_status_panel::zorv_status_panel(panel_peers &peers, wxWindow *parent, wxWindowID id, const wxString &name)
    : zorv_embedded_window(parent, id, name, wxDefaultPosition, wxSize(20, 20), wxBORDER_NONE),
      peers(peers),
      edges(0),
      has_tip(0)
{
  current_tip.clear();
}

int zorv_status_panel::animation_callback(int elapsed_ms) { return flash_step(elapsed_ms); }

void zorv_status_panel::draw_border(zorv_bitmap &surface, int width, int height)
{
  if (flash_remaining > 0)
  {
    // While flashing, odd counts draw white and even counts black, and the top edge is always
    // included.
    rgb_color color = (flash_remaining & 1) ? rgb_white : rgb_black;
    draw_frame_edges(surface, width, height, edges | STATUS_EDGE_TOP, &color);
    return;
  }
  draw_frame_edges(surface, width, height, edges, nullptr);
}

void zorv_status_panel::button_font_changed()
{
  force_resize();
  invalidate();
}

void zorv_status_panel::focus_handler(wxFocusEvent &event)
{
  if (!peers.window->transfer_focus_main(this))
    event.Skip();
}

void zorv_status_panel::set_tip(const char *tip)
{
  if (!tip && !has_tip)
    return;
  // Mouse moves call this constantly; an unchanged tip returns here without touching the tooltip.
  if (tip && has_tip && strcmp(tip, current_tip.text()) == 0)
    return;
  has_tip = tip != nullptr;
  current_tip.set(tip ? tip : "");
  if (tip)
    SetToolTip(tip);
  else
    UnsetToolTip();
}

int zorv_status_panel::output_is_following() const { return peers.output->output_is_following(); }

void zorv_status_panel::unlock_output()
{
  peers.output->unlock_scrollback();
  // The status bar is redrawn so the lock icon goes away.
  peers.status_bar->redraw_status_bar();
}
