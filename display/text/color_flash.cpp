#include "color_flash.h"

#include <ctype.h>
#include <limits.h>
#include <string.h>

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

colorflash_segment *new_segment(const rgb_color &c, int duration)
{
  colorflash_segment *s = new colorflash_segment;
  s->r = c.r;
  s->g = c.g;
  s->b = c.b;
  s->duration = duration;
  s->position = 0;
  s->next = nullptr;
  return s;
}

// In 64 bits: a duration may be as large as an int holds.
int blend(int from, int to, int d, int e)
{
  long long sum = (long long)from * (d - e) + (long long)to * e;
  return (int)(sum / (d == 0 ? 1 : d));
}

int max_of(int a, int b) { return a > b ? a : b; }

int segment_count(const colorflash_record *record)
{
  int n = 0;
  for (const colorflash_segment *s = record->first_segment; s; s = s->next)
    n++;
  return n;
}

void free_record(colorflash_record *record)
{
  while (record->first_segment)
  {
    colorflash_segment *s = record->first_segment;
    record->first_segment = s->next;
    delete s;
  }
  delete record;
}

// The oldest flashes (the list's tail) leave until a new one of one
// segment fits: fewer than the limit of flashes and of segments remain.
void make_room(colorflash_record **list)
{
  int count = 0, segments = 0;
  for (colorflash_record **link = list; *link; link = &(*link)->next)
  {
    segments += segment_count(*link);
    if (++count >= COLORFLASH_MAX_RECORDS || segments >= COLORFLASH_MAX_SEGMENTS)
    {
      while (*link)
      {
        colorflash_record *old = *link;
        *link = old->next;
        free_record(old);
      }
      return;
    }
  }
}
}  // namespace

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
  make_room(&flash_list);
  // Room for this flash's segments: what the others leave.
  int room = COLORFLASH_MAX_SEGMENTS - segments();
  colorflash_record *record = new colorflash_record;
  record->r = start.r;
  record->g = start.g;
  record->b = start.b;
  record->first_segment = new_segment(end, duration);
  record->next = flash_list;
  flash_list = record;
  long long total = (long long)duration + 1;
  int count = 1;
  colorflash_segment *last = record->first_segment;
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
    last->next = new_segment(color, duration);
    last = last->next;
    total += (long long)duration + 1;
    count++;
  }
  return total > INT_MAX ? INT_MAX : (int)total;
}

int zorv_color_flash::count() const
{
  int n = 0;
  for (const colorflash_record *r = flash_list; r; r = r->next)
    n++;
  return n;
}

int zorv_color_flash::segments() const
{
  int n = 0;
  for (const colorflash_record *r = flash_list; r; r = r->next)
    n += segment_count(r);
  return n;
}

rgb_color zorv_color_flash::step(const rgb_color &base)
{
  rgb_color result = rgb_black;
  colorflash_record **link = &flash_list;
  int visited = 0;
  while (*link)
  {
    colorflash_record *record = *link;
    colorflash_segment *s = record->first_segment;
    if (!s)
    {
      // A finished flash leaves; the ones after it wait for the next step.
      *link = record->next;
      delete record;
      return visited ? result : base;
    }
    int d = s->duration, e = s->position;
    result.r = max_of(result.r, blend(record->r, s->r, d, e));
    result.g = max_of(result.g, blend(record->g, s->g, d, e));
    result.b = max_of(result.b, blend(record->b, s->b, d, e));
    if (e >= d)
    {
      record->r = s->r;
      record->g = s->g;
      record->b = s->b;
      record->first_segment = s->next;
      delete s;
    }
    else
      s->position++;
    visited++;
    link = &record->next;
  }
  return visited ? result : base;
}

// A copy of the list as far as limit steps can reach: every segment takes
// a step at least, so the first limit + 1 of each record are enough.
static void copy_ahead(const colorflash_record *from, colorflash_record **to, int limit)
{
  for (; from; from = from->next, to = &(*to)->next)
  {
    colorflash_record *record = new colorflash_record(*from);
    record->next = nullptr;
    colorflash_segment **link = &record->first_segment;
    int n = 0;
    for (const colorflash_segment *s = from->first_segment; s && n <= limit; s = s->next, n++)
    {
      *link = new colorflash_segment(*s);
      (*link)->next = nullptr;
      link = &(*link)->next;
    }
    *link = nullptr;
    *to = record;
  }
}

int zorv_color_flash::steps_unchanged(const rgb_color &base, const rgb_color &shown, int limit) const
{
  zorv_color_flash ahead;
  copy_ahead(flash_list, &ahead.flash_list, limit);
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

void zorv_color_flash::clear()
{
  while (flash_list)
  {
    colorflash_record *record = flash_list;
    flash_list = record->next;
    free_record(record);
  }
}
