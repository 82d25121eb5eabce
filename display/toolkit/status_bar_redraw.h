#ifndef DISPLAY_TOOLKIT_STATUS_BAR_REDRAW_H
#define DISPLAY_TOOLKIT_STATUS_BAR_REDRAW_H

// The status bar, drawn again when something it shows changed elsewhere
// (the main output's scroll lock, a status panel's figures). In the window
// the status side answers.
class status_bar_redraw
{
 public:
  virtual ~status_bar_redraw() = default;
  virtual void redraw_status_bar() = 0;
};

#endif
