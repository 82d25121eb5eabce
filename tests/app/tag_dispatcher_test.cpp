/*
 * Tests the tag dispatcher at two levels: first its pure classifiers and parsers, then the
 * dispatcher inside a recorded game session without a window. There, each tag or text run is
 * checked against the lines the recording receivers log. dispatcher_parts sends tags through
 * process_tagged_data and plain text through route_received_text, so each test's call order is the
 * order the game's data arrives. printed_tag_names reads the dispatcher's own printed table, so
 * the coverage tests follow that table rather than a hand-kept list. LogCapture checks how
 * repeated warnings are logged.
 */
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game_recorders.h"
#include "log_capture.h"
#include "game_session.h"
#include "tag_dispatcher.h"

// Names match exactly and by case: "Login" and "hpx" are unknown. The button families need a
// number from 1 up after their prefix, so "bf12" is TAG_FKEY_BUTTON while "bf0", "bf", "b0" and
// "bx" are unknown.
TEST(TagDispatcher, EveryNameReachesItsReceiver)
{
  struct
  {
    const char *name;
    tag_kind kind;
  } cases[] = {
      {"login", TAG_LOGIN},       {"dirs", TAG_DIRS},         {"combat", TAG_COMBAT},
      {"ncombat", TAG_NCOMBAT},   {"uuid", TAG_UUID},         {"enemyhp", TAG_ENEMYHP},
      {"group", TAG_GROUP},       {"xpp", TAG_XPP},           {"event", TAG_EVENT},
      {"hp", TAG_HP},             {"sound", TAG_SOUND},       {"window_create", TAG_WINDOW_CREATE},
      {"append", TAG_APPEND},     {"unappend", TAG_UNAPPEND}, {"chdiv", TAG_CHDIV},
      {"chudiv", TAG_CHUDIV},     {"divert", TAG_DIVERT},     {"undivert", TAG_UNDIVERT},
      {"config", TAG_CONFIG},     {"bf3", TAG_FKEY_BUTTON},   {"bf12", TAG_FKEY_BUTTON},
      {"b3", TAG_HINT_BUTTON},    {"bf0", TAG_UNKNOWN},       {"bx", TAG_UNKNOWN},
      {"b0", TAG_UNKNOWN},        {"Login", TAG_UNKNOWN},     {"", TAG_UNKNOWN},
      {"b", TAG_UNKNOWN},         {"bf", TAG_UNKNOWN},        {"hpx", TAG_UNKNOWN},
  };
  // Streaming the name into the expectation names the failing row.
  for (const auto &c : cases)
    EXPECT_EQ(c.kind, classify_tag(c.name)) << c.name;
}

TEST(TagDispatcher, Events)
{
  EXPECT_EQ(EVENT_VCPONG, classify_event("vcpong"));
  // "vcpong" matches only in lower case, while "colorflash" matches in any case and with arguments
  // after it. "logoff" must be the whole data.
  EXPECT_EQ(EVENT_UNKNOWN, classify_event("VCPONG"));
  EXPECT_EQ(EVENT_COLORFLASH, classify_event("CoLoRfLaSh ff0000 00ff00 40"));
  EXPECT_EQ(EVENT_NEWCREATE, classify_event("newcreate"));
  EXPECT_EQ(EVENT_LOGOFF, classify_event("logoff"));
  EXPECT_EQ(EVENT_UNKNOWN, classify_event("logoff now"));
}

