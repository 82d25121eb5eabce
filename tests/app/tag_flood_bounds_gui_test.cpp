// Ordinary tags repeated by the hundred thousand, fed through the stream
// parser of a real main window as one tick's reading: each costs a bounded
// amount. Map blocks waiting for a slide hold a few blocks' memory; logins
// under new names make at most CHAR_RECORD_LIMIT records and files and one
// layout; identifiers cause one save every few seconds, which rewrites only
// the file that changed; "config" switches take effect in the record at
// once and cost one layout.
#include <gtest/gtest.h>
#include <dirent.h>
#include <malloc.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include "assembly_setup.h"
#include "automap_panel.h"
#include "automap_renderer.h"
#include "config_file_text.h"
#include "debug_log.h"
#include "main_window_fixture.h"
#include "program_session.h"
#include "system_config.h"
#include "test_helpers.h"
#include "time_text.h"
#include "vconfig.h"
#include "repeated_text.h"

namespace
{
std::string tag_bytes(const std::string &name, const std::string &data)
{
  return ";s" + name + ";" + data + ";e" + name + ";";
}

// Every ".cfg" file in a folder; with remove set they are deleted.
int cfg_files(const std::string &dir, bool remove = false)
{
  int n = 0;
  DIR *d = opendir(dir.c_str());
  if (!d)
    return 0;
  while (struct dirent *e = readdir(d))
  {
    size_t l = strlen(e->d_name);
    if (l > 4 && strcmp(e->d_name + l - 4, ".cfg") == 0)
    {
      n++;
      if (remove)
        unlink((dir + "/" + e->d_name).c_str());
    }
  }
  closedir(d);
  return n;
}

int count_occurrences(const std::string &text, const std::string &what)
{
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    n++;
  return n;
}

int record_count()
{
  int n = 0;
  for (VConfig *r = system_config.records.get(); r; r = r->next())
    n++;
  return n;
}

class TagFloodBounds : public MainWindowTest
{
 protected:
  std::string dir;
  temp_dir logs;
  void SetUp() override
  {
    use_test_config_directory(&dir);
    clean_files();
    make_program_fonts();
    reset_system_config();
    VConfig::setup_default_config("");
    MainWindowTest::SetUp();
    // Only the test's own readings happen: no tick may connect.
    mw->timers().tick_timer().Stop();
    if (zorv_client_debug_logfile_is_open())
      zorv_client_debug_logfile_close();
    zorv_client_set_debug_logfile_name(logs.file("log.txt").c_str());
    zorv_set_log_level(1);
    mw->settings_store().login_config_switch("Tarn");
    mw->session().set_game_state(GAME_STATE_PLAYING);
  }
  void TearDown() override
  {
    if (zorv_client_debug_logfile_is_open())
      zorv_client_debug_logfile_close();
    MainWindowTest::TearDown();
    clean_files();
  }
  void clean_files()
  {
    cfg_files(dir + "/char_configs", true);
    unlink((dir + "/brenmoor.cfg").c_str());
  }
  // One tick's reading of game bytes, and what the tick does after it.
  void tick_reading(const std::string &bytes)
  {
    mw->deferred().start_gathering();
    mw->session().process_rx_text(bytes.data(), (int)bytes.size());
    mw->deferred().stop_gathering();
    mw->deferred().run();
  }
  zorv_automap_renderer *renderer() { return &mw->panels().automap().panel()->map_view(); }
};
}  // namespace

TEST_F(TagFloodBounds, MapBlocksDuringASlideHoldAFewBlocks)
{
  tick_reading(tag_bytes("map", "A"));  // starts a slide: the next blocks wait
  ASSERT_TRUE(renderer()->is_moving());
  size_t heap_before = mallinfo2().uordblks;
  tick_reading(repeated(tag_bytes("map", "A"), 300000) + tag_bytes("map", "B"));
  size_t heap_after = mallinfo2().uordblks;
  long grown = (long)heap_after - (long)heap_before;
  printf("heap grown by %ld bytes after 300000 map blocks\n", grown);
  EXPECT_LT(grown, 256 * 1024);
  EXPECT_EQ(AUTOMAP_QUEUE_MAX, renderer()->model().queue_length());
  EXPECT_EQ(300001 - AUTOMAP_QUEUE_MAX, renderer()->model().queue_dropped());
  // The newest block is kept and shown last: its slide is the eastward one.
  for (int step = 0; step < 10000 && renderer()->model().queue_length() > 0; step++)
    renderer()->animation_step();
  EXPECT_EQ(0, renderer()->model().queue_length());
  EXPECT_EQ(-2 * renderer()->model().cell_size(), renderer()->model().dx());
  EXPECT_EQ(0, renderer()->model().dy());
}

