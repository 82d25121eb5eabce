/*
 * Holds four fixed ANSI colour schemes and turns a colour code and attribute into a 0xRRGGBB value
 * from one of them. The code picks a row of three colours through scheme_row, the attribute picks
 * the column, and the process-wide active pointer names the scheme in force. That pointer stays on
 * the first scheme until ansi_select_scheme changes it.
 */
#include "color_scheme.h"

#include <stddef.h>

namespace
{
const ansi_color_scheme schemes[ANSI_SCHEME_COUNT] = {
    {"default",
     {0x606060, 0xa0a0a0, 0xffffff, 0x550000, 0xaa0000, 0xff5555, 0x774000, 0xaa8800, 0xffff55, 0x005500, 0x00aa00,
      0x55ff55, 0x008060, 0x0080aa, 0x40ffff, 0x000088, 0x0000cc, 0x5050ff, 0x550088, 0xaa00cc, 0xff40ff, 0x606060,
      0xa0a0a0, 0xffffff}},
    {"bright",
     {0x404040, 0xcccccc, 0xffffff, 0x800000, 0xcc0000, 0xff8080, 0x808000, 0xcccc00, 0xffff80, 0x008000, 0x00cc00,
      0x80ff80, 0x008080, 0x00cccc, 0x80ffff, 0x000080, 0x0000cc, 0x8080ff, 0x800080, 0xcc00cc, 0xff80ff, 0x404040,
      0xcccccc, 0xffffff}},
    {"ZMud-style",
     {0x404040, 0x808080, 0xffffff, 0x400000, 0x800000, 0xff0000, 0x404000, 0x808000, 0xffff00, 0x008000, 0x00b300,
      0x00ff00, 0x004040, 0x008080, 0x00ffff, 0x000040, 0x000080, 0x0000ff, 0x400040, 0x800080, 0xff00ff, 0x404040,
      0x808080, 0xffffff}},
    {"GMud-style",
     {0x404040, 0xffffff, 0x808080, 0x400000, 0x800000, 0xff0000, 0x404000, 0x808000, 0xffff00, 0x008000, 0x00b300,
      0x00ff00, 0x004040, 0x008080, 0x00ffff, 0x000040, 0x000080, 0x0000ff, 0x400040, 0x800080, 0xff00ff, 0x404040,
      0xffffff, 0x808080}},
};

const ansi_color_scheme *active = &schemes[0];

// Row of a colour code in the table, or -1.
int scheme_row(int color_code)
{
  // Rows follow the table's order, not the digits: 0x37 white is row 0, 0x31 red row 1, and the
  // default code row 7, the table's last three entries.
  switch (color_code)
  {
    case 0x37: return 0;
    case 0x31: return 1;
    case 0x33: return 2;
    case 0x32: return 3;
    case 0x36: return 4;
    case 0x34: return 5;
    case 0x35: return 6;
    case ANSI_CODE_DEFAULT: return 7;
    default: return -1;
  }
}
}  // namespace

const ansi_color_scheme *ansi_scheme_for_setting(int setting)
{
  return setting >= 0 && setting < ANSI_SCHEME_COUNT ? &schemes[setting] : &schemes[0];
}

const ansi_color_scheme *ansi_active_scheme() { return active; }

void ansi_select_scheme(int setting) { active = ansi_scheme_for_setting(setting); }

int ansi_scheme_lookup(const ansi_color_scheme *scheme, int color_code, int attribute, uint32_t *rgb)
{
  int row = scheme_row(color_code);
  // On an unknown code or a null scheme, *rgb is left as it was.
  if (row < 0 || !scheme)
    return 0;
  // The comparisons are exact, so none, blink, reverse or a mix of bits take the normal column.
  // Red with bold gives row 1, column 2, so colors[5].
  int column = attribute == ANSI_ATTR_BOLD ? 2 : attribute == ANSI_ATTR_DIM ? 0 : 1;
  *rgb = scheme->colors[row * 3 + column];
  return 1;
}
