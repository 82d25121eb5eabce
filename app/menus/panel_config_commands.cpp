// The "config" tag: the game switches panels on or off, or flashes one, by
// a panel word and an action word.
#include "panel_config_commands.h"

#include <stddef.h>

#include "config_log.h"
#include "config_store.h"
#include "panel_flashes.h"
#include "view_commands.h"
#include "vconfig.h"
#include "word_parse.h"

namespace
{
// The action bits a panel word can take. Each row of the table ORs the ones it accepts, and
// config_tag_action_of treats any other action word as bad.
#define ACTS_ENABLE 1
#define ACTS_DISABLE 2
#define ACTS_FLASH 4

// One row per panel, indexed by config_tag_panel. A row's position must match its enum value,
// because config_tag_panel_of returns the index and config_cmd_process switches on it.
struct panel_word
{
  const char *word;
  int actions;
  const char *operation;  // named in the message for a word it does not take
};

// Tested in this order.
const panel_word panel_words[CONFIG_TAG_PANEL_COUNT] = {
    {"automap", ACTS_ENABLE | ACTS_DISABLE | ACTS_FLASH, "parse_cmd_automap"},
    {"hint_buttons", ACTS_ENABLE | ACTS_DISABLE | ACTS_FLASH,
     "parse_cmd_hint_buttons"},
    {"fkey_buttons", ACTS_ENABLE | ACTS_DISABLE, "parse_cmd_fkey_buttons"},
    {"status_bar", ACTS_ENABLE | ACTS_DISABLE | ACTS_FLASH,
     "parse_cmd_status_bar"},
    {"popup_buttons", ACTS_ENABLE | ACTS_DISABLE | ACTS_FLASH,
     "parse_cmd_popup_display"},
    {"main_window", ACTS_FLASH, "parse_cmd_main_display"},
    {"input_window", ACTS_FLASH, "parse_cmd_input_window"},
    {"direction_buttons", ACTS_ENABLE | ACTS_DISABLE,
     "parse_cmd_direction_buttons"},
    {"exp_bar", ACTS_ENABLE | ACTS_DISABLE, "parse_cmd_exp_bar"},
};

// Enable and disable of a panel that a setter switches; flash enables it
// too and the caller adds the flash. Returns the action.
int switch_panel(config_store &config, int panel, const char *rest, void (config_store::*setter)(int))
{
  // CONFIG_TAG_NONE and CONFIG_TAG_BAD pass both tests, so the setter is not called and the caller
  // gets that value back unchanged.
  int action = config_tag_action_of(panel, rest);
  if (action == CONFIG_TAG_ENABLE || action == CONFIG_TAG_FLASH)
    (config.*setter)(1);
  else if (action == CONFIG_TAG_DISABLE)
    (config.*setter)(0);
  return action;
}
}  // namespace

int config_tag_panel_of(const char *text, const char **rest)
{
  // *rest is cleared first, so a caller that gets -1 never reads a pointer left over from before.
  if (rest)
    *rest = nullptr;
  // A null text skips first_word and takes the same warning path as a text with no word in it.
  const char *word = text ? first_word(text) : nullptr;
  if (!word)
  {
    config_log(2, "Warning in panel_config_commands::config_cmd_process() - got null string?\n");
    return -1;
  }
  // The first matching row wins, in table order. *rest is then set from next_arg on the matched
  // word.
  for (int i = 0; i < CONFIG_TAG_PANEL_COUNT; i++)
    if (same_word(word, panel_words[i].word))
    {
      if (rest)
        *rest = next_arg(word);
      return i;
    }
  // The warning logs the whole text, not only its first word.
  config_log(2, "Warning in panel_config_commands::config_cmd_process() - got unknown command '%s'.\n", text);
  return -1;
}

int config_tag_action_of(int panel, const char *rest)
{
  // An out-of-range panel, a null rest or a rest with no word gives CONFIG_TAG_NONE with nothing
  // logged. Only a word that is present but not taken is logged. For example, in "main_window
  // enable" the row has only ACTS_FLASH, so "enable" fails its bit test and the result is
  // CONFIG_TAG_BAD.
  if (panel < 0 || panel >= CONFIG_TAG_PANEL_COUNT || !rest || !first_word(rest))
    return CONFIG_TAG_NONE;
  const char *word = first_word(rest);
  const panel_word &entry = panel_words[panel];
  if ((entry.actions & ACTS_ENABLE) && same_word(word, "enable"))
    return CONFIG_TAG_ENABLE;
  if ((entry.actions & ACTS_DISABLE) && same_word(word, "disable"))
    return CONFIG_TAG_DISABLE;
  if ((entry.actions & ACTS_FLASH) && same_word(word, "flash"))
    return CONFIG_TAG_FLASH;
  // The message names the row's operation and quotes the whole rest, not only its first word.
  config_log(2, "Error in panel_config_commands::%s(), bad command '%s'.\n", entry.operation, rest);
  return CONFIG_TAG_BAD;
}

