#ifndef CONFIG_CONFIG_STORE_H
#define CONFIG_CONFIG_STORE_H

#include "setting_effects.h"
#include "vconfig.h"

class wxFont;

// The one way the client changes a preference of the current character
// record (or the system-wide audio switch). Each setter stores the value
// and then asks the receiver it was built with for exactly the effects
// the setting has on screen: the menu mark, the panels, the status report.
// The main window owns the store and is its receiver; reading a value
// needs no store (the VConfig getters).
class config_store
{
 public:
  explicit config_store(setting_effects &effects) : effects(effects) {}
  config_store(const config_store &) = delete;
  config_store &operator=(const config_store &) = delete;

  void SetFontFrom(const wxFont &font);
  void SetButtonFontFrom(const wxFont &font);
  void SetKeypadWalking(int value);
  void SetUrlHotlinking(int value);
  void SetCompactMode(int value);
  void SetSystemAudio(int value);
  void SetCmdPushthrough(int value);
  void SetLocalEcho(int value);
  void SetCmdSeparator(int value);
  void SetButtonTooltips(int value);
  void SetDirectionButtonEnable(int value);
  void SetHintButtonEnable(int value);
  void SetFkeyButtonDisplay(int value);
  void SetStatusBar(int value);
  void SetSkyBar(int value);
  void SetExpDisplay(int value);
  void SetHpbarEnable(int value);
  void SetEnemyHpbarEnable(int value);
  void SetPopupDisplay(int value);
  void SetMwScrollbarEnable(int value);
  void SetLockingScrollbackEnable(int value);
  void SetGroupStatusDisplay(int value);
  void SetGroupStatusInvertedBars(int value);
  void SetCurrentLayout(int value);
  void SetCurrentTheme(int value);
  void SetCurrentBackgroundTheme(int value);
  void SetFontColorsSetting(int value);
  void SetThemeBgSetting(int value);
  void SetAutomapDocked(int value);
  void SetAutomapDisplay(int value);
  void SetAutomapSize(int value);
  void SetInputHeight(int value);
  void SetChannelWindowEnable(int value);
  void SetChannelWindowHeight(int value);
  void SetChannelWindowDupe(int value);
  void SetColorflashEnable(int value);

  // The live fonts follow the current record, and every text pane learns
  // of the new glyphs.
  void apply_font();
  // Menu marks after a character switch and after a reset.
  void sync_theme_menus();
  void sync_setting_menus();
  // "Use Default Preferences".
  void reset_settings();
  // Loads or creates the named character's record, makes it current and
  // applies it: menus, fonts and layout. The system file is not written.
  void login_config_switch(const char *name);
  // Its two halves: the record becomes current at once (its settings are
  // in force for every getter), and what it shows on screen is applied.
  // A window that receives many logins at once applies only the last.
  void login_select_record(const char *name);
  void apply_current_record();

 private:
  int store_and_mark(int VConfig::*field, int value, int only_if_changed, int menu_item, int pending);
  void panel_switch(int VConfig::*field, int value, int menu_item);
  void show_vitals_bar_while_playing();
  void vitals_switch(int VConfig::*field, int value, int menu_item, void (setting_effects::*flag)(int));
  void theme_switch(int VConfig::*field, int value, int background);
  void mark_style_item(int style);
  void select_font_colors();
  void mark_radio(int value, int item0, int item1, int item2);

  setting_effects &effects;
};

#endif
