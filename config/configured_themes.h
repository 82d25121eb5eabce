#ifndef CONFIG_CONFIGURED_THEMES_H
#define CONFIG_CONFIGURED_THEMES_H

// Points the current themes (themes.h) at the ones the current character's
// record names; callers then redraw.
void switch_background_theme();
void switch_button_theme();
void switch_themes();

// The configured button and background theme indexes.
void configured_theme_indexes(int *button_index, int *background_index);

#endif