TEST_F(TagFloodBounds, LoginsUnderNewNamesMakeFewRecordsAndOneLayout)
{
  std::string logins;
  for (int i = 1; i <= 5000; i++)
  {
    char name[16];
    snprintf(name, sizeof(name), "C%05d", i);
    logins += tag_bytes("login", name);
  }
  long layouts = mw->deferred().layouts_done();
  tick_reading(logins);
  EXPECT_EQ(layouts + 1, mw->deferred().layouts_done());
  EXPECT_EQ("Brenmoor - Player C05000", std::string(mw->window().GetTitle().utf8_str()));
  // Tarn, C00001 .. C00199, and the record of the one played now; those
  // past the cap that were left unchanged are gone.
  EXPECT_EQ(CHAR_RECORD_LIMIT + 1, record_count());
  EXPECT_TRUE(system_config.current_char_cfg->provisional());
  EXPECT_EQ(1, count_occurrences(read_file(logs.file("log.txt")),
                                 "new character records were made since the client started"));
  // While playing a save writes a bounded batch; the saves after it the rest.
  int saves = 1;
  while (!mw->deferred().save_config_now() && config_save_incomplete() && saves < CHAR_RECORD_LIMIT)
    saves++;
  EXPECT_FALSE(config_save_incomplete());
  EXPECT_LE(saves, CHAR_RECORD_LIMIT / CHAR_SAVE_BATCH + 2);
  int files = cfg_files(dir + "/char_configs");
  printf("character files after 5000 logins under new names: %d\n", files);
  EXPECT_EQ(CHAR_RECORD_LIMIT, files);
  // The record played past the cap is not saved while playing (no change
  // of the player's): the next start is not in it.
  EXPECT_NE(0, access((dir + "/char_configs/C05000.cfg").c_str(), F_OK));
  EXPECT_EQ("", config_value(read_file(dir + "/brenmoor.cfg"), "curr_config"));

  // A character whose file exists still gets its own record. The game's
  // own "config" change to the record played past the cap is no change of
  // the player's: it is dropped once left, never written.
  tick_reading(tag_bytes("config", "hint_buttons disable") + tag_bytes("login", "C00007") +
               tag_bytes("login", "Tarn"));
  EXPECT_STREQ("Tarn", system_config.current_char_cfg->name());
  EXPECT_EQ(nullptr, VConfig::find("C05000"));
  EXPECT_EQ(CHAR_RECORD_LIMIT, record_count());
  EXPECT_EQ(layouts + 2, mw->deferred().layouts_done());
}

TEST_F(TagFloodBounds, IdentifiersAreSavedOnceInAWhileAndOnlyWhatChanged)
{
  ASSERT_TRUE(mw->deferred().save_config_now());
  long saves = mw->deferred().saves_done(), written = config_files_written();
  // Long after the last save, an identifier is saved on the tick that read it.
  mw->deferred().set_last_save_time(mw->deferred().last_save_time() - MW_SAVE_GAP_MS);
  tick_reading(repeated(tag_bytes("uuid", "3f2a9c41-77b0"), 10000));
  EXPECT_EQ(saves + 1, mw->deferred().saves_done());
  EXPECT_EQ("3f2a9c41-77b0", config_value(read_file(dir + "/brenmoor.cfg"), "uuid"));
  // Tarn's record did not change: only the system file was written.
  EXPECT_EQ(written + 1, config_files_written());
  // More within the next seconds wait; each later tick just looks at the clock.
  for (int tick = 0; tick < 20; tick++)
    tick_reading(repeated(tag_bytes("uuid", "5e5e-" + std::to_string(tick)), 500));
  EXPECT_EQ(saves + 1, mw->deferred().saves_done());
  EXPECT_EQ(1, mw->deferred().save_waiting());
  // Once the gap has passed the newest one is written, once.
  mw->deferred().set_last_save_time(mw->deferred().last_save_time() - MW_SAVE_GAP_MS);
  tick_reading("");
  tick_reading("");
  EXPECT_EQ(saves + 2, mw->deferred().saves_done());
  EXPECT_EQ("5e5e-19", config_value(read_file(dir + "/brenmoor.cfg"), "uuid"));
  EXPECT_EQ(written + 2, config_files_written());

  // Refused identifiers fill no log: a line a second at most, and the
  // count of the rest (a busy machine may stretch the flood across more
  // than one second; a line per identifier would be 10,000).
  long long first_second = zorv_monotonic_ms() / 1000;
  tick_reading(repeated(tag_bytes("uuid", "has space"), 10000));
  long long seconds_crossed = zorv_monotonic_ms() / 1000 - first_second;
  EXPECT_LE(count_occurrences(read_file(logs.file("log.txt")), "refused uuid"), 2 + seconds_crossed);
  EXPECT_EQ(saves + 2, mw->deferred().saves_done());
}

