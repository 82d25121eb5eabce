// Guarded connecting, disconnecting and leaving: the connection menu
// commands, the exit confirmation and the five dialogs they show.
#include "confirm_dialogs.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "debug_log.h"
#include "main_window.h"

namespace
{
void trace(const char *line)
{
  // Handler entry lines are written only when logging is verbose.
  if (zorv_log_verbose())
    zorv_client_debug_log("%s", line);
}

}  // namespace

void zorv_confirm_dialog::client_line(const char *line, int echo)
{
  // Every line a dialog sends goes through the main window's command processing, marked
  // LINE_FROM_CLIENT, with echo passed along.
  mw.process_command_line(line, echo, LINE_FROM_CLIENT);
}

void zorv_confirm_dialog::logoff_sequence(const char *quit, int echo_last)
{
  // Five lines in this fixed order: an empty line, then recall and the quit command twice; only
  // the last line can be echoed, so the player sees at most one of them.
  client_line("", 0);
  client_line("recall", 0);
  client_line(quit, 0);
  client_line("recall", 0);
  client_line(quit, echo_last);
}

// Message text over a standard button row: OK with ok_label, a No button only when no_label is
// non-null, and Cancel always. A nonzero row_border puts 10 pixels round the row. The event tables
// below route only on wxID_OK and wxID_NO, so Cancel keeps the dialog's own default behaviour.
zorv_confirm_dialog::zorv_confirm_dialog(zorv_mw &mw, const char *title, const char *message,
                                         const char *ok_label, const char *no_label, int row_border)
    : wxDialog(&mw, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE, "dialog"),
      mw(mw)
{
  wxBoxSizer *box = new wxBoxSizer(wxVERTICAL);
  box->Add(new wxStaticText(this, wxID_ANY, message, wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL),
           0, wxALL | wxALIGN_CENTER, 10);
  wxStdDialogButtonSizer *row = new wxStdDialogButtonSizer();
  row->AddButton(new wxButton(this, wxID_OK, ok_label));
  if (no_label)
    row->AddButton(new wxButton(this, wxID_NO, no_label));
  row->AddButton(new wxButton(this, wxID_CANCEL, "&Cancel"));
  row->Realize();
  box->Add(row, 0, (row_border ? wxALL : 0) | wxALIGN_CENTER, row_border ? 10 : 0);
  // SetSizerAndFit sizes the dialog to its text and buttons, so each subclass's message sets its
  // width.
  SetSizerAndFit(box);
}

// clang-format off
wxBEGIN_EVENT_TABLE(zorv_newbie_disconnect_dialog, wxDialog)
  EVT_BUTTON(wxID_OK, zorv_newbie_disconnect_dialog::disconnect_handler)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(zorv_newbie_quit_dialog, wxDialog)
  EVT_BUTTON(wxID_OK, zorv_newbie_quit_dialog::quit_handler)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(zorv_save_quit_dialog, wxDialog)
  EVT_BUTTON(wxID_OK, zorv_save_quit_dialog::logoff_handler)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(zorv_pgm_exit_dialog, wxDialog)
  EVT_BUTTON(wxID_NO, zorv_pgm_exit_dialog::quit_handler)
  EVT_BUTTON(wxID_OK, zorv_pgm_exit_dialog::logoff_handler)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(zorv_disconnect_dialog, wxDialog)
  EVT_BUTTON(wxID_NO, zorv_disconnect_dialog::disconnect_handler)
  EVT_BUTTON(wxID_OK, zorv_disconnect_dialog::logoff_handler)
wxEND_EVENT_TABLE()
// clang-format on

zorv_newbie_quit_dialog::zorv_newbie_quit_dialog(zorv_mw &mw)
    : zorv_confirm_dialog(mw, "Quit Brenmoor?",
                          "Your new character is not yet fully created.\nIf you quit now, your work may be "
                          "lost.\n\nAre you sure?",
                          "Save and &Quit", NULL, 0)
{
}

zorv_save_quit_dialog::zorv_save_quit_dialog(zorv_mw &mw)
    : zorv_confirm_dialog(mw, "Save and Leave Brenmoor?", "Log off and save your character?", "&Save and Quit",
                          NULL, 1)
{
}

zorv_pgm_exit_dialog::zorv_pgm_exit_dialog(zorv_mw &mw)
    : zorv_confirm_dialog(mw, "Logoff Warning",
                          "You are currently connected to the game.\n\nLog off and save your character?", "&Logoff",
                          "&Exit Program", 1)
{
}

zorv_newbie_disconnect_dialog::zorv_newbie_disconnect_dialog(zorv_mw &mw)
    : zorv_confirm_dialog(mw, "Disconnect Warning",
                          "If you disconnect now, your new character may be lost!\n\nAre you sure?", "&Disconnect",
                          NULL, 0)
{
}

zorv_disconnect_dialog::zorv_disconnect_dialog(zorv_mw &mw)
    : zorv_confirm_dialog(mw, "Disconnect Warning",
                          "You are currently connected to the game.\n\nIf possible, you should 'recall' and "
                          "'quit'\nto log off your character instead of disconnecting.\nOtherwise, your character "
                          "may be stranded in\nthe game world without you controlling it.\n\nTo try to log off the "
                          "game, click the 'Logoff' button.\nIf you really just want to disconnect, click "
                          "'Disconnect'.",
                          "&Logoff", "&Disconnect", 0)
{
}

