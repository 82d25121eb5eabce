// The main window's menu commands: dispatch by id, the setting toggles,
// the web pages, the help and version reports, clearing and saving the
// scrollback.
#include "menu_commands.h"

#include <stdio.h>
#include <string.h>

#include <wx/filedlg.h>

#include "ansi_display.h"
#include "client_settings.h"
#include "config_dir.h"
#include "debug_log.h"
#include "app.h"
#include "main_window.h"
#include "main_window_links.h"
#include "menu_ids.h"
#include "remote_server.h"
#include "saved_log.h"
#include "text_conversion.h"
#include "vconfig.h"


namespace
{

// One web menu item: menu_web_page_address joins the chosen base address with path to make the
// link.
struct web_page
{
  int id;
  int help_server;  // 0: the web site's base, 1: the help server's
  // Appended unchanged after the base. For example, id 80 gives web_site_base_url followed by
  // "/forum".
  const char *path;
  // Printed by menu_web_page only after the browser has started.
  const char *message;
};

// Searched linearly by menu_web_page_address, and the first entry with a matching id wins.
const web_page web_pages[] = {
    {79, 0, "/?vc", "\nOpening the main Brenmoor web page in your browser..."},
    {80, 0, "/forum", "\nOpening the Brenmoor Player Forums in your browser..."},
    {81, 0, "/guides?vc", "\nOpening the Brenmoor Player Guides page in your browser..."},
    {82, 1, "/help", "\nOpening the help page search engine in your browser..."},
    {83, 0, "/maps?vc", "\nOpening the Brenmoor Maps page in your web browser..."},
    {84, 1, "/shops", "\nOpening the Brenmoor Stores and Shops page in your web browser..."},
    {85, 1, "/spells", "\nOpening the Brenmoor Spells and Skills page in your web browser..."},
    {86, 0, "/quests?vc", "\nOpening the Brenmoor Quest Guides in your web browser..."},
    {87, 1, "/areas", "\nOpening the Brenmoor Area list in your web browser..."},
    {88, 1, "/rules", "\nOpening the Brenmoor Rules in your web browser..."},
    {89, 1, "/commands", "\nOpening the Brenmoor Command list in your web browser..."},
    {90, 1, "/socials", "\nOpening the Brenmoor Social list in your web browser..."},
    {91, 1, "/faq", "\nOpening the Brenmoor FAQ in your web browser..."},
    {92, 1, "/changes", "\nOpening the Brenmoor Changelog in your web browser..."},
};

// Commands that take no id, by menu id.
struct plain_command
{
  int id;
  // Pointer to a zorv_mw member taking no arguments; run_menu_command calls it on this through
  // ->*.
  void (zorv_mw::*command)();
};

// Turns each ZORV_MW_TOGGLE_LIST item into {id, &command}, so every toggle is dispatched from this
// table without being listed a second time.
#define TOGGLE_ENTRY(command, id, name) {id, &zorv_mw::command},
// Searched before the id ranges in run_menu_command, so an id found here runs its command even if
// it also falls inside one of those ranges.
const plain_command plain_commands[] = {
    {1, &zorv_mw::menu_connect},
    {2, &zorv_mw::menu_disconnect},
    {3, &zorv_mw::menu_save_logfile},
    {4, &zorv_mw::menu_file_save_and_quit},
    {5, &zorv_mw::menu_exit},
    {6, &zorv_mw::menu_clear_scrollback},
    {7, &zorv_mw::menu_layout_embedded},
    {8, &zorv_mw::menu_layout_left_top},
    {9, &zorv_mw::menu_layout_left_bottom},
    {19, &zorv_mw::menu_group_off},
    {20, &zorv_mw::menu_group_horizontal},
    {21, &zorv_mw::menu_group_vertical},
    {35, &zorv_mw::menu_use_default_preferences},
    {60, &zorv_mw::menu_default_colors},
    {65, &zorv_mw::font_bigger},
    {66, &zorv_mw::font_smaller},
    {67, &zorv_mw::menu_change_font},
    {68, &zorv_mw::menu_change_button_font},
    {69, &zorv_mw::toggle_automap},
    {70, &zorv_mw::menu_toggle_docked_map},
    {74, &zorv_mw::increase_map_size},
    {75, &zorv_mw::decrease_map_size},
    {76, &zorv_mw::show_keyboard_help},
    {77, &zorv_mw::menu_basic_commands},
    {78, &zorv_mw::menu_more_commands},
    {93, &zorv_mw::show_version},
    ZORV_MW_TOGGLE_LIST(TOGGLE_ENTRY)};
#undef TOGGLE_ENTRY

// Inclusive at both ends; for example, between(5, 5, 5) is 1.
int between(int id, int first, int last) { return id >= first && id <= last; }
}  // namespace

