#ifndef CONFIG_RECORD_PANEL_SETTINGS_H
#define CONFIG_RECORD_PANEL_SETTINGS_H

#include "panel_host.h"

class VConfig;

// What the panels read of a character record.
panel_settings record_panel_settings(const VConfig &record);
// A fresh record's (the defaults table's values): for a panel built on its
// own, without a window.
panel_settings fresh_panel_settings();
// The current record's, read anew on every call; every one 0 without a
// current record, as the record's getters read then.
panel_settings current_panel_settings();

#endif
