// The window's own snapshot of the settings in force.
#include "main_window_parts.h"

#include "settings_view.h"
#include "system_config.h"
#include "vconfig.h"

namespace
{
void read_record(const VConfig &r, zorv_mw_settings *out)
{
#define MW_SETTING_COPY(field, ...) out->field = r.setting(SETTING_##field);
  CHARACTER_SETTINGS(MW_SETTING_COPY)
#undef MW_SETTING_COPY
}
}  // namespace

// A fresh record's values come from the configuration's defaults table,
// the sound and voting switches from the system file's.
void zorv_mw_settings_defaults(zorv_mw_settings *out)
{
  VConfig fresh;
  fresh.set_defaults();
  read_record(fresh, out);
  out->system_audio = 0;
  out->voting_reminders = 0;
  system_setting_default("system_audio_enable", &out->system_audio);
  system_setting_default("voting_reminders", &out->voting_reminders);
}

// Every setting as the view reads it, a fresh record's without a record.
void mw_read_settings(const settings_view &settings, zorv_mw_settings *out)
{
#define MW_SETTING_GET(field, ...) out->field = settings.field();
  CHARACTER_SETTINGS(MW_SETTING_GET)
#undef MW_SETTING_GET
  out->system_audio = settings.system_audio();
  out->voting_reminders = settings.voting_reminders();
}
