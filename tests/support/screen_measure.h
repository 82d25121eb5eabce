// Measurements of the main window in a screenshot of the real program:
// where the main output's frame lies and how its text rows are laid.
#ifndef TESTS_SUPPORT_SCREEN_MEASURE_H
#define TESTS_SUPPORT_SCREEN_MEASURE_H

#include <string>
#include <vector>

#include "program_session.h"

// The main output's white frame lines (the text area lies between them);
// -1 for an edge that was not found.
struct output_box
{
  int left = -1, top = -1, right = -1, bottom = -1;
  int found() const { return left >= 0 && top >= 0 && right > left && bottom > top; }
  std::string text() const;
};

// Found from a row that crosses the main output; its top and bottom are
// read in a column near its right edge, where short lines leave no text.
output_box find_output_box(const screen_shot &s, int row);

// Rows of text in one colour family inside a box: how many rows, the
// distance between row tops (0 with fewer than two rows, -1 when the
// distances differ), the tallest row's ink, and in the first row the count
// of separate glyphs, the distance between their left edges (-1 when it
// differs) and the widest glyph's ink.
struct text_grid
{
  int rows = 0, pitch = 0, ink_height = 0;
  int glyphs = 0, spacing = 0, ink_width = 0;
  std::string text() const;
};

// The framed panels stacked under the main output (the vitals bar, the
// input window and the status bar, as far as they are shown), top to
// bottom: each found by the grey inner line of its left edge, in the
// column beside the main output's own, and the white line of its right
// edge.
std::vector<output_box> find_panels_below(const screen_shot &s, const output_box &output);

// Bright green ink (bold green text and its smoothed edges).
int is_green_ink(unsigned rgb);
// Light ink of every hue channel (white or light grey text on a dark or
// blue ground; not the blue button frames or the red maze).
int is_light_ink(unsigned rgb);
// Neutral grey, neither black nor white (grey text and its smoothed edges
// on black; not white lines or coloured pictures).
int is_grey_ink(unsigned rgb);
text_grid measure_text(const screen_shot &s, const output_box &box, int (*ink)(unsigned rgb));

#endif
