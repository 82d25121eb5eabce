#ifndef CONFIG_CONFIGURED_THEMES_H
#define CONFIG_CONFIGURED_THEMES_H

class settings_view;

// Points the current themes (themes.h) at the button and background themes
// the settings name (a fresh record's without a current record); callers
// then redraw.
void switch_themes(const settings_view &settings);

#endif
