#ifndef CONFIG_PANEL_SETTINGS_VIEW_H
#define CONFIG_PANEL_SETTINGS_VIEW_H

#include "panel_settings_source.h"
#include "settings_view.h"

// The panels' settings as the configuration keeps them: each read goes to
// the settings view, so a panel sees a change at once, and reads a fresh
// record's value while no record is current. Like the view it keeps nothing
// of its own, so it stays readable whatever goes before it.
class panel_settings_view final : public panel_settings_source
{
 public:
  explicit panel_settings_view(const settings_view &view) : view(view) {}
#define PANEL_SETTING_FROM_VIEW(accessor, field) \
  int accessor() override { return view.field(); }
  PANEL_SETTINGS(PANEL_SETTING_FROM_VIEW)
#undef PANEL_SETTING_FROM_VIEW

 private:
  settings_view view;
};

#endif
