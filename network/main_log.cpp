/*
 * Sends log text to the main logfile once it has a descriptor, else straight to standard output
 * with write(). zorv_server_main_open_logfile opens it once, falls back to standard output and
 * writes the boot banner. Until then, timestamped lines go through printf with a warning prefix.
 */
#include "main_log.h"

#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <type_traits>

#include "main_loop.h"
#include "signal_safe_logfile.h"

namespace
{
// Signal handlers print to it until the process ends: constant-initialized
// and trivially destroyed, it is never gone while they may run.
zorv_signal_safe_logfile main_logfile;
static_assert(std::is_trivially_destructible<zorv_signal_safe_logfile>::value,
              "the main logfile must stay usable after the static destructors ran");
int uses_stdout = 0;

void write_stdout(const char *text)
{
  size_t length = strlen(text);
  while (length > 0)
  {
    // A partial write moves on and writes the rest; an error or a zero-byte write drops what is
    // left.
    ssize_t written = write(STDOUT_FILENO, text, length);
    if (written <= 0)
      return;
    text += written;
    length -= (size_t)written;
  }
}
}  // namespace

int main_log_is_open() { return main_logfile.fd() >= 0; }
int main_log_uses_stdout() { return uses_stdout; }

void main_log_print(const char *text)
{
  if (!text)
    text = "(null)";
  if (main_log_is_open())
    main_logfile.write(text);
  else
    write_stdout(text);
}

void main_log_print_int(int number)
{
  if (main_log_is_open())
  {
    main_logfile.write_int(number);
    return;
  }
  char digits[16];
  zorv_format_decimal(digits, number);
  write_stdout(digits);
}

void main_log_timestamped(const char *text)
{
  char stamp[32];
  zorv_server_main_timestamp(stamp);
  if (main_log_is_open())
  {
    main_log_print(stamp);
    main_log_print(": ");
    main_log_print(text);
    main_log_print("\n");
    return;
  }
  printf("(warning, main logfile not yet opened) %s: %s\n", stamp, text ? text : "(null)");
  fflush(stdout);
}

void zorv_server_main_open_logfile(const char *path)
{
  // Only the first successful open counts: later calls keep that file and print no second banner.
  if (main_logfile.fd() >= 0)
    return;
  uses_stdout = 0;
  if (!path)
  {
    printf("\nNo filename given, assuming use of standard out.\n");
    uses_stdout = 1;
    main_logfile.open_stdout();
  }
  else if (!main_logfile.open(path))
  {
    printf("\nUnable to open main logfile '%s', attempting to use standard out.\n", path);
    uses_stdout = 1;
    main_logfile.open_stdout();
  }
  // With no descriptor at all, later prints take the write_stdout path.
  if (main_logfile.fd() < 0)
    printf("\nUnable to use standard out.  Attempting to use unsafe printf().\n");
  // Flushing stdio first puts the printf messages above before the banner, which is written
  // without stdio buffering.
  fflush(stdout);
  main_log_print("\n");
  main_log_print("Boot started.\n");
  main_log_print(zorv_server_main_boot_time_text());
  main_log_print("\n");
}
