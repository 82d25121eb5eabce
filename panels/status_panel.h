#ifndef PANELS_STATUS_PANEL_H
#define PANELS_STATUS_PANEL_H

#include <wx/event.h>

#include "embedded_window.h"
#include "text_buffer.h"

struct panel_peers;
class zorv_bitmap;

// Border edge bits of a status panel.
#define STATUS_EDGE_TOP 1
#define STATUS_EDGE_RIGHT 2
#define STATUS_EDGE_BOTTOM 4
#define STATUS_EDGE_LEFT 8

// The base of the status bar and the vitals bar: a border of selectable
// edges that can flash, and a focus that goes straight back to the input
// line.
class zorv_status_panel : public zorv_embedded_window
{
 public:
  zorv_status_panel(panel_peers &peers, wxWindow *parent, wxWindowID id, const wxString &name);

  int animation_callback(int elapsed_ms) override;
  int animation_steps_unchanged(int elapsed_ms, int limit) const override
  {
    return flash_steps_unchanged(elapsed_ms, limit);
  }
  void draw_border(zorv_bitmap &surface, int width, int height);
  void button_font_changed();
  void focus_handler(wxFocusEvent &event);
  // Sets the tooltip only when it changes; nullptr removes it.
  void set_tip(const char *tip);
  // The main output's scroll lock: 1 while it follows new text, and the
  // end of the lock (the status bar's icon drawn again).
  int output_is_following() const;
  void unlock_output();
  // The edges of the border drawn (STATUS_EDGE_* bits; 0 none).
  int border_edges() const { return edges; }
  void set_border_edges(int edge_bits) { edges = edge_bits; }
  const panel_peers &panels_peers() const { return peers; }

 protected:
  panel_peers &peers;

 private:
  int edges;
  int has_tip;
  zorv_text_buffer current_tip;
};

// Every mouse event of a window class, listed one by one so the table
// holds exactly these entries.
#define STATUS_PANEL_MOUSE_EVENTS(handler)                                                       \
  EVT_LEFT_DOWN(handler) EVT_LEFT_UP(handler) EVT_MIDDLE_DOWN(handler) EVT_MIDDLE_UP(handler)    \
      EVT_RIGHT_DOWN(handler) EVT_RIGHT_UP(handler) EVT_MOTION(handler) EVT_LEFT_DCLICK(handler) \
          EVT_MIDDLE_DCLICK(handler) EVT_RIGHT_DCLICK(handler) EVT_LEAVE_WINDOW(handler)         \
              EVT_ENTER_WINDOW(handler) EVT_MOUSEWHEEL(handler)

#endif
