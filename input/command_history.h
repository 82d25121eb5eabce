#ifndef INPUT_COMMAND_HISTORY_H
#define INPUT_COMMAND_HISTORY_H

#include <wx/string.h>

#include "owned_text.h"

#define HISTORY_SLOTS 100
#define HISTORY_SETS 3
#define HISTORY_SET_DISCONNECTED 0
#define HISTORY_SET_AUTHENTICATED 1
#define HISTORY_SET_IN_GAME 2

// One command-history set. Slot 0 is always an empty text (the blank line
// below the one being edited), slot 1 keeps the edited line while older
// entries are shown, slots 2..99 hold sent lines, newest first. Absent
// slots are nullptr.
struct history_set
{
  zorv_owned_text slots[HISTORY_SLOTS];
  int saved_position;
};

// The three sets of the input line and the recall position in the current one.
class zorv_command_history
{
 public:
  zorv_command_history();
  zorv_command_history(const zorv_command_history &) = delete;
  zorv_command_history &operator=(const zorv_command_history &) = delete;

  // Pushes a sent line onto the current set (not again when it equals the
  // newest entry); the recall position goes back to 1.
  void store(const char *line);
  // Older entry: 1 and *show when the line changes. edited is saved into
  // slot 1 when leaving position 1.
  int up(const char *edited, const char **show);
  // Newer entry: 0 nothing, 1 show *show, 2 clear the line.
  int down(const char *edited, const char **show);
  void select_set(int n);
  // The i-th newest entry (1 the newest) of the current set, or nullptr.
  const char *entry(int i) const;
  // Slot n of set s, nullptr when absent or out of range: for a look over
  // every line the history holds.
  const char *slot(int s, int n) const;
  // The recall position in the current set: 1 the edited line, 2 the newest entry.
  int recall_position() const { return position; }

 private:
  history_set sets[HISTORY_SETS];
  int position;  // the recall position in the current set, 1 the edited line
  int current;   // the set in use

  zorv_owned_text *slots() { return sets[current].slots; }
  void set_slot(int slot, const char *text);
};

// Caret moves inside a multi-line text: to the last line break before the
// caret (or 0), and to the first one at caret + 1 or later (or the end).
long caret_previous_line(const wxString &text, long caret);
long caret_next_line(const wxString &text, long caret);

#endif
