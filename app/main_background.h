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

#endif
