#ifndef INPUT_INPUT_WINDOW_H
#define INPUT_INPUT_WINDOW_H

#include "embedded_window.h"

struct panel_peers;
class zorv_line_edit;

// The framed panel below the main output that holds the input line and
// can flash its border.
class zorv_input_window : public zorv_embedded_window
{
 public:
  zorv_input_window(panel_peers &peers, wxWindow *parent, const wxString &name);

  void on_resize(bool bitmap_reallocated) override;
  void draw(zorv_bitmap &surface) override;
  int animation_callback(int elapsed_ms) override;
  int animation_steps_unchanged(int elapsed_ms, int limit) const override
  {
    return flash_steps_unchanged(elapsed_ms, limit);
  }
  void start_flash() { zorv_embedded_window::start_flash(); }
  // The keyboard focus goes to the line.
  void SetFocus() override;

  zorv_line_edit *line() const { return line_edit; }

 private:
  zorv_line_edit *line_edit;
};

#endif
