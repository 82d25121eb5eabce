#ifndef CONFIG_CONFIG_STORE_H
#define CONFIG_CONFIG_STORE_H

#include "setting_effects.h"
#include "settings_view.h"
#include "vconfig.h"

class wxFont;
struct zorv_system_config;

// The one way the client changes a preference of the current character
// record (or the system-wide audio switch). Each setter stores the value
// and then asks the receivers it was built with (setting_effects.h) for
// exactly the effects the setting has: the menu mark, the panels, the
// status report, the audio output. The main window owns the store and
// wires each receiver to the part that does the work. It changes the
// store of settings it is given (the program's one, or a test's own);
// every reader reads through the store's view (view()), made from that
// same store, which always shows what the store changed last.
class config_store
{
 public:
  config_store(zorv_system_config &configuration, const setting_receivers &effects)
      : configuration(configuration), effects(effects), settings(configuration)
  {
  }
  config_store(const config_store &) = delete;
  // The menus are made after the store and are given it: they are given to
  // it once they exist, before any setting changes.
  void attach_menus(menu_settings &menus_part) { menus = &menus_part; }
  // The settings in force, read only: hand it to whoever reads a setting.
  const settings_view &view() const { return settings; }
  config_store &operator=(const config_store &) = delete;

  void SetFontFrom(const wxFont &font);
  void SetButtonFontFrom(const wxFont &font);
  void SetSystemAudio(int value);
  // Any setting of the table (SETTING_<field>): stores the value, marks its
  // check item, raises the status report and applies it on screen as its
  // row says. config_store::Set<Name> of each setting calls it.
  void set(int setting, int value);
#define CONFIG_STORE_SETTER(field, Name, ...) \
  void Set##Name(int value) { set(SETTING_##field, value); }
  CHARACTER_SETTINGS(CONFIG_STORE_SETTER)
#undef CONFIG_STORE_SETTER

  // The themes follow the record again, and the status report says so.
  void apply_record_themes();
  // Every menu mark from the record (mark_setting_menus), and the panels
  // it shows or hides, after a character switch and after a reset.
  void sync_setting_menus();
  // The panels a login shows from the record: the status bar, its sky
  // view, the vitals bar and its three bars. The menu sync while playing
  // shows them the same way.
  void show_playing_settings();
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
  // While on, the changes come from the game (its "config" tags), not from
  // the player: a record made past a cap stays one that is not saved on
  // its own (VConfig::provisional).
  void changes_from_game(int on) { game_changes = on != 0; }

 private:
  VConfig *current() const;
  // Stores the value in the current record: 0 when there is none, or when
  // only_if_changed is set and the value is already stored.
  int store(int setting, int value, int only_if_changed);
  void apply_effect(int effect, int value);
  void show_vitals_bar_while_playing();
  void show_channel_window();
  void vitals_switch(int value, void (status_settings::*flag)(int));
  void select_font_colors();
  void mark_radio(int setting, int value);

  // The current record was changed: by the player unless the game's tag
  // is being carried out.
  void note_change();

  zorv_system_config &configuration;
  setting_receivers effects;
  menu_settings *menus = nullptr;
  settings_view settings;
  int game_changes = 0;
};

#endif
