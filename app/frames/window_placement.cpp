#include "window_placement.h"

#include <stdint.h>

#include <wx/display.h>
#include <wx/window.h>

#include "debug_log.h"

namespace
{
// The default place of a popup, from the area's corner: where a window
// whose place is off the screen goes.
#define WINDOW_RESET_OFFSET 48
// A top edge this close to the area's bottom leaves no title bar to take.
#define WINDOW_BOTTOM_MARGIN 20

// One axis of the rule: the place and size along it, the area's start and
// length; far: the place is off the area.
void fit_axis(int *place, int *size, int start, int length, int far)
{
  int64_t end = (int64_t)start + length;
  if (*size > length)
    *size = length;
  if (*place >= start && (int64_t)*place + *size <= end)
    return;
  if (far)
    *place = start + WINDOW_RESET_OFFSET;
  if ((int64_t)*place + *size > end)
    *place = (int)(end - *size);
  if (*place < start)
    *place = start;
}

void bogus_area_fixed(wxRect *area, const char *caller)
{
  int level = zorv_get_log_level();
  const char *name = caller ? caller : "wx_screen_area";
  if (area->width <= 0)
  {
    if (level > 0)
      zorv_client_debug_log("Error in %s(), got bogus screen/display xsize of %d.  Setting to 640.\n", name,
                            area->width);
    area->width = 640;
  }
  if (area->height <= 0)
  {
    if (level > 0)
      zorv_client_debug_log("Error in %s(), got bogus screen/display ysize of %d.  Setting to 480.\n", name,
                            area->height);
    area->height = 480;
  }
  if (caller && level > 1)
    zorv_client_debug_log("%s(), got screen/display size of %d, %d.\n", caller, area->width, area->height);
}
}  // namespace

window_box window_on_area(window_box window, window_box area, int scaled)
{
  if (scaled)
  {
    area.width--;
    area.height--;
  }
  if (area.width <= 0 || area.height <= 0)
    return window;
  // Off the area: the place a popup opening there was always reset from.
  int64_t half = -(window.width / 2);
  int64_t across = (int64_t)window.x - area.x;
  int far_x = across <= half || across >= half + area.width;
  int64_t down = (int64_t)window.y - area.y;
  int far_y = down < 0 || down >= (int64_t)area.height - WINDOW_BOTTOM_MARGIN;
  fit_axis(&window.x, &window.width, area.x, area.width, far_x);
  fit_axis(&window.y, &window.height, area.y, area.height, far_y);
  return window;
}

wxRect wx_screen_area(wxWindow *window, const char *caller)
{
  int index = window ? wxDisplay::GetFromWindow(window) : wxNOT_FOUND;
  wxRect area = wxDisplay(index == wxNOT_FOUND ? 0u : (unsigned)index).GetClientArea();
  bogus_area_fixed(&area, caller);
  return area;
}

wxRect wx_screen_area_at(const wxPoint &point, wxWindow *window, const char *caller)
{
  int index = wxDisplay::GetFromPoint(point);
  if (index == wxNOT_FOUND)
    return wx_screen_area(window, caller);
  wxRect area = wxDisplay((unsigned)index).GetClientArea();
  bogus_area_fixed(&area, caller);
  return area;
}

wxRect place_on_screen(wxWindow *window, const wxRect &asked)
{
  wxPoint centre((int)(((int64_t)asked.x * 2 + asked.width) / 2), (int)(((int64_t)asked.y * 2 + asked.height) / 2));
  wxRect area = wx_screen_area_at(centre, window, nullptr);
  int scaled = window && window->GetContentScaleFactor() > 1;
  window_box fit = window_on_area({asked.x, asked.y, asked.width, asked.height},
                                  {area.x, area.y, area.width, area.height}, scaled);
  return wxRect(fit.x, fit.y, fit.width, fit.height);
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