TEST(TagDispatcher, VitalsValues)
{
  zorv_vitals_values v;
  vitals_values_reset(&v);
  EXPECT_EQ(0, parse_hp_tag(&v, "10 20 30"));  // missing words: stored, no repaint
  EXPECT_EQ(10, v.vitals[0]);
  EXPECT_EQ(30, v.vitals[2]);
  // A return of 1 means a full set of six words changed the stored vitals; the same six again
  // return 0.
  EXPECT_EQ(1, parse_hp_tag(&v, "10 20 30 40 50 60"));
  EXPECT_EQ(0, parse_hp_tag(&v, "10 20 30 40 50 60"));
  // Empty data returns 0, and the test expects vitals[0] to read 0 while vitals[1] keeps 20.
  EXPECT_EQ(0, parse_hp_tag(&v, ""));
  EXPECT_EQ(0, v.vitals[0]);
  EXPECT_EQ(20, v.vitals[1]);
  // A word too large for an int is clamped: 99999999999 is stored as 2147483647.
  EXPECT_EQ(1, parse_hp_tag(&v, "x 20 30 40 50 99999999999"));
  EXPECT_EQ(2147483647, v.vitals[5]);

  EXPECT_EQ(1, parse_xpp_tag(&v, "5 9 1"));
  // The first two words land swapped: "5 9 1" gives xp[0]=9, xp[1]=5 and xp[2]=1, with the rest
  // zero.
  EXPECT_EQ((std::vector<int>{9, 5, 1, 0, 0, 0, 0, 0}), std::vector<int>(v.xp, v.xp + 8));
  EXPECT_EQ(0, parse_xpp_tag(&v, "1 5 9"));

  int has_name = 0;
  // The percent comes first and the rest of the data is the name. A changed percent alone returns
  // 1, and an unchanged repeat returns 0.
  EXPECT_EQ(1, parse_enemyhp_tag(&v, "55 a rat", &has_name));
  EXPECT_EQ(1, has_name);
  EXPECT_STREQ("a rat", v.enemy_name.text());
  EXPECT_EQ(1, parse_enemyhp_tag(&v, "40 a rat", &has_name));
  EXPECT_EQ(0, parse_enemyhp_tag(&v, "40 a rat", &has_name));
  // A percent without a name is still stored, but has_name drops to 0.
  EXPECT_EQ(0, parse_enemyhp_tag(&v, "30", &has_name));
  EXPECT_EQ(0, has_name);
  EXPECT_EQ(30, v.enemy_percent);
}

TEST(TagDispatcher, DirsMaskAndLoginName)
{
  // "on" without letters gives -1, and a word other than "on" gives 0. "on BC" sets bits 5 and 1,
  // which is 34.
  EXPECT_EQ(-1, dirs_exit_mask("on"));
  EXPECT_EQ((1 << 5) | 2, dirs_exit_mask("on BC"));
  EXPECT_EQ(0, dirs_exit_mask("bad AA"));
  // Letters outside the expected range still give a mask that is not negative and fits in ten
  // bits.
  EXPECT_GE(dirs_exit_mask("on \x01\x01"), 0);
  EXPECT_LT(dirs_exit_mask("on zz"), 1024);
  zorv_text_buffer name;
  // Only the text before the first newline is kept, and a 7000-character name is cut to 5999.
  login_character_name("Tarn\nmore text", &name);
  EXPECT_STREQ("Tarn", name.text());
  login_character_name(std::string(7000, 'n').c_str(), &name);
  EXPECT_EQ(5999, name.length());
}

// ---- The dispatcher in a game session without a window ----

namespace
{
using lines = std::vector<std::string>;

struct dispatcher_parts : recorded_game
{

  // The length passed to the dispatcher is strlen, so the data must end with a NUL.
  void tag(const char *name, const char *data) { session.tags().process_tagged_data(name, data, (int)strlen(data)); }
  void text(const char *run) { session.tags().route_received_text(run, (int)strlen(run)); }
};

// The dispatcher's tag names as it prints them, the button families as one
// member each.
std::vector<std::string> printed_tag_names()
{
  char *text = nullptr;
  size_t size = 0;
  // print_tag_tables writes into a heap buffer. text and size are valid only after fclose, and the
  // buffer is freed once it has been copied into the string.
  FILE *out = open_memstream(&text, &size);
  print_tag_tables(out);
  fclose(out);
  std::vector<std::string> names;
  std::istringstream in(std::string(text, size));
  free(text);
  std::string kind, name;
  // Rows come as word pairs, and only rows whose first word is "tag" count. The placeholder family
  // names become bf3 and b3, which classify_tag accepts.
  while (in >> kind >> name)
    if (kind == "tag")
      names.push_back(name == "bf<number>" ? "bf3" : name == "b<number>" ? "b3" : name);
  return names;
}
}  // namespace

