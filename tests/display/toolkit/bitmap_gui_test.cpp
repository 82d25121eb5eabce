// Drawing operations of the surface, checked by reading the pixels back.
// Index, in file order: new surfaces and pixels; filled rectangles, alpha,
// gradients and circles; lines (every octant, the whole int range,
// gradient lines); polygons (filling, point limits, far off the surface);
// copies (clipped, blended, independent); painting onto a scaled screen;
// glyph coverage; failed pixel data.
#include <gtest/gtest.h>

#include <limits.h>
#include <stdlib.h>

#include <random>
#include <vector>

#include <cairo/cairo.h>

#include "bitmap_probe.h"
#include "display_test_support.h"
#include "zorv_bitmap.h"

namespace
{
// Ordered set of (x, y) pairs, so EXPECT_EQ on two sets checks that exactly the same pixels were
// hit, whatever order they were found in.
typedef std::set<std::pair<int, int>> pixel_set;

// The two colours differ in every channel, so a pixel painted with ink can always be told apart
// from one left untouched when the pixels are read back.
const rgb_color background = {10, 20, 30};
const rgb_color ink = {200, 150, 100};

// Returns a w x h surface filled with background, so any pixel that still holds background
// afterwards was not written by the drawing call under test.
zorv_bitmap blank(int w, int h)
{
  zorv_bitmap b(w, h);
  b.Clear(background);
  return b;
}

// Both corners are inclusive. For example, block(2, 2, 5, 5) holds the 16 pixels with x and y from
// 2 to 5, and block(0, 3, 15, 3) is one full row of a 16-wide surface.
pixel_set block(int x1, int y1, int x2, int y2)
{
  pixel_set s;
  for (int y = y1; y <= y2; y++)
    for (int x = x1; x <= x2; x++)
      s.insert({x, y});
  return s;
}

// The plain line walk, pixel by pixel over its whole length, keeping the
// pixels that fall on a w x h surface.
pixel_set reference_line(long long x1, long long y1, long long x2, long long y2, int w, int h)
{
  pixel_set s;
  auto keep = [&](long long x, long long y) {
    if (x >= 0 && y >= 0 && x < w && y < h)
      s.insert({(int)x, (int)y});
  };
  // A line of zero length keeps only its single point.
  if (x1 == x2 && y1 == y2)
  {
    keep(x1, y1);
    return s;
  }
  // The walk runs in long long so that endpoint differences, and the loop counters that step past
  // far-off endpoints, cannot overflow.
  long long dx = llabs(x2 - x1), dy = llabs(y2 - y1);
  // When dy < dx the line is mostly horizontal and x advances one step per pixel. A tie (dy ==
  // dx), such as an exact diagonal, goes to the vertical branch.
  if (dy < dx)
  {
    // The walk always starts from the smaller x, so a line and its reverse hit the same pixels.
    // The cases (0,0)-(4,1) and (4,1)-(0,0) depend on this.
    if (x1 > x2)
    {
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
    // The error starts at half of dx. Tracing (0,0)-(4,1): dx 4, dy 1, e 2; after x 0, 1 and 2 e
    // falls to 1, 0 and -1, so y steps to 1 and e becomes 3. That gives the pixels (0,0) (1,0)
    // (2,0) (3,1) (4,1).
    long long e = dx >> 1, y = y1;
    for (long long x = x1; x <= x2; x++)
    {
      // Each pixel is kept before the error is updated, so the first pixel lies exactly on the
      // start point.
      keep(x, y);
      e -= dy;
      if (e < 0)
      {
        y += y2 > y1 ? 1 : -1;
        e += dx;
      }
    }
  }
  else
  {
    // The vertical branch mirrors the horizontal one: it swaps the ends so the walk goes
    // downwards, and the roles of x and y are exchanged.
    if (y1 > y2)
    {
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
    long long e = dy >> 1, x = x1;
    for (long long y = y1; y <= y2; y++)
    {
      keep(x, y);
      e -= dx;
      if (e < 0)
      {
        x += x2 > x1 ? 1 : -1;
        e += dy;
      }
    }
  }
  return s;
}

// One expected pixel: its position and the 8-bit channels the reference walk gives it.
struct colored_pixel
{
  int x, y, r, g, b;
};

// The gradient walk from the first point with 16-bit accumulators.
std::vector<colored_pixel> reference_gradient_line(int x1, int y1, int x2, int y2, rgb_color c1, rgb_color c2,
                                                   int w, int h)
{
  std::vector<colored_pixel> out;
  int dx = abs(x2 - x1), dy = abs(y2 - y1);
  // The walk runs along x only when dy < dx. Ties go along y, the same split as reference_line.
  bool along_x = dy < dx;
  // major is the number of steps, so major + 1 pixels are walked, counting both ends.
  int major = along_x ? dx : dy, minor = along_x ? dy : dx;
  int a[3] = {c1.r, c1.g, c1.b}, b[3] = {c2.r, c2.g, c2.b};
  // Each accumulator holds a channel in its high byte and a fraction in its low byte. All
  // arithmetic on it wraps modulo 65536.
  uint16_t acc[3], step[3];
  for (int c = 0; c < 3; c++)
  {
    // Shifting the start colour into the high byte makes the first pixel exactly c1.
    acc[c] = (uint16_t)(a[c] * 256);
    // The colour difference is scaled by 256 and divided by the pixel count, truncating towards
    // zero. A negative step wraps when cast to uint16_t, and adding it modulo 65536 then
    // subtracts. For black to white over 256 pixels the step is 255 * 256 / 256 = 255.
    step[c] = (uint16_t)((b[c] - a[c]) * 256 / (major + 1));
  }
  // Unlike reference_line, the ends are never swapped, so the colour always starts at c1 on the
  // first point. The error begins at minus half of major.
  int e = -(major / 2), x = x1, y = y1;
  for (int k = 0; k <= major; k++)
  {
    // Pixels off the surface are dropped, but the position and the accumulators still advance past
    // them. Each pixel on the surface therefore keeps the colour it has on the full line.
    if (x >= 0 && y >= 0 && x < w && y < h)
      out.push_back({x, y, acc[0] >> 8, acc[1] >> 8, acc[2] >> 8});
    e += minor;
    // Once the accumulated minor distance reaches zero, the walk takes one step along the minor
    // axis and gives back one major's worth of error.
    if (e >= 0)
    {
      if (along_x)
        y += y2 >= y1 ? 1 : -1;
      else
        x += x2 >= x1 ? 1 : -1;
      e -= major;
    }
    if (along_x)
      x += x2 >= x1 ? 1 : -1;
    else
      y += y2 >= y1 ? 1 : -1;
    // The accumulators advance after each pixel, so pixel k holds c1 * 256 + k * step, truncated
    // to 16 bits.
    for (int c = 0; c < 3; c++)
      acc[c] = (uint16_t)(acc[c] + step[c]);
  }
  return out;
}
}  // namespace

// Sizes below one are raised to one pixel, and the default constructor gives 16 x 16. Every new
// pixel has alpha 255.
TEST(Bitmap, NewSurfacesAreOpaqueAndAtLeastOnePixel)
{
  struct
  {
    int w, h, expect_w, expect_h;
  } cases[] = {{16, 16, 16, 16}, {7, 3, 7, 3}, {0, 5, 1, 5}, {-4, -4, 1, 1}};
  for (auto &c : cases)
  {
    zorv_bitmap b(c.w, c.h);
    ASSERT_EQ(c.expect_w, b.GetWidth());
    ASSERT_EQ(c.expect_h, b.GetHeight());
    for (int y = 0; y < c.expect_h; y++)
      for (int x = 0; x < c.expect_w; x++)
        EXPECT_EQ(255, pixel_at(b, x, y).a);
  }
  zorv_bitmap d;
  EXPECT_EQ(16, d.GetWidth());
  EXPECT_EQ(16, d.GetHeight());
}

TEST(Bitmap, SetPixelClipsAndKeepsLowBits)
{
  zorv_bitmap b = blank(4, 4);
  // Only the low 8 bits of each channel are kept: 256 + 7 gives 7, -1 gives 255 and 513 gives 1.
  // The alpha of 255 set by Clear stays.
  b.SetPixel(1, 2, 256 + 7, -1, 513);
  EXPECT_EQ((rgba{7, 255, 1, 255}), pixel_at(b, 1, 2));
  // Each of these points lies outside the 4 x 4 surface, the extreme one included, so none of them
  // writes ink.
  b.SetPixel(-1, 0, ink);
  b.SetPixel(4, 0, ink);
  b.SetPixel(0, 4, ink);
  b.SetPixel(INT_MIN, INT_MAX, ink);
  EXPECT_TRUE(pixels_of(b, ink).empty());
}

// The corners may come in any order, and the rectangle is clipped to the surface. Corners at
// INT_MIN and INT_MAX still give one whole row, and a rectangle wholly off the surface draws
// nothing.
TEST(Bitmap, FilledRectanglesOrderCornersAndClip)
{
  struct
  {
    int x1, y1, x2, y2;
    pixel_set expect;
  } cases[] = {
      {2, 2, 5, 5, block(2, 2, 5, 5)},
      {5, 5, 2, 2, block(2, 2, 5, 5)},
      {5, 2, 2, 5, block(2, 2, 5, 5)},
      {-3, -3, 1, 0, block(0, 0, 1, 0)},
      {6, 6, 100, 100, block(6, 6, 7, 7)},
      {INT_MIN, 3, INT_MAX, 3, block(0, 3, 7, 3)},
      {-5, -5, -1, 3, {}},
      {8, 0, 9, 7, {}},
      {0, 8, 7, 9, {}},
  };
  for (auto &c : cases)
  {
    zorv_bitmap b = blank(8, 8);
    b.DrawFilledRectangle(c.x1, c.y1, c.x2, c.y2, ink);
    EXPECT_EQ(c.expect, pixels_of(b, ink)) << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2;
  }
}

TEST(Bitmap, AlphaIsWrittenOnlyByFillsAndUnblendedCopies)
{
  zorv_bitmap see_through(8, 8);
  for (int y = 0; y < 8; y++)
    for (int x = 0; x < 8; x++)
      poke(see_through, x, y, rgba{1, 2, 3, 0});
  zorv_bitmap b(8, 8);
  // Copying the see-through source while ignoring alpha also copies its alpha of 0. This gives a
  // surface on which any later write of alpha shows up.
  b.DrawBitmapIgnoreAlpha(see_through, 0, 0);
  ASSERT_EQ((rgba{1, 2, 3, 0}), pixel_at(b, 0, 0));

  // These five calls all draw on rows 0 to 4, and the checks below require every pixel there to
  // keep alpha 0.
  b.SetPixel(0, 0, ink);
  b.DrawLine(1, 0, 7, 0, ink);
  b.DrawXGradientRectangle(0, 1, 7, 1, rgb_black, rgb_white);
  b.DrawYGradientRectangle(0, 2, 7, 3, rgb_black, rgb_white);
  b.DrawGradientLine(0, 4, 7, 4, rgb_black, rgb_white);
  for (int x = 0; x < 8; x++)
    for (int y = 0; y < 5; y++)
      EXPECT_EQ(0, pixel_at(b, x, y).a) << x << "," << y;

  // The fill and the circle of radius 0 (a single pixel, as the circle cases show) write alpha 255
  // on the pixels they cover. Pixel (3,5) between them is untouched and stays at 0.
  b.DrawFilledRectangle(0, 5, 1, 5, ink);
  b.DrawFilledCircle(5, 5, 0, ink);
  EXPECT_EQ(255, pixel_at(b, 0, 5).a);
  EXPECT_EQ(255, pixel_at(b, 5, 5).a);
  EXPECT_EQ(0, pixel_at(b, 3, 5).a);
  // ClearAlpha makes even untouched pixels opaque.
  b.ClearAlpha();
  EXPECT_EQ(255, pixel_at(b, 3, 5).a);
  // After the transparent copy, Clear writes an opaque colour over pixels whose alpha had been 0.
  b.DrawBitmapIgnoreAlpha(see_through, 0, 0);
  b.Clear(ink);
  EXPECT_EQ(opaque(ink), pixel_at(b, 7, 7));
}

TEST(Bitmap, GradientsStepBeforeEachColumnAndNeverReachTheEnd)
{
  zorv_bitmap b = blank(300, 4);
  // The rectangle is 254 columns wide, so n is 255 and the step is 255 * 256 / 255 = 256. The step
  // is added before each column, so column x gets (x + 1) * 256 >> 8 = x + 1 and the last column
  // holds 254, never the end colour 255.
  b.DrawXGradientRectangle(0, 0, 253, 1, rgb_black, rgb_white);
  for (int x = 0; x < 254; x++)
    EXPECT_EQ((rgba{x + 1, x + 1, x + 1, 255}), pixel_at(b, x, 1)) << x;
  // Column 254 lies past the right corner and stays background.
  EXPECT_EQ(opaque(background), pixel_at(b, 254, 0));

  // Swapped corners give the same; accumulation starts at the first drawn
  // column even when the rectangle begins left of the surface.
  zorv_bitmap c = blank(300, 4);
  c.DrawXGradientRectangle(253, 1, 0, 0, rgb_black, rgb_white);
  EXPECT_EQ(pixel_at(b, 100, 0), pixel_at(c, 100, 0));
  zorv_bitmap d = blank(300, 4);
  // This rectangle is also 254 columns wide, but it starts 10 columns left of the surface. Since
  // counting starts at the first drawn column, column 0 gets 1 and column 243 gets 244.
  d.DrawXGradientRectangle(-10, 0, 243, 0, rgb_black, rgb_white);
  EXPECT_EQ((rgba{1, 1, 1, 255}), pixel_at(d, 0, 0));
  EXPECT_EQ((rgba{244, 244, 244, 255}), pixel_at(d, 243, 0));

  // Downwards, red falling and blue rising; the step truncates towards zero.
  zorv_bitmap e = blank(2, 10);
  e.DrawYGradientRectangle(0, 0, 1, 9, rgb_color{255, 0, 0}, rgb_color{0, 0, 100});
  // n = 11: red step -255*256/11 = -5934, blue step 25600/11 = 2327.
  for (int y = 0; y < 10; y++)
  {
    // Row y gets the start value plus (y + 1) steps, shifted down 8. For row 0, red is (65280 -
    // 5934) >> 8 = 231 and blue is 2327 >> 8 = 9.
    int red = (255 * 256 - 5934 * (y + 1)) >> 8, blue = (2327 * (y + 1)) >> 8;
    EXPECT_EQ((rgba{red, 0, blue, 255}), pixel_at(e, 1, y)) << y;
  }
}

// A radius of zero or below draws only the centre. Circles are clipped at the edges of the
// surface, and extreme centres and radii must neither overflow nor wrap onto it.
TEST(Bitmap, FilledCirclesWidenNearTopAndBottomAndClip)
{
  struct
  {
    int cx, cy, r;
    pixel_set expect;
  } cases[] = {
      {5, 5, 0, block(5, 5, 5, 5)},
      {5, 5, -3, block(5, 5, 5, 5)},
      {5, 5, 1, block(4, 4, 6, 6)},
      // r 2: q is 6, 5 and 2 from the middle out: half-widths 2, 2, 1.
      {5, 5, 2, [] {
         // For radius 2, rows 4 to 6 span x 3 to 7, while the top row 3 and the bottom row 7 span
         // only x 4 to 6.
         pixel_set s = block(3, 4, 7, 6);
         pixel_set top = block(4, 3, 6, 3), bottom = block(4, 7, 6, 7);
         s.insert(top.begin(), top.end());
         s.insert(bottom.begin(), bottom.end());
         return s;
       }()},
      {0, 0, 1, block(0, 0, 1, 1)},
      {11, 11, 1, block(10, 10, 11, 11)},
      {-2, 5, 1, {}},
      {5, 14, 1, {}},
      {5, 5, INT_MAX, block(0, 0, 11, 11)},
      {INT_MIN + 5, INT_MAX - 5, INT_MAX, {}},
      // The square root of r x (r + 1) truncates to r: the row ends at -1.
      {INT_MIN, 5, INT_MAX, {}},
      {INT_MIN + 1, 5, INT_MAX, block(0, 0, 0, 11)},
  };
  for (auto &c : cases)
  {
    zorv_bitmap b = blank(12, 12);
    b.DrawFilledCircle(c.cx, c.cy, c.r, ink);
    EXPECT_EQ(c.expect, pixels_of(b, ink)) << c.cx << "," << c.cy << " r " << c.r;
  }
}

TEST(Bitmap, LinesInEveryOctantMatchTheWalk)
{
  struct
  {
    int x1, y1, x2, y2;
    pixel_set expect;
  } cases[] = {
      {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {3, 0, 0, 0, block(0, 0, 3, 0)},
      {0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}}},
      {4, 1, 0, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}}},
      {2, 2, 2, 2, {{2, 2}}},
  };
  for (auto &c : cases)
  {
    zorv_bitmap b = blank(10, 10);
    b.DrawLine(c.x1, c.y1, c.x2, c.y2, ink);
    EXPECT_EQ(c.expect, pixels_of(b, ink)) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
  }
  // Every octant from a centre point, and lines that start or end far off
  // the surface: the clipped walk must hit exactly the pixels of the full one.
  std::mt19937 rng(5);
  // The near range reaches past the 32 x 24 surface on every side. The far range puts endpoints
  // hundreds of thousands of pixels away, so the clipping must skip ahead without drifting from
  // the full walk.
  std::uniform_int_distribution<int> near(-40, 70), far(-200000, 200000);
  for (int i = 0; i < 400; i++)
  {
    int x1 = near(rng), y1 = near(rng);
    // Every fourth case has a far x2 and every third case a far y2, so some lines have both far.
    int x2 = i % 4 == 0 ? far(rng) : near(rng), y2 = i % 3 == 0 ? far(rng) : near(rng);
    zorv_bitmap b = blank(32, 24);
    b.DrawLine(x1, y1, x2, y2, ink);
    // ASSERT stops at the first mismatch and prints the endpoints, which is enough to replay that
    // line.
    ASSERT_EQ(reference_line(x1, y1, x2, y2, 32, 24), pixels_of(b, ink))
        << x1 << "," << y1 << " - " << x2 << "," << y2;
  }
}

