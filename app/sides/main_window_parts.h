#ifndef APP_MAIN_WINDOW_PARTS_H
#define APP_MAIN_WINDOW_PARTS_H

// What the client's parts use of the program outside themselves: the
// system file's save, the browser and the audio output (it plays the sound
// tags). The application object passes its client_parts (client_parts.h)
// to the assembly (client_assembly.h), which hands them on to the clock, the
// window sides and the tag dispatcher; a test may pass a class of its own to
// watch them.

#include "character_settings.h"
#include "settings_view.h"
#include "setting_effects.h"
#include "tag_receivers.h"

// The settings the main window reads: every setting of the character table
// (character_settings.h), from the current record, and the system-wide ones
// its status report carries.
struct zorv_mw_settings
{
  int system_audio;
  int voting_reminders;
#define MW_SETTING_FIELD(field, ...) int field;
  CHARACTER_SETTINGS(MW_SETTING_FIELD)
#undef MW_SETTING_FIELD
};

// The values of a fresh record and a fresh system configuration, taken from
// the configuration's defaults tables (vconfig.cpp, system_config.cpp).
void zorv_mw_settings_defaults(zorv_mw_settings *out);

class main_window_parts : public sound_tags, public audio_switch
{
 public:
  virtual ~main_window_parts() = default;

  // Configuration: saves the system file and the character files; 1 on success.
  virtual int save_system_config() = 0;

  // Starts the browser with the URL; 1 on success.
  virtual int start_browser(const char *url) = 0;

  // Audio output: started and stopped also as the settings' audio side
  // (audio_switch), released at the end.
  int start_audio() override = 0;
  void stop_audio() override = 0;
  virtual void release_audio() = 0;
  // A sound tag: played through the soundpack.
  void sound(const char *data) override = 0;
};

// The settings now in force, as one snapshot: a copy of what the
// configuration's settings_view reads (a fresh record's values without a
// current record), the character's and the system-wide ones. The window
// lays out, draws its background from and reports in the status line what
// this gives; its panels ask the settings source of their panel_peers
// (config/panel_settings_view.h), which answers from the same view. A setting added to the table is in the
// snapshot with no more code.
void mw_read_settings(const settings_view &settings, zorv_mw_settings *out);

#endif
