#ifndef CONFIG_RECORD_PANEL_SETTINGS_H
#define CONFIG_RECORD_PANEL_SETTINGS_H

#include "panel_settings_source.h"

class VConfig;

// What the panels read of a character record.
panel_settings record_panel_settings(const VConfig &record);
// A fresh record's (the defaults table's values): for a panel built on its
// own, without a window.
panel_settings fresh_panel_settings();
// The current record's are the settings view's (settings_view::panels).

#endif
