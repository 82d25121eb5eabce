#ifndef DISPLAY_TOOLKIT_GLYPH_FONT_H
#define DISPLAY_TOOLKIT_GLYPH_FONT_H

#include <memory>
#include <vector>

#include <wx/font.h>
#include <wx/gdicmn.h>

class zorv_bitmap;

#define ZORV_GLYPH_SLOTS 128
// The widest row of the sheet the glyphs are drawn on.
#define GLYPH_SHEET_ROW_WIDTH 2048

// A glyph's coverage (its green bytes) kept beside the glyph bitmap, so
// that drawing text reads plain bytes instead of a bitmap per character.
// Rows before ink_top and from ink_bottom on hold no coverage.
struct zorv_glyph_coverage
{
  int width;
  int height;
  int ink_top;
  int ink_bottom;
  std::vector<unsigned char> cover;  // width x height, row by row
};

// A toolkit font with one pre-rendered glyph per printable ASCII character
// (32 to 126), white on black, redrawn whenever the font changes. Panels
// draw text only from these glyphs.
class zorv_glyph_font : public wxFont
{
 public:
  zorv_glyph_font(int point_size, wxFontFamily family, wxFontStyle style, wxFontWeight weight, bool underlined,
                  const wxString &face_name, wxFontEncoding encoding);
  ~zorv_glyph_font();
  zorv_glyph_font(const zorv_glyph_font &) = delete;
  zorv_glyph_font &operator=(const zorv_glyph_font &) = delete;

  void RenderGlyphs();
  // Every call re-renders all glyphs, also when the size is unchanged.
  void SetPointSize(int point_size) override;
  int GetPointSize() const override { return wxFont::GetPointSize(); }
  // Takes face name, style, underline, weight and size (not the family).
  void SetFromFont(const wxFont &font);

  // The glyph of a 7-bit code, or nullptr.
  const zorv_bitmap *glyph(int code) const
  {
    return code >= 0 && code < ZORV_GLYPH_SLOTS ? glyphs[code].get() : nullptr;
  }
  // The coverage of a 7-bit code's glyph, or nullptr when it has none.
  const zorv_glyph_coverage *coverage(int code) const
  {
    return code >= 0 && code < ZORV_GLYPH_SLOTS && glyphs[code] ? &coverages[code] : nullptr;
  }
  // Width and height of one glyph; 0 and 0 outside 32 to 126. Returns the height.
  int GetGlyphExtent(int code, int *width, int *height) const;
  // Sum of the glyph widths of the text's bytes (by their low 7 bits) and
  // the height of the last glyph found. nullptr text returns 0 and leaves the
  // outputs alone. Returns the height.
  int GetTextExtent(const char *text, int *width, int *height) const;

 private:
  // Where each printable glyph is drawn on the sheet that holds them all
  // (an empty box for none), and the sheet's size.
  struct glyph_sheet
  {
    wxRect boxes[ZORV_GLYPH_SLOTS];
    int width, height;
  };
  void lay_out_sheet(glyph_sheet *sheet);
  void read_coverage(int code);

  std::unique_ptr<zorv_bitmap> glyphs[ZORV_GLYPH_SLOTS];
  zorv_glyph_coverage coverages[ZORV_GLYPH_SLOTS];
};

class bitmap_pixels;
struct rgb_color;

// Blends one glyph at (x, y) into open pixels, clipped to them: over the
// background colour when one is given (every pixel of the glyph's box is
// written), else over what is there (only covered pixels change).
void blit_glyph(const bitmap_pixels &px, const zorv_glyph_coverage &glyph, int x, int y,
                const rgb_color &foreground, const rgb_color *background);

// The live fonts every panel draws with. The program's own are made once
// by make_program_fonts, which keeps them; a test may point them at fonts
// of its own.
extern zorv_glyph_font *text_font;
// The text font's point size.
extern int text_font_size;
extern zorv_glyph_font *button_font_small;
extern zorv_glyph_font *button_font_large;

// Makes the program's text font (text_font_size points) and its small and
// large button fonts, and points the live fonts at them.
void make_program_fonts();

#endif
