#include "debug_log.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>

#include <atomic>
#include <mutex>

#include "signal_safe_logfile.h"
#include "string_helpers.h"

namespace
{
std::atomic<int> hook_enabled(1);
std::atomic<int> hook_mask(0);
std::atomic<int> log_level(1);

// The debug logfile. Opening and naming take the lock (the GUI thread and
// the soundpack updater both log); writes are single system calls.
struct client_debug_logfile_state
{
  zorv_signal_safe_logfile logfile;
  std::atomic<int> open_failed{0};
  char *autoopen_name = NULL;
  char *explicit_path = NULL;
  std::recursive_mutex lock;
};

client_debug_logfile_state &state()
{
  static client_debug_logfile_state *s = new client_debug_logfile_state;
  return *s;
}

void close_at_exit() { state().logfile.close(); }

void lazy_open()
{
  client_debug_logfile_state &s = state();
  std::lock_guard<std::recursive_mutex> guard(s.lock);
  if (s.logfile.fd >= 0 || s.open_failed)
    return;
  if (!s.explicit_path && s.autoopen_name)
  {
    zorv_text_buffer path;
    path.set("/tmp/");
    path.append(s.autoopen_name);
    s.explicit_path = safe_strdup(path.text);
  }
  zorv_client_try_open_debug_logfile();
}

const char *set_name(const char *name, int autoopen, const char *refusal)
{
  client_debug_logfile_state &s = state();
  std::lock_guard<std::recursive_mutex> guard(s.lock);
  if (s.logfile.fd >= 0)
  {
    debug_message(refusal, 4, 80);
    return NULL;
  }
  free_string(&s.explicit_path);
  free_string(&s.autoopen_name);
  s.open_failed = 0;
  char *copy = safe_strdup(name);
  if (autoopen)
    s.autoopen_name = copy;
  else
    s.explicit_path = copy;
  return copy;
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
  fflush(NULL);
}

void zorv_client_debug_log(const char *format, ...)
{
  client_debug_logfile_state &s = state();
  if (s.logfile.fd < 0)
  {
    if (s.open_failed)
      return;
    lazy_open();
    if (s.logfile.fd < 0)
      return;
  }
  char scratch[10240];
  va_list args;
  va_start(args, format);
  vsnprintf(scratch, sizeof(scratch), format, args);
  va_end(args);
  s.logfile.write(scratch);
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
  if (s.logfile.fd >= 0)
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
  debug_message(msg.text, 256, 80);
}

void zorv_client_debug_logfile_close()
{
  client_debug_logfile_state &s = state();
  std::lock_guard<std::recursive_mutex> guard(s.lock);
  if (s.logfile.fd < 0)
  {
    debug_message("Error in zorv_client_debug_logfile_close(), no logfile open.", 4, 80);
    return;
  }
  s.logfile.close();
  free_string(&s.explicit_path);
  free_string(&s.autoopen_name);
  s.open_failed = 0;
}

int zorv_client_debug_logfile_is_open() { return state().logfile.fd >= 0; }

const char *zorv_client_get_autoopen_debug_logfile_name() { return state().autoopen_name; }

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