TEST(Bitmap, LinesAcrossTheWholeIntRangeAreClipped)
{
  zorv_bitmap b = blank(16, 16);
  b.DrawLine(INT_MIN, 3, INT_MAX, 3, ink);
  EXPECT_EQ(block(0, 3, 15, 3), pixels_of(b, ink));
  zorv_bitmap c = blank(16, 16);
  // Here dx equals dy, so every step moves one pixel along both axes and only the pixels (i, i)
  // fall on the surface.
  c.DrawLine(INT_MIN, INT_MIN, INT_MAX, INT_MAX, ink);  // the exact diagonal
  pixel_set diagonal;
  for (int i = 0; i < 16; i++)
    diagonal.insert({i, i});
  EXPECT_EQ(diagonal, pixels_of(c, ink));
  zorv_bitmap d = blank(16, 16);
  d.DrawGradientLine(INT_MAX, 5, INT_MIN, 5, rgb_white, rgb_black);
  // Exactly 16 pixels change, one full row, even though the line runs from INT_MAX down to
  // INT_MIN.
  EXPECT_EQ(16u, 16 * 16 - pixels_of(d, background).size());
}

TEST(Bitmap, GradientLinesStartAtColourOneAndMatchTheWalk)
{
  zorv_bitmap b = blank(300, 2);
  b.DrawGradientLine(0, 0, 255, 0, rgb_black, rgb_white);
  // 255 x 256 / 256 = 255 per pixel.
  for (int x = 0; x < 256; x++)
    EXPECT_EQ(((x * 255) & 0xffff) >> 8, pixel_at(b, x, 0).r) << x;

  std::mt19937 rng(9);
  std::uniform_int_distribution<int> near(-30, 60), c(0, 255);
  for (int i = 0; i < 400; i++)
  {
    int x1 = near(rng), y1 = near(rng), x2 = near(rng), y2 = near(rng);
    rgb_color c1{c(rng), c(rng), c(rng)}, c2{c(rng), c(rng), c(rng)};
    zorv_bitmap g(32, 24);
    g.Clear(background);
    g.DrawGradientLine(x1, y1, x2, y2, c1, c2);
    // The expected surface is built by writing each reference pixel with SetPixel on the same
    // background.
    zorv_bitmap want(32, 24);
    want.Clear(background);
    for (const colored_pixel &p : reference_gradient_line(x1, y1, x2, y2, c1, c2, 32, 24))
      want.SetPixel(p.x, p.y, p.r, p.g, p.b);
    for (int y = 0; y < 24; y++)
      for (int x = 0; x < 32; x++)
        ASSERT_EQ(pixel_at(want, x, y), pixel_at(g, x, y))
            << x1 << "," << y1 << " - " << x2 << "," << y2 << " at " << x << "," << y;
    // When the first point lies on the surface, it holds c1 exactly, because the accumulators
    // start at c1 * 256.
    if (x1 >= 0 && y1 >= 0 && x1 < 32 && y1 < 24)
    {
      EXPECT_EQ(opaque(c1), pixel_at(g, x1, y1));
    }
  }
}

