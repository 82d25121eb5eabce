// The input line inside the main window, and the history sets and
// password mode that the connection flows switch.
#include "input_wiring.h"

#include "input_window.h"
#include "line_edit.h"
#include "main_window.h"

void attach_input_line(zorv_mw &mw)
{
  mw.input_window = new zorv_input_window(mw.host, &mw, "main input window");
  mw.input_line = mw.input_window->line_edit;
  mw.input_line->apply_font();
}

int zorv_mw::input_line_echo_allowed() { return input_line ? (input_line->echo_allowed() ? 1 : 0) : 1; }

void zorv_mw::input_line_select_history_set(int set)
{
  if (input_line)
    input_line->select_history_set(set);
}

void zorv_mw::input_line_print_history()
{
  if (input_line)
    input_line->print_history();
}

void zorv_mw::input_line_set_password_mode(int on)
{
  if (!input_line)
    return;
  if (on)
    input_line->enter_password_mode();
  else
    input_line->leave_password_mode();
}