// Each toggle reads the current value through the static VConfig getter and writes the opposite
// through config. Any nonzero value counts as on, so 2 becomes 0.
#define DEFINE_TOGGLE(command, id, name) \
  void zorv_mw::command() { config.Set##name(VConfig::Get##name() ? 0 : 1); }
ZORV_MW_TOGGLE_LIST(DEFINE_TOGGLE)
#undef DEFINE_TOGGLE

void zorv_mw::menu_event(wxCommandEvent &event) { run_menu_command(event.GetId()); }

// 1 when the id has a command.
int zorv_mw::run_menu_command(int id)
{
  for (const plain_command &entry : plain_commands)
    if (entry.id == id)
    {
      (this->*entry.command)();
      // Returns at once so that a table hit never also runs a range handler.
      return 1;
    }
  // The ranges are inclusive: FIRST + 8 covers nine ids (Red to Grey), the style range covers six
  // and the font colours range covers four.
  if (between(id, MENU_ID_BACKGROUND_FIRST, MENU_ID_BACKGROUND_FIRST + 8))
    menu_background_color(id);
  else if (between(id, MENU_ID_BUTTON_FIRST, MENU_ID_BUTTON_FIRST + 8))
    menu_button_color(id);
  else if (between(id, MENU_ID_STYLE_FIRST, MENU_ID_STYLE_FIRST + 5))
    menu_background_style(id);
  else if (between(id, MENU_ID_FONT_COLORS_FIRST, MENU_ID_FONT_COLORS_FIRST + 3))
    menu_font_colors(id);
  else if (between(id, MENU_ID_BIG_MAP, MENU_ID_SMALL_MAP))
    menu_map_size(id);
  else if (between(id, MENU_ID_WEB_FIRST, MENU_ID_WEB_LAST))
    menu_web_page(id);
  else if (between(id, MENU_ID_POPUP_FIRST, MENU_ID_POPUP_LAST) || id == MENU_ID_POPUP_RESET)
    popup_menu_command(id);
  else
    return 0;
  // 1 for any range hit; 0 tells the caller the id has no command.
  return 1;
}

// Layout values: Embedded 0, Left Top 1, Left Bottom 2.
void zorv_mw::menu_layout_embedded() { config.SetCurrentLayout(0); }
void zorv_mw::menu_layout_left_top() { config.SetCurrentLayout(1); }
void zorv_mw::menu_layout_left_bottom() { config.SetCurrentLayout(2); }
// Group display values: off 0, vertical 1, horizontal 2. The menu ids (19, 21, 20) do not follow
// this order.
void zorv_mw::menu_group_off() { config.SetGroupStatusDisplay(0); }
void zorv_mw::menu_group_vertical() { config.SetGroupStatusDisplay(1); }
void zorv_mw::menu_group_horizontal() { config.SetGroupStatusDisplay(2); }
void zorv_mw::menu_use_default_preferences() { config.reset_settings(); }

void zorv_mw::redraw_output()
{
  parts.output_redraw(*this);
}

// url and message are both optional. The result is 1 for a known id even when neither output is
// asked for.
int menu_web_page_address(int id, char *url, int url_size, const char **message)
{
  for (const web_page &page : web_pages)
    if (page.id == id)
    {
      // help_server picks which setting supplies the base; the path is the same for either.
      const char *base = page.help_server ? client_settings.help_server_base_url : client_settings.web_site_base_url;
      // snprintf cuts the address to url_size - 1 characters and always ends it with a terminator.
      if (url && url_size > 0)
        snprintf(url, url_size, "%s%s", base, page.path);
      if (message)
        *message = page.message;
      return 1;
    }
  return 0;
}

void zorv_mw::menu_web_page(int id)
{
  char url[PENDING_URL_SIZE];
  const char *message = NULL;
  // Nothing is printed for an unknown id.
  if (!menu_web_page_address(id, url, sizeof(url), &message))
    return;
  // If the browser does not start, the message is not shown either.
  if (!launch_pending_url(url))
    return;
  begin_system_message();
  say("\n");
  say(message);
  say("\n");
  redraw_output();
}

// Sets one colour before the rule and another after it, both only when an output target exists.
// Without a target, the rule is printed in whatever colour is current.
void zorv_mw::print_separator_line()
{
  if (session().output_target())
    session().output_target()->set_color(1, 0x33);
  say("\n=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=");
  if (session().output_target())
    session().output_target()->set_color(0, 0x37);
}

void zorv_mw::show_keyboard_help()
{
  // Printed in this order, before the function key line, which only some players see.
  static const char *const before_f_keys[] = {
      "\nPgUp/PgDn         - lock and scroll the screen (any other key to unlock)",
      "\nEscape            - erase current line",
      "\nControl C         - (break) erase current line and stop all aliases",
      "\nControl \\         - (abort) erase current line and stop all aliases",
      "\nControl K         - erase/kill current line",
      "\nControl M         - toggle automap window",
      "\nControl P         - toggle hitpoint display bar",
      "\nControl S         - freeze screen scrolling",
      "\nControl Z         - freeze screen scrolling",
      "\nControl Q         - unfreeze screen scrolling",
      "\nControl -         - decrease font size",
      "\nControl +         - increase font size",
      "\nControl [         - decrease automap size",
      "\nControl ]         - increase automap size",
      "\nControl {         - decrease input window size",
      "\nControl }         - increase input window size",
      "\nControl 1-9       - quick open/close of popup windows",
      "\nControl-Shift 1-9 - quick enable/disable of various features"};
  begin_system_message();
  say("\n");
  print_separator_line();
  say("\nKeyboard controls you can use with this client:");
  say("\n");
  for (const char *line : before_f_keys)
    say(line);
  // F1-F12 run aliases only while playing, so the line is hidden at other times.
  if (session().playing())
    say("\nF1-F12            - trigger aliases 'f01' through 'f12'");
  say("\nUp/Down           - look through previous commands");
  print_separator_line();
  say("\n");
  redraw_output();
}

// When connected and playing, sends line to the server as a command and prints nothing locally.
// Otherwise it prints a notice that tells "connected but not yet logged in" apart from "not
// connected".
static void in_game_help(zorv_mw *mw, const char *line)
{
  if (mw->is_connected() && mw->session().playing())
  {
    mw->send_line(line);
    return;
  }
  mw->begin_system_message();
  mw->say("\n");
  mw->print_separator_line();
  mw->say("\n");
  mw->say(mw->is_connected() ? "\nSorry, but in-game help isn't available until after you have logged in."
                             : "\nYou must be connected to the server to view the in-game help.");
  mw->say("\n(The on-line help is the same, you could try there instead.)");
  mw->say("\n");
  mw->print_separator_line();
  mw->say("\n");
  mw->redraw_output();
}

void zorv_mw::menu_basic_commands() { in_game_help(this, "help"); }
void zorv_mw::menu_more_commands() { in_game_help(this, "help me"); }

// Prints the client version, the launcher version (only when launcher_version is not empty) and
// the config directory, with a null directory shown as empty. It asks the server for its version
// only while playing.
void zorv_mw::show_version()
{
  begin_system_message();
  say("\n");
  print_separator_line();
  say("\nBrenmoor Client Version: ");
  say(CLIENT_VERSION_TEXT);
  if (launcher_version[0])
  {
    say("\nLauncher Version:          ");
    say(launcher_version);
  }
  say("\nClient config directory:   ");
  const char *directory = zorv_client_get_config_directory();
  say(directory ? directory : "");
  say("\n");
  print_separator_line();
  say("\n");
  if (is_connected() && session().playing())
    send_line("version");
  else
    say("\nUnable to retrieve server version.");
  redraw_output();
}

// Clears the output (when a target exists) and the channel window first. The confirmation is
// printed afterwards so that it stays visible.
void zorv_mw::menu_clear_scrollback()
{
  if (session().output_target())
    session().output_target()->clear();
  panels().chat().channel_window_remove_all();
  begin_system_message();
  say("\n");
  say("\n");
  say("Scrollback cleared.\n");
  say("\n");
  redraw_output();
}

// Returns 0 without writing when there is no main display or the path is null or empty. Otherwise
// it returns save_log_file's result.
int menu_write_saved_log(zorv_mw *mw, const char *path, int plain_text)
{
  zorv_ansi_display *output = mw->main_display();
  if (!output || !path || !*path)
    return 0;
  return save_log_file(output, path, plain_text ? SAVED_LOG_TEXT : SAVED_LOG_HTML);
}

// Filter index 1 is the second filter, "Plain Text"; index 0 gives HTML. Cancelling returns with
// no message.
void zorv_mw::menu_save_logfile()
{
  wxFileDialog dialog(this, "Save Logfile", "", "", "Save as HTML|*.html|Save as Plain Text|*.txt",
                      wxFD_SAVE | wxFD_OVERWRITE_PROMPT, wxDefaultPosition, wxDefaultSize, "filedlg");
  if (dialog.ShowModal() != wxID_OK)
    return;
  menu_save_logfile_to(this, dialog.GetPath(), dialog.GetFilterIndex() == 1);
}

void menu_save_logfile_to(zorv_mw *mw, const wxString &chosen, int plain_text)
{
  // The file written is the one the dialog named (the one its overwrite
  // question was about), in the file system's encoding; the 7-bit form is
  // only what the messages show.
  zorv_text_buffer shown;
  wx_string_to_ascii(chosen, &shown);
  wxScopedCharBuffer name = chosen.fn_str();
  // An empty converted name counts as a failure and gets the error message.
  if (name.data() && name.data()[0] && menu_write_saved_log(mw, name.data(), plain_text))
  {
    mw->say(plain_text ? "\n\nPlain text log saved to file '" : "\n\nHTML log saved to file '");
    mw->say(shown.text);
    mw->say("'.\n\n");
  }
  else
  {
    mw->say("\n\nError - unable to open file '");
    mw->say(shown.text);
    mw->say("'.\nLogfile was not saved!\n\n");
  }
  mw->redraw_output();
}