TEST(Bitmap, PolygonsFillInsideTheirOutline)
{
  const rgb_color outline = {255, 0, 0}, fill = {0, 255, 0};
  zorv_point square[] = {{2, 2}, {12, 2}, {12, 12}, {2, 12}};
  zorv_bitmap b = blank(20, 20);
  // The offsets 3 and 4 move the square to (5,6)-(15,16). Its corners take the outline colour, its
  // inside the fill, and points beside it keep the background.
  b.DrawPolygon(4, square, 3, 4, outline, fill);  // moved by the offsets
  EXPECT_EQ(opaque(outline), pixel_at(b, 5, 6));
  EXPECT_EQ(opaque(outline), pixel_at(b, 15, 16));
  EXPECT_EQ(opaque(fill), pixel_at(b, 10, 10));
  EXPECT_EQ(opaque(background), pixel_at(b, 4, 10));
  EXPECT_EQ(opaque(background), pixel_at(b, 16, 10));

  // A frame with a hole, the hole reached through a bridge of zero width.
  zorv_point frame[] = {{0, 0}, {30, 0}, {30, 30}, {0, 30}, {0, 10}, {10, 10},
                        {10, 20}, {20, 20}, {20, 10}, {0, 10}};
  zorv_bitmap h = blank(40, 40);
  h.DrawPolygon(10, frame, 2, 2, outline, fill);
  EXPECT_EQ(opaque(fill), pixel_at(h, 17, 7));    // above the hole
  EXPECT_EQ(opaque(fill), pixel_at(h, 27, 17));   // right of it
  EXPECT_EQ(opaque(background), pixel_at(h, 17, 17));  // inside it
  EXPECT_EQ(opaque(fill), pixel_at(h, 17, 27));   // below it

  // All points on one line: only the outline.
  zorv_point flat[] = {{1, 5}, {9, 5}, {4, 5}};
  zorv_bitmap f = blank(12, 12);
  f.DrawPolygon(3, flat, 0, 0, outline, fill);
  EXPECT_EQ(block(1, 5, 9, 5), pixels_of(f, outline));
  EXPECT_TRUE(pixels_of(f, fill).empty());
}

