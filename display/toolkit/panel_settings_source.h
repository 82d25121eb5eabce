#ifndef DISPLAY_TOOLKIT_PANEL_SETTINGS_SOURCE_H
#define DISPLAY_TOOLKIT_PANEL_SETTINGS_SOURCE_H

#include "character_settings.h"

// The settings of the current character a panel reads (PANEL_SETTINGS in
// character_settings.h; group_display is 0 off, 1 vertical, 2 horizontal,
// current_layout 0 Embedded, 1 Left Top, 2 Left Bottom), all at once: what
// a panel used on its own is built with (the configuration gives a fresh
// record's).
struct panel_settings
{
#define PANEL_SETTING_MEMBER(accessor, field) int accessor;
  PANEL_SETTINGS(PANEL_SETTING_MEMBER)
#undef PANEL_SETTING_MEMBER
};

// Where a panel reads each of those settings as it stands now. In the
// window the configuration answers (panel_settings_view in config/), so a
// panel sees a change at once; never the configuration itself.
class panel_settings_source
{
 public:
  virtual ~panel_settings_source() = default;
#define PANEL_SETTING_ACCESSOR(accessor, field) virtual int accessor() = 0;
  PANEL_SETTINGS(PANEL_SETTING_ACCESSOR)
#undef PANEL_SETTING_ACCESSOR
};

#endif