void panel_config_commands::config_cmd_process(const char *data)
{
  const char *rest = nullptr;
  int panel = config_tag_panel_of(data, &rest);
  // A null rest stops here, before the change is marked as the game's.
  if (panel < 0 || !rest)
    return;
  // The game's change, not the player's: a record made past a cap is not
  // kept for it.
  config.changes_from_game(1);
  switch (panel)
  {
    case CONFIG_TAG_AUTOMAP: parse_cmd_automap(rest); break;
    case CONFIG_TAG_HINT_BUTTONS: parse_cmd_hint_buttons(rest); break;
    case CONFIG_TAG_FKEY_BUTTONS: parse_cmd_fkey_buttons(rest); break;
    case CONFIG_TAG_STATUS_BAR: parse_cmd_status_bar(rest); break;
    case CONFIG_TAG_POPUP_BUTTONS: parse_cmd_popup_display(rest); break;
    case CONFIG_TAG_MAIN_WINDOW: parse_cmd_main_display(rest); break;
    case CONFIG_TAG_INPUT_WINDOW: parse_cmd_input_window(rest); break;
    case CONFIG_TAG_DIRECTION_BUTTONS: parse_cmd_direction_buttons(rest); break;
    // Only CONFIG_TAG_EXP_BAR reaches the default branch: -1 was stopped above, and
    // config_tag_panel_of returns no value at or past CONFIG_TAG_PANEL_COUNT.
    default: parse_cmd_exp_bar(rest); break;
  }
  config.changes_from_game(0);
}

void panel_config_commands::parse_cmd_automap(const char *rest)
{
  // The automap bypasses switch_panel. It compares the action with the shown state and calls
  // set_automap_display only on a real change, so enabling a map already shown does not redo its
  // menu marks and layout.
  int shown = config.view().automap_display();
  switch (config_tag_action_of(CONFIG_TAG_AUTOMAP, rest))
  {
    case CONFIG_TAG_ENABLE:
      if (!shown)
        view.set_automap_display(1);
      break;
    case CONFIG_TAG_DISABLE:
      if (shown)
        view.set_automap_display(0);
      break;
    case CONFIG_TAG_FLASH:
      if (!shown)
        view.set_automap_display(1);
      // The flash happens whether the map was already shown or was shown just above.
      flashes.flash_automap();
      break;
    default: break;
  }
}

void panel_config_commands::parse_cmd_hint_buttons(const char *rest)
{
  // The hint buttons flash through the chat side, not through panel_flashes.
  if (switch_panel(config, CONFIG_TAG_HINT_BUTTONS, rest, &config_store::SetHintButtonEnable) == CONFIG_TAG_FLASH)
    chat.hint_buttons_flash();
}

void panel_config_commands::parse_cmd_fkey_buttons(const char *rest)
{
  // The fkey buttons take no flash, so only enable and disable reach the setter.
  switch_panel(config, CONFIG_TAG_FKEY_BUTTONS, rest, &config_store::SetFkeyButtonDisplay);
}

// The health bar of the vitals bar; the flash is the vitals bar's.
void panel_config_commands::parse_cmd_status_bar(const char *rest)
{
  if (switch_panel(config, CONFIG_TAG_STATUS_BAR, rest, &config_store::SetHpbarEnable) == CONFIG_TAG_FLASH)
    flashes.flash_vitals_bar();
}

void panel_config_commands::parse_cmd_popup_display(const char *rest)
{
  if (switch_panel(config, CONFIG_TAG_POPUP_BUTTONS, rest, &config_store::SetPopupDisplay) == CONFIG_TAG_FLASH)
    status.popup_manager_flash_buttons();
}

void panel_config_commands::parse_cmd_main_display(const char *rest)
{
  // The main window has no setter; its row takes only flash, so enable and disable are logged as
  // bad.
  if (config_tag_action_of(CONFIG_TAG_MAIN_WINDOW, rest) == CONFIG_TAG_FLASH)
    flashes.flash_main_output();
}

void panel_config_commands::parse_cmd_input_window(const char *rest)
{
  if (config_tag_action_of(CONFIG_TAG_INPUT_WINDOW, rest) == CONFIG_TAG_FLASH)
    flashes.flash_input_window();
}

void panel_config_commands::parse_cmd_direction_buttons(const char *rest)
{
  switch_panel(config, CONFIG_TAG_DIRECTION_BUTTONS, rest, &config_store::SetDirectionButtonEnable);
}

void panel_config_commands::parse_cmd_exp_bar(const char *rest)
{
  switch_panel(config, CONFIG_TAG_EXP_BAR, rest, &config_store::SetExpDisplay);
}