TEST(Bitmap, PolygonPointLimitsLogAndDrawNothing)
{
  captured_log log(1);
  std::vector<zorv_point> ring;
  for (int i = 0; i < 1000; i++)
  {
    // The ring holds 1000 points on a circle of radius 15 around (20,20), truncated to whole
    // pixels.
    double angle = i * 6.283185307179586 / 1000;
    ring.push_back({(int)(20 + 15 * cos(angle)), (int)(20 + 15 * sin(angle))});
  }
  zorv_bitmap b = blank(40, 40);
  b.DrawPolygon(2, ring.data(), 0, 0, rgb_red, rgb_green);
  b.DrawPolygon(1000, ring.data(), 0, 0, rgb_red, rgb_green);
  // Neither rejected call changed a single pixel.
  EXPECT_TRUE(pixels_of(b, background).size() == 40u * 40u);
  std::string text = log.text();
  EXPECT_NE(std::string::npos,
            text.find("Error in zorv_bitmap::DrawPolygon(), only got 2 points, need a minimum of 3.\n"));
  EXPECT_NE(std::string::npos, text.find("Error in zorv_bitmap::DrawPolygon(), got 1000 points, max is 1000.\n"));

  // 999 points is within the limit, so this ring is drawn and its centre filled.
  b.DrawPolygon(999, ring.data(), 0, 0, rgb_red, rgb_green);
  EXPECT_EQ(opaque(rgb_green), pixel_at(b, 20, 20));
}

