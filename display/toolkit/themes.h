#ifndef DISPLAY_TOOLKIT_THEMES_H
#define DISPLAY_TOOLKIT_THEMES_H

#include "rgb_color.h"

// Colours of the main window's background, from light to dark.
struct background_theme
{
  rgb_color light;
  rgb_color middle;
  rgb_color dark;
};

// Entries of a button theme: the panel text and frame colours, then eight
// looks of three colours each (frame, face, text).
enum button_theme_entry
{
  THEME_PANEL_TEXT = 0,
  THEME_PANEL_FRAME = 1,
  THEME_LIT = 2,                  // normal, lit
  THEME_LIT_POINTER = 5,          // normal under the pointer, lit
  THEME_UNLIT = 8,                // normal, not lit
  THEME_UNLIT_POINTER = 11,       // normal under the pointer, not lit
  THEME_PRESSED = 14,             // pressed plain button
  THEME_TOGGLE_PRESSED = 17,      // pressed toggle button
  THEME_TOGGLE_PRESSED_POINTER = 20,
  THEME_DISABLED = 23,
  THEME_BUTTON_ENTRIES = 26
};

// Offsets within a look.
#define THEME_LOOK_FRAME 0
#define THEME_LOOK_FACE 1
#define THEME_LOOK_TEXT 2

struct button_theme
{
  rgb_color colors[THEME_BUTTON_ENTRIES];
};

// Theme indexes of the theme menus and settings; any other index is Blue.
#define THEME_INDEX_YELLOW 0
#define THEME_INDEX_BLUE 1
#define THEME_INDEX_RED 2
#define THEME_INDEX_BROWN 40
#define THEME_INDEX_YGREEN 50
#define THEME_INDEX_GREEN 60
#define THEME_INDEX_CYAN 70
#define THEME_INDEX_PURPLE 80
#define THEME_INDEX_GREY 90

extern const button_theme *button_theme_red, *button_theme_brown, *button_theme_yellow, *button_theme_ygreen,
    *button_theme_green, *button_theme_cyan, *button_theme_blue, *button_theme_purple, *button_theme_grey;
extern const background_theme *background_theme_red, *background_theme_brown, *background_theme_yellow,
    *background_theme_ygreen, *background_theme_green, *background_theme_cyan, *background_theme_blue,
    *background_theme_purple, *background_theme_grey;

// The themes in force; nullptr until the first switch.
extern const button_theme *current_button_theme;
extern const background_theme *current_background_theme;

// Builds every button and background theme once at start-up.
void create_all_themes();
// Points the current theme at the one of that index; a theme not built yet
// falls back to Blue. The configured ones: configured_themes.h.
void select_background_theme(int index);
void select_button_theme(int index);

#endif
