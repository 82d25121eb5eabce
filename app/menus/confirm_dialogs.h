#ifndef APP_CONFIRM_DIALOGS_H
#define APP_CONFIRM_DIALOGS_H

#include <wx/dialog.h>

class menu_clock;
class menu_game;
class menu_output;

// The five confirmation dialogs of connecting, disconnecting and leaving:
// built hidden once, shown without a modal loop, hidden by their buttons.
// The standard button ids carry the roles: OK 5100, No 5104, Cancel 5101.
// Each is a child of the main window; its buttons send their lines through
// the game session's command entry, and those that leave the program end it
// through the window's clock. Each is given only what its buttons use.
class zorv_confirm_dialog : public wxDialog
{
 public:
  // id: the dialog's row of the program's dialog table (dialog_table.h),
  // which gives its title, message and buttons.
  zorv_confirm_dialog(wxWindow &parent, menu_game &game, int id);
  // Shown with the keyboard on its default button (OK).
  bool Show(bool show = true) override;

 protected:
  // A line of the client's own through the session's command entry.
  void client_line(const char *line, int echo);
  // An empty line, then recall and quit twice: the character is logged off
  // even when the first pair is swallowed by a prompt.
  void logoff_sequence(const char *quit, int echo_last);

  menu_game &game;
};

class zorv_newbie_quit_dialog : public zorv_confirm_dialog
{
 public:
  zorv_newbie_quit_dialog(wxWindow &parent, menu_game &game, menu_clock &clock);
  void quit_handler(wxCommandEvent &event);

 private:
  menu_clock &clock;
  wxDECLARE_EVENT_TABLE();
};

class zorv_save_quit_dialog : public zorv_confirm_dialog
{
 public:
  zorv_save_quit_dialog(wxWindow &parent, menu_game &game);
  void logoff_handler(wxCommandEvent &event);

 private:
  wxDECLARE_EVENT_TABLE();
};

class zorv_pgm_exit_dialog : public zorv_confirm_dialog
{
 public:
  zorv_pgm_exit_dialog(wxWindow &parent, menu_game &game, menu_clock &clock);
  void logoff_handler(wxCommandEvent &event);
  void quit_handler(wxCommandEvent &event);

 private:
  menu_clock &clock;
  wxDECLARE_EVENT_TABLE();
};

class zorv_newbie_disconnect_dialog : public zorv_confirm_dialog
{
 public:
  zorv_newbie_disconnect_dialog(wxWindow &parent, menu_game &game);
  void disconnect_handler(wxCommandEvent &event);

 private:
  wxDECLARE_EVENT_TABLE();
};

class zorv_disconnect_dialog : public zorv_confirm_dialog
{
 public:
  // messages: where it says the connection dropped while it was up.
  zorv_disconnect_dialog(wxWindow &parent, menu_game &game, menu_output &messages);
  void logoff_handler(wxCommandEvent &event);
  void disconnect_handler(wxCommandEvent &event);

 private:
  menu_output &messages;
  wxDECLARE_EVENT_TABLE();
};

#endif
