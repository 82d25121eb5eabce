// The web pages, the keyboard help, the in-game help and the version
// report.
#include "help_commands.h"

#include <stdio.h>

#include "ansi_display.h"
#include "launcher_version.h"
#include "client_settings.h"
#include "config_dir.h"
#include "menu_peers.h"
#include "menu_ids.h"
#include "remote_server.h"

namespace
{
// As long as the address the window keeps for the browser.
#define WEB_PAGE_URL_SIZE 1024

// One Help menu web link: the menu id that opens it, the base URL it uses, the path appended to
// that base, and the message shown.
struct web_page
{
  int id;
  int help_server;  // 0: the web site's base, 1: the help server's
  const char *path;
  const char *message;
};

// Searched linearly by menu id; the first match wins.
const web_page web_pages[] = {
    {MENU_ID_WEB_SITE, 0, "/?vc", "\nOpening the main Brenmoor web page in your browser..."},
    {MENU_ID_WEB_FORUMS, 0, "/forum", "\nOpening the Brenmoor Player Forums in your browser..."},
    {MENU_ID_WEB_GUIDES, 0, "/guides?vc", "\nOpening the Brenmoor Player Guides page in your browser..."},
    {MENU_ID_WEB_HELP_SEARCH, 1, "/help", "\nOpening the help page search engine in your browser..."},
    {MENU_ID_WEB_MAPS, 0, "/maps?vc", "\nOpening the Brenmoor Maps page in your web browser..."},
    {MENU_ID_WEB_SHOPS, 1, "/shops", "\nOpening the Brenmoor Stores and Shops page in your web browser..."},
    {MENU_ID_WEB_SPELLS, 1, "/spells", "\nOpening the Brenmoor Spells and Skills page in your web browser..."},
    {MENU_ID_WEB_QUESTS, 0, "/quests?vc", "\nOpening the Brenmoor Quest Guides in your web browser..."},
    {MENU_ID_WEB_AREAS, 1, "/areas", "\nOpening the Brenmoor Area list in your web browser..."},
    {MENU_ID_WEB_RULES, 1, "/rules", "\nOpening the Brenmoor Rules in your web browser..."},
    {MENU_ID_WEB_COMMANDS, 1, "/commands", "\nOpening the Brenmoor Command list in your web browser..."},
    {MENU_ID_WEB_SOCIALS, 1, "/socials", "\nOpening the Brenmoor Social list in your web browser..."},
    {MENU_ID_WEB_FAQ, 1, "/faq", "\nOpening the Brenmoor FAQ in your web browser..."},
    {MENU_ID_WEB_CHANGES, 1, "/changes", "\nOpening the Brenmoor Changelog in your web browser..."},
};

}  // namespace

// Takes the base from client_settings and appends the path: MENU_ID_WEB_FORUMS gives
// web_site_base_url followed by "/forum". snprintf cuts a longer address to url_size - 1
// characters and always terminates it. A null url, or a size of 0, still returns 1 and the
// message. An unknown id returns 0 and leaves url and message untouched.
int menu_web_page_address(int id, char *url, int url_size, const char **message)
{
  for (const web_page &page : web_pages)
    if (page.id == id)
    {
      const char *base = page.help_server ? client_settings.help_server_base_url : client_settings.web_site_base_url;
      if (url && url_size > 0)
        snprintf(url, url_size, "%s%s", base, page.path);
      if (message)
        *message = page.message;
      return 1;
    }
  return 0;
}

// Says nothing when the id is not in the table or when the clock does not launch the address.
void help_commands::menu_web_page(int id)
{
  // WEB_PAGE_URL_SIZE bytes; longer addresses are cut by snprintf.
  char url[WEB_PAGE_URL_SIZE];
  const char *message = nullptr;
  if (!menu_web_page_address(id, url, sizeof(url), &message))
    return;
  if (!clock.launch_pending_url(url))
    return;
  messages.begin_system_message();
  messages.say("\n");
  messages.say(message);
  messages.say("\n");
  messages.redraw_output();
}

// The colour is changed before the rule and set again after it, but only when a main display
// exists. The rule text itself is said either way.
void help_commands::print_separator_line()
{
  // The rule is said to the main output, and coloured there.
  zorv_ansi_display *output = panels.main_display();
  if (output)
    output->set_color(1, 0x33);
  messages.say("\n=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=");
  if (output)
    output->set_color(0, 0x37);
}

void help_commands::show_keyboard_help()
{
  // Printed in this order, ahead of the function-key line.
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
  messages.begin_system_message();
  messages.say("\n");
  print_separator_line();
  messages.say("\nKeyboard controls you can use with this client:");
  messages.say("\n");
  for (const char *line : before_f_keys)
    messages.say(line);
  // The F1-F12 alias line is listed only while playing.
  if (game.is_playing())
    messages.say("\nF1-F12            - trigger aliases 'f01' through 'f12'");
  messages.say("\nUp/Down           - look through previous commands");
  print_separator_line();
  messages.say("\n");
  messages.redraw_output();
}

// Connected and playing sends the line to the game and shows nothing locally. Otherwise the
// message depends on whether a connection exists.
void help_commands::in_game_help(const char *line)
{
  if (game.is_connected() && game.is_playing())
  {
    game.send_line(line);
    return;
  }
  messages.begin_system_message();
  messages.say("\n");
  print_separator_line();
  messages.say("\n");
  messages.say(game.is_connected() ? "\nSorry, but in-game help isn't available until after you have logged in."
                             : "\nYou must be connected to the server to view the in-game help.");
  messages.say("\n(The on-line help is the same, you could try there instead.)");
  messages.say("\n");
  print_separator_line();
  messages.say("\n");
  messages.redraw_output();
}

// The basic list asks the game for "help", and the fuller one asks for "help me".
void help_commands::menu_basic_commands() { in_game_help("help"); }
void help_commands::menu_more_commands() { in_game_help("help me"); }

void help_commands::show_version()
{
  messages.begin_system_message();
  messages.say("\n");
  print_separator_line();
  messages.say("\nBrenmoor Client Version: ");
  messages.say(CLIENT_VERSION_TEXT);
  // The launcher line appears only when launcher_version has a first character.
  if (launcher_version[0])
  {
    messages.say("\nLauncher Version:          ");
    messages.say(launcher_version);
  }
  messages.say("\nClient config directory:   ");
  const char *directory = zorv_client_get_config_directory();
  // A null directory is shown as an empty string.
  messages.say(directory ? directory : "");
  messages.say("\n");
  print_separator_line();
  messages.say("\n");
  // The server's version is asked for only while connected and playing; otherwise a note says it
  // cannot be retrieved.
  if (game.is_connected() && game.is_playing())
    game.send_line("version");
  else
    messages.say("\nUnable to retrieve server version.");
  messages.redraw_output();
}

