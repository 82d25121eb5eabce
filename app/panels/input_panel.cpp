// The input line inside the main window, and the history sets and
// password mode that the connection flows switch.
#include "input_panel.h"

#include "input_window.h"
#include "line_edit.h"

// Both pointers stay null until build(); each entry point below checks for that.
input_panel::input_panel(panel_peers &peers, wxWindow &parent)
    : peers(peers), parent(parent), input_window(nullptr), input_line(nullptr)
{
}

void input_panel::build()
{
  // A child of the parent window, so under wxWidgets it is destroyed with that window; nothing
  // here deletes it.
  input_window = new zorv_input_window(peers, &parent, "main input window");
  input_line = input_window->line();
  input_line->apply_font();
}

// Before build(), echo counts as allowed.
int input_panel::input_line_echo_allowed() { return input_line ? (input_line->echo_allowed() ? 1 : 0) : 1; }

void input_panel::input_line_select_history_set(int set)
{
  if (input_line)
    input_line->select_history_set(set);
}

void input_panel::input_line_print_history()
{
  if (input_line)
    input_line->print_history();
}

void input_panel::input_line_set_password_mode(int on)
{
  // Without the line, the mode switch is dropped, not kept for later.
  if (!input_line)
    return;
  if (on)
    input_line->enter_password_mode();
  else
    input_line->leave_password_mode();
}

void input_panel::paste_into_input()
{
  if (input_line)
    input_line->manual_clipboard_paste();
}
