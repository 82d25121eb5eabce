#ifndef APP_PANEL_CONFIG_COMMANDS_H
#define APP_PANEL_CONFIG_COMMANDS_H

#include "tag_receivers.h"

class config_store;
class panel_flashes;
class chat_settings;
class status_settings;
class view_commands;

// The "config" tag: a panel word and an action word from the game.

enum config_tag_panel
{
  CONFIG_TAG_AUTOMAP,
  CONFIG_TAG_HINT_BUTTONS,
  CONFIG_TAG_FKEY_BUTTONS,
  CONFIG_TAG_STATUS_BAR,
  CONFIG_TAG_POPUP_BUTTONS,
  CONFIG_TAG_MAIN_WINDOW,
  CONFIG_TAG_INPUT_WINDOW,
  CONFIG_TAG_DIRECTION_BUTTONS,
  CONFIG_TAG_EXP_BAR,
  CONFIG_TAG_PANEL_COUNT
};

enum config_tag_action
{
  CONFIG_TAG_NONE,  // no action word: nothing happens
  CONFIG_TAG_ENABLE,
  CONFIG_TAG_DISABLE,
  CONFIG_TAG_FLASH,
  CONFIG_TAG_BAD  // a word the panel does not take (logged)
};

// The panel of the text's first word, or -1 (with the warning logged for
// a missing text or an unknown word); *rest gets the text after the word.
int config_tag_panel_of(const char *text, const char **rest);
// The action of the rest for that panel; CONFIG_TAG_BAD after logging the
// panel's message.
int config_tag_action_of(int panel, const char *rest);

// The game switches panels on or off, or flashes one. Switching goes
// through the setters, so the change is stored, marked in the menus and
// reported back to the game.
class panel_config_commands final : public config_tags
{
 public:
  // flashes: the panels with no setting to flash through (the hint and
  // popup buttons flash through the settings' chat and status sides).
  panel_config_commands(panel_flashes &flashes, config_store &config, chat_settings &chat, status_settings &status,
                        view_commands &view)
      : flashes(flashes), config(config), chat(chat), status(status), view(view)
  {
  }
  panel_config_commands(const panel_config_commands &) = delete;
  panel_config_commands &operator=(const panel_config_commands &) = delete;

  // The tag's text: the panel word and the rest to its command.
  void config_cmd_process(const char *data) override;

  // ---- one command per panel word ----
  void parse_cmd_automap(const char *rest);
  void parse_cmd_hint_buttons(const char *rest);
  void parse_cmd_fkey_buttons(const char *rest);
  void parse_cmd_status_bar(const char *rest);
  void parse_cmd_popup_display(const char *rest);
  void parse_cmd_main_display(const char *rest);
  void parse_cmd_input_window(const char *rest);
  void parse_cmd_direction_buttons(const char *rest);
  void parse_cmd_exp_bar(const char *rest);

 private:
  panel_flashes &flashes;
  config_store &config;
  chat_settings &chat;
  status_settings &status;
  view_commands &view;
};

#endif
