#ifndef DISPLAY_TEXT_COLOR_SCHEME_H
#define DISPLAY_TEXT_COLOR_SCHEME_H

#include <stdint.h>

// ANSI attributes: one at a time, each code replaces the previous.
enum ansi_attribute
{
  ANSI_ATTR_NONE = 0,
  ANSI_ATTR_BLINK = 2,
  ANSI_ATTR_BOLD = 4,
  ANSI_ATTR_DIM = 8,
  ANSI_ATTR_REVERSE = 16
};

// Colour codes: the two ANSI digits read as hexadecimal (31 red ... 37
// white), 0 for the default colour.
#define ANSI_CODE_DEFAULT 0
#define ANSI_CODE_RED 0x31
#define ANSI_CODE_YELLOW 0x33
#define ANSI_CODE_WHITE 0x37

#define ANSI_SCHEME_COUNT 4

// 24 colours 0xRRGGBB: white, red, yellow, green, cyan, blue, purple,
// default, each dim, normal, bright.
struct ansi_color_scheme
{
  const char *name;
  uint32_t colors[24];
};

// The scheme for a colour-scheme setting (0 default, 1 bright, 2 ZMud-style,
// 3 GMud-style); anything else gives the default scheme.
const ansi_color_scheme *ansi_scheme_for_setting(int setting);
// The scheme in force for every display; "default" until one is selected.
const ansi_color_scheme *ansi_active_scheme();
void ansi_select_scheme(int setting);

// The colour of a code under an attribute: bold takes the bright column,
// else dim the dim one, else the normal one. 0 for a code not in the table.
int ansi_scheme_lookup(const ansi_color_scheme *scheme, int color_code, int attribute, uint32_t *rgb);

#endif
