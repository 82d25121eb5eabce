#ifndef APP_MENU_PANELS_H
#define APP_MENU_PANELS_H

class zorv_ansi_display;

// The panels the menu commands act on themselves: the main output (its
// scrollback cleared or saved, its font and colours) and the channel
// window. The panel set, which owns both, does it.
class menu_panels
{
 public:
  virtual ~menu_panels() = default;
  // The main output itself, even while the game's text goes to a popup
  // (nullptr before it exists).
  virtual zorv_ansi_display *main_display() = 0;
  virtual void clear_channel_window() = 0;
};

#endif
