#include "color_flash.h"

#include <ctype.h>
#include <limits.h>
#include <string.h>

#include <utility>

#include "debug_log.h"
#include "word_parse.h"

namespace
{
void trace(const char *message)
{
  if (zorv_get_log_level() >= 2)
    zorv_client_debug_log("%s", message);
}

// The duration word as the game sent it (a number too large for an int is
// INT_MAX); none below 0. 0 when the word is not a number.
int read_duration(const char *word, int *out)
{
  int value = 0;
  if (!word || !parse_integer(word, &value))
    return 0;
  *out = value < 0 ? 0 : value;
  return 1;
}

colorflash_segment segment_of(const rgb_color &c, int duration) { return {c.r, c.g, c.b, duration, 0}; }

// In 64 bits: a duration may be as large as an int holds.
int blend(int from, int to, int d, int e)
{
  long long sum = (long long)from * (d - e) + (long long)to * e;
  return (int)(sum / (d == 0 ? 1 : d));
}

int max_of(int a, int b) { return a > b ? a : b; }
}  // namespace

// The oldest flashes (the list's tail) leave until a new one of one
// segment fits: fewer than the limit of flashes and of segments remain.
void zorv_color_flash::make_room()
{
  size_t count = 0, segments = 0;
  for (auto record = flashes.begin(); record != flashes.end(); ++record)
  {
    segments += record->segments.size();
    if (++count >= COLORFLASH_MAX_RECORDS || segments >= COLORFLASH_MAX_SEGMENTS)
    {
      flashes.erase(record, flashes.end());
      return;
    }
  }
}

rgb_color GetColorFromHexString(const char *text)
{
  if (!text || strlen(text) < 6)
  {
    trace("GetColorFromHexString() - string too short.\n");
    return rgb_black;
  }
  int digits[6];
  for (int i = 0; i < 6; i++)
  {
    digits[i] = hex_digit_value(text[i]);
    if (digits[i] < 0)
    {
      trace("GetColorFromHexString() - string doesn't appear to be hex.\n");
      return rgb_black;
    }
  }
  return rgb_color{digits[0] * 16 + digits[1], digits[2] * 16 + digits[3], digits[4] * 16 + digits[5]};
}

int zorv_color_flash::parse(const char *text)
{
  const char *start_word = text ? first_word(text) : nullptr;
  const char *end_word = start_word ? next_arg(start_word) : nullptr;
  const char *duration_word = end_word ? next_arg(end_word) : nullptr;
  rgb_color start = GetColorFromHexString(start_word);
  rgb_color end = GetColorFromHexString(end_word);
  int duration = 0;
  if (!read_duration(duration_word, &duration))
  {
    trace("zorv_textctrl::parse_colorflash() - bad duration.\n");
    return 0;
  }
  make_room();
  // Room for this flash's segments: what the others leave.
  int room = COLORFLASH_MAX_SEGMENTS - segments();
  colorflash_record record{start.r, start.g, start.b, {}};
  record.segments.push_back(segment_of(end, duration));
  long long total = (long long)duration + 1;
  int count = 1;
  for (const char *word = next_arg(duration_word); word; word = next_arg(word))
  {
    if (count >= room)
    {
      trace("zorv_textctrl::parse_colorflash() - too many segments, the rest are dropped.\n");
      break;
    }
    rgb_color color = GetColorFromHexString(word);
    word = next_arg(word);
    if (!read_duration(word, &duration))
    {
      trace("zorv_textctrl::parse_colorflash() - bad subsequent duration.\n");
      break;
    }
    record.segments.push_back(segment_of(color, duration));
    total += (long long)duration + 1;
    count++;
  }
  flashes.push_front(std::move(record));
  return total > INT_MAX ? INT_MAX : (int)total;
}

int zorv_color_flash::segments() const
{
  size_t n = 0;
  for (const colorflash_record &record : flashes)
    n += record.segments.size();
  return (int)n;
}

rgb_color zorv_color_flash::step(const rgb_color &base)
{
  rgb_color result = rgb_black;
  int visited = 0;
  for (auto record = flashes.begin(); record != flashes.end(); ++record)
  {
    if (record->segments.empty())
    {
      // A finished flash leaves; the ones after it wait for the next step.
      flashes.erase(record);
      return visited ? result : base;
    }
    colorflash_segment &s = record->segments.front();
    int d = s.duration, e = s.position;
    result.r = max_of(result.r, blend(record->r, s.r, d, e));
    result.g = max_of(result.g, blend(record->g, s.g, d, e));
    result.b = max_of(result.b, blend(record->b, s.b, d, e));
    if (e >= d)
    {
      record->r = s.r;
      record->g = s.g;
      record->b = s.b;
      record->segments.pop_front();
    }
    else
      s.position++;
    visited++;
  }
  return visited ? result : base;
}

// Runs a copy of the list as far as limit steps can reach: every segment
// takes a step at least, so the first limit + 1 of each record are enough.
int zorv_color_flash::steps_unchanged(const rgb_color &base, const rgb_color &shown, int limit) const
{
  zorv_color_flash ahead;
  size_t reach = limit < 0 ? 0 : (size_t)limit + 1;
  for (const colorflash_record &record : flashes)
  {
    size_t n = record.segments.size() < reach ? record.segments.size() : reach;
    ahead.flashes.push_back({record.r, record.g, record.b, {record.segments.begin(), record.segments.begin() + n}});
  }
  int steps = 0;
  while (steps < limit)
  {
    rgb_color next = ahead.step(base);
    if (!ahead.running() || next.r != shown.r || next.g != shown.g || next.b != shown.b)
      break;
    steps++;
  }
  return steps;
}
