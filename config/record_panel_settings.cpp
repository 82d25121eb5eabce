/*
 * Copies the panels' settings out of a character record, or out of a fresh record set to defaults.
 */
#include "record_panel_settings.h"

#include "vconfig.h"

panel_settings record_panel_settings(const VConfig &r)
{
  panel_settings s;
#define PANEL_SETTING_FROM_RECORD(accessor, field) s.accessor = r.setting(SETTING_##field);
  PANEL_SETTINGS(PANEL_SETTING_FROM_RECORD)
#undef PANEL_SETTING_FROM_RECORD
  return s;
}

panel_settings fresh_panel_settings()
{
  VConfig fresh;
  fresh.set_defaults();
  return record_panel_settings(fresh);
}
