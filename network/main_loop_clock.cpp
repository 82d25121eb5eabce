/*
 * Holds the main loop's cached wall-clock time, which only zorv_server_main_update_clock
 * refreshes, and lets a caller pin that time to fixed values. The seconds and microseconds
 * readers, the calendar fields and both text forms all read the cached seconds, not the live
 * clock.
 */
#include <stdio.h>
#include <string.h>
#include <time.h>

#include "main_loop.h"
#include "time_text.h"

namespace
{
int clock_seconds = 0;
int64_t clock_useconds = 0;
// Pinning changes what readers see only after the next update copies the pinned pair in.
int clock_pinned = 0;
int pinned_seconds = 0;
int64_t pinned_useconds = 0;

struct tm local_clock()
{
  time_t when = (time_t)clock_seconds;
  struct tm parts;
  // If the conversion fails, every field is zero: the year then reads 1900, the month 1 and the
  // day 0.
  if (!localtime_r(&when, &parts))
    memset(&parts, 0, sizeof(parts));
  return parts;
}
}  // namespace

void zorv_server_main_update_clock()
{
  if (clock_pinned)
  {
    clock_seconds = pinned_seconds;
    clock_useconds = pinned_useconds;
    return;
  }
  clock_seconds = zorv_gettimeofday_seconds();
  clock_useconds = zorv_gettimeofday_useconds();
}

int zorv_server_main_seconds() { return clock_seconds; }
int64_t zorv_server_main_useconds() { return clock_useconds; }

void zorv_server_main_pin_clock(int seconds, int64_t useconds)
{
  clock_pinned = 1;
  pinned_seconds = seconds;
  pinned_useconds = useconds;
}

void zorv_server_main_unpin_clock() { clock_pinned = 0; }
int zorv_server_main_clock_is_pinned() { return clock_pinned; }

int zorv_server_main_year() { return local_clock().tm_year + 1900; }
int zorv_server_main_month() { return local_clock().tm_mon + 1; }
int zorv_server_main_day() { return local_clock().tm_mday; }
int zorv_server_main_hour() { return local_clock().tm_hour; }

void zorv_server_main_timestamp(char *buffer)
{
  struct tm t = local_clock();
  char text[96];
  snprintf(text, sizeof(text), "%04d%02d%02d%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
           t.tm_min, t.tm_sec);
  // Four year digits plus five two-digit fields make 14 characters, so buffer needs 15 bytes; a
  // year longer than four digits is cut to the first 14 characters.
  memcpy(buffer, text, 14);
  buffer[14] = 0;
}

void zorv_server_main_copy_time_text(char *buffer)
{
  time_t when = (time_t)clock_seconds;
  char text[64];
  buffer[0] = 0;
  if (!ctime_r(&when, text))
    return;
  int i = 0;
  // ctime_r's text ends in a line feed, which is dropped here; buffer must hold
  // MAIN_LOOP_TIME_TEXT_SIZE bytes, and it is left empty when ctime_r fails.
  while (i < MAIN_LOOP_TIME_TEXT_SIZE - 1 && text[i] && text[i] != '\r' && text[i] != '\n')
  {
    buffer[i] = text[i];
    i++;
  }
  buffer[i] = 0;
}
