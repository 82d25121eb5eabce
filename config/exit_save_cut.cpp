/*
 * Records what an exit-time save left unwritten so that the next start can report it.
 * config_cut_begin stores the note's path and the number of files to write, config_cut_file_done
 * counts them down, and config_cut_in_flight names the temporary file being written. If the save
 * stops on its own, config_cut_note logs and writes the note; if a signal ends the process first,
 * config_cut_by_signal does so from the shared fixed arrays and counters. At the next start,
 * config_tell_cut_save reads the note, logs it, adds a notice and removes the file.
 */
#include "exit_save_cut.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "config_file.h"
#include "config_log.h"
#include "config_set_aside.h"
#include "debug_log.h"
#include "main_loop.h"
#include "signal_safe_logfile.h"
#include "text_buffer.h"
#include "time_text.h"

namespace
{
int64_t termination_ms_left()
{
  // A deadline of 0 means none is set; otherwise, for example, a deadline of 5000 with the clock
  // at 4200 leaves 800 ms.
  int64_t deadline = zorv_server_main_termination_deadline_ms();
  return deadline ? deadline - zorv_monotonic_ms() : INT64_MAX;
}

int64_t (*time_left_source)() = termination_ms_left;

// Read by a signal handler: plain arrays and counters, written before the
// save they describe and cleared after it.
#define CUT_PATH_SIZE 6000
char note_path[CUT_PATH_SIZE];
char in_flight[CUT_PATH_SIZE];
volatile sig_atomic_t in_flight_set = 0;
volatile sig_atomic_t files_left = 0;

void copy_path(char *to, const char *from)
{
  size_t length = from ? strlen(from) : 0;
  // A path too long for the array is kept empty, so no note is written and no temporary file is
  // removed.
  if (length >= CUT_PATH_SIZE)
    length = 0;
  memcpy(to, from ? from : "", length);
  to[length] = 0;
}

// The note: "not_written N" and a line "name X" for each name given.
// Only open, write and close: a signal handler writes it too.
void write_note(int count, const char *const *names, int name_count)
{
  if (!note_path[0])
    return;
  int fd = open(note_path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0)
    return;
  char number[16];
  zorv_format_decimal(number, count);
  const char *parts[] = {"not_written ", number, "\n"};
  int ok = 1;
  // ok turns false at the first short or failed write and stops the rest, but the file is still
  // closed.
  for (const char *part : parts)
    ok = ok && write(fd, part, strlen(part)) == (ssize_t)strlen(part);
  for (int i = 0; ok && i < name_count; i++)
  {
    const char *line[] = {"name ", names[i], "\n"};
    for (const char *part : line)
      ok = ok && write(fd, part, strlen(part)) == (ssize_t)strlen(part);
  }
  close(fd);
}
}  // namespace

int64_t config_save_time_left() { return time_left_source(); }

void config_set_save_time_left(int64_t (*ms_left)()) { time_left_source = ms_left ? ms_left : termination_ms_left; }

void config_cut_begin(int files)
{
  zorv_text_buffer path;
  // When config_path fails, note_path becomes empty and write_note later does nothing.
  copy_path(note_path, config_path(&path, CONFIG_CUT_NOTE_NAME) ? path.text() : nullptr);
  files_left = files;
}

void config_cut_file_done()
{
  // Never goes below zero, even after more calls than files.
  if (files_left > 0)
    files_left = files_left - 1;
}

void config_cut_end() { files_left = 0; }

void config_cut_note(int count, const char *const *names, int name_count)
{
  // Cleared first, so a signal arriving later writes no second note over this one.
  files_left = 0;
  if (count <= 0)
    return;
  zorv_text_buffer listed;
  for (int i = 0; i < name_count && i < CONFIG_CUT_NOTE_NAMES; i++)
  {
    listed.append(i ? ", " : "");
    listed.append(names[i]);
  }
  // For example, count 10 with three names logs "a, b, c, ...".
  config_log(1, "save_system_config() - the exit's grace ran out: %d character records were not written (%s%s); "
                "their files keep what they held before.\n",
             count, listed.text(), count > name_count ? ", ..." : "");
  write_note(count, names, name_count < CONFIG_CUT_NOTE_NAMES ? name_count : CONFIG_CUT_NOTE_NAMES);
}

void config_cut_in_flight(const char *temporary_path)
{
  // Cleared before the copy, so a signal handler never unlinks a half-copied path.
  in_flight_set = 0;
  if (!temporary_path)
    return;
  copy_path(in_flight, temporary_path);
  in_flight_set = in_flight[0] != 0;
}

void config_cut_by_signal()
{
  if (in_flight_set)
  {
    unlink(in_flight);
    in_flight_set = 0;
  }
  // Read once and then zeroed, so a second call logs and notes nothing.
  int left = files_left;
  if (left <= 0)
    return;
  files_left = 0;
  zorv_signal_safe_logfile *log = zorv_client_get_debug_logfile();
  if (log && log->fd() >= 0)
  {
    log->write("config_cut_by_signal() - the process ended before ");
    log->write_int(left);
    log->write(" configuration files of its last save were written; their files keep what they held before.\n");
  }
  write_note(left, nullptr, 0);
}

int config_tell_cut_save()
{
  zorv_text_buffer path;
  if (!config_path(&path, CONFIG_CUT_NOTE_NAME))
    return 0;
  FILE *file = config_open_for_reading(path.text());
  if (!file)
    return 0;
  long count = 0;
  int names = 0;
  zorv_text_buffer listed;
  char line[256];
  while (fgets(line, sizeof(line), file))
  {
    line[strcspn(line, "\r\n")] = 0;
    if (strncmp(line, "not_written ", 12) == 0)
      count = strtol(line + 12, nullptr, 10);
    else if (strncmp(line, "name ", 5) == 0 && config_name_is_file_safe(line + 5) && names < CONFIG_CUT_NOTE_NAMES)
    {
      listed.append(names++ ? ", " : "");
      listed.append(line + 5);
    }
  }
  fclose(file);
  // The note is removed even when its count is unusable, so it is told at most once.
  unlink(path.text());
  if (count <= 0 || count > 100000000)
    return 0;
  config_log(1, "load_system_config() - the last exit ended before %ld configuration files were written%s%s%s.\n",
             count, names ? " (" : "", listed.text(), names ? (count > names ? ", ..." : "") : "");
  zorv_text_buffer notice;
  // For example, count 3 with names a and b reads "3 files kept what they held before: the records
  // of a, b and 1 more".
  notice.append_format("\nThe last exit ended before all of your settings were saved: %ld %s kept what %s held "
                       "before",
                       count, count == 1 ? "file" : "files", count == 1 ? "it" : "they");
  if (names)
  {
    notice.append(": the records of ");
    notice.append(listed.text());
    if (count > names)
      notice.append_format(" and %ld more", count - names);
  }
  notice.append(".\nWhat was changed in them since then is lost.\n");
  config_add_notice(notice.text());
  return 1;
}
