/*
 * Each read asks the store for its current record at that moment, so nothing is cached; ids
 * outside the table read 0.
 */
#include "settings_view.h"

#include "setting_table.h"
#include "system_config.h"
#include "vconfig.h"

settings_view::settings_view(const zorv_system_config &store) : store(&store) {}

int settings_view::value(int setting) const
{
  const setting_info *row = setting_at(setting);
  if (!row)
    return 0;
  const VConfig *record = store->current_char_cfg;
  return record ? record->setting(setting) : row->default_value;
}

int settings_view::has_record() const { return store->current_char_cfg != nullptr; }

int settings_view::system_audio() const { return store->system_audio_enable; }
int settings_view::voting_reminders() const { return store->voting_reminders; }

panel_settings settings_view::panels() const
{
  panel_settings s;
// Each PANEL_SETTINGS entry copies one view accessor into the matching panel_settings member.
#define SETTINGS_VIEW_PANEL(accessor, field) s.accessor = field();
  PANEL_SETTINGS(SETTINGS_VIEW_PANEL)
#undef SETTINGS_VIEW_PANEL
  return s;
}
