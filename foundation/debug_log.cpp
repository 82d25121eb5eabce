// The client's debug log: the hook the program's messages go through, the
// log file and its size limit, and the limiters of repeated lines.
// Index, in file order:
//   The log file          its state, the previous file kept beside it, the
//                         size limit, lazy_open, set_name
//   The message hook      debug_message(_format), enable/disable/mask, the
//                         log level, debug_dump_text, zorv_client_debug_log
//   Repeat limiters       text_hash, the second's counts and samples,
//                         zorv_repeat_limiter_allow, the flush,
//                         zorv_client_debug_log_limited, debug_message_limited
//   Naming and opening    the file's name and autoopen name, try_open, close,
//                         and what the file's state reports
#include "debug_log.h"

#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

#include "file_helpers.h"
#include "never_destroyed.h"
#include "owned_text.h"
#include "signal_safe_logfile.h"
#include "string_helpers.h"
#include "time_text.h"

namespace
{
std::atomic<int> hook_enabled(1);
std::atomic<int> hook_mask(0);
std::atomic<int> log_level(1);
std::atomic<long long> logfile_limit(DEBUG_LOGFILE_LIMIT);

// The debug logfile. Opening and naming take the lock (the GUI thread and
// the soundpack updater both log); writes are single system calls.
struct client_debug_logfile_state
{
  zorv_signal_safe_logfile logfile;
  std::atomic<int> open_failed{0};
  zorv_owned_text autoopen_name;
  zorv_owned_text explicit_path;
  // Bytes in the file: counted from its size at open, grown by each write.
  std::atomic<long long> size{0};
  std::recursive_mutex lock;
};

// Never destroyed: every layer, thread and signal handler writes to it
// until the process ends.
client_debug_logfile_state &state()
{
  static zorv_never_destroyed<client_debug_logfile_state> s;
  return s.get();
}

// Set once the logfile is closed at exit: what is destroyed after it
// writes nothing (a write would open the file again).
std::atomic<int> closed_at_exit(0);

void close_at_exit()
{
  closed_at_exit = 1;
  state().logfile.close();
}

// The file before the current one: the log's name with ".old" after it.
int previous_path(const char *path, zorv_text_buffer *out)
{
  out->set(path);
  out->append(DEBUG_LOGFILE_PREVIOUS_SUFFIX);
  return !out->is_full();
}

// The current file becomes the previous one (replacing the one before),
// and writing goes on in a new file under the log's name. The descriptor
// number stays the same (the new file takes it over at once), so a thread
// writing at that moment writes to one file or the other. 1 when done.
int move_to_previous(client_debug_logfile_state &s)
{
  zorv_text_buffer previous;
  if (!previous_path(s.explicit_path, &previous) || rename(s.explicit_path, previous.text()) != 0)
    return 0;
  int fresh = zorv_open_regular_for_writing(s.explicit_path, O_APPEND | O_EXCL, 0600, nullptr);
  if (fresh < 0)
    return 0;
  int fd = s.logfile.fd();
  int moved = dup3(fresh, fd, O_CLOEXEC) == fd;
  close(fresh);
  return moved;
}

// A line that would take the file past the limit first moves the file
// aside as the previous one, so that what was logged before stays (a peer
// that makes the client log a lot can never wipe it); the two files
// together hold at most twice the limit. When the move is not possible the
// file is cut back to nothing instead, with a note. Standard output is
// never cut.
void keep_within_limit(client_debug_logfile_state &s, long long adding)
{
  long long limit = logfile_limit;
  if (!s.explicit_path || s.size + adding <= limit)
    return;
  std::lock_guard<std::recursive_mutex> guard(s.lock);
  if (s.size + adding <= limit || s.logfile.fd() < 0)
    return;
  char note[ZORV_TEXT_BUFFER_SIZE + 160];
  zorv_text_buffer previous;
  if (move_to_previous(s) && previous_path(s.explicit_path, &previous))
    snprintf(note, sizeof(note), "Debug log reached its limit of %lld bytes; the lines before this one are in '%s'.\n",
             limit, previous.text());
  else if (ftruncate(s.logfile.fd(), 0) == 0)
    snprintf(note, sizeof(note), "Debug log reached its limit of %lld bytes; the lines before this one were cut.\n",
             limit);
  else
    return;
  s.size = 0;
  if (s.logfile.write(note))
    s.size += (long long)strlen(note);
}

void lazy_open()
{
  client_debug_logfile_state &s = state();
  std::lock_guard<std::recursive_mutex> guard(s.lock);
  if (s.logfile.fd() >= 0 || s.open_failed)
    return;
  if (!s.explicit_path && s.autoopen_name)
  {
    zorv_text_buffer path;
    path.set("/tmp/");
    path.append(s.autoopen_name);
    s.explicit_path.set(path.text());
  }
  zorv_client_try_open_debug_logfile();
}

const char *set_name(const char *name, int autoopen, const char *refusal)
{
  client_debug_logfile_state &s = state();
  std::lock_guard<std::recursive_mutex> guard(s.lock);
  if (s.logfile.fd() >= 0)
  {
    debug_message(refusal, 4, 80);
    return nullptr;
  }
  // The name may be the one held now: copied before either is dropped.
  zorv_owned_text copy(name);
  s.explicit_path.clear();
  s.autoopen_name.clear();
  s.open_failed = 0;
  zorv_owned_text &held = autoopen ? s.autoopen_name : s.explicit_path;
  held = std::move(copy);
  return held.get();
}
}  // namespace

