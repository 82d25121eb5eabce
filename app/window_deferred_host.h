#ifndef APP_WINDOW_DEFERRED_HOST_H
#define APP_WINDOW_DEFERRED_HOST_H

#include "deferred_effects_host.h"

class main_window_parts;
class zorv_mw;

// The main window as the host of its gathered effects: its title, its
// layout, its configuration store, its group display and its parts' save.
class window_deferred_host final : public deferred_effects_host
{
 public:
  window_deferred_host(zorv_mw &mw, main_window_parts &parts) : mw(mw), parts(parts) {}
  window_deferred_host(const window_deferred_host &) = delete;
  window_deferred_host &operator=(const window_deferred_host &) = delete;

  void set_title(const char *title) override;
  void layout_and_refresh() override;
  void apply_record() override;
  void group_display_dock() override;
  int save_config() override;

 private:
  zorv_mw &mw;
  main_window_parts &parts;
};

#endif
