#ifndef APP_WINDOW_PLACEMENT_H
#define APP_WINDOW_PLACEMENT_H

#include <wx/gdicmn.h>

class wxWindow;

// A window's outer place and size (its frame's, with the window manager's
// border), or a screen's client area, in the toolkit's pixels.
struct window_box
{
  int x, y, width, height;
};

// The one rule for where a window the program places stands: the popups,
// the undocked map and the main window all go through it, whatever route
// led there (a start, a character switch, a layout, font or scale change).
// A window that lies wholly inside the area stays where it asked to be.
// Otherwise, on each axis on its own: its size is cut to the area's; a
// place off the area (less than half the window's width inside it across,
// or a top edge above the area or within 20 pixels of its bottom) goes 48
// pixels in from the area's corner, as a new popup stands; then a window
// still reaching past an edge is moved back no further than needed.
// scaled: the display's scale is above 1, where the manager's frame, in
// screen pixels, need not be a whole number of the window's own and the
// window's size undercounts it by up to one of its pixels: a pixel of
// margin at the right and bottom keeps it inside. An area without a size
// leaves the window as it is.
window_box window_on_area(window_box window, window_box area, int scaled);

// The client area of the screen that shows window (the first screen when
// none does). A size that is not positive is logged under the caller's
// name and taken as 640 by 480; caller nullptr logs only that.
wxRect wx_screen_area(wxWindow *window, const char *caller);
// The same for the screen that holds the point, read now: a window asked
// to stand there is placed on that screen (the window's own, or the first,
// when no screen holds it).
wxRect wx_screen_area_at(const wxPoint &point, wxWindow *window, const char *caller);
// Where a top-level window asked to stand at the outer box goes: the rule
// over the client area of the screen that holds the box's centre, at the
// window's scale.
wxRect place_on_screen(wxWindow *window, const wxRect &asked);

// The main window's first size: 984 x 728, cut to the screen's work area
// (what the desktop's panels leave) where that is smaller.
wxSize main_window_first_size(const wxRect &work_area);
// Moves the dialog so that its centre lies on the window's, then shows it
// (hidden first when shown, which brings it to the front).
void wx_center_on_parent(wxWindow *window, wxWindow *dialog);

#endif
