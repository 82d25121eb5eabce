/*
 * Reads the wall clock and the monotonic clock, turns dates into English or numeric text, and
 * parses and writes time periods in words. The date and period writers append to the caller's
 * zorv_text_buffer and return at once for a null buffer. The parser reads number and unit pairs
 * and sums their seconds from one table. The formatter walks a second table from years down to
 * minutes, writing whole units and rounding the last part it is allowed.
 */
#include "time_text.h"

#include <limits.h>
#include <stdio.h>
#include <string.h>
#include <sys/time.h>

#include "debug_log.h"
#include "text_buffer.h"
#include "word_parse.h"

int zorv_gettimeofday_seconds()
{
  struct timeval tv;
  if (gettimeofday(&tv, nullptr) != 0)
  {
    debug_message("Error in zorv_gettimeofday_seconds(), syscall failed.", LOG_MISUSE, LOG_CAT_UTIL);
    return 0;
  }
  return (int)tv.tv_sec;
}

int64_t zorv_gettimeofday_useconds()
{
  struct timeval tv;
  if (gettimeofday(&tv, nullptr) != 0)
  {
    debug_message("Error in zorv_gettimeofday_useconds(), syscall failed.", LOG_MISUSE, LOG_CAT_UTIL);
    return 0;
  }
  // The seconds are widened to 64 bits before they are scaled, so the microsecond total cannot
  // overflow an int.
  return (int64_t)tv.tv_sec * 1000000 + tv.tv_usec;
}

