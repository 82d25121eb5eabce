/*
 * Gives each configuration test a fresh HOME holding its own .Brenmoor directory, a reset system
 * configuration, and config_hooks pointed at lambdas that record what the setters asked for into
 * the running fixture. The lambdas capture nothing, so they reach the fixture through the static
 * active pointer, which SetUp sets and TearDown clears after putting the default hooks back. Tests
 * then read marks, actions and the counters; clear_records empties them between steps.
 */
#ifndef TESTS_CLIENT_CONFIG_FIXTURE_H
#define TESTS_CLIENT_CONFIG_FIXTURE_H

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <string>
#include <utility>
#include <vector>

#include "config_dir.h"
#include "config_hooks.h"
#include "system_config.h"
#include "test_helpers.h"
#include "vconfig.h"

// A private configuration directory under a fresh HOME, an empty system
// configuration, and hooks that record what the setters asked for.
class ConfigTest : public ::testing::Test
{
 public:
  // Set in SetUp before any hook can fire; every hook dereferences it, so it must not be null
  // while a test runs.
  static inline ConfigTest *active = nullptr;
  std::vector<std::pair<int, int>> marks;    // menu id, checked
  std::vector<std::pair<int, int>> actions;  // panel action, value
  int reports = 0;
  int playing = 0;
  // What the start_audio hook returns: 1 unless a test changes it.
  int audio_starts = 1;
  int audio_stops = 0;

 protected:
  temp_dir home;
  std::string dir;

  void SetUp() override
  {
    // HOME must change first: the config directory is then expected at HOME/.Brenmoor.
    setenv("HOME", home.path().c_str(), 1);
    ASSERT_TRUE(zorv_client_set_up_config_directory("Brenmoor"));
    dir = home.path() + "/.Brenmoor";
    ASSERT_EQ(dir, zorv_client_get_config_directory());
    reset_system_config();
    active = this;
    config_hooks.mark_menu_item = [](int id, int checked) { active->marks.push_back({id, checked}); };
    config_hooks.raise_status_report = []() { active->reports++; };
    config_hooks.is_playing = []() { return active->playing; };
    config_hooks.panel_action = [](int action, int value) { active->actions.push_back({action, value}); };
    config_hooks.start_audio = []() { return active->audio_starts; };
    config_hooks.stop_audio = []() { active->audio_stops++; };
  }

  void TearDown() override
  {
    reset_system_config();
    // Restoring the defaults here keeps a later hook call from going through the nulled active
    // pointer.
    config_hooks = config_default_hooks;
    active = NULL;
  }

  void clear_records()
  {
    marks.clear();
    actions.clear();
    // playing, audio_starts and audio_stops are left as they are.
    reports = 0;
  }

  std::string file(const std::string &name) const { return dir + "/" + name; }

  void write_char_file(const std::string &name, const std::string &text)
  {
    // The mkdir result is ignored, so a second call for a directory that already exists still
    // writes the file.
    mkdir((dir + "/char_configs").c_str(), 0700);
    write_file(file("char_configs/" + name + ".cfg"), text);
  }

  // A current record, as start-up leaves one.
  VConfig *start_default()
  {
    VConfig::setup_default_config("");
    return system_config.current_char_cfg;
  }
};

#endif
