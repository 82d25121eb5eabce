// Glyph fonts rendered with DejaVu Sans Mono, so metrics match everywhere.
#include <gtest/gtest.h>

#include <wx/dcmemory.h>

#include <string.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bitmap_probe.h"
#include "glyph_font.h"
#include "rgb_color.h"
#include "zorv_bitmap.h"

namespace
{
// Builds a font at the given point size in the teletype family, normal style and weight, without
// underline, using the DejaVu Sans Mono face.
std::unique_ptr<zorv_glyph_font> dejavu(int size)
{
  return std::unique_ptr<zorv_glyph_font>(new zorv_glyph_font(size, wxFONTFAMILY_TELETYPE, wxFONTSTYLE_NORMAL,
                                                              wxFONTWEIGHT_NORMAL, false, "DejaVu Sans Mono",
                                                              wxFONTENCODING_DEFAULT));
}

// Returns the highest green value over all pixels. Glyphs are grey, so green stands for ink
// coverage: 0 means a blank glyph.
int max_coverage(const zorv_bitmap &glyph)
{
  int best = 0;
  for (int y = 0; y < glyph.GetHeight(); y++)
    for (int x = 0; x < glyph.GetWidth(); x++)
      best = std::max(best, pixel_at(glyph, x, y).g);
  return best;
}
}  // namespace

TEST(GlyphFont, PrintableSlotsHoldGlyphsOfTheirTextExtent)
{
  auto font = dejavu(10);
  // The bitmap only gives the DC something to select so it can measure text; its 16x16 size plays
  // no part in the extents.
  zorv_bitmap measure_on(16, 16);
  wxMemoryDC dc(measure_on);
  dc.SetFont(*font);
  for (int code = 0; code < 128; code++)
  {
    const zorv_bitmap *g = font->glyph(code);
    // Only codes 32 to 126 have glyphs; control codes and 127 give null.
    if (code < 32 || code > 126)
    {
      EXPECT_EQ(nullptr, g) << code;
      continue;
    }
    ASSERT_NE(nullptr, g) << code;
    wxCoord w, h;
    dc.GetTextExtent(wxString((wxChar)code), &w, &h);
    EXPECT_EQ(w, g->GetWidth()) << code;
    EXPECT_EQ(h, g->GetHeight()) << code;
  }
  // Deselects the bitmap so the DC no longer holds it when both leave scope.
  dc.SelectObject(wxNullBitmap);
  // A monospace face: every glyph is as wide as every other.
  EXPECT_EQ(font->glyph('i')->GetWidth(), font->glyph('W')->GetWidth());
  // Codes beyond 127 and negative codes also give null rather than indexing past the glyph table.
  EXPECT_EQ(nullptr, font->glyph(200));
  EXPECT_EQ(nullptr, font->glyph(-1));
}

TEST(GlyphFont, GlyphsAreWhiteOnBlack)
{
  auto font = dejavu(12);
  // The space glyph carries no ink at all, while 'A' reaches near-full white.
  EXPECT_EQ(0, max_coverage(*font->glyph(' ')));
  const zorv_bitmap &a = *font->glyph('A');
  EXPECT_GT(max_coverage(a), 200);
  for (int y = 0; y < a.GetHeight(); y++)
    for (int x = 0; x < a.GetWidth(); x++)
    {
      rgba p = pixel_at(a, x, y);
      // Red, green and blue are equal at every pixel, so each glyph is pure grey, from black to
      // white.
      ASSERT_EQ(p.r, p.g);
      ASSERT_EQ(p.b, p.g);
    }
}