TEST(Bitmap, PolygonsFarOffTheSurfaceAreClipped)
{
  zorv_point huge[] = {{INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}};
  zorv_bitmap b = blank(16, 16);
  b.DrawPolygon(4, huge, 0, 0, rgb_red, rgb_green);
  // The outline's corners all lie far off the surface, so every pixel on it gets the fill.
  EXPECT_EQ(16u * 16u, pixels_of(b, rgb_green).size());

  // A tall thin triangle whose apex lies far above: the part on the surface
  // is the same as for the walk line by line.
  zorv_point spike[] = {{8, -3000000}, {14, 15}, {2, 15}};
  zorv_bitmap t = blank(16, 16);
  t.DrawPolygon(3, spike, 0, 0, rgb_red, rgb_green);
  EXPECT_EQ(opaque(rgb_green), pixel_at(t, 8, 5));
  EXPECT_EQ(opaque(background), pixel_at(t, 1, 5));
  EXPECT_EQ(opaque(background), pixel_at(t, 15, 5));

  // Offsets that push the points past the int range.
  zorv_point small[] = {{0, 0}, {4, 0}, {4, 4}};
  zorv_bitmap o = blank(16, 16);
  // Offsets of INT_MAX push every point past the int range, and nothing is drawn.
  o.DrawPolygon(3, small, INT_MAX, INT_MAX, rgb_red, rgb_green);
  EXPECT_EQ(16u * 16u, pixels_of(o, background).size());
}

