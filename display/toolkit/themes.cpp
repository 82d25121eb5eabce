/*
 * Holds nine colour themes as constant tables and publishes them through global pointers the
 * drawing code reads. create_all_themes converts each button row from hex into
 * button_theme_storage and points every named button_theme_* and background_theme_* global at its
 * slot. The select functions map a menu or settings index to a slot through slot_of_index and set
 * current_button_theme or current_background_theme to that slot's global. The named globals start
 * as null pointers, so create_all_themes has to run before either select function.
 */
#include "themes.h"

#include <stddef.h>

#include "debug_log.h"

namespace
{
// Slots are row positions, in the same order in both tables and in both globals arrays; they
// differ from the THEME_INDEX values, which only slot_of_index translates.
enum theme_slot
{
  SLOT_RED,
  SLOT_BROWN,
  SLOT_YELLOW,
  SLOT_YGREEN,
  SLOT_GREEN,
  SLOT_CYAN,
  SLOT_BLUE,
  SLOT_PURPLE,
  SLOT_GREY,
  // THEME_COUNT is 9 and sizes both tables, the storage and both globals arrays.
  THEME_COUNT
};

// Button themes as rrggbb: panel text, panel frame, then the looks A to H
// (frame, face, text each).
const unsigned button_theme_hex[THEME_COUNT][THEME_BUTTON_ENTRIES] = {
    {// Red
     0xc00000, 0xc00000,
     0xffc000, 0x500000, 0xffffff,  // A
     0x606060, 0x400000, 0xffffff,  // B
     0x806000, 0x300000, 0xffffff,  // C
     0x808080, 0x400000, 0xffffff,  // D
     0x404040, 0x300000, 0xc0c0c0,  // E
     0x808080, 0x300000, 0xffffff,  // F
     0x606060, 0x200000, 0xffffff,  // G
     0x303030, 0x200000, 0x606060,  // H
    },
    {// Brown
     0xa06040, 0xa06040,
     0xa06040, 0x503020, 0xffffff,  // A
     0x606060, 0x403020, 0xffffff,  // B
     0x806040, 0x302010, 0xffffff,  // C
     0x808080, 0x403020, 0xffffff,  // D
     0x404040, 0x302010, 0xc0c0c0,  // E
     0x808080, 0x302010, 0xffffff,  // F
     0x606060, 0x201810, 0xffffff,  // G
     0x303030, 0x201810, 0x606060,  // H
    },
    {// Yellow
     0xc0c000, 0xc0c000,
     0xffff00, 0x606060, 0xffffff,  // A
     0xc0c000, 0x404040, 0xffffff,  // B
     0xc0c000, 0x303030, 0xffffff,  // C
     0xffff00, 0x404040, 0xffffff,  // D
     0x808000, 0x303030, 0xc0c0c0,  // E
     0xffff00, 0x303030, 0xffffff,  // F
     0xc0c000, 0x202020, 0xffffff,  // G
     0x606030, 0x202020, 0x606060,  // H
    },
    {// YGreen
     0x90c000, 0x90c000,
     0xc0ff00, 0x486000, 0xffffff,  // A
     0x90c000, 0x304000, 0xffffff,  // B
     0x90c000, 0x203000, 0xffffff,  // C
     0xc0ff00, 0x304000, 0xffffff,  // D
     0x608000, 0x203000, 0xc0c0c0,  // E
     0xc0ff00, 0x203000, 0xffffff,  // F
     0x90c000, 0x102000, 0xffffff,  // G
     0x486030, 0x102000, 0x606060,  // H
    },
    {// Green
     0x00c000, 0x00c000,
     0x80ff80, 0x005000, 0xffffff,  // A
     0x306030, 0x004000, 0xffffff,  // B
     0x008000, 0x003000, 0xffffff,  // C
     0x408040, 0x004000, 0xffffff,  // D
     0x204020, 0x003000, 0xc0c0c0,  // E
     0x408040, 0x003000, 0xffffff,  // F
     0x306030, 0x002000, 0xffffff,  // G
     0x183018, 0x002000, 0x606060,  // H
    },
    {// Cyan
     0x3090c0, 0x3090c0,
     0x40c0ff, 0x004050, 0xffffff,  // A
     0x3090c0, 0x003040, 0xffffff,  // B
     0x206080, 0x002030, 0xffffff,  // C
     0x40c0ff, 0x003040, 0xffffff,  // D
     0x006080, 0x002030, 0xc0c0c0,  // E
     0x00c0ff, 0x002030, 0xffffff,  // F
     0x0090c0, 0x001820, 0xffffff,  // G
     0x184860, 0x001820, 0x606060,  // H
    },
    {// Blue
     0x3030c0, 0x3030c0,
     0x4040ff, 0x000050, 0xffff00,  // A
     0x3030c0, 0x000040, 0xffff00,  // B
     0x202080, 0x000030, 0xffff00,  // C
     0x4040ff, 0x000040, 0xffff00,  // D
     0x000080, 0x000030, 0xc0c0c0,  // E
     0x0000ff, 0x000030, 0xffff00,  // F
     0x0000c0, 0x000020, 0xffff00,  // G
     0x181860, 0x000020, 0x606060,  // H
    },
    {// Purple
     0xc060c0, 0xc060c0,
     0xffc0ff, 0x500050, 0xffffff,  // A
     0x603060, 0x400040, 0xffffff,  // B
     0x804080, 0x300030, 0xffffff,  // C
     0x804080, 0x400040, 0xffffff,  // D
     0x402040, 0x300030, 0xc0c0c0,  // E
     0x804080, 0x300030, 0xffffff,  // F
     0x603060, 0x200020, 0xffffff,  // G
     0x301830, 0x200020, 0x606060,  // H
    },
    {// Grey
     0xc0c0c0, 0xc0c0c0,
     0xc0c0c0, 0x505050, 0xffffff,  // A
     0x808080, 0x404040, 0xffffff,  // B
     0x606060, 0x303030, 0xffffff,  // C
     0x808080, 0x404040, 0xffffff,  // D
     0x404040, 0x202020, 0xc0c0c0,  // E
     0x808080, 0x303030, 0xffffff,  // F
     0x606060, 0x202020, 0xffffff,  // G
     0x404040, 0x202020, 0x606060,  // H
    },
};

// Each row is light, middle and dark for the slot at the same position; unlike the button rows
// these are used as they stand, without conversion.
const background_theme background_theme_table[THEME_COUNT] = {
    {{80, 0, 0}, {56, 0, 0}, {32, 0, 0}},       // Red
    {{80, 32, 16}, {56, 24, 16}, {32, 16, 8}},  // Brown
    {{80, 80, 0}, {56, 56, 0}, {32, 32, 0}},    // Yellow
    {{48, 80, 0}, {32, 56, 0}, {16, 32, 0}},    // YGreen
    {{0, 80, 0}, {0, 48, 0}, {0, 32, 0}},       // Green
    {{0, 56, 80}, {0, 40, 64}, {0, 24, 48}},    // Cyan
    {{0, 0, 96}, {0, 0, 64}, {0, 0, 32}},       // Blue
    {{80, 0, 80}, {56, 0, 56}, {32, 0, 32}},    // Purple
    {{64, 64, 64}, {32, 32, 32}, {16, 16, 16}}, // Grey
};

// create_all_themes fills this, and the button_theme_* globals point into it, so its static
// lifetime keeps those pointers valid.
button_theme button_theme_storage[THEME_COUNT];

// Which theme an index names; every index not listed is Blue.
int slot_of_index(int index)
{
  // Index 40 gives SLOT_BROWN; index 1 (THEME_INDEX_BLUE) and any unlisted index such as 3 take
  // the default, SLOT_BLUE.
  switch (index)
  {
    case THEME_INDEX_RED: return SLOT_RED;
    case THEME_INDEX_BROWN: return SLOT_BROWN;
    case THEME_INDEX_YELLOW: return SLOT_YELLOW;
    case THEME_INDEX_YGREEN: return SLOT_YGREEN;
    case THEME_INDEX_GREEN: return SLOT_GREEN;
    case THEME_INDEX_CYAN: return SLOT_CYAN;
    case THEME_INDEX_PURPLE: return SLOT_PURPLE;
    case THEME_INDEX_GREY: return SLOT_GREY;
    default: return SLOT_BLUE;
  }
}

// Returns the address of a slot's named global, so create_all_themes can set it and the select
// functions can read it; slot has to lie in 0 to THEME_COUNT - 1, as the array is indexed
// directly.
const button_theme **button_theme_global(int slot)
{
  static const button_theme **globals[THEME_COUNT] = {
      &button_theme_red,   &button_theme_brown, &button_theme_yellow, &button_theme_ygreen, &button_theme_green,
      &button_theme_cyan,  &button_theme_blue,  &button_theme_purple, &button_theme_grey};
  return globals[slot];
}

const background_theme **background_theme_global(int slot)
{
  static const background_theme **globals[THEME_COUNT] = {
      &background_theme_red,    &background_theme_brown, &background_theme_yellow,
      &background_theme_ygreen, &background_theme_green, &background_theme_cyan,
      &background_theme_blue,   &background_theme_purple, &background_theme_grey};
  return globals[slot];
}

// Splits 0xrrggbb into channels: 0x3090c0 gives r 48, g 144 and b 192.
rgb_color color_from_hex(unsigned hex) { return rgb_color{(int)(hex >> 16) & 255, (int)(hex >> 8) & 255, (int)hex & 255}; }
}  // namespace

