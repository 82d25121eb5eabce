#ifndef TESTS_DISPLAY_TOOLKIT_PROBE_PANEL_H
#define TESTS_DISPLAY_TOOLKIT_PROBE_PANEL_H

#include <functional>
#include <vector>

#include "embedded_window.h"
#include "zorv_bitmap.h"

// A panel that records what the base asks of it and paints one colour.
class probe_panel : public zorv_embedded_window
{
 public:
  explicit probe_panel(wxWindow *parent, const wxSize &size = wxSize(40, 30))
      : zorv_embedded_window(parent, wxID_ANY, "probe", wxDefaultPosition, size, 0)
  {
  }
  void on_resize(bool reallocated) override { resizes.push_back(reallocated); }
  void draw(zorv_bitmap &surface) override
  {
    draws++;
    surface.Clear(color);
  }
  // Runs on_tick when set, else the shared flash step.
  int animation_callback(int elapsed_ms) override
  {
    ticks++;
    if (on_tick)
      return on_tick(elapsed_ms);
    int changed = 0;
    int keep = flash_step(elapsed_ms, &changed);
    if (changed)
      shown_steps.push_back(flash_shown);
    return keep;
  }
  // With on_tick set, it cannot tell what its next steps show.
  int animation_steps_unchanged(int elapsed_ms, int limit) const override
  {
    return on_tick ? 0 : flash_steps_unchanged(elapsed_ms, limit);
  }

  std::vector<bool> resizes;
  int draws = 0;
  int ticks = 0;
  rgb_color color = {0, 160, 80};
  std::function<int(int)> on_tick;
  std::vector<int> shown_steps;
};

#endif
