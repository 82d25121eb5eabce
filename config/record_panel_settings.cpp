#include "record_panel_settings.h"

#include "system_config.h"
#include "vconfig.h"

panel_settings record_panel_settings(const VConfig &r)
{
  panel_settings s;
  s.url_hotlinking = r.url_hotlinking;
  s.compact_mode = r.compact_mode;
  s.mw_scrollbar = r.mw_scrollbar_enable;
  s.automap_display = r.automap_display;
  s.group_display = r.group_status_display;
  s.group_inverted_bars = r.group_status_inverted_bars;
  s.current_layout = r.current_layout;
  s.sky_bar = r.sky_bar;
  s.cmd_pushthrough = r.cmd_pushthrough;
  s.keypad_walking = r.keypad_walking;
  s.locking_scrollback_enable = r.locking_scrollback_enable;
  s.automap_cell_size = r.automap_size;
  return s;
}

panel_settings current_panel_settings()
{
  const VConfig *r = system_config.current_char_cfg;
  return r ? record_panel_settings(*r) : panel_settings{};
}

panel_settings fresh_panel_settings()
{
  VConfig fresh;
  fresh.set_defaults();
  return record_panel_settings(fresh);
}