TEST(Bitmap, CopiesClipAndBlendByAlpha)
{
  zorv_bitmap src(4, 4);
  for (int y = 0; y < 4; y++)
    for (int x = 0; x < 4; x++)
      poke(src, x, y, rgba{200, 100, 50 + x + 10 * y, 128});
  zorv_bitmap b = blank(6, 6);
  b.DrawBitmapUseAlpha(src, 4, 4);
  // Each channel equals the source channel times 128, shifted down 8: 200 gives 100, 100 gives 50
  // and 50 gives 25. The destination keeps its alpha of 255.
  EXPECT_EQ((rgba{100, 50, 25, 255}), pixel_at(b, 4, 4));  // destination alpha kept
  EXPECT_EQ((rgba{100, 50, (50 + 1 + 10) * 128 >> 8, 255}), pixel_at(b, 5, 5));

  zorv_bitmap c = blank(6, 6);
  // At (-2, -3) only source row 3, columns 2 and 3, lands on the surface, at (0,0) and (1,0).
  // Their alpha of 128 is copied unchanged.
  c.DrawBitmapIgnoreAlpha(src, -2, -3);  // source rows and columns left of and above the surface are skipped
  EXPECT_EQ((rgba{200, 100, 50 + 2 + 30, 128}), pixel_at(c, 0, 0));
  EXPECT_EQ((rgba{200, 100, 50 + 3 + 30, 128}), pixel_at(c, 1, 0));
  EXPECT_EQ(opaque(background), pixel_at(c, 0, 1));
  EXPECT_EQ(opaque(background), pixel_at(c, 2, 0));
  // With extreme offsets no source pixel lands on the surface, so nothing changes.
  c.DrawBitmapIgnoreAlpha(src, INT_MAX, INT_MIN);
  c.DrawBitmapUseAlpha(src, INT_MIN, INT_MAX);
  EXPECT_EQ(opaque(background), pixel_at(c, 5, 5));
}

