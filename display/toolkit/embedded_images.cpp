/*
 * Holds the start-up pictures as owned bitmaps. load_embedded_images reads each stored PNG through
 * a memory stream, decodes it into a wxImage, and turns that into a zorv_bitmap that replaces what
 * the global held.
 */
#include "embedded_images.h"

#include <wx/image.h>
#include <wx/mstream.h>

#include "embedded_image_data.h"
#include "zorv_bitmap.h"

std::unique_ptr<zorv_bitmap> logo_image;
std::unique_ptr<zorv_bitmap> scroll_lock_image;
std::unique_ptr<zorv_bitmap> status_icons[STATUS_ICON_COUNT];

static std::unique_ptr<zorv_bitmap> decode_png(const unsigned char *data, unsigned int size)
{
  wxMemoryInputStream stream(data, size);
  wxImage image(stream, wxBITMAP_TYPE_PNG);
  return std::make_unique<zorv_bitmap>(image);
}

void load_embedded_images()
{
  // The two tables list the icons in order, so status_icons[0] is built from status_icon_1_png and
  // its size.
  static const unsigned char *const icon_data[STATUS_ICON_COUNT] = {
      status_icon_1_png, status_icon_2_png, status_icon_3_png, status_icon_4_png, status_icon_5_png};
  static const unsigned int *const icon_sizes[STATUS_ICON_COUNT] = {
      &status_icon_1_png_size, &status_icon_2_png_size, &status_icon_3_png_size, &status_icon_4_png_size,
      &status_icon_5_png_size};
  // The icons are freed before the logo is decoded, so a second call drops the old icons first.
  for (int i = 0; i < STATUS_ICON_COUNT; i++)
    status_icons[i].reset();
  logo_image = decode_png(logo_png, logo_png_size);
  scroll_lock_image = decode_png(scroll_lock_png, scroll_lock_png_size);
  for (int i = 0; i < STATUS_ICON_COUNT; i++)
    status_icons[i] = decode_png(icon_data[i], *icon_sizes[i]);
}
