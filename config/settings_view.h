#ifndef CONFIG_SETTINGS_VIEW_H
#define CONFIG_SETTINGS_VIEW_H

#include "character_settings.h"
#include "panel_settings_source.h"

struct zorv_system_config;

// The settings in force, read only: every setting of the character table
// (character_settings.h) from the current record of one store of settings,
// and that store's sound and voting switches. It is the one way the client
// reads a setting; the configuration store (config_store.h) is the one way
// it changes one.
//
// The view is made from the store it reads and keeps no copy: each read
// looks at the record the store made current, so a setter, a load, a
// record switch and "Use Default Preferences" are seen by the very next
// read, and nothing can fall out of step. Without a current record (before
// the system file is read, or a test that made none) every setting reads
// as a fresh record's default. Copies of a view read the same store.
class settings_view
{
 public:
  explicit settings_view(const zorv_system_config &store);

  // SETTING_<field> of the table; 0 for anything else.
  int value(int setting) const;
  // 1 while a record is current.
  int has_record() const;
  // One accessor per setting, named as the record's field: view.local_echo().
#define SETTINGS_VIEW_ACCESSOR(field, ...) \
  int field() const { return value(SETTING_##field); }
  CHARACTER_SETTINGS(SETTINGS_VIEW_ACCESSOR)
#undef SETTINGS_VIEW_ACCESSOR
  // The system file's switches, which no record holds.
  int system_audio() const;
  int voting_reminders() const;
  // What the panels and the input line read (PANEL_SETTINGS), all at once.
  panel_settings panels() const;

 private:
  const zorv_system_config *store;
};

#endif