TEST(Bitmap, CopiesAreIndependent)
{
  zorv_bitmap a = blank(5, 3);
  a.SetPixel(1, 1, ink);
  // Both the copy constructor and copy_from must give pixel data that later changes to the
  // original leave alone.
  zorv_bitmap b(a);
  a.Clear(rgb_black);
  EXPECT_EQ(5, b.GetWidth());
  EXPECT_EQ(opaque(ink), pixel_at(b, 1, 1));
  EXPECT_EQ(opaque(background), pixel_at(b, 0, 0));
  zorv_bitmap c;
  c.copy_from(b);
  b.Clear(rgb_white);
  EXPECT_EQ(3, c.GetHeight());
  EXPECT_EQ(opaque(ink), pixel_at(c, 1, 1));
}

// A window's paint on a screen at twice (or three times) the scale: every
// pixel of the surface becomes a block of its own colour, the edges too,
// whatever the screen held under the window before.
TEST(Bitmap, PaintOntoAScaledScreenDrawsBlocksOfEachPixel)
{
  zorv_bitmap b(5, 4);
  for (int y = 0; y < 4; y++)
    for (int x = 0; x < 5; x++)
      b.SetPixel(x, y, rgb_color{40 * x, 60 * y, 200});
  for (int scale : {1, 2, 3})
  {
    // The screen has scale times the pixels in each direction, and the device scale lets the paint
    // work in the bitmap's own size.
    cairo_surface_t *screen = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 5 * scale, 4 * scale);
    cairo_surface_set_device_scale(screen, scale, scale);
    cairo_t *cr = cairo_create(screen);
    // The green underneath cannot equal any pixel of the bitmap, whose green stays at 180 or
    // below, so any screen pixel the paint misses is counted as wrong.
    cairo_set_source_rgb(cr, 0, 1, 0);  // what stood under the window
    cairo_paint(cr);
    ASSERT_TRUE(b.paint_onto(cr));
    cairo_destroy(cr);
    cairo_surface_flush(screen);
    const unsigned char *data = cairo_image_surface_get_data(screen);
    int stride = cairo_image_surface_get_stride(screen), wrong = 0;
    for (int y = 0; y < 4 * scale; y++)
      for (int x = 0; x < 5 * scale; x++)
      {
        // A CAIRO_FORMAT_RGB24 pixel is a native 32-bit word with the top byte unused, so it is
        // masked off before comparing.
        uint32_t shown = *(const uint32_t *)(data + y * stride + 4 * x) & 0xffffff;
        // Each screen pixel must show the bitmap pixel at its position divided by the scale, so
        // every source pixel becomes a scale x scale block.
        rgba want = pixel_at(b, x / scale, y / scale);
        uint32_t expected = (uint32_t)want.r << 16 | (uint32_t)want.g << 8 | want.b;
        wrong += shown != expected;
      }
    EXPECT_EQ(0, wrong) << "at scale " << scale;
    cairo_surface_destroy(screen);
  }
}

