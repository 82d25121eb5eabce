#ifndef INPUT_LINE_EDIT_H
#define INPUT_LINE_EDIT_H

#include <wx/textctrl.h>

#include "command_history.h"
#include "line_edit_keys.h"

struct panel_peers;
class wxFont;

// The input line: a multi-line text control whose Enter sends the line
// through the main window's command-line entry. It owns the command
// history, the client's keyboard map, the clipboard paste, the wheel over
// the line, and the password mode in which typed text is invisible and
// kept out of history, echo and the clipboard.
class zorv_line_edit : public wxTextCtrl, public line_edit_target
{
 public:
  zorv_line_edit(panel_peers &peers, wxWindow *parent, const wxString &name);
  ~zorv_line_edit() override;

  void submit_line();
  void history_store(const char *line);
  void store_history_line(const char *line);
  void select_history_set(int n);
  void print_history();
  void enter_password_mode();
  void leave_password_mode();
  bool echo_allowed() const { return !password_mode; }
  void set_normal_colors();
  void apply_font();
  void manual_clipboard_paste();
  // Pastes the clipboard (7-bit, as every paste) at that character
  // position (the end when it is outside the line), selection or not.
  void paste_at(long position);

  void key_down_handler(wxKeyEvent &event);
  void key_up_handler(wxKeyEvent &event);
  void mouse_wheel_handler(wxMouseEvent &event);
  void middle_click_handler(wxMouseEvent &event);
  void pasteEvent(wxClipboardTextEvent &event);
  // The control's own copy and cut: refused in password mode.
  void copy_event(wxClipboardTextEvent &event);

  // Older and newer history entries, or caret moves between lines.
  void history_up() override;
  void history_down() override;

  // One key through the client's keyboard map, as the key handlers pass
  // them: 1 when the map took it.
  int press_key(const line_key_input &key) { return line_edit_key_down(peer_links, key, &keys, this); }
  void release_keys() { line_edit_key_up(&keys); }

  panel_peers &peers() const { return peer_links; }
  const zorv_command_history &history() const { return sent_lines; }
  // Wheel rotation not yet a whole step.
  int wheel_accumulated() const { return wheel_accumulator; }

 private:
  panel_peers &peer_links;
  zorv_command_history sent_lines;
  int password_mode;
  line_key_state keys;
  int wheel_accumulator;
  int primary_export_stopped;  // password mode took the selection offer away
  wxString kept_line;          // the sent line kept in the line to be typed over
  void clear_line() override;
  void copy_selection() override;
  void drop_selection(int caret) override;
  void submit() override { submit_line(); }
  void paste() override { manual_clipboard_paste(); }
  void show_history_text(const char *text);
  void set_password_colors();
  // The colours the mode asks for: hidden in password mode, else normal.
  void apply_colors();
  // The text that Up and Down may keep in slot 1: never a password.
  wxString keepable_text() const;

  wxDECLARE_EVENT_TABLE();
};

#endif