TEST(TagDispatcher, EveryTagOfTheTableLandsWithItsReceiver)
{
  struct
  {
    const char *name;
    const char *data;
    lines expected;
  } cases[] = {
      {"login", "Tarn\nrest", {"character Tarn", "password off", "playing panels"}},
      {"map", "abc", {"map map abc"}},
      {"walkfail", "n", {"map walkfail n"}},
      {"dirs", "on AC", {"direction buttons 1", "exits 2"}},
      {"areaname", "Old Road", {"map areaname Old Road"}},
      {"combat", "", {"combat 1"}},
      {"ncombat", "", {"combat 0", "vitals changed"}},
      {"uuid", "abc-123", {"identity changed"}},
      {"enemyhp", "50 an orc", {"vitals changed", "vitals bar 1"}},
      {"group", "1 2 3", {"group 1 2 3"}},
      {"xpp", "3 1 2", {"vitals changed"}},
      {"event", "vcpong", {"ping reply"}},
      {"hp", "1 2 3 4 5 6", {"vitals changed"}},
      {"sound", "door.ogg", {"sound door.ogg"}},
      {"bclear", "", {"chat bclear "}},
      {"window_create", "chat\nChat", {"create popup chat\nChat"}},
      {"append", "nowhere", {"reset colors main", "say \n", "say Sorry, no popup window by that name has been defined.\n",
                             "say \n", "refresh main"}},
      {"unappend", "", {}},
      {"chdiv", "tells", {"channel divert tells"}},
      {"chudiv", "", {"channel undivert"}},
      {"divert", "chat", {"hold and clear popup"}},
      {"undivert", "", {}},
      {"config", "font 12", {"config font 12"}},
      {"skystate", "3", {"status skystate 3"}},
      {"icons", "1 0 1", {"status icons 1 0 1"}},
      {"bf3", "look", {"fkey bf3 look"}},
      {"b3", "north", {"hint b3 north"}},
  };
  for (const auto &c : cases)
  {
    // A fresh session per row keeps one row's log lines out of the next row's expectation.
    dispatcher_parts p;
    // Audio must be on for the sound tag to reach its receiver.
    p.record.settings.system_audio_enable = 1;
    p.tag(c.name, c.data);
    EXPECT_EQ(c.expected, p.log.take()) << c.name;
  }
  // Every tag the dispatcher works out itself is in the table above; a
  // panel side's row, there or not, reaches its side with its data alone.
  for (const std::string &name : printed_tag_names())
  {
    bool listed = false;
    for (const auto &c : cases)
      listed = listed || name == c.name;
    // A name taken by a panel side is forwarded as the side's name, the tag name and the data
    // unchanged: "map areaname 1 some data".
    const char *side = automap_panels::takes_tag(name.c_str())  ? "map"
                       : status_panels::takes_tag(name.c_str()) ? "status"
                       : chat_panels::takes_tag(name.c_str())   ? "chat"
                                                                : nullptr;
    if (!side)
    {
      EXPECT_TRUE(listed) << name;
      continue;
    }
    dispatcher_parts p;
    p.tag(name.c_str(), "1 some data");
    EXPECT_EQ((lines{std::string(side) + " " + name + " 1 some data"}), p.log.take()) << name;
  }
  // An unknown name and a wrongly cased login both log nothing and leave the state at not logged
  // in.
  dispatcher_parts p;
  p.tag("nosuchtag", "x");
  p.tag("Login", "Tarn");
  EXPECT_TRUE(p.log.take().empty());
  EXPECT_EQ(GAME_STATE_NOT_LOGGED_IN, p.session.game_state());
}