TEST(Bitmap, GlyphCoverageBlendsForegroundAndBackground)
{
  zorv_bitmap glyph(3, 1);
  poke(glyph, 0, 0, rgba{0, 0, 0, 255});
  poke(glyph, 1, 0, rgba{255, 255, 255, 255});
  poke(glyph, 2, 0, rgba{0, 128, 0, 255});  // only green counts
  zorv_bitmap b = blank(4, 2);
  // The glyph's green channel is its coverage: 0 gives the background colour black, 255 gives 255
  // * 255 / 256 = 254, and 128 gives 127.
  b.DrawTextGlyph(glyph, 1, 0, rgb_white, rgb_black);
  EXPECT_EQ(opaque(background), pixel_at(b, 0, 0));
  EXPECT_EQ((rgba{0, 0, 0, 255}), pixel_at(b, 1, 0));
  EXPECT_EQ((rgba{254, 254, 254, 255}), pixel_at(b, 2, 0));
  EXPECT_EQ((rgba{127, 127, 127, 255}), pixel_at(b, 3, 0));

  zorv_bitmap t = blank(4, 2);
  // Without a background colour, the surface's own pixel takes the uncovered share. A coverage of
  // 0 leaves the pixel as it was.
  t.DrawTextGlyphTransparent(glyph, 0, 0, rgb_white);
  EXPECT_EQ(opaque(background), pixel_at(t, 0, 0));
  EXPECT_EQ((rgba{(10 * 0 + 255 * 255) / 256, (20 * 0 + 255 * 255) / 256, 254, 255}), pixel_at(t, 1, 0));
  EXPECT_EQ((rgba{(255 * 128 + 10 * 127) / 256, (255 * 128 + 20 * 127) / 256, (255 * 128 + 30 * 127) / 256, 255}),
            pixel_at(t, 2, 0));
  // The glyph is placed at x -2, so only its third pixel, with coverage 128, lands at (0,1). Pixel
  // (1,1) lies past the glyph and stays background.
  t.DrawTextGlyph(glyph, -2, 1, rgb_white, rgb_black);  // clipped on the left
  EXPECT_EQ((rgba{127, 127, 127, 255}), pixel_at(t, 0, 1));
  EXPECT_EQ(opaque(background), pixel_at(t, 1, 1));
}

TEST(Bitmap, FailedPixelDataIsLoggedAndNothingDrawn)
{
  wxImage rgb_only(4, 4);  // no alpha: a 24-bit bitmap the raw access refuses
  zorv_bitmap no_alpha(rgb_only);
  zorv_bitmap good = blank(4, 4);
  captured_log log(2);
  // Each call runs on the surface without alpha, or uses it as source or destination. The list
  // below looks for a message only from the listed calls.
  no_alpha.Clear(ink);
  no_alpha.ClearAlpha();
  no_alpha.DrawFilledRectangle(0, 0, 1, 1, ink);
  no_alpha.DrawXGradientRectangle(0, 0, 1, 1, ink, ink);
  no_alpha.DrawYGradientRectangle(0, 0, 1, 1, ink, ink);
  no_alpha.DrawFilledCircle(1, 1, 1, ink);
  no_alpha.SetPixel(0, 0, ink);
  no_alpha.DrawLine(0, 0, 3, 3, ink);
  good.DrawBitmapUseAlpha(no_alpha, 0, 0);
  good.DrawBitmapIgnoreAlpha(no_alpha, 0, 0);
  good.DrawTextGlyph(no_alpha, 0, 0, ink, ink);
  good.DrawTextGlyphTransparent(no_alpha, 0, 0, ink);
  no_alpha.DrawBitmapUseAlpha(good, 0, 0);
  no_alpha.DrawTextGlyph(good, 0, 0, ink, ink);
  // All 16 pixels of good still hold background, so none of the failing copies or glyphs drew on
  // it.
  EXPECT_EQ(16u, pixels_of(good, background).size());
  std::string text = log.text();
  const char *expected[] = {
      "Error in zorv_bitmap::Clear(), pixel data failed?\n",
      "Error in zorv_bitmap::ClearAlpha(), pixel data failed?\n",
      "Error in zorv_bitmap::DrawFilledRectangle(), pixel data failed?\n",
      "Error in zorv_bitmap::DrawXGradientRectangle(), pixel data failed?\n",
      "Error in zorv_bitmap::DrawYGradientRectangle(), pixel data failed?\n",
      "Error in zorv_bitmap::DrawFilledCircle(), pixel data failed?\n",
      "Error in zorv_bitmap::DrawBitmapUseAlpha(), pixel data src failed?\n",
      "Error in zorv_bitmap::DrawBitmapIgnoreAlpha(), pixel data src failed?\n",
      "Error in zorv_bitmap::DrawTextGlyph(), pixel data src failed?\n",
      "Error in zorv_bitmap::DrawTextGlyphTransparent(), pixel data src failed?\n",
      "Error in zorv_bitmap::DrawBitmapUseAlpha(), pixel data dest failed?\n",
      "Error in zorv_bitmap::DrawTextGlyph(), pixel data dest failed?\n",
  };
  // Each search starts just after the previous match. A message that is missing, or that appears
  // out of this order, therefore fails the test.
  size_t at = 0;
  for (const char *line : expected)
  {
    size_t found = text.find(line, at);
    ASSERT_NE(std::string::npos, found) << line << "in\n" << text;
    at = found + 1;
  }
}
