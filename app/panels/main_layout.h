#ifndef APP_MAIN_LAYOUT_H
#define APP_MAIN_LAYOUT_H

#include "main_window_parts.h"

// The direction pad's preferred size; the hint buttons share its column.
#define DIRECTION_PAD_WIDTH 97
#define DIRECTION_PAD_HEIGHT 130
#define BOTTOM_ROW_HEIGHT 46
#define STATUS_BAR_HEIGHT 21
#define GROUP_COLUMN_WIDTH 160

struct zorv_layout_rect
{
  int shown;  // placed (and shown) by the main window
  int x;
  int y;
  int w;  // at least 1 when shown
  int h;
};

// What the placement needs besides the settings: the client size and the
// sizes the panels ask for.
struct zorv_layout_input
{
  int width;
  int height;
  int game_state;
  int automap_width;
  int automap_height;
  int group_needed_height;
  int fkey_row_width;  // the function-key manager's width for a 46-pixel row
};

// Where every panel goes. A panel whose rectangle is not shown is hidden,
// except the group display and a docked automap in layout 0, which the main
// output places over its text (group_display/automap then stay unshown).
struct zorv_main_layout
{
  zorv_layout_rect direction_pad;
  zorv_layout_rect hint_buttons;
  zorv_layout_rect automap;        // in the left column
  zorv_layout_rect group_display;  // in the left column
  zorv_layout_rect fkey_row;
  zorv_layout_rect popup_buttons;
  zorv_layout_rect status_bar;
  zorv_layout_rect input_window;
  zorv_layout_rect vitals_bar;
  zorv_layout_rect channel_window;
  zorv_layout_rect main_output;
  int left;
  int right;
};

// Computes the placement of every panel from the settings.
void compute_main_layout(const zorv_mw_settings &settings, const zorv_layout_input &input,
                         zorv_main_layout *out);

#endif
