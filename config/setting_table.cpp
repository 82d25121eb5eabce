/*
 * Expands CHARACTER_SETTINGS once into a row array, stringising each field and name, so row i is
 * SETTING_<field> i, and finds rows by id or by exact tag. A read's check keeps a flag's low bit
 * and swaps an out-of-range value for the fallback; a setter's check stores any nonzero flag as 1
 * and clamps to the nearer end.
 */
#include "setting_table.h"

#include <stddef.h>
#include <string.h>

#include "menu_ids.h"
#include "vconfig.h"

namespace
{
#define SETTING_TABLE_ROW(field, Name, check, def, low, high, fallback, when, menu, id, command, report, effect) \
  {#field, #Name, check, def, low, high, fallback, when, menu, id, command, report, effect},

const setting_info rows[] = {CHARACTER_SETTINGS(SETTING_TABLE_ROW)};
#undef SETTING_TABLE_ROW

static_assert(sizeof(rows) / sizeof(rows[0]) == SETTING_COUNT, "one row per setting id");
}  // namespace

const setting_info *setting_table(int *count)
{
  if (count)
    *count = SETTING_COUNT;
  return rows;
}

const setting_info *setting_at(int id) { return id >= 0 && id < SETTING_COUNT ? &rows[id] : nullptr; }

const setting_info *setting_row_by_tag(const char *tag)
{
  if (!tag)
    return nullptr;
  for (const setting_info &row : rows)
    if (strcmp(row.tag, tag) == 0)
      return &row;
  return nullptr;
}

int setting_checked_value(const setting_info &row, int value)
{
  switch (row.check)
  {
    case SETTING_FLAG:
      return value & 1;
    case SETTING_RANGE:
      // Unsigned subtraction tests both ends at once: with low 2 and high 5, a value of 1 wraps to
      // a huge number above 3 and reads as the fallback.
      return (unsigned)value - (unsigned)row.low <= (unsigned)(row.high - row.low) ? value : row.fallback;
    case SETTING_CLAMP:
      return value < row.low ? row.low : value > row.high ? row.high : value;
    default:
      return value;
  }
}

int setting_stored_value(const setting_info &row, int value)
{
  switch (row.check)
  {
    case SETTING_FLAG:
      return value != 0;
    case SETTING_RANGE:
    case SETTING_CLAMP:
      return value < row.low ? row.low : value > row.high ? row.high : value;
    default:
      return value;
  }
}