void debug_message(const char *text, int log_level_bits, int log_categories)
{
  (void)log_categories;
  if (!hook_enabled)
    return;
  int bits = log_level_bits & ~hook_mask;
  if (!bits)
    return;
  int needed = (bits & LOG_INFO) ? 3 : 1;
  if (log_level < needed)
    return;
  zorv_client_debug_log("%s\n", text ? text : "(null)");
}

void debug_message_format(int log_level_bits, int log_categories, const char *format, ...)
{
  char text[1024];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  debug_message(text, log_level_bits, log_categories);
}

void debug_message_enable() { hook_enabled = 1; }
void debug_message_disable() { hook_enabled = 0; }
void debug_message_set_mask(int mask) { hook_mask = mask; }

int zorv_get_log_level() { return log_level; }
void zorv_set_log_level(int level) { log_level = level; }
int zorv_log_verbose() { return log_level > 1; }

void debug_dump_text(const char *bytes, int count)
{
  if (bytes && log_level > 1)
  {
    char chunk[1025];
    int used = 0;
    for (int i = 0; i < count; i++)
    {
      unsigned char c = (unsigned char)bytes[i];
      chunk[used++] = (c == '\n' || (c >= 32 && c <= 126)) ? (char)c : '.';
      if (used == 1024 || i == count - 1)
      {
        chunk[used] = 0;
        zorv_client_debug_log("%s", chunk);
        used = 0;
      }
    }
  }
  fflush(nullptr);
}

void zorv_client_debug_log(const char *format, ...)
{
  va_list args;
  va_start(args, format);
  zorv_client_debug_vlog(format, args);
  va_end(args);
}

void zorv_client_debug_vlog(const char *format, va_list args)
{
  client_debug_logfile_state &s = state();
  if (s.logfile.fd() < 0)
  {
    if (s.open_failed)
      return;
    lazy_open();
    if (s.logfile.fd() < 0)
      return;
  }
  char scratch[10240];
  vsnprintf(scratch, sizeof(scratch), format, args);
  long long length = (long long)strlen(scratch);
  keep_within_limit(s, length);
  if (s.logfile.write(scratch))
    s.size += length;
}

void zorv_client_set_debug_logfile_limit(long long bytes) { logfile_limit = bytes; }

