#ifndef TESTS_SUPPORT_MAIN_WINDOW_FIXTURE_H
#define TESTS_SUPPORT_MAIN_WINDOW_FIXTURE_H

#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "game_session.h"
#include "main_loop.h"
#include "test_main_hooks.h"
#include "client_assembly.h"
#include "client_parts.h"
#include "main_output_text.h"
#include "remote_server.h"
#include "system_config.h"

// A real main window with the game session attached, disconnected (no
// events are pumped, so its timers never run). The framework is booted once
// per process. said reads what the window's main output received since the
// window was made (or since said.clear()).
class MainWindowTest : public ::testing::Test
{
 protected:
  client_parts parts;
  client_assembly *mw = nullptr;
  output_said said{mw};

  void SetUp() override
  {
    static int booted = 0;
    if (!booted)
    {
      ASSERT_TRUE(booted = zorv_server_main_boot(&test_hooks, nullptr, 0));
    }
    mw = &client_assembly::open(system_config, parts, "Brenmoor", wxDefaultPosition, wxSize(984, 728));
    mw->delayed_initialization();
    mw->start_game_session();
  }
  void TearDown() override
  {
    mw->timers().tick_timer().Stop();
    mw->timers().save_timer().Stop();
    mw->timers().ping_timer().Stop();
    // Gone now, not at the toolkit's next idle (no event loop runs here):
    // its game connection leaves the main loop's list with it.
    delete &mw->window();
    mw = nullptr;
    // The program's parts change the configuration (the audio flag, for one).
    reset_system_config();
  }
  void tag(const char *name, const char *data) { mw->session().tags().process_tagged_data(name, data, (int)strlen(data)); }
};

#endif
