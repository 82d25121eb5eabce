/*
 * Keeps three sets of sent lines and moves a recall position through the current one. Slot 0 is an
 * empty line, slot 1 holds the edited line and slot 2 holds the newest sent line, so Up moves to
 * higher slots and Down moves toward 0. Each set keeps its own position across set switches.
 */
#include "command_history.h"

#include <string.h>

#include <algorithm>

#include "debug_log.h"

#define HISTORY_NEWEST 2
#define HISTORY_OLDEST (HISTORY_SLOTS - 1)

zorv_command_history::zorv_command_history() : position(1), current(0)
{
  for (int s = 0; s < HISTORY_SETS; s++)
  {
    sets[s].slots[0].set("");
    sets[s].slots[1].set("");
    sets[s].saved_position = 1;
  }
  // A fresh client recalls "connect" first.
  sets[HISTORY_SET_DISCONNECTED].slots[HISTORY_NEWEST].set("connect");
}

void zorv_command_history::set_slot(int slot, const char *text) { slots()[slot].set(text ? text : ""); }

void zorv_command_history::store(const char *line)
{
  if (!line)
    return;
  zorv_owned_text *s = slots();
  // A repeat of the newest line only resets the position; any other line moves slots 2..98 to
  // 3..99 before it goes into slot 2.
  if (!s[HISTORY_NEWEST] || strcmp(s[HISTORY_NEWEST], line) != 0)
  {
    // The oldest entry falls off the end.
    std::move_backward(&s[HISTORY_NEWEST], &s[HISTORY_OLDEST], &s[HISTORY_OLDEST + 1]);
    s[HISTORY_NEWEST].set(line);
  }
  position = 1;
  if (!s[1])
  {
    if (zorv_get_log_level() > 1)
      zorv_client_debug_log("Error in history_store(), entry 1 null?\n");
    return;
  }
  set_slot(1, "");
}

int zorv_command_history::up(const char *edited, const char **show)
{
  const zorv_owned_text *s = slots();
  int p = position;
  // Up needs both the current slot and the next older one. In a fresh disconnected set, the first
  // Up goes from 1 to 2 and shows "connect"; a second Up finds slot 3 absent and returns 0.
  if (p > HISTORY_OLDEST - 1 || p < 0 || !s[p] || !s[p + 1])
  {
    if (p == 1 && !s[1] && zorv_get_log_level() > 1)
      zorv_client_debug_log("Error in history_up(), entry 1 null?\n");
    return 0;
  }
  if (p == 1)
    set_slot(1, edited);
  position = p + 1;
  *show = slots()[position];
  return 1;
}

int zorv_command_history::down(const char *edited, const char **show)
{
  int p = position;
  // From position 1, Down saves the edited line and shows the empty slot 0. A further Down returns
  // 2, and Up from 0 shows slot 1 again.
  if (p <= 0)
    return 2;
  if (p >= HISTORY_SLOTS || !slots()[p])
    return 0;
  if (p == 1)
    set_slot(1, edited);
  position = p - 1;
  *show = slots()[position];
  return 1;
}

void zorv_command_history::select_set(int n)
{
  if (n < 0 || n >= HISTORY_SETS || n == current)
    return;
  sets[current].saved_position = position;
  current = n;
  position = sets[n].saved_position;
}

const char *zorv_command_history::entry(int i) const
{
  // Entry i lives in slot i + 1, so i runs from 1 to 98.
  if (i < 1 || i + 1 > HISTORY_OLDEST)
    return nullptr;
  return sets[current].slots[i + 1];
}

const char *zorv_command_history::slot(int s, int n) const
{
  if (s < 0 || s >= HISTORY_SETS || n < 0 || n >= HISTORY_SLOTS)
    return nullptr;
  return sets[s].slots[n];
}

long caret_previous_line(const wxString &text, long caret)
{
  // For "ab\ncd" with caret 4, the search starts at index 3 and returns 2.
  long limit = caret < (long)text.length() ? caret : (long)text.length();
  for (long i = limit - 1; i >= 0; i--)
    if (text[i] == '\n')
      return i;
  return 0;
}

long caret_next_line(const wxString &text, long caret)
{
  long length = (long)text.length();
  for (long i = caret + 1 < 0 ? 0 : caret + 1; i < length; i++)
    if (text[i] == '\n')
      return i;
  return length;
}
