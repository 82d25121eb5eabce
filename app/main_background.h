#ifndef APP_MAIN_BACKGROUND_H
#define APP_MAIN_BACKGROUND_H

class zorv_bitmap;
class zorv_random;

// The main window's background picture: styles by theme_bg_setting.
#define BACKGROUND_STYLE_NONE 0
#define BACKGROUND_STYLE_SOLID 1
#define BACKGROUND_STYLE_MAZE1 2
#define BACKGROUND_STYLE_MAZE2 3
#define BACKGROUND_STYLE_BUBBLES 4
#define BACKGROUND_STYLE_MAZE3 5

// The generator of the background's patterns: every row restarts it from
// its start state, so the picture repeats on every redraw and every run.
extern zorv_random background_random;

void clear_to_black(zorv_bitmap *bitmap);
void clear_to_background(zorv_bitmap *bitmap);
// Paints the whole bitmap in the style with the current background theme.
void paint_background(zorv_bitmap *bitmap, int style);
// The side of a new background bitmap: the larger of the client side and the
// old side, rounded down to a multiple of 256, plus 256.
int background_side(int client_side, int old_side);
// 1 when (x, y) lies strictly inside the rectangle.
int inside_link(int x, int y, int left, int top, int width, int height);

// The main window's event table entries for every kind of mouse event of
// its own area (the link in the background's corner), listed one by one
// (the toolkit's all-mouse macro would add a twentieth).
#define ZORV_MW_MOUSE_EVENT_ENTRIES                                                                       \
  EVT_LEFT_DOWN(zorv_mw::link_click_handler) EVT_LEFT_UP(zorv_mw::link_click_handler)                    \
  EVT_LEFT_DCLICK(zorv_mw::link_click_handler) EVT_MIDDLE_DOWN(zorv_mw::link_click_handler)              \
  EVT_MIDDLE_UP(zorv_mw::link_click_handler) EVT_MIDDLE_DCLICK(zorv_mw::link_click_handler)              \
  EVT_RIGHT_DOWN(zorv_mw::link_click_handler) EVT_RIGHT_UP(zorv_mw::link_click_handler)                  \
  EVT_RIGHT_DCLICK(zorv_mw::link_click_handler) EVT_MOUSE_AUX1_DOWN(zorv_mw::link_click_handler)         \
  EVT_MOUSE_AUX1_UP(zorv_mw::link_click_handler) EVT_MOUSE_AUX1_DCLICK(zorv_mw::link_click_handler)      \
  EVT_MOUSE_AUX2_DOWN(zorv_mw::link_click_handler) EVT_MOUSE_AUX2_UP(zorv_mw::link_click_handler)        \
  EVT_MOUSE_AUX2_DCLICK(zorv_mw::link_click_handler) EVT_MOTION(zorv_mw::link_click_handler)             \
  EVT_LEAVE_WINDOW(zorv_mw::link_click_handler) EVT_ENTER_WINDOW(zorv_mw::link_click_handler)            \
  EVT_MOUSEWHEEL(zorv_mw::link_click_handler)

#endif
