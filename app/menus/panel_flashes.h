#ifndef APP_PANEL_FLASHES_H
#define APP_PANEL_FLASHES_H

// The border flashes the game's "config" tag asks of the panels that have
// no setting of their own to go through. The panel set, which owns them,
// does it; a panel not built yet does not flash.
class panel_flashes
{
 public:
  virtual ~panel_flashes() = default;
  virtual void flash_automap() = 0;
  virtual void flash_vitals_bar() = 0;
  virtual void flash_main_output() = 0;
  virtual void flash_input_window() = 0;
};

#endif
