/*
 * Checks the time helpers against the C library: the clock readers against time(), date formatting
 * and the numeric date rewrite against fixed texts, and the parser and formatter of spans such as
 * "3 years, 2 months" against counts of seconds. Each table row writes into a fresh
 * zorv_text_buffer, so no row sees text left by another row.
 */
#include <gtest/gtest.h>

#include <limits.h>
#include <stdlib.h>
#include <time.h>

#include <string>

#include "text_buffer.h"
#include "time_text.h"

TEST(TimeText, ClockAgreesWithTheSystem)
{
  time_t before = time(nullptr);
  int seconds = zorv_gettimeofday_seconds();
  int64_t micro = zorv_gettimeofday_useconds();
  // Both readers must fall within two seconds after the time() taken before them, and each
  // comparison is cast to the reader's own type.
  EXPECT_GE(seconds, (int)before);
  EXPECT_LE(seconds, (int)before + 2);
  EXPECT_GE(micro / 1000000, (int64_t)before);
  EXPECT_LE(micro / 1000000, (int64_t)before + 2);
}

TEST(TimeText, FormatDateUsesOrdinalSuffixes)
{
  // With TZ set to UTC and tzset applied, the formatted day and hour match the fields given to
  // timegm on any machine.
  setenv("TZ", "UTC", 1);
  tzset();
  struct
  {
    int day;
    const char *expected;
  } cases[] = {
      {1, "Thursday, March 1st, 2012 at 07:04:09 pm"},   {2, "Friday, March 2nd, 2012 at 07:04:09 pm"},
      {3, "Saturday, March 3rd, 2012 at 07:04:09 pm"},   {4, "Sunday, March 4th, 2012 at 07:04:09 pm"},
      {11, "Sunday, March 11th, 2012 at 07:04:09 pm"},   {12, "Monday, March 12th, 2012 at 07:04:09 pm"},
      {13, "Tuesday, March 13th, 2012 at 07:04:09 pm"},  {21, "Wednesday, March 21st, 2012 at 07:04:09 pm"},
      {22, "Thursday, March 22nd, 2012 at 07:04:09 pm"}, {23, "Friday, March 23rd, 2012 at 07:04:09 pm"},
      {31, "Saturday, March 31st, 2012 at 07:04:09 pm"},
  };
  // Days 11, 12 and 13 take "th" while 1, 21 and 31 take "st", so the suffix depends on the last
  // two digits and not only on the last one.
  for (auto &c : cases)
  {
    struct tm t = {};
    // Years count from 1900 and months from 0, so 112 and 2 give March 2012. Hour 19 prints as 07
    // pm, and hour 0 in the epoch case prints as 12 am.
    t.tm_year = 112;
    t.tm_mon = 2;
    t.tm_mday = c.day;
    t.tm_hour = 19;
    t.tm_min = 4;
    t.tm_sec = 9;
    zorv_text_buffer out;
    zorv_format_date(timegm(&t), &out);
    EXPECT_STREQ(c.expected, out.text());
  }
  zorv_text_buffer morning;
  zorv_format_date(0, &morning);
  EXPECT_STREQ("Thursday, January 1st, 1970 at 12:00:00 am", morning.text());
}

TEST(TimeText, DateToNumeric)
{
  struct
  {
    const char *in, *out;
  } cases[] = {
      {"Wed March 7 2012", "03/07/12"},
      {"Wed March 17 2012", "03/17/12"},
      {"Sat  december 31 1999 extra", "12/31/99"},
      {"Mon Smarch 4 2012", "Some really weird month, tell Thurig/04/12"},
      {"Wed January 5 12", "01/05/"},  // a short year adds nothing past its end
      {"Wed May 5 1", "05/05/"},
      {"Wed May 5", "05/05"},
      {"Wed May", "05"},
      {"Wed", ""},
      {"", ""},
  };
  // The first word is skipped. The month name, matched in any case, becomes two digits, the day is
  // padded to two digits and the year keeps its last two, so "Sat  december 31 1999 extra" gives
  // "12/31/99". An unknown month puts a fixed message where the number goes, and a missing field
  // stops the text at the slash before it.
  for (auto &c : cases)
  {
    zorv_text_buffer out;
    zorv_date_to_numeric(c.in, &out);
    EXPECT_STREQ(c.out, out.text()) << c.in;
  }
}

