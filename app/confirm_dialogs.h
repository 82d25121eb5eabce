#ifndef CLIENT_CONFIRM_DIALOGS_H
#define CLIENT_CONFIRM_DIALOGS_H

#include <wx/dialog.h>

class zorv_mw;

// The five confirmation dialogs of connecting, disconnecting and leaving:
// built hidden once, shown without a modal loop, hidden by their buttons.
// The standard button ids carry the roles: OK 5100, No 5104, Cancel 5101.
class zorv_confirm_dialog : public wxDialog
{
 public:
  // buttons: the OK label, the No label (NULL for none), the Cancel label.
  zorv_confirm_dialog(wxWindow *parent, const char *title, const char *message, const char *ok_label,
                      const char *no_label, int row_border);
};

class zorv_newbie_quit_dialog : public zorv_confirm_dialog
{
 public:
  explicit zorv_newbie_quit_dialog(wxWindow *parent);
  void quit_handler(wxCommandEvent &event);

 private:
  wxDECLARE_EVENT_TABLE();
};

class zorv_save_quit_dialog : public zorv_confirm_dialog
{
 public:
  explicit zorv_save_quit_dialog(wxWindow *parent);
  void logoff_handler(wxCommandEvent &event);

 private:
  wxDECLARE_EVENT_TABLE();
};

class zorv_pgm_exit_dialog : public zorv_confirm_dialog
{
 public:
  explicit zorv_pgm_exit_dialog(wxWindow *parent);
  void logoff_handler(wxCommandEvent &event);
  void quit_handler(wxCommandEvent &event);

 private:
  wxDECLARE_EVENT_TABLE();
};

class zorv_newbie_disconnect_dialog : public zorv_confirm_dialog
{
 public:
  explicit zorv_newbie_disconnect_dialog(wxWindow *parent);
  void disconnect_handler(wxCommandEvent &event);

 private:
  wxDECLARE_EVENT_TABLE();
};

class zorv_disconnect_dialog : public zorv_confirm_dialog
{
 public:
  explicit zorv_disconnect_dialog(wxWindow *parent);
  void logoff_handler(wxCommandEvent &event);
  void disconnect_handler(wxCommandEvent &event);

 private:
  wxDECLARE_EVENT_TABLE();
};

// Builds the five dialogs into the main window's dialog fields and plugs
// the exit confirmation into the close request.
void create_confirm_dialogs(zorv_mw *mw);

#endif
