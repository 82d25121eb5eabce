#ifndef APP_PANEL_CONFIG_COMMANDS_H
#define APP_PANEL_CONFIG_COMMANDS_H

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

#endif
