/*
 * Keeps one log descriptor in an atomic, so normal code and a signal handler swap it whole. write
 * guards against nesting with a counter and reports only the first of a run of failed writes
 * through debug_message. The failure flag clears on the next success. zorv_format_decimal builds
 * the digits by recursion.
 */
#include "signal_safe_logfile.h"

#include <fcntl.h>
#include <unistd.h>

#include "debug_log.h"
#include "file_helpers.h"

static const int recursion_limit = 25;

// Through the one check of files the program writes: a FIFO or device put
// at the log's name never holds the start, and no link is followed.
int zorv_signal_safe_logfile::open_with(const char *path, int mode)
{
  close();
  descriptor = zorv_open_regular_for_writing(path, O_APPEND, mode, nullptr);
  return descriptor >= 0;
}

int zorv_signal_safe_logfile::open(const char *path) { return open_with(path, 0644); }

int zorv_signal_safe_logfile::open_private(const char *path) { return open_with(path, 0600); }

int zorv_signal_safe_logfile::open_stdout()
{
  close();
  // Uses a close-on-exec duplicate of descriptor 1, so closing it leaves standard output open.
  descriptor = fcntl(1, F_DUPFD_CLOEXEC, 0);
  return descriptor >= 0;
}

int zorv_signal_safe_logfile::close()
{
  // exchange hands each descriptor to just one caller, so two closes never close the same one
  // twice.
  int old = descriptor.exchange(-1);
  if (old < 0)
    return old;
  return ::close(old);
}

static int text_length(const char *text)
{
  int n = 0;
  while (text[n])
    n++;
  return n;
}

int zorv_signal_safe_logfile::write(const char *text)
{
  int now = ++nesting;
  // The report goes out only when the depth reaches the limit exactly, and the write at that depth
  // still goes ahead.
  if (now == recursion_limit)
    debug_message("Error in zorv_signal_safe_logfile::write(), recursion limiter triggered.", 2, 10);
  if (now > recursion_limit)
  {
    --nesting;
    return 0;
  }
  if (!text)
    text = "(null)";
  int len = text_length(text);
  if (::write(descriptor, text, (size_t)len) < 0)
  {
    if (!failing.exchange(1))
      debug_message("Error in zorv_signal_safe_logfile::write(), write failed.", 2, 10);
    --nesting;
    return 0;
  }
  failing = 0;
  --nesting;
  return 1;
}

int zorv_signal_safe_logfile::write_int(int value)
{
  char buffer[16];
  zorv_format_decimal(buffer, value);
  return write(buffer);
}

static char *put_digits(char *p, unsigned int value)
{
  if (value >= 10)
    p = put_digits(p, value / 10);
  *p++ = (char)('0' + value % 10);
  return p;
}

void zorv_format_decimal(char *buffer, int value)
{
  char *p = buffer;
  unsigned int magnitude = (unsigned int)value;
  if (value < 0)
  {
    *p++ = '-';
    // Negates in unsigned arithmetic, so INT_MIN gives 2147483648 without overflow. The longest
    // text, -2147483648, needs 12 bytes.
    magnitude = 0u - magnitude;
  }
  p = put_digits(p, magnitude);
  *p = 0;
}
