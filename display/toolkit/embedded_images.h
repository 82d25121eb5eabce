#ifndef DISPLAY_TOOLKIT_EMBEDDED_IMAGES_H
#define DISPLAY_TOOLKIT_EMBEDDED_IMAGES_H

#include <memory>

class zorv_bitmap;

#define STATUS_ICON_COUNT 5

// Decoded once at start-up and kept to the end; the main window and the
// status bar copy from them.
extern std::unique_ptr<zorv_bitmap> logo_image;         // 172 x 43
extern std::unique_ptr<zorv_bitmap> scroll_lock_image;  // 21 x 21
extern std::unique_ptr<zorv_bitmap> status_icons[STATUS_ICON_COUNT];  // 17 x 17 each

// Decodes the pictures carried inside the program with the PNG handler
// registered at start-up. Called once, after the themes and before the fonts.
void load_embedded_images();

#endif