TEST(GlyphFont, ExtentsSkipBytesWithoutGlyphs)
{
  auto font = dejavu(10);
  int aw, ah, bw, bh, w, h;
  font->GetGlyphExtent('a', &aw, &ah);
  font->GetGlyphExtent('b', &bw, &bh);
  ASSERT_GT(aw, 0);
  // The return value is the text's height. The tab adds no width, so the width is exactly aw + bw.
  EXPECT_EQ(ah, font->GetTextExtent("a\tb", &w, &h));
  EXPECT_EQ(aw + bw, w);
  EXPECT_EQ(bh, h);
  // High bytes use the glyph of their low 7 bits: 0xC1 measures as 'A'.
  int cap_w, cap_h;
  font->GetGlyphExtent('A', &cap_w, &cap_h);
  // 0xC1 masked to its low 7 bits is 0x41, which is 'A', so the text measures as wide as the 'A'
  // glyph.
  font->GetTextExtent("\xC1", &w, &h);
  EXPECT_EQ(cap_w, w);
  struct
  {
    int code;
  } outside[] = {{31}, {127}, {200}, {0}, {-5}};
  for (auto &c : outside)
  {
    // Presetting 99 shows that the outputs are really written to 0, not merely left alone.
    w = h = 99;
    EXPECT_EQ(0, font->GetGlyphExtent(c.code, &w, &h));
    EXPECT_EQ(0, w);
    EXPECT_EQ(0, h);
  }
  // Null output pointers are accepted, and the glyph height is still returned.
  EXPECT_EQ(ah, font->GetGlyphExtent('a', nullptr, nullptr));
  w = h = 99;
  // A null text returns 0 and leaves both outputs untouched, unlike the empty string below, which
  // zeroes them.
  EXPECT_EQ(0, font->GetTextExtent(nullptr, &w, &h));
  EXPECT_EQ(99, w);
  EXPECT_EQ(99, h);
  EXPECT_EQ(0, font->GetTextExtent("", &w, &h));
  EXPECT_EQ(0, w);
  EXPECT_EQ(0, h);
  // Every byte here lacks a glyph: 0x9F masks to 0x1F (31). So the width is 0.
  EXPECT_EQ(0, font->GetTextExtent("\t\x01\x7f\x9f", &w, &h));
  EXPECT_EQ(0, w);
  zorv_bitmap surface(4, 4);
  // The surface measures with the font's glyphs, giving the same aw + bw width as the font does.
  surface.GetTextExtent(*font, "ab", &w, &h);
  EXPECT_EQ(aw + bw, w);
}

TEST(GlyphFont, SizeChangesRerenderEveryGlyph)
{
  auto font = dejavu(10);
  const zorv_bitmap *before = font->glyph('x');
  int small_h = before->GetHeight();
  font->SetPointSize(10);  // the same size still renders afresh
  // SetPointSize rebuilds every glyph, so the address returned before differs afterwards; only the
  // addresses are compared here.
  EXPECT_NE(before, font->glyph('x'));
  EXPECT_EQ(10, font->GetPointSize());
  EXPECT_EQ(small_h, font->glyph('x')->GetHeight());
  font->SetPointSize(20);
  EXPECT_EQ(20, font->GetPointSize());
  EXPECT_GT(font->glyph('x')->GetHeight(), small_h);

  wxFont chosen(14, wxFONTFAMILY_ROMAN, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_BOLD, true, "DejaVu Sans Mono");
  // SetFromFont takes the size, style, weight and underline from the chosen font; the checks below
  // show the family stays teletype.
  font->SetFromFont(chosen);
  EXPECT_EQ(14, font->GetPointSize());
  EXPECT_EQ(wxFONTSTYLE_ITALIC, font->GetStyle());
  EXPECT_EQ(wxFONTWEIGHT_BOLD, font->GetWeight());
  EXPECT_TRUE(font->GetUnderlined());
  EXPECT_EQ(wxFONTFAMILY_TELETYPE, font->GetFamily());  // the family is not copied
}

