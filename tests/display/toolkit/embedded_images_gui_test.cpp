/*
 * Loads the embedded pictures and checks each one: the logo, the scroll-lock image and five status
 * icons. Each must decode to its listed size as a 32-bit bitmap with alpha and a transparent
 * bottom-left corner. The logo is also checked for an opaque pixel near its centre.
 */
#include <gtest/gtest.h>

#include "embedded_images.h"
#include "zorv_bitmap.h"

TEST(EmbeddedImages, DecodeAtTheirSizesWithAlpha)
{
  load_embedded_images();
  struct
  {
    zorv_bitmap *image;
    int w, h;
  } expected[] = {{logo_image.get(), 172, 43},     {scroll_lock_image.get(), 21, 21},
                  {status_icons[0].get(), 17, 17}, {status_icons[1].get(), 17, 17},
                  {status_icons[2].get(), 17, 17}, {status_icons[3].get(), 17, 17},
                  {status_icons[4].get(), 17, 17}};
  for (const auto &e : expected)
  {
    ASSERT_NE(nullptr, e.image);
    EXPECT_TRUE(e.image->IsOk());
    EXPECT_EQ(e.w, e.image->GetWidth());
    EXPECT_EQ(e.h, e.image->GetHeight());
    EXPECT_EQ(32, e.image->GetDepth());
    // Transparent corners: the pictures are drawn over the background.
    wxImage pixels = e.image->ConvertToImage();
    ASSERT_TRUE(pixels.HasAlpha());
    EXPECT_EQ(0, pixels.GetAlpha(0, e.h - 1));
  }
  wxImage logo = logo_image->ConvertToImage();
  EXPECT_EQ(255, logo.GetAlpha(86, 21));  // opaque plate behind the name
}