// As globals without initializers these start as nullptr and only create_all_themes sets them.
const button_theme *button_theme_red, *button_theme_brown, *button_theme_yellow, *button_theme_ygreen,
    *button_theme_green, *button_theme_cyan, *button_theme_blue, *button_theme_purple, *button_theme_grey;
const background_theme *background_theme_red, *background_theme_brown, *background_theme_yellow,
    *background_theme_ygreen, *background_theme_green, *background_theme_cyan, *background_theme_blue,
    *background_theme_purple, *background_theme_grey;

const button_theme *current_button_theme = nullptr;
const background_theme *current_background_theme = nullptr;

// Each call writes the same values again, so a second call leaves every theme and pointer as it
// was.
void create_all_themes()
{
  for (int slot = 0; slot < THEME_COUNT; slot++)
  {
    // Entry i keeps its position: in Blue, THEME_UNLIT + THEME_LOOK_TEXT is entry 10, which
    // becomes 0xffff00, r 255, g 255, b 0.
    for (int i = 0; i < THEME_BUTTON_ENTRIES; i++)
      button_theme_storage[slot].colors[i] = color_from_hex(button_theme_hex[slot][i]);
    *button_theme_global(slot) = &button_theme_storage[slot];
    *background_theme_global(slot) = &background_theme_table[slot];
  }
}

void select_background_theme(int index)
{
  // Any int picks a slot through slot_of_index, so the null check only catches a slot whose global
  // create_all_themes has not set yet.
  const background_theme *theme = *background_theme_global(slot_of_index(index));
  if (!theme)
  {
    theme = background_theme_blue;
    if (zorv_get_log_level() > 1)
      zorv_client_debug_log("Error in switch_background_theme() - null theme for index %d.\n", index);
  }
  current_background_theme = theme;
}

void select_button_theme(int index)
{
  // Same path as the background: index to slot, slot to its global, with Blue taken when that
  // global is still null.
  const button_theme *theme = *button_theme_global(slot_of_index(index));
  if (!theme)
  {
    theme = button_theme_blue;
    if (zorv_get_log_level() > 1)
      zorv_client_debug_log("Error in switch_button_theme() - null theme for index %d.\n", index);
  }
  current_button_theme = theme;
}