// A name the dispatcher works out itself, or one row of exactly one panel
// side: a name in two places would leave one of them silently unreached.
TEST(TagDispatcher, EveryNameHasOneReceiver)
{
  std::set<std::string> seen;
  for (const std::string &name : printed_tag_names())
  {
    // insert returns false for a name the table prints twice.
    EXPECT_TRUE(seen.insert(name).second) << name << " is listed twice";
    int sides = automap_panels::takes_tag(name.c_str()) + status_panels::takes_tag(name.c_str()) +
                chat_panels::takes_tag(name.c_str());
    // A name classify_tag knows must be claimed by no side, and an unknown one by exactly one
    // side.
    EXPECT_EQ(classify_tag(name.c_str()) == TAG_UNKNOWN ? 1 : 0, sides) << name;
  }
  // The sides' names compare exactly, as the dispatcher's own do.
  for (const char *name : {"Areaname", "areaname ", "SKYSTATE", "bclea", ""})
    EXPECT_EQ(0, automap_panels::takes_tag(name) + status_panels::takes_tag(name) + chat_panels::takes_tag(name))
        << name;
  // A null name is claimed by no side.
  EXPECT_EQ(0, automap_panels::takes_tag(nullptr));
}

TEST(TagDispatcher, PopupsTakeTheTextUntilTheyLetGo)
{
  dispatcher_parts p;
  p.tag("append", "chat");
  p.text("one");
  p.tag("unappend", "");
  p.text("two");
  p.tag("divert", "chat");
  p.text("three");
  p.tag("undivert", "");
  p.text("four");
  EXPECT_EQ((lines{"text popup one", "refresh popup", "follow end popup", "text main two", "hold and clear popup",
                   "text popup three", "release in place popup", "text main four"}),
            p.log.take());
  // An undivert of a display that holds nothing back draws it and lets it go.
  p.tag("divert", "chat");
  // With nothing held back, undivert takes the refresh-and-release path rather than release in
  // place.
  p.receivers.popup_held = 0;
  p.tag("undivert", "");
  EXPECT_EQ((lines{"hold and clear popup", "refresh popup", "release popup"}), p.log.take());
  EXPECT_EQ(p.displays.main(), p.session.output_target());
}

TEST(TagDispatcher, AChannelDivertCopiesToTheMainOutputAsTheSettingsSay)
{
  struct
  {
    int enable, dupe;
    lines expected;
  } cases[] = {
      {0, 0, {"channel divert tells", "channel text hi", "text main hi", "channel undivert", "text main after"}},
      {1, 1, {"channel divert tells", "channel text hi", "text main hi", "channel undivert", "text main after"}},
      {1, 0, {"channel divert tells", "channel text hi", "channel undivert", "text main after"}},
  };
  for (const auto &c : cases)
  {
    dispatcher_parts p;
    p.record.record.set_setting(SETTING_channel_window_enable, c.enable);
    p.record.record.set_setting(SETTING_channel_window_dupe, c.dupe);
    p.tag("chdiv", "tells");
    p.text("hi");
    p.tag("chudiv", "");
    p.text("after");
    EXPECT_EQ(c.expected, p.log.take()) << c.enable << c.dupe;
  }
}

TEST(TagDispatcher, SettingsThatAreOffKeepTheFiguresButNotTheRepaint)
{
  dispatcher_parts p;
  p.record.record.set_setting(SETTING_exp_display, 0);
  p.record.record.set_setting(SETTING_enemy_hpbar_enable, 0);
  p.record.record.set_setting(SETTING_colorflash_enable, 0);
  p.record.settings.system_audio_enable = 0;
  // The xpp words are still stored, swapped as usual, so xp[0] is 9 although the experience
  // display is off.
  p.tag("xpp", "7 9");
  p.tag("sound", "door.ogg");
  p.tag("event", "colorflash ff0000 000000 40");
  // Empty enemyhp data resets the enemy to -1 and "(no enemy)", and logs "vitals enemy 0" even
  // with the enemy bar off.
  p.tag("enemyhp", "");
  EXPECT_EQ((lines{"vitals enemy 0"}), p.log.take());
  EXPECT_EQ(9, p.session.vitals().xp[0]);
  EXPECT_EQ(-1, p.session.vitals().enemy_percent);
  EXPECT_STREQ("(no enemy)", p.session.vitals().enemy_name.text());
  // On, the flash goes to where text goes.
  p.record.record.set_setting(SETTING_colorflash_enable, 1);
  // Setting the output target to the popup makes the flash log "popup".
  p.session.set_output_target(p.displays.popup());
  p.tag("event", "ColorFlash ff0000 000000 40");
  EXPECT_EQ((lines{"colorflash popup ff0000 000000 40"}), p.log.take());
}

