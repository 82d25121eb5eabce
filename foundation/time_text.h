#ifndef FOUNDATION_TIME_TEXT_H
#define FOUNDATION_TIME_TEXT_H

#include <stdint.h>
#include <time.h>

struct zorv_text_buffer;

// Wall clock. Both report a failed system call and give 0.
int zorv_gettimeofday_seconds();
int64_t zorv_gettimeofday_useconds();
// Milliseconds of a clock that never jumps (from an arbitrary start), for
// deadlines and rates.
int64_t zorv_monotonic_ms();

// "Wednesday, March 21st, 2012 at 07:04:09 pm" in local time.
void zorv_format_date(time_t when, zorv_text_buffer *out);
// "Wed March 7 2012" -> "03/07/12".
void zorv_date_to_numeric(const char *text, zorv_text_buffer *out);

// "3 years, 2 months and 16 days" -> seconds. 0 with the reason in message
// when the text is not a period or the period is negative or above INT_MAX.
int zorv_parse_time_period(const char *text, int *out, zorv_text_buffer *message);
// Appends "1 days, 1 hours, 1 minutes, 1 seconds" using at most
// maximum_parts parts (at least one); the last part is rounded.
void zorv_format_time_period(zorv_text_buffer *out, int seconds, int maximum_parts);

#endif