int64_t zorv_monotonic_ms()
{
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (int64_t)now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

static const char *day_suffix(int day)
{
  // Only 1, 21 and 31 take "st", so 11, 12 and 13 fall through to "th".
  if (day == 1 || day == 21 || day == 31)
    return "st";
  if (day == 2 || day == 22)
    return "nd";
  if (day == 3 || day == 23)
    return "rd";
  return "th";
}

void zorv_format_date(time_t when, zorv_text_buffer *out)
{
  if (!out)
    return;
  struct tm local;
  if (!localtime_r(&when, &local))
    return;
  char part[128];
  // strftime gives 0 when the text does not fit, and the array's contents are then not reliable,
  // so it is emptied instead of appended.
  if (strftime(part, sizeof(part), "%A, %B ", &local) == 0)
    part[0] = 0;
  out->append(part);
  out->append_format("%d%s, ", local.tm_mday, day_suffix(local.tm_mday));
  if (strftime(part, sizeof(part), "%Y at %I:%M:%S %P", &local) == 0)
    part[0] = 0;
  out->append(part);
}

// Length of the word at text (up to a separator or the end).
static int word_length(const char *text)
{
  int n = 0;
  while (text[n] && !is_word_separator(text[n]))
    n++;
  return n;
}

static void append_month_number(const char *word, zorv_text_buffer *out)
{
  static const char *const months[] = {"January", "February", "March",     "April",   "May",      "June",
                                 "July",    "August",   "September", "October", "November", "December"};
  for (int i = 0; i < 12; i++)
  {
    if (same_word(word, months[i]))
    {
      out->append_format("%02d", i + 1);
      return;
    }
  }
  out->append("Some really weird month, tell Thurig");
}

void zorv_date_to_numeric(const char *text, zorv_text_buffer *out)
{
  if (!text || !out)
    return;
  const char *month = next_arg(text);
  if (!month)
    return;
  append_month_number(month, out);
  const char *day = next_arg(month);
  if (!day)
    return;
  out->append_char('/');
  int day_len = word_length(day);
  // A one-digit day is padded: "7" gives "07", while "21st" gives "21".
  if (day_len >= 2 && day[1] >= '0' && day[1] <= '9')
  {
    out->append_char(day[0]);
    out->append_char(day[1]);
  }
  else
  {
    out->append_char('0');
    out->append_char(day[0]);
  }
  const char *year = next_arg(day);
  if (!year)
    return;
  out->append_char('/');
  // Only characters that belong to the word: a short year adds what it has.
  int year_len = word_length(year);
  // Only the third and fourth characters are kept: "2012" gives "12", and a two-character year
  // adds nothing.
  for (int i = 2; i < 4 && i < year_len; i++)
    out->append_char(year[i]);
}

// ---- time periods ----

struct period_unit
{
  const char *word;
  int seconds;
};

static const period_unit parse_units[] = {
    {"seconds,", 1},     {"minutes,", 60},     {"hours,", 3600},       {"days,", 86400},
    {"weeks,", 604800}, {"months,", 2629728}, {"years,", 31556736},
};

static int unit_seconds(const char *word)
{
  // The first entry in table order whose word_prefix_length with the word is positive gives the
  // unit; 0 means no unit matched.
  for (const period_unit &u : parse_units)
    if (word_prefix_length(word, u.word) > 0)
      return u.seconds;
  return 0;
}

static int period_error(zorv_text_buffer *message, const char *text)
{
  if (message)
    message->append(text);
  return 0;
}

// Skips "and" words; nullptr at the end of the text.
static const char *skip_and(const char *word)
{
  while (word && same_word(word, "and"))
    word = next_arg(word);
  return word;
}

int zorv_parse_time_period(const char *text, int *out, zorv_text_buffer *message)
{
  if (out)
    *out = 0;
  if (!text)
    return period_error(message, "You must specify a time string.");
  // Each term is below 2^56 and the sum is kept within 2^62: no overflow.
  const int64_t bound = (int64_t)1 << 62;
  int64_t sum = 0;
  const char *word = first_word(text);
  do
  {
    int count;
    int parsed = parse_integer_fits(word, &count);
    // A clamped count would pass for a real one: refuse it here.
    if (parsed < 0)
      return period_error(message, count < 0 ? "Sorry, you may only specify positive time periods."
                                             : "Sorry, that time period is too long.");
    if (!parsed)
      return period_error(message,
                          "Invalid time specified.  Format should be similar to:"
                          "\n3 years, 2 months, 16 days, 7 hours, 4 minutes");
    const char *unit = next_arg(word);
    if (!unit)
      return period_error(message, "Invalid time specified.  Don't know if you means hours, minutes, etc.");
    int seconds = unit_seconds(unit);
    if (!seconds)
      return period_error(message,
                          "What time period would you like?  I can handle seconds, minutes,"
                          "\nhour, days, weeks, months, and years.");
    // For example, "2 hours, 5 minutes" adds 7200 and then 300, so out gets 7500.
    sum += (int64_t)count * seconds;
    if (sum > bound)
      sum = bound;
    if (sum < -bound)
      sum = -bound;
    // "and" may stand between terms. A nullptr from next_arg after the last unit ends the loop.
    word = skip_and(next_arg(unit));
  } while (word);
  // The sign and the INT_MAX limit are checked only once, on the clamped total.
  if (sum < 0)
    return period_error(message, "Sorry, you may only specify positive time periods.");
  if (sum > INT_MAX)
    return period_error(message, "Sorry, that time period is too long.");
  if (out)
    *out = (int)sum;
  return 1;
}

struct format_unit
{
  int seconds;
  int quarter;
  const char *name;
};

// Each quarter is a quarter of its unit's seconds, for example 31556736 / 4 = 7889184. It is used
// to round the last part.
static const format_unit format_units[] = {
    {31556736, 7889184, "years"}, {2629728, 657432, "months"}, {86400, 21600, "days"},
    {3600, 900, "hours"},         {60, 15, "minutes"},
};

void zorv_format_time_period(zorv_text_buffer *out, int seconds, int maximum_parts)
{
  if (!out)
    return;
  // A maximum below 2 still allows one part.
  int parts_left = maximum_parts < 2 ? 1 : maximum_parts;
  int written = 0;
  int64_t rest = seconds;
  for (const format_unit &u : format_units)
  {
    if (parts_left <= 0)
      break;
    // Only the last allowed part adds a quarter unit before dividing. 2700 s with one part gives
    // (2700 + 900) / 3600 = 1 hours, and rest becomes -900. With two parts, 90061 s gives 1 days,
    // then (3661 + 900) / 3600 = 1 hours, and the 61 seconds are dropped.
    int64_t count = parts_left > 1 ? rest / u.seconds : (rest + u.quarter) / u.seconds;
    if (count <= 0)
      continue;
    if (written)
      out->append(", ");
    out->append_format("%d %s", (int)count, u.name);
    written++;
    parts_left--;
    rest -= count * u.seconds;
  }
  // After rounding, rest can be negative, so seconds are added only while rest is positive and a
  // part is left. When nothing was written, the bare seconds are still printed, so 0 gives "0
  // seconds".
  if (rest > 0 && parts_left > 0)
  {
    if (written)
      out->append(", ");
    out->append_format("%d seconds", (int)rest);
  }
  else if (!written)
    out->append_format("%d seconds", (int)rest);
}