TEST(TimeText, ParseTimePeriod)
{
  struct
  {
    const char *text;
    int ok;
    // Unit counts add up. 68 * 31556736 = 2145858048 still fits under INT_MAX, while 69 years make
    // 2177414784 and are refused. "5 m" means minutes and "5 mo" means months, and neither word
    // case nor "and" matters. A negative count gives the positive-only message even when another
    // part would also overflow.
    int seconds;
    const char *message;
  } cases[] = {
      {"3 years, 2 months and 16 days", 1, 3 * 31556736 + 2 * 2629728 + 16 * 86400, ""},
      {"5 m", 1, 300, ""},
      {"5 mo", 1, 5 * 2629728, ""},
      {"2 HOURS 1 s", 1, 7201, ""},
      {"1 week And 1 day", 1, 691200, ""},
      {"0 seconds", 1, 0, ""},
      {"68 years", 1, 68 * 31556736, ""},
      {"69 years", 0, 0, "Sorry, that time period is too long."},
      {"2147483647 years", 0, 0, "Sorry, that time period is too long."},
      {"2147483647 seconds", 1, INT_MAX, ""},
      {"2147483648 seconds", 0, 0, "Sorry, that time period is too long."},
      {"9999999999 seconds", 0, 0, "Sorry, that time period is too long."},
      {"99999999999999999999999 seconds", 0, 0, "Sorry, that time period is too long."},
      {"1 day and 9999999999 seconds", 0, 0, "Sorry, that time period is too long."},
      {"-9999999999 seconds", 0, 0, "Sorry, you may only specify positive time periods."},
      {"2147483647 seconds 1 second", 0, 0, "Sorry, that time period is too long."},
      {"-5 minutes", 0, 0, "Sorry, you may only specify positive time periods."},
      {"-2147483648 years 2147483647 years", 0, 0, "Sorry, you may only specify positive time periods."},
      {"7", 0, 0, "Invalid time specified.  Don't know if you means hours, minutes, etc."},
      {"days", 0, 0, "Invalid time specified.  Format should be similar to:\n3 years, 2 months, 16 days, 7 hours, 4 minutes"},
      {"", 0, 0, "Invalid time specified.  Format should be similar to:\n3 years, 2 months, 16 days, 7 hours, 4 minutes"},
      {"4 fortnights", 0, 0,
       "What time period would you like?  I can handle seconds, minutes,\nhour, days, weeks, months, and years."},
      {nullptr, 0, 0, "You must specify a time string."},
  };
  // out starts at -1 so the rows prove it is written on failure too: every refused text, NULL
  // included, leaves 0 there.
  for (auto &c : cases)
  {
    zorv_text_buffer message;
    int out = -1;
    EXPECT_EQ(c.ok, zorv_parse_time_period(c.text, &out, &message)) << (c.text ? c.text : "NULL");
    EXPECT_EQ(c.seconds, out) << (c.text ? c.text : "NULL");
    EXPECT_STREQ(c.message, message.text()) << (c.text ? c.text : "NULL");
  }
}

TEST(TimeText, FormatTimePeriod)
{
  struct
  {
    // parts caps how many nonzero units are printed, largest first, and 0 acts as 1. Zero units
    // are skipped, so 31556741 seconds gives "1 years, 5 seconds".
    int seconds, parts;
    const char *out;
  } cases[] = {
      {0, 3, "0 seconds"},
      {90061, 4, "1 days, 1 hours, 1 minutes, 1 seconds"},
      {90061, 1, "1 days"},
      {90061, 0, "1 days"},
      {90061, 2, "1 days, 1 hours"},
      {44, 1, "44 seconds"},
      {45, 1, "1 minutes"},  // the last part is rounded up from a quarter
      {31556736 + 5, 5, "1 years, 5 seconds"},
      {INT_MAX, 1, "68 years"},
      {INT_MAX, 9, "68 years, 18 days, 19 hours, 33 minutes, 19 seconds"},
  };
  // INT_MAX minus 68 years leaves 1625599 seconds. That is 18 days (1555200), 19 hours (68400), 33
  // minutes (1980) and 19 seconds, with no months because the remainder is below 2629728.
  for (auto &c : cases)
  {
    zorv_text_buffer out;
    zorv_format_time_period(&out, c.seconds, c.parts);
    EXPECT_STREQ(c.out, out.text()) << c.seconds << "/" << c.parts;
  }
}