// An enemy's name shows the vitals bar while any of its three bars is on,
// whichever: every combination of the HP bars, the enemy bar and the
// experience display.
TEST(TagDispatcher, AnEnemyShowsTheVitalsBarWhileAnyOfItsBarsIsOn)
{
  dispatcher_parts p;
  for (int mask = 0; mask < 8; mask++)
  {
    p.record.record.set_setting(SETTING_hpbar_enable, (mask & 1) != 0);
    p.record.record.set_setting(SETTING_enemy_hpbar_enable, (mask & 2) != 0);
    p.record.record.set_setting(SETTING_exp_display, (mask & 4) != 0);
    // The mask is part of the name so that each round is a change. An unchanged repeat would
    // return no repaint, as in the VitalsValues test.
    std::string name = "50 an orc of the band " + std::to_string(mask);
    p.tag("enemyhp", name.c_str());
    EXPECT_EQ((lines{"vitals changed", mask ? "vitals bar 1" : "vitals bar 0"}), p.log.take())
        << "hp bars " << (mask & 1) << ", enemy bar " << (mask >> 1 & 1) << ", experience " << (mask >> 2 & 1);
  }
}

TEST(TagDispatcher, EventsSetTheGameState)
{
  dispatcher_parts p;
  // newcreate moves to creating, login to playing and logoff to logging off. An unknown event
  // leaves the state as it was.
  p.tag("event", "newcreate");
  EXPECT_EQ(GAME_STATE_CREATING, p.session.game_state());
  p.tag("login", "");
  EXPECT_EQ(GAME_STATE_PLAYING, p.session.game_state());
  EXPECT_EQ(1, p.session.status_report_pending());
  p.tag("event", "logoff");
  EXPECT_EQ(GAME_STATE_LOGGING_OFF, p.session.game_state());
  p.tag("event", "nonsense");
  EXPECT_EQ(GAME_STATE_LOGGING_OFF, p.session.game_state());
  // A login without a name changes no record.
  EXPECT_EQ((lines{"password off", "playing panels"}), p.log.take());
}

namespace
{
// An empty fixture, so the test gets LogCapture's logged, count_logged and log helpers.
class TagDispatcherLog : public LogCapture
{
};
}  // namespace

// What the dispatcher warns about, the game may send many times: each
// distinct unknown tag, unknown event and bad "dirs" list is logged and
// named, back to back; a flood of one is counted, not written again.
TEST_F(TagDispatcherLog, EveryDistinctWarningIsLoggedAndNamed)
{
  dispatcher_parts p;
  // There are 200 rounds with 2 names and 3 kinds of warning, 1200 warnings in all. Each distinct
  // text must still appear.
  for (int round = 0; round < 200; round++)
    for (const char *n : {"1", "2"})
    {
      p.tag((std::string("nosuch") + n).c_str(), "");
      p.tag("event", (std::string("nosuchword") + n).c_str());
      p.tag("dirs", (std::string("bogus") + n).c_str());
    }
  for (const char *n : {"1", "2"})
  {
    SCOPED_TRACE(n);
    EXPECT_TRUE(logged(std::string("Warning in tag_dispatcher::process_tagged_data(), no handler for tag 'nosuch") + n +
                       "'.\n"));
    EXPECT_TRUE(logged(std::string("Warning in tag_dispatcher::process_tagged_data(), got unhandled event 'nosuchword") +
                       n + "'.\n"));
    EXPECT_TRUE(logged(std::string("Warning in tag_dispatcher::process_tagged_data(), bad dirs string 'bogus") + n +
                       "'.\n"));
  }
  // Fewer than 120 warning lines may be written, so repeats must be counted rather than each
  // written again.
  EXPECT_LT(count_logged("Warning in tag_dispatcher::process_tagged_data()"), 3 * 2 * 20) << log();
}
