#ifndef APP_INPUT_PANEL_H
#define APP_INPUT_PANEL_H

#include "input_paste.h"
#include "session_peers.h"

struct panel_peers;
class wxWindow;
class zorv_input_window;
class zorv_line_edit;

// The main window's input window with its input line, and the entry points
// the connection flows and the command entry call, and where the text
// displays' pastes go. Owned by the panel set.
class input_panel final : public input_line_modes, public input_paste
{
 public:
  input_panel(panel_peers &peers, wxWindow &parent);
  input_panel(const input_panel &) = delete;
  input_panel &operator=(const input_panel &) = delete;
  // Makes the input window; once, from the window's delayed initialization.
  void build();

  zorv_input_window *window() { return input_window; }
  zorv_line_edit *line() { return input_line; }

  // Command-history set 0 (disconnected), 1 (logging in), 2 (playing).
  void input_line_select_history_set(int set) override;
  void input_line_print_history() override;
  void input_line_set_password_mode(int on) override;
  // 1 while the input line lets the command entry echo a line (it is not
  // in password mode); 1 before the line exists.
  int input_line_echo_allowed() override;
  // The clipboard's text into the input line, as Shift+Insert there; nothing
  // before the line exists.
  void paste_into_input() override;

 private:
  panel_peers &peers;
  wxWindow &parent;
  zorv_input_window *input_window;
  zorv_line_edit *input_line;
};

#endif