TEST(GlyphFont, TextDrawsGlyphByGlyph)
{
  auto font = dejavu(10);
  int cw, ch;
  font->GetGlyphExtent('a', &cw, &ch);
  const rgb_color bg = {0, 0, 80};
  const rgb_color fresh = {1, 2, 3};
  auto draw = [&](const char *text, int x, int y, bool opaque_background) {
    // The surface is four glyphs wide and two pixels taller than a glyph. It is cleared to a
    // colour no drawing uses, so untouched pixels can be counted.
    zorv_bitmap s(4 * cw, ch + 2);
    s.Clear(fresh);
    if (opaque_background)
      s.DrawText(*font, text, x, y, rgb_white, bg);
    else
      s.DrawTextTransparent(*font, text, x, y, rgb_white);
    std::vector<rgba> all;
    for (int py = 0; py < s.GetHeight(); py++)
      for (int px = 0; px < s.GetWidth(); px++)
        all.push_back(pixel_at(s, px, py));
    return all;
  };
  auto untouched = [&](const std::vector<rgba> &pixels) {
    // Counts the pixels still holding the cleared colour, that is, the pixels the draw left alone.
    return std::count(pixels.begin(), pixels.end(), opaque(fresh));
  };
  // A tab draws nothing and does not advance; 0xC1 draws an 'A'.
  EXPECT_EQ(draw("ab", 0, 0, true), draw("a\tb", 0, 0, true));
  EXPECT_EQ(draw("A", 1, 1, false), draw("\xC1", 1, 1, false));
  EXPECT_NE(draw("ab", 0, 0, true), draw("ba", 0, 0, true));
  EXPECT_NE(draw("ab", 0, 0, true), draw("ab", 1, 0, true));
  // The background covers exactly the glyph boxes; the transparent form
  // leaves the pixels without coverage as they were.
  long all = 4 * cw * (ch + 2);
  // For example, with cw 8 and ch 16 the surface has 32 * 18 = 576 pixels. The two opaque glyph
  // boxes replace 2 * 8 * 16 = 256 of them, leaving 320 untouched.
  EXPECT_EQ(all - 2 * cw * ch, untouched(draw("ab", cw, 1, true)));
  EXPECT_GT(untouched(draw("ab", cw, 1, false)), all - 2 * cw * ch);
  EXPECT_LT(untouched(draw("ab", cw, 1, false)), all);
  // Nothing for a null text or a start beyond the surface.
  EXPECT_EQ(all, untouched(draw(nullptr, 0, 0, true)));
  // A start row of ch + 3 lies below the last row (ch + 1), so nothing is drawn.
  EXPECT_EQ(all, untouched(draw("ab", 0, ch + 3, true)));
  EXPECT_EQ(all, untouched(draw("ab", 4 * cw + 1, 0, false)));
}

// The glyphs are drawn together on one sheet and cut apart; each must be
// the very bitmap drawing it alone gives: every pixel, for faces whose ink
// reaches past the box (italic), underlined ones, and sizes whose glyphs
// take several rows of the sheet.
TEST(GlyphFont, EachGlyphIsTheOneDrawnAloneForEveryStyleAndSize)
{
  const struct
  {
    int size;
    wxFontStyle style;
    wxFontWeight weight;
    bool underlined;
  } fonts[] = {
      {10, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false}, {14, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false},
      {12, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_NORMAL, true},  {7, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_BOLD, false},
      {120, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, true},
  };
  for (const auto &f : fonts)
  {
    // A fresh font for each style, size and underline combination, so glyphs of one case cannot
    // leak into another.
    zorv_glyph_font font(f.size, wxFONTFAMILY_TELETYPE, f.style, f.weight, f.underlined, "DejaVu Sans Mono",
                         wxFONTENCODING_DEFAULT);
    int differing = 0;
    for (int code = 32; code <= 126; code++)
    {
      SCOPED_TRACE("size " + std::to_string(f.size) + " code " + std::to_string(code));
      wxString one((wxChar)code);
      wxCoord w = 0, h = 0;
      {
        // Measured on a separate throwaway bitmap so that the reference bitmap gets exactly the
        // extent the glyph should have.
        zorv_bitmap measure_on(16, 16);
        wxMemoryDC measure(measure_on);
        measure.SetFont(font);
        measure.GetTextExtent(one, &w, &h);
        measure.SelectObject(wxNullBitmap);
      }
      const zorv_bitmap *g = font.glyph(code);
      ASSERT_NE(nullptr, g);
      zorv_bitmap alone(w, h);
      // The reference is drawn white on black on a cleared bitmap, matching the colours the glyphs
      // are built with.
      alone.Clear(rgb_black);
      {
        wxMemoryDC dc(alone);
        dc.SetFont(font);
        dc.SetTextForeground(*wxWHITE);
        dc.SetTextBackground(*wxBLACK);
        dc.DrawText(one, 0, 0);
        dc.SelectObject(wxNullBitmap);
      }
      ASSERT_EQ(w, g->GetWidth());
      ASSERT_EQ(h, g->GetHeight());
      wxImage a = alone.ConvertToImage(), b = g->ConvertToImage();
      // The RGB bytes are compared over w * h * 3. Both images must agree on whether they have
      // alpha, and the w * h alpha bytes are compared only when alpha is present.
      bool same = memcmp(a.GetData(), b.GetData(), (size_t)w * h * 3) == 0 &&
                  (!a.HasAlpha()) == (!b.HasAlpha()) &&
                  (!a.HasAlpha() || memcmp(a.GetAlpha(), b.GetAlpha(), (size_t)w * h) == 0);
      // Counted as well as expected, so each font ends with one summary line naming its size.
      differing += !same;
      EXPECT_TRUE(same) << "the glyph differs from the one drawn alone";
    }
    EXPECT_EQ(0, differing) << "size " << f.size;
  }
}
