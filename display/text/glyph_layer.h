#ifndef DISPLAY_TEXT_GLYPH_LAYER_H
#define DISPLAY_TEXT_GLYPH_LAYER_H

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "rgb_color.h"

class bitmap_pixels;
struct zorv_glyph_coverage;

// What a text control's glyphs make of its surface, kept apart from the
// background colour: each pixel a glyph touched is either a blend of the
// background towards a text colour (by the glyph's coverage) or a colour of
// its own (a selected glyph on the selection background). A change of the
// background alone is then one fill and these pixels, where drawing the
// text again would place and blend every glyph. The result is the same
// pixels, to the bit, as the glyphs blitted over the background. A pixel
// that two glyphs blend over the background (lines that overlap in the
// compact mode) cannot be kept this way: the layer then says it is not
// exact and the caller draws the text instead.
class glyph_layer
{
 public:
  glyph_layer() : surface_width(0), surface_height(0), is_exact(0) {}

  // Starts an empty layer for a surface of w x h.
  void begin(int w, int h);
  // As blit_glyph: over the background colour when one is given (every
  // pixel of the glyph's box), else over what is there.
  void add_glyph(const zorv_glyph_coverage &glyph, int x, int y, const rgb_color &foreground,
                 const rgb_color *background);
  // Frees what only the building needed.
  void finish();
  // Fills the surface with the background and puts the layer over it;
  // with rows_with_ink only the rows of ink_areas are written (the others
  // are the background alone, which the caller shows otherwise). Refused
  // (0) when the layer is not exact or was made for another size.
  int composite(const bitmap_pixels &px, const rgb_color &background, int rows_with_ink = 0) const;
  // Frees everything; the layer is empty and not exact.
  void release();
  // Pixels the glyphs touched.
  size_t size() const { return inks.size(); }

  // A rectangle of the surface, corners included.
  struct area
  {
    int x1, y1, x2, y2;
  };
  // After finish: rectangles that hold every touched pixel, one for each
  // run of rows with any (from the left edge to the rightmost of them);
  // the rest of the surface is the background alone.
  const std::vector<area> &ink_areas() const { return areas; }

  // The surface size the layer was begun for, and whether it holds the
  // glyphs to the bit (composite draws only an exact layer).
  int width() const { return surface_width; }
  int height() const { return surface_height; }
  int exact() const { return is_exact; }

 private:
  int surface_width;
  int surface_height;
  int is_exact;
  // A touched pixel. cover 1 to 255 blends the background towards r, g, b;
  // cover 0 is the colour r, g, b whatever the background.
  struct ink
  {
    uint16_t x, y;
    uint8_t r, g, b, cover;
  };
  // The pixel's record, made when it has none (*fresh then true).
  ink *at(int x, int y, bool *fresh);

  std::vector<ink> inks;
  std::vector<area> areas;
  // While building: the index in inks of each pixel, -1 for none.
  std::vector<int32_t> index;
};

#endif
