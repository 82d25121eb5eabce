#ifndef DISPLAY_THEMES_H
#define DISPLAY_THEMES_H

// Builds every button and background theme once at start-up.
void create_all_themes();
// Points the current themes at the configured ones.
void switch_themes();

#endif