namespace
{
// Guards every limiter and the list of those with a count to write.
std::mutex limiter_lock;
zorv_repeat_limiter *pending_head = nullptr;
zorv_repeat_limiter *limiters_head = nullptr;

unsigned long long text_hash(const char *text)
{
  unsigned long long h = 1469598103934665603ULL;
  for (const unsigned char *p = (const unsigned char *)text; *p; p++)
    h = (h ^ *p) * 1099511628211ULL;
  return h;
}

long long current_second() { return (long long)(zorv_monotonic_ms() / 1000); }

void unlink_pending(zorv_repeat_limiter *limiter)
{
  for (zorv_repeat_limiter **link = &pending_head; *link; link = &(*link)->next_pending)
    if (*link == limiter)
    {
      *link = limiter->next_pending;
      break;
    }
  limiter->next_pending = nullptr;
  limiter->pending = false;
}

// The count of the second that is over, and a fresh second. Called with
// the lock held.
void end_second(zorv_repeat_limiter *limiter, long long now)
{
  if (limiter->held_back > 0 && !closed_at_exit)
  {
    char line[REPEAT_LIMITER_SAMPLE + 96];
    snprintf(line, sizeof(line), "(%d more like '%s' were not logged)", limiter->held_back, limiter->sample);
    if (limiter->bits)
      debug_message(line, limiter->bits, limiter->category);
    else
      zorv_client_debug_log("%s\n", line);
  }
  if (limiter->pending)
    unlink_pending(limiter);
  limiter->held_back = 0;
  limiter->distinct = 0;
  limiter->second = now;
}

// The start of text, on one line, for the count line to name.
void keep_sample(zorv_repeat_limiter *limiter, const char *text)
{
  size_t n = 0;
  for (; text[n] && n + 1 < sizeof(limiter->sample); n++)
  {
    unsigned char c = (unsigned char)text[n];
    limiter->sample[n] = c < 32 || c > 126 || c == '\'' ? '.' : (char)c;
  }
  while (n > 0 && limiter->sample[n - 1] == '.' && (text[n - 1] == '\n'))
    n--;
  limiter->sample[n] = 0;
}

int pass_locked(zorv_repeat_limiter *limiter, const char *text)
{
  long long now = current_second();
  if (limiter->second != now)
    end_second(limiter, now);
  unsigned long long hash = text_hash(text);
  int seen = 0;
  for (int i = 0; i < limiter->distinct && !seen; i++)
    seen = limiter->written[i] == hash;
  if (!seen && limiter->distinct < REPEAT_LIMITER_DISTINCT)
  {
    limiter->written[limiter->distinct++] = hash;
    return 1;
  }
  if (limiter->held_back < 2147483647)
    limiter->held_back++;
  keep_sample(limiter, text);
  if (!limiter->pending)
  {
    limiter->pending = true;
    limiter->next_pending = pending_head;
    pending_head = limiter;
  }
  return 0;
}
}  // namespace

zorv_repeat_limiter::zorv_repeat_limiter()
{
  std::lock_guard<std::mutex> guard(limiter_lock);
  next_limiter = limiters_head;
  limiters_head = this;
}

zorv_repeat_limiter::~zorv_repeat_limiter()
{
  std::lock_guard<std::mutex> guard(limiter_lock);
  if (pending)
    end_second(this, second);
  for (zorv_repeat_limiter **link = &limiters_head; *link; link = &(*link)->next_limiter)
    if (*link == this)
    {
      *link = next_limiter;
      break;
    }
}

void zorv_repeat_limiters_flush(int all)
{
  std::lock_guard<std::mutex> guard(limiter_lock);
  long long now = current_second();
  zorv_repeat_limiter **link = &pending_head;
  while (*link)
  {
    zorv_repeat_limiter *limiter = *link;
    if (all || limiter->second != now)
      end_second(limiter, now);  // unlinks it
    else
      link = &limiter->next_pending;
  }
  // The rest hold no count: they only forget the texts of their second. A
  // one-a-second limiter keeps what it left out, which its caller writes.
  for (zorv_repeat_limiter *limiter = all ? limiters_head : nullptr; limiter; limiter = limiter->next_limiter)
  {
    limiter->distinct = 0;
    limiter->second = -1;
  }
}

void zorv_client_debug_log_limited(zorv_repeat_limiter *limiter, const char *format, ...)
{
  char text[10240];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  std::lock_guard<std::mutex> guard(limiter_lock);
  limiter->bits = 0;
  if (pass_locked(limiter, text))
    zorv_client_debug_log("%s", text);
}

