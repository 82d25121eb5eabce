/*
 * Frames the input line in a black panel whose border can flash. The line edit child is sized to
 * fit inside the frame, and the panel itself paints only its edges.
 */
#include "input_window.h"

#include "buttons.h"
#include "line_edit.h"
#include "zorv_bitmap.h"

zorv_input_window::zorv_input_window(panel_peers &peers, wxWindow *parent, const wxString &name)
    : zorv_embedded_window(parent, wxID_ANY, name, wxDefaultPosition, wxSize(20, 20), wxBORDER_NONE),
      line_edit(nullptr)
{
  line_edit = new zorv_line_edit(peers, this, name + " input window");
  on_resize(true);
}

void zorv_input_window::on_resize(bool bitmap_reallocated)
{
  (void)bitmap_reallocated;
  wxSize client = GetClientSize();
  // Leaves two pixels on each side and one above and below for the frame, and never sizes the line
  // below one pixel.
  int w = client.x - 4, h = client.y - 2;
  if (line_edit)
    line_edit->SetSize(2, 1, w < 1 ? 1 : w, h < 1 ? 1 : h);
  invalidate();
}

void zorv_input_window::draw(zorv_bitmap &surface)
{
  int w = surface.GetWidth(), h = surface.GetHeight();
  surface.Clear(rgb_black);
  // While a flash runs, the edges turn white on odd counts and black on even ones as the remaining
  // count steps down.
  if (flash_remaining == 0)
    draw_frame_edges(surface, w, h, FRAME_EDGES_ALL, nullptr);
  else
    draw_frame_edges(surface, w, h, FRAME_EDGES_ALL, flash_remaining & 1 ? &rgb_white : &rgb_black);
}

int zorv_input_window::animation_callback(int elapsed_ms) { return flash_step(elapsed_ms); }

void zorv_input_window::SetFocus()
{
  if (line_edit)
    line_edit->SetFocus();
}
