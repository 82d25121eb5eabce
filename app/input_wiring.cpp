// The input line inside the main window, and the history sets and
// password mode that the connection flows switch.
#include "input_wiring.h"

#include "input_window.h"
#include "line_edit.h"
#include "main_window.h"
#include "tag_receivers.h"

namespace
{
zorv_line_edit *line() { return main_window ? main_window->input_line : NULL; }
}  // namespace

void attach_input_line(zorv_mw *mw)
{
  mw->input_window = new zorv_input_window(mw, "main input window");
  mw->input_line = mw->input_window->line_edit;
  mw->input_line->apply_font();
}

int input_line_echo_allowed()
{
  zorv_line_edit *l = line();
  return l ? (l->echo_allowed() ? 1 : 0) : 1;
}

void input_line_select_history_set(int set)
{
  if (line())
    line()->select_history_set(set);
}

void input_line_print_history()
{
  if (line())
    line()->print_history();
}

void input_line_set_password_mode(int on)
{
  zorv_line_edit *l = line();
  if (!l)
    return;
  if (on)
    l->enter_password_mode();
  else
    l->leave_password_mode();
}
