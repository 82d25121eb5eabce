/*
 * Builds the status report line from a settings snapshot and works out a ping's round trip from
 * two microsecond readings. build_client_status_line clears the buffer, then writes the prefix, a
 * fixed sequence of one character per setting, and three theme numbers. ping_round_trip_ms
 * subtracts in unsigned arithmetic to detect wraparound, then converts to milliseconds within 0 to
 * INT_MAX.
 */
#include "client_status.h"

#include <limits.h>

#include "text_buffer.h"

static char flag_char(int value) { return value ? '1' : '0'; }

static char one_or_two(int value)
{
  if (value == 1)
    return '1';
  // Any value other than 1 or 2 is written as '0'.
  return value == 2 ? '2' : '0';
}

void build_client_status_line(const zorv_mw_settings &s, zorv_text_buffer *out)
{
  // The order of entries is the line's layout. font_colors_setting 0 to 3 becomes its digit and
  // anything else '9': 2 gives '2', 5 gives '9'.
  const char flags[] = {
      flag_char(s.system_audio),
      flag_char(s.cmd_separator),
      flag_char(s.direction_button_enable),
      flag_char(s.hint_button_enable),
      flag_char(s.fkey_button_display),
      flag_char(s.status_bar),
      flag_char(s.sky_bar),
      flag_char(s.exp_display),
      flag_char(s.hpbar_enable),
      flag_char(s.enemy_hpbar_enable),
      flag_char(s.popup_display),
      one_or_two(s.group_status_display),
      one_or_two(s.current_layout),
      flag_char(s.automap_display),
      flag_char(s.automap_docked),
      flag_char(s.channel_window_enable),
      flag_char(s.channel_window_dupe),
      flag_char(s.colorflash_enable),
      (s.font_colors_setting >= 0 && s.font_colors_setting <= 3) ? (char)('0' + s.font_colors_setting) : '9',
      flag_char(s.voting_reminders),
  };
  out->clear();
  out->append("vclstatus ");
  for (char c : flags)
    out->append_char(c);
  // Each number is padded to two places: themes 3, 12 and 0 give "  3 12  0".
  out->append_format(" %2d %2d %2d", s.current_theme, s.current_background_theme, s.theme_bg_setting);
}

int ping_round_trip_ms(int64_t now_useconds, int64_t sent_useconds)
{
  // Both are wall-clock readings; a clock stepped far enough could make the
  // difference overflow, so it is taken in unsigned arithmetic and clamped.
  int64_t difference = (int64_t)((uint64_t)now_useconds - (uint64_t)sent_useconds);
  // When the difference's sign disagrees with the order of the readings, the subtraction wrapped:
  // the result is INT_MAX if now is later, else 0.
  if ((now_useconds >= sent_useconds) != (difference >= 0))
    return now_useconds >= sent_useconds ? INT_MAX : 0;
  // Division truncates: 1999 microseconds gives 1 ms, and a negative difference is then held at 0.
  int64_t ms = difference / 1000;
  if (ms < 0)
    return 0;
  return ms > INT_MAX ? INT_MAX : (int)ms;
}
