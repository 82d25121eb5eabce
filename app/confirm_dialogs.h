#ifndef APP_CONFIRM_DIALOGS_H
#define APP_CONFIRM_DIALOGS_H

#include <wx/dialog.h>

class menu_host;

// The five confirmation dialogs of connecting, disconnecting and leaving:
// built hidden once, shown without a modal loop, hidden by their buttons.
// The standard button ids carry the roles: OK 5100, No 5104, Cancel 5101.
// Each is a child of the main window; its buttons use the window's command
// entry and shutdown through the menus' host.
class zorv_confirm_dialog : public wxDialog
{
 public:
  // buttons: the OK label, the No label (nullptr for none), the Cancel label.
  zorv_confirm_dialog(menu_host &host, const char *title, const char *message, const char *ok_label,
                      const char *no_label, int row_border);

 protected:
  // A line of the client's own through the window's command entry.
  void client_line(const char *line, int echo);
  // An empty line, then recall and quit twice: the character is logged off
  // even when the first pair is swallowed by a prompt.
  void logoff_sequence(const char *quit, int echo_last);

  menu_host &host;
};

class zorv_newbie_quit_dialog : public zorv_confirm_dialog
{
 public:
  explicit zorv_newbie_quit_dialog(menu_host &host);
  void quit_handler(wxCommandEvent &event);

 private:
  wxDECLARE_EVENT_TABLE();
};

class zorv_save_quit_dialog : public zorv_confirm_dialog
{
 public:
  explicit zorv_save_quit_dialog(menu_host &host);
  void logoff_handler(wxCommandEvent &event);

 private:
  wxDECLARE_EVENT_TABLE();
};

class zorv_pgm_exit_dialog : public zorv_confirm_dialog
{
 public:
  explicit zorv_pgm_exit_dialog(menu_host &host);
  void logoff_handler(wxCommandEvent &event);
  void quit_handler(wxCommandEvent &event);

 private:
  wxDECLARE_EVENT_TABLE();
};

class zorv_newbie_disconnect_dialog : public zorv_confirm_dialog
{
 public:
  explicit zorv_newbie_disconnect_dialog(menu_host &host);
  void disconnect_handler(wxCommandEvent &event);

 private:
  wxDECLARE_EVENT_TABLE();
};

class zorv_disconnect_dialog : public zorv_confirm_dialog
{
 public:
  explicit zorv_disconnect_dialog(menu_host &host);
  void logoff_handler(wxCommandEvent &event);
  void disconnect_handler(wxCommandEvent &event);

 private:
  wxDECLARE_EVENT_TABLE();
};

#endif
