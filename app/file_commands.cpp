// The File menu: connecting, disconnecting, the scrollback, leaving, and
// the confirmation dialogs that guard them.
#include "file_commands.h"

#include <wx/filedlg.h>

#include "ansi_display.h"
#include "chooser_enter_guard.h"
#include "confirm_dialogs.h"
#include "debug_log.h"
#include "main_window.h"
#include "menu_host.h"
#include "saved_log.h"
#include "text_conversion.h"

namespace
{
void trace(const char *line)
{
  if (zorv_log_verbose())
    zorv_client_debug_log("%s", line);
}
}  // namespace

void file_commands::create_dialogs()
{
  if (newbie_quit)
    return;
  newbie_quit = new zorv_newbie_quit_dialog(host);
  save_quit = new zorv_save_quit_dialog(host);
  pgm_exit = new zorv_pgm_exit_dialog(host);
  newbie_disconnect = new zorv_newbie_disconnect_dialog(host);
  disconnect = new zorv_disconnect_dialog(host);
}

void file_commands::raise(wxDialog *dialog) { wx_center_on_parent(&host.window(), dialog); }

void file_commands::menu_connect()
{
  if (host.is_connected())
  {
    host.begin_system_message();
    host.say("\nYou are already connected to the server.\n");
  }
  else
    host.client_line("connect", 0);
  host.redraw_output();
}

void file_commands::menu_disconnect()
{
  if (!host.is_connected())
  {
    host.begin_system_message();
    host.say("\nYou are not connected to the server.\n");
  }
  else if (host.is_creating() || host.is_playing())
    verify_disconnect();
  else
    host.client_line("//disconnect", 0);
  host.redraw_output();
}

void file_commands::verify_disconnect()
{
  trace("file_commands::verify_disconnect\n");
  if (!host.is_connected())
    return;
  raise(host.is_creating() ? newbie_disconnect : disconnect);
}

void file_commands::menu_file_save_and_quit()
{
  trace("file_commands::menu_file_save_and_quit()\n");
  if (host.is_connected() && host.is_creating())
    raise(newbie_quit);
  else if (host.is_connected() && host.is_playing())
    raise(save_quit);
  else
    host.system_shutdown_handler();
}

void file_commands::menu_exit() { verify_program_exit(); }

void file_commands::verify_program_exit()
{
  trace("file_commands::verify_program_exit()\n");
  if (host.is_connected() && host.is_creating())
  {
    trace("file_commands::verify_program_exit() - raising dialog for newbie create mode\n");
    raise(newbie_quit);
  }
  else if (host.is_connected() && host.is_playing())
  {
    host.client_line("quit -check", 0);
    raise(pgm_exit);
  }
  else
    host.system_shutdown_handler();
}

void file_commands::menu_clear_scrollback()
{
  // The main output, even while the game sends its text to a popup.
  zorv_ansi_display *output = host.main_display();
  if (output)
    output->clear();
  host.clear_channel_window();
  host.begin_system_message();
  host.say("\n");
  host.say("\n");
  host.say("Scrollback cleared.\n");
  host.say("\n");
  host.redraw_output();
}

int file_commands::write_saved_log(const char *path, int plain_text, zorv_text_buffer *problem)
{
  return save_log_file(host.main_display(), path, plain_text ? SAVED_LOG_TEXT : SAVED_LOG_HTML, problem);
}

void file_commands::menu_save_logfile()
{
  wxFileDialog dialog(&host.window(), "Save Logfile", "", "", "Save as HTML|*.html|Save as Plain Text|*.txt",
                      wxFD_SAVE | wxFD_OVERWRITE_PROMPT, wxDefaultPosition, wxDefaultSize, "filedlg");
  chooser_enter_guard enter_saves(dialog);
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
  wxScopedCharBuffer name = chosen.fn_str();
  zorv_text_buffer problem;
  if (write_saved_log(name.data(), plain_text, &problem))
  {
    host.say(plain_text ? "\n\nPlain text log saved to file '" : "\n\nHTML log saved to file '");
    host.say(shown.text);
    host.say("'.\n\n");
  }
  else
  {
    // Which file and why: the player can free the disk or pick another
    // name, and the file saved there before is still whole.
    host.say("\n\nError - unable to save file '");
    host.say(shown.text);
    host.say("': ");
    host.say(problem.text);
    host.say(".\nLogfile was not saved!\n\n");
  }
  host.redraw_output();
}
