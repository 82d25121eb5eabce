#include "glyph_font.h"

#include <limits.h>

#include <utility>

#include <wx/dcmemory.h>

#include "bitmap_pixels.h"
#include "rgb_color.h"
#include "zorv_bitmap.h"

zorv_glyph_font *text_font = nullptr;
int text_font_size = 8;
zorv_glyph_font *button_font_small = nullptr;
zorv_glyph_font *button_font_large = nullptr;

namespace
{
// The program's own fonts, which the live fonts point at; kept to the end.
std::unique_ptr<zorv_glyph_font> program_text_font;
std::unique_ptr<zorv_glyph_font> program_button_font_small;
std::unique_ptr<zorv_glyph_font> program_button_font_large;
}  // namespace

void make_program_fonts()
{
  program_text_font = std::make_unique<zorv_glyph_font>(text_font_size, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL,
                                                        wxFONTWEIGHT_NORMAL, false, wxEmptyString,
                                                        wxFONTENCODING_DEFAULT);
  program_button_font_small = std::make_unique<zorv_glyph_font>(6, wxFONTFAMILY_TELETYPE, wxFONTSTYLE_NORMAL,
                                                                wxFONTWEIGHT_NORMAL, false, wxEmptyString,
                                                                wxFONTENCODING_DEFAULT);
  program_button_font_large = std::make_unique<zorv_glyph_font>(8, wxFONTFAMILY_TELETYPE, wxFONTSTYLE_NORMAL,
                                                                wxFONTWEIGHT_NORMAL, false, wxEmptyString,
                                                                wxFONTENCODING_DEFAULT);
  text_font = program_text_font.get();
  button_font_small = program_button_font_small.get();
  button_font_large = program_button_font_large.get();
}

zorv_glyph_font::zorv_glyph_font(int point_size, wxFontFamily family, wxFontStyle style, wxFontWeight weight,
                                 bool underlined, const wxString &face_name, wxFontEncoding encoding)
    : wxFont(point_size, family, style, weight, underlined, face_name, encoding)
{
  RenderGlyphs();
}

zorv_glyph_font::~zorv_glyph_font() {}

// Each glyph is exactly the toolkit's extent of its one character, drawn
// white on black so its green byte reads as coverage. All of them are
// drawn on one sheet, in rows, each clipped to its own box as its own
// bitmap would clip it, and then cut apart: one drawing context for the
// whole font instead of one per glyph, which every start paid for each of
// its fonts.
void zorv_glyph_font::RenderGlyphs()
{
  glyph_sheet sheet;
  lay_out_sheet(&sheet);
  std::unique_ptr<zorv_bitmap> drawn = std::make_unique<zorv_bitmap>(sheet.width, sheet.height);
  drawn->Clear(rgb_black);
  wxMemoryDC dc(*drawn);
  dc.SetFont(*this);
  dc.SetTextForeground(*wxWHITE);
  dc.SetTextBackground(*wxBLACK);
  for (int code = 32; code <= 126; code++)
  {
    const wxRect &box = sheet.boxes[code];
    if (box.IsEmpty())
      continue;
    dc.SetClippingRegion(box);
    dc.DrawText(wxString((wxChar)code), box.x, box.y);
    dc.DestroyClippingRegion();
  }
  dc.SelectObject(wxNullBitmap);
  for (int code = 32; code <= 126; code++)
  {
    const wxRect &box = sheet.boxes[code];
    std::unique_ptr<zorv_bitmap> glyph;
    if (!box.IsEmpty())  // the toolkit cannot make an empty bitmap
    {
      glyph = std::make_unique<zorv_bitmap>(box.width, box.height);
      glyph->DrawBitmapIgnoreAlpha(*drawn, -box.x, -box.y);
    }
    glyphs[code] = std::move(glyph);
    read_coverage(code);
  }
}

// Rows no wider than GLYPH_SHEET_ROW_WIDTH (a glyph wider than that has a
// row of its own), each as tall as its tallest glyph.
void zorv_glyph_font::lay_out_sheet(glyph_sheet *sheet)
{
  zorv_bitmap measure_bitmap(16, 16);
  wxMemoryDC measure(measure_bitmap);
  measure.SetFont(*this);
  int x = 0, y = 0, row_height = 0;
  sheet->width = sheet->height = 1;
  for (int code = 32; code <= 126; code++)
  {
    wxCoord w = 0, h = 0;
    measure.GetTextExtent(wxString((wxChar)code), &w, &h);
    if (w <= 0 || h <= 0)
      continue;
    if (x > 0 && x + w > GLYPH_SHEET_ROW_WIDTH)
    {
      y += row_height;
      x = row_height = 0;
    }
    sheet->boxes[code] = wxRect(x, y, w, h);
    x += w;
    row_height = h > row_height ? h : row_height;
    sheet->width = x > sheet->width ? x : sheet->width;
    sheet->height = y + row_height > sheet->height ? y + row_height : sheet->height;
  }
  measure.SelectObject(wxNullBitmap);
}

void zorv_glyph_font::read_coverage(int code)
{
  zorv_glyph_coverage &c = coverages[code];
  c.width = c.height = c.ink_top = c.ink_bottom = 0;
  c.cover.clear();
  if (!glyphs[code])
    return;
  bitmap_pixels px(*glyphs[code]);
  if (!px.ok())
    return;
  c.width = px.width();
  c.height = px.height();
  c.ink_top = px.height();
  c.cover.resize((size_t)px.width() * px.height());
  for (int y = 0; y < px.height(); y++)
    for (int x = 0; x < px.width(); x++)
    {
      unsigned char v = px.at(x, y)[PIXEL_G];
      c.cover[(size_t)y * px.width() + x] = v;
      if (v && y < c.ink_top)
        c.ink_top = y;
      if (v)
        c.ink_bottom = y + 1;
    }
  if (c.ink_bottom == 0)
    c.ink_top = 0;
}

void zorv_glyph_font::SetPointSize(int point_size)
{
  wxFont::SetPointSize(point_size);
  RenderGlyphs();
}

void zorv_glyph_font::SetFromFont(const wxFont &font)
{
  SetFaceName(font.GetFaceName());
  SetStyle(font.GetStyle());
  SetUnderlined(font.GetUnderlined());
  SetWeight(font.GetWeight());
  SetPointSize(font.GetPointSize());
}

int zorv_glyph_font::GetGlyphExtent(int code, int *width, int *height) const
{
  const zorv_bitmap *g = (code >= 32 && code <= 126) ? glyphs[code].get() : nullptr;
  int w = g ? g->GetWidth() : 0, h = g ? g->GetHeight() : 0;
  if (width)
    *width = w;
  if (height)
    *height = h;
  return h;
}

int zorv_glyph_font::GetTextExtent(const char *text, int *width, int *height) const
{
  if (!text)
    return 0;
  long long w = 0;
  int h = 0;
  for (const unsigned char *p = (const unsigned char *)text; *p; p++)
  {
    const zorv_bitmap *g = glyphs[*p & 127].get();
    if (!g)
      continue;
    w += g->GetWidth();
    h = g->GetHeight();
  }
  if (width)
    *width = w > INT_MAX ? INT_MAX : (int)w;
  if (height)
    *height = h;
  return h;
}
