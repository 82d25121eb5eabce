// Measurements of the main window in a screenshot of the real program:
// where the main output's frame lies and how its text rows are laid.
#ifndef TESTS_SUPPORT_SCREEN_MEASURE_H
#define TESTS_SUPPORT_SCREEN_MEASURE_H

#include <string>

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

// Bright green ink (bold green text and its smoothed edges).
int is_green_ink(unsigned rgb);
text_grid measure_text(const screen_shot &s, const output_box &box, int (*ink)(unsigned rgb));

#endif
