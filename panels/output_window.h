#ifndef PANELS_OUTPUT_WINDOW_H
#define PANELS_OUTPUT_WINDOW_H

#include "ansi_display.h"

struct zorv_text_buffer;

// The main game-text window: an ANSI display that also places the automap
// panel and the group display when the main window docks them over the top
// right corner of its text area (as children of textctrl).
class zorv_output_window : public zorv_ansi_display
{
 public:
  zorv_output_window(panel_peers &peers, wxWindow *parent, wxWindowID id, const wxString &name);

  void on_resize(bool bitmap_reallocated) override;
  void line_hook(char *line) override { (void)line; }
  // The automap panel and the group display placed over the text's top
  // right corner while docked there; each undocks only the panel docked.
  void dock_automap(zorv_embedded_window *panel) { automap_panel = panel; }
  void undock_automap(const zorv_embedded_window *panel)
  {
    if (automap_panel == panel)
      automap_panel = nullptr;
  }
  void dock_group_display(zorv_embedded_window *panel) { group_display = panel; }
  void undock_group_display(const zorv_embedded_window *panel)
  {
    if (group_display == panel)
      group_display = nullptr;
  }

 private:
  zorv_embedded_window *automap_panel;
  zorv_embedded_window *group_display;
};

// Matches a pattern with '*' wildcards against a line; the text matched by
// the first four wildcards goes into the four buffers (each may be nullptr).
// A trailing '*' takes the rest of the line up to a line feed. 1 on a match.
int wildcard_match(const char *pattern, const char *line, zorv_text_buffer *matches[4]);

#endif
