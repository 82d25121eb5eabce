// The status report line, the ping arithmetic, the panel placement and the
// toolkit-string conversion: logic that needs no display.
#include <gtest/gtest.h>

#include <limits.h>

#include "client_status.h"
#include "main_layout.h"
#include "system_config.h"
#include "text_buffer.h"
#include "text_conversion.h"
#include "vconfig.h"

namespace
{
zorv_mw_settings defaults()
{
  zorv_mw_settings s;
  zorv_mw_settings_defaults(&s);
  return s;
}

std::string status_line(const zorv_mw_settings &s)
{
  zorv_text_buffer line;
  line.set("left over");
  build_client_status_line(s, &line);
  return line.text();
}
}  // namespace

TEST(ClientStatus, LineFromKnownSettings)
{
  zorv_mw_settings s = defaults();
  EXPECT_EQ("vclstatus 11011111111121101101  1  2  3", status_line(s));

  struct
  {
    void (*change)(zorv_mw_settings &);
    const char *expected;
  } cases[] = {
      {[](zorv_mw_settings &s) { s = {}; }, "vclstatus 00000000000000000000  0  0  0"},
      {[](zorv_mw_settings &s) { s.group_status_display = 2, s.current_layout = 1; },
       "vclstatus 11011111111211101101  1  2  3"},
      {[](zorv_mw_settings &s) { s.group_status_display = 5, s.current_layout = -1; },
       "vclstatus 11011111111001101101  1  2  3"},
      {[](zorv_mw_settings &s) { s.font_colors_setting = 3; }, "vclstatus 11011111111121101131  1  2  3"},
      {[](zorv_mw_settings &s) { s.font_colors_setting = 4; }, "vclstatus 11011111111121101191  1  2  3"},
      {[](zorv_mw_settings &s) { s.font_colors_setting = -1; }, "vclstatus 11011111111121101191  1  2  3"},
      {[](zorv_mw_settings &s) { s.system_audio = 7, s.voting_reminders = 0; },
       "vclstatus 11011111111121101100  1  2  3"},
      {[](zorv_mw_settings &s) { s.current_theme = 90, s.current_background_theme = 40, s.theme_bg_setting = 0; },
       "vclstatus 11011111111121101101 90 40  0"},
      {[](zorv_mw_settings &s) { s.current_theme = 123; }, "vclstatus 11011111111121101101 123  2  3"},
  };
  for (const auto &c : cases)
  {
    zorv_mw_settings changed = defaults();
    c.change(changed);
    EXPECT_EQ(c.expected, status_line(changed));
  }
}

// The window's fresh settings are the configuration's defaults tables', one
// member for each row of the setting table and the system switches, and a window without a record reads them (with the system
// file's switches as they stand).
TEST(ClientStatus, FreshSettingsComeFromTheDefaultsTables)
{
  const struct
  {
    const char *tag;
    int zorv_mw_settings::*member;
    int system;
  } rows[] = {
      {"system_audio_enable", &zorv_mw_settings::system_audio, 1},
      {"voting_reminders", &zorv_mw_settings::voting_reminders, 1},
#define MW_SETTING_ROW(field, ...) {#field, &zorv_mw_settings::field, 0},
      CHARACTER_SETTINGS(MW_SETTING_ROW)
#undef MW_SETTING_ROW
  };
  static_assert(sizeof(rows) / sizeof(rows[0]) * sizeof(int) == sizeof(zorv_mw_settings), "every member has its row");
  zorv_system_config settings = fresh_system_config();
  settings.system_audio_enable = 0;
  zorv_mw_settings fresh = defaults(), read;
  mw_read_settings(settings_view(settings), &read);
  for (const auto &row : rows)
  {
    SCOPED_TRACE(row.tag);
    int value = -1;
    ASSERT_TRUE(row.system ? system_setting_default(row.tag, &value) : record_setting_default(row.tag, &value));
    EXPECT_EQ(value, fresh.*row.member);
    EXPECT_EQ(row.member == &zorv_mw_settings::system_audio ? 0 : value, read.*row.member);
  }
}

TEST(ClientStatus, PingRoundTripIn64Bits)
{
  EXPECT_EQ(0, ping_round_trip_ms(1000, 1000));
  EXPECT_EQ(0, ping_round_trip_ms(1999, 1000));  // truncated
  EXPECT_EQ(1, ping_round_trip_ms(2000, 1000));
  // Wall-clock microseconds of today: the difference overflows 32 bits.
  int64_t sent = 1700000000LL * 1000000;
  EXPECT_EQ(250, ping_round_trip_ms(sent + 250400, sent));
  EXPECT_EQ(3000000, ping_round_trip_ms(sent + 3000000000LL, sent));
  // More than INT_MAX milliseconds, and a clock that went backwards.
  EXPECT_EQ(INT_MAX, ping_round_trip_ms(sent, 0));
  EXPECT_EQ(INT_MAX, ping_round_trip_ms(INT64_MAX, INT64_MIN));
  EXPECT_EQ(0, ping_round_trip_ms(sent, sent + 5000));
  EXPECT_EQ(0, ping_round_trip_ms(INT64_MIN, INT64_MAX));
}

