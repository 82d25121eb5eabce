// The File menu: connecting, disconnecting, the scrollback, leaving, and
// the confirmation dialogs that guard them.
#include "file_commands.h"

#include <wx/filedlg.h>

#include "ansi_display.h"
#include "chooser_enter_guard.h"
#include "confirm_dialogs.h"
#include "debug_log.h"
#include "dialog_table.h"
#include "escape_closes_dialog.h"
#include "menu_peers.h"
#include "saved_log.h"
#include "text_conversion.h"
#include "window_placement.h"

namespace
{
// Prints only when verbose logging is on; the line goes through "%s", never as the format itself.
void trace(const char *line)
{
  if (zorv_log_verbose())
    zorv_client_debug_log("%s", line);
}
}  // namespace

// newbie_quit serves as the marker: all five dialogs are created together, so a second call does
// nothing. Parenting them to the frame lets wxWidgets destroy them along with it.
void file_commands::create_dialogs()
{
  if (newbie_quit)
    return;
  newbie_quit = new zorv_newbie_quit_dialog(parent, game, clock);
  save_quit = new zorv_save_quit_dialog(parent, game);
  pgm_exit = new zorv_pgm_exit_dialog(parent, game, clock);
  newbie_disconnect = new zorv_newbie_disconnect_dialog(parent, game);
  disconnect = new zorv_disconnect_dialog(parent, game, messages);
}

void file_commands::raise(wxDialog *dialog) { wx_center_on_parent(&parent, dialog); }

// The output is redrawn on both paths, whether the message was said or "connect" was sent.
void file_commands::menu_connect()
{
  if (game.is_connected())
  {
    messages.begin_system_message();
    messages.say("\nYou are already connected to the server.\n");
  }
  else
    game.client_line("connect", 0);
  messages.redraw_output();
}

// There are three cases. Not connected gives a message. Creating or playing asks first. Connected
// in any other state sends "//disconnect" at once, with no question.
void file_commands::menu_disconnect()
{
  if (!game.is_connected())
  {
    messages.begin_system_message();
    messages.say("\nYou are not connected to the server.\n");
  }
  else if (game.is_creating() || game.is_playing())
    verify_disconnect();
  else
    game.client_line("//disconnect", 0);
  messages.redraw_output();
}

// Connection is checked again here because this can be called on its own. A player still creating
// gets the plain warning; otherwise the dialog with Logoff is shown.
void file_commands::verify_disconnect()
{
  trace("file_commands::verify_disconnect\n");
  if (!game.is_connected())
    return;
  raise(game.is_creating() ? newbie_disconnect : disconnect);
}

// Not connected, or connected but neither creating nor playing, shuts down at once without a
// dialog.
void file_commands::menu_file_save_and_quit()
{
  trace("file_commands::menu_file_save_and_quit()\n");
  if (game.is_connected() && game.is_creating())
    raise(newbie_quit);
  else if (game.is_connected() && game.is_playing())
    raise(save_quit);
  else
    clock.system_shutdown_handler();
}

void file_commands::menu_exit() { verify_program_exit(); }

// Creating is checked before playing, the same order menu_file_save_and_quit uses.
void file_commands::verify_program_exit()
{
  trace("file_commands::verify_program_exit()\n");
  if (game.is_connected() && game.is_creating())
  {
    trace("file_commands::verify_program_exit() - raising dialog for newbie create mode\n");
    raise(newbie_quit);
  }
  else if (game.is_connected() && game.is_playing())
  {
    // Sent without echo before the exit dialog is raised.
    game.client_line("quit -check", 0);
    raise(pgm_exit);
  }
  else
    clock.system_shutdown_handler();
}

// The channel window is cleared as well, and a short notice is left in the now empty output.
void file_commands::menu_clear_scrollback()
{
  // The main output, even while the game sends its text to a popup.
  zorv_ansi_display *output = panels.main_display();
  if (output)
    output->clear();
  panels.clear_channel_window();
  messages.begin_system_message();
  messages.say("\n");
  messages.say("\n");
  messages.say("Scrollback cleared.\n");
  messages.say("\n");
  messages.redraw_output();
}

// A nonzero plain_text selects SAVED_LOG_TEXT, and zero selects HTML. save_log_file's result is
// returned unchanged.
int file_commands::write_saved_log(const char *path, int plain_text, zorv_text_buffer *problem,
                                   zorv_text_buffer *notice)
{
  return save_log_file(panels.main_display(), path, plain_text ? SAVED_LOG_TEXT : SAVED_LOG_HTML, problem, notice);
}

void file_commands::menu_save_logfile()
{
  // The filter order fixes the index: 0 is HTML and 1 is plain text.
  wxFileDialog dialog(&parent, dialog_row_of(DIALOG_SAVE_LOGFILE).title, "", "", "Save as HTML|*.html|Save as Plain Text|*.txt",
                      wxFD_SAVE | wxFD_OVERWRITE_PROMPT, wxDefaultPosition, wxDefaultSize, "filedlg");
  // The guards are declared after the dialog, so they are destroyed first and disconnect their
  // handlers while its widget still exists.
  chooser_enter_guard enter_saves(dialog);
  escape_closes_dialog escape_cancels(dialog);
  // Cancel, or a close, returns without any message.
  if (dialog.ShowModal() != wxID_OK)
    return;
  menu_save_logfile_to(dialog.GetPath(), dialog.GetFilterIndex() == 1);
}

void file_commands::menu_save_logfile_to(const wxString &chosen, int plain_text)
{
  // The file written is the one the dialog named (the one its overwrite
  // question was about), in the file system's encoding; the 7-bit form is
  // only what the messages show.
  zorv_text_buffer shown;
  wx_string_to_ascii(chosen, &shown);
  // name holds the converted buffer alive until write_saved_log returns.
  wxScopedCharBuffer name = chosen.fn_str();
  zorv_text_buffer problem, notice;
  if (write_saved_log(name.data(), plain_text, &problem, &notice))
  {
    messages.say(plain_text ? "\n\nPlain text log saved to file '" : "\n\nHTML log saved to file '");
    messages.say(shown.text());
    messages.say("'.\n\n");
    // The extra line is shown only when save_log_file filled notice.
    if (notice.length())
    {
      messages.say("'");
      messages.say(shown.text());
      messages.say("' ");
      messages.say(notice.text());
      messages.say(".\n\n");
    }
  }
  else
  {
    // Which file and why: the player can free the disk or pick another
    // name, and the file saved there before is still whole.
    messages.say("\n\nError - unable to save file '");
    messages.say(shown.text());
    messages.say("': ");
    messages.say(problem.text());
    messages.say(".\nLogfile was not saved!\n\n");
  }
  messages.redraw_output();
}
