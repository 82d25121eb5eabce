#include <gtest/gtest.h>

#include "tag_dispatcher.h"

TEST(TagDispatcher, EveryNameReachesItsReceiver)
{
  struct
  {
    const char *name;
    tag_kind kind;
  } cases[] = {
      {"login", TAG_LOGIN},       {"map", TAG_MAP},           {"walkfail", TAG_WALKFAIL},
      {"dirs", TAG_DIRS},         {"areaname", TAG_AREANAME}, {"combat", TAG_COMBAT},
      {"ncombat", TAG_NCOMBAT},   {"uuid", TAG_UUID},         {"enemyhp", TAG_ENEMYHP},
      {"group", TAG_GROUP},       {"xpp", TAG_XPP},           {"event", TAG_EVENT},
      {"hp", TAG_HP},             {"sound", TAG_SOUND},       {"bclear", TAG_BCLEAR},
      {"window_create", TAG_WINDOW_CREATE}, {"append", TAG_APPEND}, {"unappend", TAG_UNAPPEND},
      {"chdiv", TAG_CHDIV},       {"chudiv", TAG_CHUDIV},     {"divert", TAG_DIVERT},
      {"undivert", TAG_UNDIVERT}, {"config", TAG_CONFIG},     {"skystate", TAG_SKYSTATE},
      {"icons", TAG_ICONS},       {"bf3", TAG_FKEY_BUTTON},   {"bf12", TAG_FKEY_BUTTON},
      {"b3", TAG_HINT_BUTTON},    {"bf0", TAG_UNKNOWN},       {"bx", TAG_UNKNOWN},
      {"b0", TAG_UNKNOWN},        {"Login", TAG_UNKNOWN},     {"", TAG_UNKNOWN},
      {"b", TAG_UNKNOWN},         {"bf", TAG_UNKNOWN},        {"hpx", TAG_UNKNOWN},
  };
  for (const auto &c : cases)
    EXPECT_EQ(c.kind, classify_tag(c.name)) << c.name;
}

TEST(TagDispatcher, Events)
{
  EXPECT_EQ(EVENT_VCPONG, classify_event("vcpong"));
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
  EXPECT_EQ(1, parse_hp_tag(&v, "10 20 30 40 50 60"));
  EXPECT_EQ(0, parse_hp_tag(&v, "10 20 30 40 50 60"));
  EXPECT_EQ(0, parse_hp_tag(&v, ""));
  EXPECT_EQ(0, v.vitals[0]);
  EXPECT_EQ(20, v.vitals[1]);
  EXPECT_EQ(1, parse_hp_tag(&v, "x 20 30 40 50 99999999999"));
  EXPECT_EQ(2147483647, v.vitals[5]);

  EXPECT_EQ(1, parse_xpp_tag(&v, "5 9 1"));
  EXPECT_EQ((std::vector<int>{9, 5, 1, 0, 0, 0, 0, 0}), std::vector<int>(v.xp, v.xp + 8));
  EXPECT_EQ(0, parse_xpp_tag(&v, "1 5 9"));

  int has_name = 0;
  EXPECT_EQ(1, parse_enemyhp_tag(&v, "55 a rat", &has_name));
  EXPECT_EQ(1, has_name);
  EXPECT_STREQ("a rat", v.enemy_name.text);
  EXPECT_EQ(1, parse_enemyhp_tag(&v, "40 a rat", &has_name));
  EXPECT_EQ(0, parse_enemyhp_tag(&v, "40 a rat", &has_name));
  EXPECT_EQ(0, parse_enemyhp_tag(&v, "30", &has_name));
  EXPECT_EQ(0, has_name);
  EXPECT_EQ(30, v.enemy_percent);
}

TEST(TagDispatcher, DirsMaskAndLoginName)
{
  EXPECT_EQ(-1, dirs_exit_mask("on"));
  EXPECT_EQ((1 << 5) | 2, dirs_exit_mask("on BC"));
  EXPECT_EQ(0, dirs_exit_mask("bad AA"));
  EXPECT_GE(dirs_exit_mask("on \x01\x01"), 0);
  EXPECT_LT(dirs_exit_mask("on zz"), 1024);
  zorv_text_buffer name;
  login_character_name("Tarn\nmore text", &name);
  EXPECT_STREQ("Tarn", name.text);
  login_character_name(std::string(7000, 'n').c_str(), &name);
  EXPECT_EQ(5999, name.length);
}