int zorv_repeat_limiter_allow(zorv_repeat_limiter *limiter, int *held_back)
{
  long long now = current_second();
  if (limiter->second == now)
  {
    if (limiter->held_back < 2147483647)
      limiter->held_back++;
    return 0;
  }
  limiter->second = now;
  *held_back = limiter->held_back;
  limiter->held_back = 0;
  return 1;
}

void debug_message_limited(zorv_repeat_limiter *limiter, int log_level_bits, int log_categories, const char *format,
                           ...)
{
  char text[1024];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  std::lock_guard<std::mutex> guard(limiter_lock);
  limiter->bits = log_level_bits;
  limiter->category = log_categories;
  if (pass_locked(limiter, text))
    debug_message(text, log_level_bits, log_categories);
}

const char *zorv_client_set_debug_logfile_name(const char *path)
{
  return set_name(path, 0, "Error in zorv_client_set_debug_logfile_name(), logfile already open.");
}

const char *zorv_client_set_autoopen_debug_logfile_name(const char *base_name)
{
  return set_name(base_name, 1,
                  "Error in zorv_client_set_autoopen_debug_logfile_name(), logfile already open.");
}

void zorv_client_try_open_debug_logfile()
{
  client_debug_logfile_state &s = state();
  std::lock_guard<std::recursive_mutex> guard(s.lock);
  if (s.logfile.fd() >= 0)
  {
    debug_message("Error in zorv_client_try_open_debug_logfile(), logfile already open.", 4, 80);
    return;
  }
  static std::once_flag exit_hook;
  std::call_once(exit_hook, [] { atexit(close_at_exit); });
  if (!s.explicit_path)
  {
    if (s.logfile.open_stdout())
    {
      s.open_failed = 0;
      debug_message("zorv_client_try_open_debug_logfile() - using STDOUT.", 256, 80);
    }
    else
    {
      s.open_failed = 1;
      debug_message("zorv_client_try_open_debug_logfile() - unable to use STDOUT for log data.", 256, 80);
    }
    return;
  }
  zorv_text_buffer msg;
  if (s.logfile.open_private(s.explicit_path))
  {
    struct stat info;
    s.size = fstat(s.logfile.fd(), &info) == 0 ? (long long)info.st_size : 0;
    s.open_failed = 0;
    msg.set("zorv_client_try_open_debug_logfile() opened logfile '");
  }
  else
  {
    s.logfile.close();
    s.open_failed = 1;
    msg.set("zorv_client_try_open_debug_logfile() failed to open logfile '");
  }
  msg.append(s.explicit_path);
  msg.append("'");
  debug_message(msg.text(), 256, 80);
}

void zorv_client_debug_logfile_close()
{
  client_debug_logfile_state &s = state();
  std::lock_guard<std::recursive_mutex> guard(s.lock);
  if (s.logfile.fd() < 0)
  {
    debug_message("Error in zorv_client_debug_logfile_close(), no logfile open.", 4, 80);
    return;
  }
  s.logfile.close();
  s.explicit_path.clear();
  s.autoopen_name.clear();
  s.open_failed = 0;
}

int zorv_client_debug_logfile_is_open() { return state().logfile.fd() >= 0; }

const char *zorv_client_debug_logfile_path()
{
  client_debug_logfile_state &s = state();
  std::lock_guard<std::recursive_mutex> guard(s.lock);
  return s.explicit_path;
}

const char *zorv_client_get_debug_logfile_name()
{
  lazy_open();
  return state().explicit_path;
}

int zorv_client_debug_logfile_open_failed()
{
  lazy_open();
  return state().open_failed;
}

zorv_signal_safe_logfile *zorv_client_get_debug_logfile()
{
  lazy_open();
  return &state().logfile;
}

int zorv_client_debug_logfile_refusal(zorv_text_buffer *problem)
{
  client_debug_logfile_state &s = state();
  std::lock_guard<std::recursive_mutex> guard(s.lock);
  if (problem)
    problem->clear();
  return s.explicit_path ? zorv_path_refusal(s.explicit_path, 0, problem) : 0;
}
