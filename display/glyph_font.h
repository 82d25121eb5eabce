#ifndef DISPLAY_GLYPH_FONT_H
#define DISPLAY_GLYPH_FONT_H

#include <wx/font.h>

class zorv_bitmap;

#define ZORV_GLYPH_SLOTS 128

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

  // The glyph of a 7-bit code, or NULL.
  const zorv_bitmap *glyph(int code) const
  {
    return code >= 0 && code < ZORV_GLYPH_SLOTS ? glyphs[code] : NULL;
  }
  // Width and height of one glyph; 0 and 0 outside 32 to 126. Returns the height.
  int GetGlyphExtent(int code, int *width, int *height) const;
  // Sum of the glyph widths of the text's bytes (by their low 7 bits) and
  // the height of the last glyph found. NULL text returns 0 and leaves the
  // outputs alone. Returns the height.
  int GetTextExtent(const char *text, int *width, int *height) const;

 private:
  zorv_bitmap *glyphs[ZORV_GLYPH_SLOTS];
};

extern zorv_glyph_font *text_font;
extern zorv_glyph_font *button_font_small;
extern zorv_glyph_font *button_font_large;

#endif
