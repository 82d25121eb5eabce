// The five confirmation dialogs of disconnecting and leaving.
#include "confirm_dialogs.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "debug_log.h"
#include "dialog_table.h"
#include "menu_peers.h"

namespace
{
// Writes only when verbose logging is on; the line is passed as an argument to "%s" rather than as
// the format, so a '%' in it is printed as it stands.
void trace(const char *line)
{
  if (zorv_log_verbose())
    zorv_client_debug_log("%s", line);
}

}  // namespace

// Returns wxDialog::Show's own result (whether the shown state changed); the focus is moved only
// on a show, never on a hide.
bool zorv_confirm_dialog::Show(bool show)
{
  bool changed = wxDialog::Show(show);
  // Shown again, it starts from its default button, as when first shown.
  wxWindow *ok = FindWindow(wxID_OK);
  // FindWindow searches the dialog's children by id; if no wxID_OK child is found, the focus stays
  // wherever the toolkit puts it.
  if (show && ok)
    ok->SetFocus();
  return changed;
}

// Forwards the line and its echo flag to the game session unchanged.
void zorv_confirm_dialog::client_line(const char *line, int echo)
{
  game.client_line(line, echo);
}

// Only the last quit takes echo_last, so at most one line of the five is echoed: the disconnect
// dialog passes ("quit", 1) and echoes only the final "quit"; the save-quit and exit dialogs pass
// ("quit -f", 0) and echo none.
void zorv_confirm_dialog::logoff_sequence(const char *quit, int echo_last)
{
  client_line("", 0);
  client_line("recall", 0);
  client_line(quit, 0);
  client_line("recall", 0);
  client_line(quit, echo_last);
}

// The title has to reach wxDialog's constructor, so the row is looked up here in the initializer;
// an id outside the table falls back to row 0, as dialog_row_of does.
zorv_confirm_dialog::zorv_confirm_dialog(wxWindow &parent, menu_game &game, int id)
    : wxDialog(&parent, wxID_ANY, dialog_row_of(id).title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE,
               "dialog"),
      game(game)
{
  // The same row is looked up again for the message and button labels used in the body.
  const dialog_row &d = dialog_row_of(id);
  wxBoxSizer *box = new wxBoxSizer(wxVERTICAL);
  box->Add(new wxStaticText(this, wxID_ANY, d.message, wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL),
           0, wxALL | wxALIGN_CENTER, 10);
  wxStdDialogButtonSizer *row = new wxStdDialogButtonSizer();
  wxButton *ok = new wxButton(this, wxID_OK, d.ok_label);
  // The default button: Return and the keypad's Enter press it wherever
  // the keyboard is in the dialog, as a click on it does.
  ok->SetDefault();
  row->AddButton(ok);
  // Only rows with a No label get a second button: DIALOG_PGM_EXIT gets "&Exit Program", while
  // DIALOG_SAVE_QUIT gets none.
  if (d.no_label)
    row->AddButton(new wxButton(this, wxID_NO, d.no_label));
  // Cancel has no entry in any event table below, so wxDialog's own button handling answers it and
  // hides the dialog.
  row->AddButton(new wxButton(this, wxID_CANCEL, "&Cancel"));
  // Realize lays out the buttons added above; without it the row is not arranged.
  row->Realize();
  // A row_border of 0 also drops the wxALL flag, so the row sits flush. DIALOG_SAVE_QUIT gives
  // wxALL with 10 pixels, and DIALOG_DISCONNECT gives no border at all.
  box->Add(row, 0, (d.row_border ? wxALL : 0) | wxALIGN_CENTER, d.row_border);
  // Sizes the dialog to fit the message and the button row.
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

zorv_newbie_quit_dialog::zorv_newbie_quit_dialog(wxWindow &parent, menu_game &game, menu_clock &clock)
    : zorv_confirm_dialog(parent, game, DIALOG_NEWBIE_QUIT), clock(clock)
{
}

// Each subclass passes only its own dialog_id. A clock is kept only by the dialogs whose buttons
// end the program.
zorv_save_quit_dialog::zorv_save_quit_dialog(wxWindow &parent, menu_game &game)
    : zorv_confirm_dialog(parent, game, DIALOG_SAVE_QUIT)
{
}

zorv_pgm_exit_dialog::zorv_pgm_exit_dialog(wxWindow &parent, menu_game &game, menu_clock &clock)
    : zorv_confirm_dialog(parent, game, DIALOG_PGM_EXIT), clock(clock)
{
}

zorv_newbie_disconnect_dialog::zorv_newbie_disconnect_dialog(wxWindow &parent, menu_game &game)
    : zorv_confirm_dialog(parent, game, DIALOG_NEWBIE_DISCONNECT)
{
}

zorv_disconnect_dialog::zorv_disconnect_dialog(wxWindow &parent, menu_game &game, menu_output &messages)
    : zorv_confirm_dialog(parent, game, DIALOG_DISCONNECT), messages(messages)
{
}

// Hides rather than destroys, so the single instance built by create_dialogs can be raised again.
void zorv_save_quit_dialog::logoff_handler(wxCommandEvent &)
{
  trace("zorv_save_quit_dialog::logoff_handler()\n");
  logoff_sequence("quit -f", 0);
  Hide();
}

// The same logoff as Save and Quit; the program itself keeps running afterwards.
void zorv_pgm_exit_dialog::logoff_handler(wxCommandEvent &)
{
  trace("zorv_pgm_exit_dialog::logoff_handler()\n");
  logoff_sequence("quit -f", 0);
  Hide();
}

// The No button ("&Exit Program") ends the program through the clock without sending any logoff
// lines.
void zorv_pgm_exit_dialog::quit_handler(wxCommandEvent &)
{
  trace("zorv_pgm_exit_dialog::quit_handler()\n");
  clock.system_shutdown_handler();
  Hide();
}

void zorv_disconnect_dialog::logoff_handler(wxCommandEvent &)
{
  trace("zorv_disconnect_dialog::logoff_handler()\n");
  // The connection may have dropped while the dialog was up: "quit" would
  // then leave the program instead of the game.
  if (!game.is_connected())
  {
    messages.begin_system_message();
    messages.say("\nYou are not connected to the server.\n");
    messages.redraw_output();
  }
  else
    logoff_sequence("quit", 1);
  Hide();
}

// "//disconnect" is sent without echo; the character is not logged off first.
void zorv_disconnect_dialog::disconnect_handler(wxCommandEvent &)
{
  trace("zorv_disconnect_dialog::disconnect_handler()\n");
  client_line("//disconnect", 0);
  Hide();
}

void zorv_newbie_disconnect_dialog::disconnect_handler(wxCommandEvent &)
{
  trace("zorv_newbie_disconnect_dialog::disconnect_handler()\n");
  client_line("//disconnect", 0);
  Hide();
}

// Ends the program through the clock directly; no line is sent to the game.
void zorv_newbie_quit_dialog::quit_handler(wxCommandEvent &)
{
  trace("zorv_newbie_quit_dialog::quit_handler()\n");
  clock.system_shutdown_handler();
  Hide();
}
