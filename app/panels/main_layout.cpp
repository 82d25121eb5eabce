/*
 * Computes the pixel rectangle of each main-window panel from the settings and the sizes the
 * panels ask for, without touching any window. The right column (direction pad, hint buttons) is
 * cut first, then the left column in layouts 1 and 2. The bottom row, status bar, input window and
 * vitals bar then stack upward from the bottom, and the channel window takes a share of what
 * remains above the main output. Each rectangle placed here is marked shown, with a width and
 * height of at least 1.
 */
#include "main_layout.h"

#include <string.h>

static void place(zorv_layout_rect *r, int x, int y, int w, int h)
{
  r->shown = 1;
  r->x = x;
  r->y = y;
  // Clamped so that a client too small for the panels never yields a zero or negative size.
  r->w = w < 1 ? 1 : w;
  r->h = h < 1 ? 1 : h;
}

// The direction pad and the hint buttons at the right; returns the right edge.
static int layout_right_column(const zorv_mw_settings &s, int W, int H, zorv_main_layout *out)
{
  if (!s.direction_button_enable && !s.hint_button_enable)
    return W;
  // Pad and hints share one column 2 pixels in from the right edge; e.g. W=800 gives x=701, and
  // 699 is returned as the middle's right edge.
  int x = W - DIRECTION_PAD_WIDTH - 2;
  int hint_top = 2;
  if (s.direction_button_enable)
  {
    place(&out->direction_pad, x, 2, DIRECTION_PAD_WIDTH, DIRECTION_PAD_HEIGHT);
    hint_top = DIRECTION_PAD_HEIGHT + 4;
  }
  if (s.hint_button_enable)
    place(&out->hint_buttons, x, hint_top, DIRECTION_PAD_WIDTH, H - hint_top);
  return W - DIRECTION_PAD_WIDTH - 4;
}

// The automap and the group display at the left in layouts 1 and 2;
// returns the left edge.
static int layout_left_column(const zorv_mw_settings &s, const zorv_layout_input &in, zorv_main_layout *out)
{
  if (s.current_layout != 1 && s.current_layout != 2)
    return 0;
  int H = in.height;
  int aw = in.automap_width;
  int ah = in.automap_height;
  int gh = in.group_needed_height;
  int map_in_column = s.automap_docked && s.automap_display;
  int group_width = GROUP_COLUMN_WIDTH;
  if (s.current_layout == 1)
  {
    int group_top = 2;
    if (map_in_column)
    {
      place(&out->automap, 2, 2, aw, ah);
      group_top = ah + 12;
      group_width = aw;
    }
    if (s.group_status_display)
      place(&out->group_display, 2, group_top, group_width, gh);
  }
  else
  {
    // Layout 2 stacks the column upward from the bottom, ending 48 pixels up (the 46-pixel bottom
    // row plus a gap) when that row shows.
    int group_bottom = (s.fkey_button_display || s.popup_display) ? H - 48 : H - 2;
    if (map_in_column)
    {
      place(&out->automap, 2, H - 2 - ah, aw, ah);
      group_bottom = H - ah - 12;
      group_width = aw;
    }
    if (s.group_status_display)
      place(&out->group_display, 2, group_bottom - gh, group_width, gh);
  }
  if (map_in_column)
    return aw + 4;
  // Without a docked, shown map, the column is the fixed group width, or nothing at all.
  return s.group_status_display ? GROUP_COLUMN_WIDTH + 4 : 0;
}

static int vitals_height(const zorv_mw_settings &s)
{
  if (s.hpbar_enable && s.enemy_hpbar_enable)
    return 42;
  if (s.hpbar_enable || s.exp_display || s.enemy_hpbar_enable)
    return 21;
  return 0;
}

void compute_main_layout(const zorv_mw_settings &s, const zorv_layout_input &in, zorv_main_layout *out)
{
  memset(out, 0, sizeof(*out));
  int W = in.width;
  int H = in.height;
  int R = layout_right_column(s, W, H, out);
  int L = layout_left_column(s, in, out);
  // Keeps the middle at least one pixel wide when the two columns meet or cross.
  if (R <= L)
    R = L + 1;
  out->left = L;
  out->right = R;

  // The bottom row runs under the right column to the full width.
  int B = H;
  if (s.fkey_button_display || s.popup_display)
    B = H - BOTTOM_ROW_HEIGHT;
  int x = L;
  if (s.fkey_button_display)
  {
    place(&out->fkey_row, L, B, in.fkey_row_width, BOTTOM_ROW_HEIGHT);
    x = L + in.fkey_row_width;
  }
  if (s.popup_display)
    place(&out->popup_buttons, x, B, W - x, BOTTOM_ROW_HEIGHT);
  if (s.status_bar)
  {
    B -= STATUS_BAR_HEIGHT;
    place(&out->status_bar, L, B, R - L, STATUS_BAR_HEIGHT);
  }
  place(&out->input_window, L, B - s.input_height, R - L, s.input_height);
  int T = B - s.input_height;
  int vh = vitals_height(s);
  if (vh)
  {
    T -= vh;
    place(&out->vitals_bar, L, T, R - L, vh);
  }
  int top = 0;
  if (in.game_state == 2 && s.channel_window_enable)
  {
    // The setting is a percentage of the height above the vitals bar; e.g. T=500 and 30 gives a
    // 150-pixel channel window, and the main output takes rows 150 to 499.
    top = T * s.channel_window_height / 100;
    if (top < 1)
      top = 1;
    place(&out->channel_window, L, 0, R - L, top);
  }
  place(&out->main_output, L, top, R - L, T - top);
}
