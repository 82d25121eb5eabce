/*
 * Locates the main output's frame and the panels under it in a screenshot by matching white and
 * grey frame pixels, then measures the text inside a box. measure_text flags each pixel row that
 * holds ink, as judged by one of the colour tests, and groups the flagged rows into runs for the
 * row count, pitch and height. It repeats the grouping over the columns of the first text row for
 * the glyph count, spacing and width. find_panels_below needs a box that find_output_box found.
 */
#include "screen_measure.h"

#include <vector>

namespace
{
const unsigned white = 0xffffff;
const unsigned frame_grey = 0x808080;

// Runs of consecutive indices for which the flags are set: start and length.
std::vector<std::pair<int, int>> runs(const std::vector<int> &flags)
{
  std::vector<std::pair<int, int>> out;
  // A run opens where a flag follows an unset one and closes at the next unset index; e.g. flags
  // 0,1,1,0,1 give (1,2) and (4,0).
  for (int i = 0; i < (int)flags.size(); i++)
    if (flags[i] && (i == 0 || !flags[i - 1]))
      out.push_back({i, 0});
    else if (!flags[i] && i > 0 && flags[i - 1])
      out.back().second = i - out.back().first;
  // A run still open at the end has length 0, so it is closed at the vector's end: with five flags
  // (4,0) becomes (4,1).
  if (!out.empty() && out.back().second == 0)
    out.back().second = (int)flags.size() - out.back().first;
  return out;
}

// The common distance between run starts: 0 with fewer than two, -1 when
// they differ.
int common_step(const std::vector<std::pair<int, int>> &r)
{
  int step = 0;
  for (size_t i = 1; i < r.size(); i++)
  {
    // Starts 2, 12, 22 give 10; starts 2, 12, 23 give -1 at the second distance.
    int d = r[i].first - r[i - 1].first;
    if (step && d != step)
      return -1;
    step = d;
  }
  return step;
}

int longest(const std::vector<std::pair<int, int>> &r)
{
  int most = 0;
  for (const auto &run : r)
    if (run.second > most)
      most = run.second;
  return most;
}
}  // namespace

std::string output_box::text() const
{
  return "box left " + std::to_string(left) + " top " + std::to_string(top) + " right " + std::to_string(right) +
         " bottom " + std::to_string(bottom);
}

std::string text_grid::text() const
{
  return "rows " + std::to_string(rows) + " pitch " + std::to_string(pitch) + " ink height " +
         std::to_string(ink_height) + " glyphs " + std::to_string(glyphs) + " spacing " + std::to_string(spacing) +
         " ink width " + std::to_string(ink_width);
}

output_box find_output_box(const screen_shot &s, int row)
{
  output_box b;
  // The frame's left line is white with its grey inner line beside it; the
  // right line likewise, mirrored.
  for (int x = 0; x + 1 < s.width && b.left < 0; x++)
    if (s.at(x, row) == white && s.at(x + 1, row) == frame_grey)
      b.left = x;
  for (int x = b.left + 2; x < s.width && b.left >= 0 && b.right < 0; x++)
    if (s.at(x, row) == white && s.at(x - 1, row) == frame_grey)
      b.right = x;
  if (b.right < 0)
    return b;
  // If the column has no white pixel above or below the row, top or bottom stays -1 and found() is
  // false.
  int column = b.right - 4;
  for (int y = row; y >= 0 && b.top < 0; y--)
    if (s.at(column, y) == white)
      b.top = y;
  for (int y = row; y < s.height && b.bottom < 0; y++)
    if (s.at(column, y) == white)
      b.bottom = y;
  return b;
}

std::vector<output_box> find_panels_below(const screen_shot &s, const output_box &output)
{
  std::vector<output_box> out;
  if (!output.found())
    return out;
  int column = output.left + 1;
  for (int y = output.bottom + 1; y < s.height; y++)
  {
    // Only the first grey pixel of a grey stretch starts a panel: its top is one pixel above it
    // and its bottom is the first non-grey pixel below.
    if (s.at(column, y) != frame_grey || s.at(column, y - 1) == frame_grey)
      continue;
    output_box b;
    b.left = output.left;
    b.top = y - 1;
    int end = y;
    while (end < s.height && s.at(column, end) == frame_grey)
      end++;
    b.bottom = end;
    // Nothing right of the panels is white: the right edge's white line
    // is the first white pixel met from the window's right side.
    int row = (b.top + b.bottom) / 2;
    for (int x = s.width - 1; x > b.left + 2 && b.right < 0; x--)
      if (s.at(x, row) == white)
        b.right = x;
    // With no white pixel on the panel's middle row, the search for further panels ends.
    if (b.right < 0)
      break;
    // A two-pixel line: the panel ends at its inner pixel.
    if (s.at(b.right - 1, row) == white)
      b.right--;
    out.push_back(b);
    y = end;
  }
  return out;
}

int is_light_ink(unsigned rgb)
{
  int r = rgb >> 16 & 255, g = rgb >> 8 & 255, b = rgb & 255;
  return r >= 100 && g >= 100 && b >= 100;
}

int is_grey_ink(unsigned rgb)
{
  int r = rgb >> 16 & 255, g = rgb >> 8 & 255, b = rgb & 255;
  int low = r < g ? (r < b ? r : b) : (g < b ? g : b);
  int high = r > g ? (r > b ? r : b) : (g > b ? g : b);
  // E.g. 0x808080 passes (spread 0, within 40..215); 0xffffff fails with high 255, and 0x202020
  // fails with low 32.
  return high - low <= 12 && low >= 40 && high <= 215;
}

int is_green_ink(unsigned rgb)
{
  int r = rgb >> 16 & 255, g = rgb >> 8 & 255, b = rgb & 255;
  // Red and blue must each be at most 70% of green: 0x30c030 passes, since 480 <= 1344 for both.
  return g >= 90 && r * 10 <= g * 7 && b * 10 <= g * 7;
}

text_grid measure_text(const screen_shot &s, const output_box &box, int (*ink)(unsigned rgb))
{
  text_grid t;
  if (!box.found())
    return t;
  // The inner area leaves out the two-pixel frame on the left and top and the frame line on the
  // right and bottom.
  int x0 = box.left + 2, x1 = box.right - 1, y0 = box.top + 2, y1 = box.bottom - 1;
  std::vector<int> inked_rows(y1 - y0, 0);
  for (int y = y0; y < y1; y++)
    for (int x = x0; x < x1 && !inked_rows[y - y0]; x++)
      inked_rows[y - y0] = ink(s.at(x, y));
  std::vector<std::pair<int, int>> rows = runs(inked_rows);
  t.rows = (int)rows.size();
  t.pitch = common_step(rows);
  t.ink_height = longest(rows);
  if (rows.empty())
    return t;
  std::vector<int> inked_columns(x1 - x0, 0);
  for (int x = x0; x < x1; x++)
    for (int y = y0 + rows[0].first; y < y0 + rows[0].first + rows[0].second && !inked_columns[x - x0]; y++)
      inked_columns[x - x0] = ink(s.at(x, y));
  std::vector<std::pair<int, int>> glyphs = runs(inked_columns);
  t.glyphs = (int)glyphs.size();
  t.spacing = common_step(glyphs);
  t.ink_width = longest(glyphs);
  return t;
}