namespace
{
zorv_layout_input window(int w, int h, int state = 0)
{
  zorv_layout_input in = {};
  in.width = w;
  in.height = h;
  in.game_state = state;
  in.automap_width = 200;
  in.automap_height = 150;
  in.group_needed_height = 80;
  in.fkey_row_width = 300;
  return in;
}

void expect_rect(const zorv_layout_rect &r, int x, int y, int w, int h, const char *what)
{
  EXPECT_TRUE(r.shown) << what;
  EXPECT_EQ(x, r.x) << what;
  EXPECT_EQ(y, r.y) << what;
  EXPECT_EQ(w, r.w) << what;
  EXPECT_EQ(h, r.h) << what;
}
}  // namespace

TEST(MainLayout, DefaultsInLayoutTwo)
{
  zorv_main_layout l;
  compute_main_layout(defaults(), window(984, 700), &l);
  EXPECT_FALSE(l.direction_pad.shown);
  expect_rect(l.hint_buttons, 984 - 99, 2, 97, 698, "hints");
  expect_rect(l.automap, 2, 700 - 2 - 150, 200, 150, "automap");
  expect_rect(l.group_display, 2, 700 - 150 - 12 - 80, 200, 80, "group");
  EXPECT_EQ(204, l.left);
  EXPECT_EQ(984 - 101, l.right);
  expect_rect(l.fkey_row, 204, 654, 300, 46, "fkeys");
  expect_rect(l.popup_buttons, 504, 654, 984 - 504, 46, "popups under the right column");
  expect_rect(l.status_bar, 204, 633, 883 - 204, 21, "status bar");
  expect_rect(l.input_window, 204, 585, 679, 48, "input");
  expect_rect(l.vitals_bar, 204, 543, 679, 42, "vitals");
  EXPECT_FALSE(l.channel_window.shown);
  expect_rect(l.main_output, 204, 0, 679, 543, "output");
}

TEST(MainLayout, EdgeCases)
{
  zorv_main_layout l;
  // Direction pad off, hint buttons on: hints start at the top.
  zorv_mw_settings s = defaults();
  compute_main_layout(s, window(800, 600), &l);
  EXPECT_EQ(2, l.hint_buttons.y);
  EXPECT_EQ(800 - 97 - 2, l.hint_buttons.x);
  s.direction_button_enable = 1;
  compute_main_layout(s, window(800, 600), &l);
  expect_rect(l.direction_pad, 701, 2, 97, 130, "pad");
  EXPECT_EQ(134, l.hint_buttons.y);

  // Every side panel off in layout 0: full width.
  s = {};
  s.input_height = 48;
  compute_main_layout(s, window(800, 600), &l);
  expect_rect(l.input_window, 0, 552, 800, 48, "input");
  expect_rect(l.main_output, 0, 0, 800, 552, "output");
  EXPECT_FALSE(l.vitals_bar.shown);
  EXPECT_FALSE(l.group_display.shown);

  // The channel window takes its share of the height left above the input
  // window, and only while playing: T = 400 gives 100 and 300.
  s.channel_window_enable = 1;
  s.channel_window_height = 25;
  compute_main_layout(s, window(800, 448, 2), &l);
  expect_rect(l.channel_window, 0, 0, 800, 100, "channels");
  expect_rect(l.main_output, 0, 100, 800, 300, "output");
  compute_main_layout(s, window(800, 448, 0), &l);
  EXPECT_FALSE(l.channel_window.shown);

  // Vitals height: HP and experience 21, HP and enemy 42.
  s.hpbar_enable = 1;
  s.exp_display = 1;
  compute_main_layout(s, window(800, 600), &l);
  EXPECT_EQ(21, l.vitals_bar.h);
  s.enemy_hpbar_enable = 1;
  compute_main_layout(s, window(800, 600), &l);
  EXPECT_EQ(42, l.vitals_bar.h);

  // Layout 2 without a docked map: the group rises with the bottom row.
  s = defaults();
  s.automap_docked = 0;
  compute_main_layout(s, window(800, 600), &l);
  EXPECT_FALSE(l.automap.shown);
  expect_rect(l.group_display, 2, 600 - 48 - 80, 160, 80, "group");
  EXPECT_EQ(164, l.left);
  s.fkey_button_display = 0;
  s.popup_display = 0;
  compute_main_layout(s, window(800, 600), &l);
  EXPECT_EQ(600 - 2 - 80, l.group_display.y);

  // A window too narrow for the columns still gets sizes of at least 1.
  s = defaults();
  compute_main_layout(s, window(150, 30), &l);
  EXPECT_EQ(l.left + 1, l.right);
  EXPECT_GE(l.main_output.w, 1);
  EXPECT_GE(l.main_output.h, 1);
}

TEST(TextConversion, ToolkitStringsBecomePrintableAscii)
{
  zorv_text_buffer out;
  out.set(">");
  wx_string_to_ascii(wxString::FromUTF8("Gr\xc3\xbc\xc3\x9f \xe2\x80\x9c" "dich\xe2\x80\x9d \xe2\x82\xac"), &out);
  EXPECT_STREQ(">Gruess \"dich\" EU", out.text());
  char small[6];
  EXPECT_EQ(5, wx_string_to_ascii_buffer(wxString::FromUTF8("\xc3\xa9t\xc3\xa9 long"), small, sizeof(small)));
  EXPECT_STREQ("ete l", small);
  EXPECT_EQ(0, wx_string_to_ascii_buffer("x", small, 0));
}