TEST_F(TagFloodBounds, ConfigSwitchesTakeEffectAtOnceAndLayOutOnce)
{
  long layouts = mw->deferred().layouts_done();
  mw->session().set_status_report_pending(0);
  std::string flip = tag_bytes("config", "hint_buttons disable") + tag_bytes("config", "hint_buttons enable") +
                     tag_bytes("config", "exp_bar disable") + tag_bytes("config", "exp_bar enable");
  tick_reading(repeated(flip, 25000) + tag_bytes("config", "hint_buttons disable"));
  printf("layouts for 100001 config tags: %ld\n", mw->deferred().layouts_done() - layouts);
  EXPECT_EQ(layouts + 1, mw->deferred().layouts_done());
  EXPECT_EQ(0, mw->settings_store().view().hint_button_enable());
  EXPECT_EQ(1, mw->settings_store().view().exp_display());
  EXPECT_EQ(1, mw->session().status_report_pending());
  // A reading without tags lays nothing out.
  tick_reading("");
  EXPECT_EQ(layouts + 1, mw->deferred().layouts_done());
}
TEST_F(TagFloodBounds, EveryOtherTagRepeatedLeavesTheLogSmallAndLaysOutOnce)
{
  // Pairs that change something each time, and the malformed forms.
  const struct
  {
    const char *name;
    std::string a, b;
  } floods[] = {
      {"dirs", tag_bytes("dirs", "on KV"), tag_bytes("dirs", "sideways AB")},
      {"skystate", tag_bytes("skystate", "110 1 720 Noon"), tag_bytes("skystate", "x")},
      {"icons", tag_bytes("icons", "10100"), tag_bytes("icons", "01011")},
      {"hint button", tag_bytes("b1", "Look\nlook"), tag_bytes("b1", "Go")},
      {"function key", tag_bytes("bf1", "Heal"), tag_bytes("bf0", "Hurt")},
      {"group", tag_bytes("group", "80 100 35 50 70 80 Tarn"),
       tag_bytes("group", "80 100 35 50 70 80 Tarn\n60 100 20 40 75 80 .Mira")},
      {"enemy", tag_bytes("enemyhp", "55 a rat"), tag_bytes("enemyhp", "")},
      {"vitals", tag_bytes("hp", "80 100 35 50 70 80"), tag_bytes("xpp", "5 9 1")},
      {"area", tag_bytes("areaname", "Market"), ";tcombat;;tncombat;"},
      {"event", tag_bytes("event", "colorflash 000000 203060 20 000000 20"), tag_bytes("event", "VCPONG")},
      {"channel", tag_bytes("chdiv", "gossip") + "hi\n;tchudiv;", ";tchudiv;"},
      {"walkfail", tag_bytes("walkfail", "2"), tag_bytes("walkfail", "9")},
      {"popup target", tag_bytes("append", "nosuch") + ";tunappend;", tag_bytes("divert", "nosuch") + ";tundivert;"},
      {"unknown", ";tzzz;", tag_bytes("config", "nosuch enable")},
  };
  for (const auto &f : floods)
  {
    SCOPED_TRACE(f.name);
    long layouts = mw->deferred().layouts_done();
    tick_reading(repeated(f.a + f.b, 5000));
    EXPECT_LE(mw->deferred().layouts_done(), layouts + 1);
  }
  std::string log = read_file(logs.file("log.txt"));
  printf("log after 140000 tags of other kinds: %zu bytes\n", log.size());
  EXPECT_LT(log.size(), 4096u) << log.substr(0, 2000);
}
