/*
 * Keeps a panel group's rectangle and visibility, and calls the subclass's layout or set_visible
 * after each change.
 */
#include "panel_group.h"

zorv_panel_group::zorv_panel_group(wxWindow *parent_window)
    : x(0), y(0), w(10), h(10), visible(1), parent(parent_window)
{
}

zorv_panel_group::~zorv_panel_group() {}

void zorv_panel_group::set_rect(int new_x, int new_y, int new_w, int new_h)
{
  x = new_x;
  y = new_y;
  w = new_w;
  h = new_h;
  layout();
}

void zorv_panel_group::show(bool shown)
{
  visible = shown ? 1 : 0;
  set_visible(shown);
}
