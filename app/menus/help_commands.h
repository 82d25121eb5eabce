#ifndef APP_HELP_COMMANDS_H
#define APP_HELP_COMMANDS_H

class menu_clock;
class menu_game;
class menu_output;
class menu_panels;

// The keyboard help and the version report, which the "//" commands show
// too; the Help menu (help_commands) does them.
class command_help
{
 public:
  virtual ~command_help() = default;
  virtual void show_keyboard_help() = 0;
  virtual void show_version() = 0;
};

// The "Online &Info" and "&Help" menus: the web pages, the keyboard help,
// the in-game help and the version report.
class help_commands final : public command_help
{
 public:
  help_commands(menu_output &messages, menu_panels &panels, menu_game &game, menu_clock &clock)
      : messages(messages), panels(panels), game(game), clock(clock)
  {
  }
  help_commands(const help_commands &) = delete;
  help_commands &operator=(const help_commands &) = delete;

  // Opens the web page of a menu id (MENU_ID_WEB_FIRST to MENU_ID_WEB_LAST).
  void menu_web_page(int id);
  void show_keyboard_help() override;
  void menu_basic_commands();
  void menu_more_commands();
  void show_version() override;
  void print_separator_line();

 private:
  // The game's own help while playing, else the reason it is not there.
  void in_game_help(const char *line);

  menu_output &messages;
  menu_panels &panels;
  menu_game &game;
  menu_clock &clock;
};

// The web page of a menu id (79 to 92): 1 and the address (base setting and
// path) and the message; 0 for another id.
int menu_web_page_address(int id, char *url, int url_size, const char **message);

#endif