void zorv_save_quit_dialog::logoff_handler(wxCommandEvent &)
{
  trace("zorv_save_quit_dialog::logoff_handler()\n");
  // Hidden rather than destroyed: create_confirm_dialogs builds each dialog once and the main
  // window keeps reusing it.
  logoff_sequence("quit -f", 0);
  Hide();
}

void zorv_pgm_exit_dialog::logoff_handler(wxCommandEvent &)
{
  trace("zorv_pgm_exit_dialog::logoff_handler()\n");
  // The same lines as the save-and-quit dialog's logoff, without echo.
  logoff_sequence("quit -f", 0);
  Hide();
}

void zorv_pgm_exit_dialog::quit_handler(wxCommandEvent &)
{
  trace("zorv_pgm_exit_dialog::quit_handler()\n");
  // Exit Program leaves without sending any logoff lines.
  mw.system_shutdown_handler();
  Hide();
}

void zorv_disconnect_dialog::logoff_handler(wxCommandEvent &)
{
  trace("zorv_disconnect_dialog::logoff_handler()\n");
  // The connection may have dropped while the dialog was up: "quit" would
  // then leave the program instead of the game.
  if (!mw.is_connected())
  {
    mw.begin_system_message();
    mw.say("\nYou are not connected to the server.\n");
    mw.redraw_output();
  }
  else
    logoff_sequence("quit", 1);
  Hide();
}

void zorv_disconnect_dialog::disconnect_handler(wxCommandEvent &)
{
  trace("zorv_disconnect_dialog::disconnect_handler()\n");
  // Goes through the client's own //disconnect command, the same one menu_disconnect sends when no
  // warning is needed.
  client_line("//disconnect", 0);
  Hide();
}

void zorv_newbie_disconnect_dialog::disconnect_handler(wxCommandEvent &)
{
  trace("zorv_newbie_disconnect_dialog::disconnect_handler()\n");
  client_line("//disconnect", 0);
  Hide();
}

void zorv_newbie_quit_dialog::quit_handler(wxCommandEvent &)
{
  trace("zorv_newbie_quit_dialog::quit_handler()\n");
  mw.system_shutdown_handler();
  Hide();
}

void create_confirm_dialogs(zorv_mw &mw)
{
  // The newbie quit dialog stands for all five: once it exists the rest do too, so a repeated call
  // builds nothing.
  if (mw.newbie_quit_dialog)
    return;
  // Each is built with mw as its parent, and its pointer is stored on mw, where the menu commands
  // below look it up.
  mw.newbie_quit_dialog = new zorv_newbie_quit_dialog(mw);
  mw.save_quit_dialog = new zorv_save_quit_dialog(mw);
  mw.pgm_exit_dialog = new zorv_pgm_exit_dialog(mw);
  mw.newbie_disconnect_dialog = new zorv_newbie_disconnect_dialog(mw);
  mw.disconnect_dialog = new zorv_disconnect_dialog(mw);
}

// ---- the connection menu commands ----

void zorv_mw::menu_connect()
{
  // Both branches end in redraw_output, so the message or what connect printed shows at once.
  if (is_connected())
  {
    begin_system_message();
    say("\nYou are already connected to the server.\n");
  }
  else
    process_command_line("connect", 0, LINE_FROM_CLIENT);
  redraw_output();
}

void zorv_mw::menu_disconnect()
{
  // Not connected only says so; in character creation or play the player is asked first; otherwise
  // //disconnect is sent straight away.
  if (!is_connected())
  {
    begin_system_message();
    say("\nYou are not connected to the server.\n");
  }
  else if (session().game_state() == GAME_STATE_CREATING || session().playing())
    verify_disconnect();
  else
    process_command_line("//disconnect", 0, LINE_FROM_CLIENT);
  redraw_output();
}

void zorv_mw::verify_disconnect()
{
  trace("zorv_mw::verify_disconnect\n");
  // Unlike menu_disconnect, returns without a message when not connected.
  if (!is_connected())
    return;
  // Character creation gets the warning about losing the new character, with only Disconnect and
  // Cancel; otherwise the dialog offering Logoff or Disconnect.
  wx_center_on_parent(this, session().game_state() == GAME_STATE_CREATING ? newbie_disconnect_dialog : disconnect_dialog);
}

void zorv_mw::menu_file_save_and_quit()
{
  trace("zorv_mw::menu_file_save_and_quit()\n");
  // Like verify_program_exit, but while playing the dialog offers only saving and quitting, and
  // nothing is sent to the server first; in any other case the program shuts down at once.
  if (is_connected() && session().game_state() == GAME_STATE_CREATING)
    wx_center_on_parent(this, newbie_quit_dialog);
  else if (is_connected() && session().playing())
    wx_center_on_parent(this, save_quit_dialog);
  else
    system_shutdown_handler();
}

void zorv_mw::menu_exit() { verify_program_exit(); }

void zorv_mw::verify_program_exit()
{
  trace("zorv_mw::verify_program_exit()\n");
  if (is_connected() && session().game_state() == GAME_STATE_CREATING)
  {
    trace("zorv_mw::verify_program_exit() - raising dialog for newbie create mode\n");
    wx_center_on_parent(this, newbie_quit_dialog);
  }
  else if (is_connected() && session().playing())
  {
    // quit -check goes to the server before the dialog is raised, on every exit attempt while
    // playing, whichever button is chosen later.
    process_command_line("quit -check", 0, LINE_FROM_CLIENT);
    wx_center_on_parent(this, pgm_exit_dialog);
  }
  else
    system_shutdown_handler();
}
