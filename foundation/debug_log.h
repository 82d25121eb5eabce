#ifndef FOUNDATION_DEBUG_LOG_H
#define FOUNDATION_DEBUG_LOG_H

#include <stdarg.h>

#include "text_buffer.h"

class zorv_signal_safe_logfile;

// Level bits of debug_message.
#define LOG_SERIOUS 1
#define LOG_ERROR 2
#define LOG_MISUSE 4
#define LOG_HASH_BUCKET 8
#define LOG_GIVING_UP 16
#define LOG_MANIFEST_HASH 32
#define LOG_PROTOCOL 64
#define LOG_NOTE 128
#define LOG_INFO 256
#define LOG_SOCKET_TRACE 512

// Categories of debug_message.
#define LOG_CAT_UTIL 1
#define LOG_CAT_PACKET 2
#define LOG_CAT_HTTP 3
#define LOG_CAT_TLS 5
#define LOG_CAT_XML 6
#define LOG_CAT_THREADS 7
#define LOG_CAT_OGG 8
#define LOG_CAT_BULK 9
#define LOG_CAT_SIGNAL_LOG 10
#define LOG_CAT_DOWNLOADER 11
#define LOG_CAT_MANIFEST 12
#define LOG_CAT_MAIN_LOOP 50
#define LOG_CAT_SOCKETS 51
#define LOG_CAT_DEBUG_LOG 80
#define LOG_CAT_CONFIG_DIR 81

// The one hook every diagnostic of the in-house layers goes through.
void debug_message(const char *text, int log_level_bits, int log_categories);
// debug_message of printf-style text; output over 1023 characters is cut.
void debug_message_format(int log_level_bits, int log_categories, const char *format, ...) ZORV_PRINTF(3, 4);
// Warnings caused by what a peer sends (per frame, packet, tag or
// transaction) go through one limiter per kind. Within a second each
// distinct text of the kind is written the first time it comes, up to
// REPEAT_LIMITER_DISTINCT texts; repeats and the texts past those are held
// back, and when the second is over one line tells how many were (see
// zorv_repeat_limiters_flush).
#define REPEAT_LIMITER_DISTINCT 16
#define REPEAT_LIMITER_SAMPLE 100
struct zorv_repeat_limiter
{
  long long second = -1;
  int held_back = 0;
  // Texts written this second, by hash.
  int distinct = 0;
  unsigned long long written[REPEAT_LIMITER_DISTINCT] = {};
  // How the count line is written: through debug_message with these bits
  // and category, or (bits 0) straight to the logfile; and the start of the
  // last text held back, which it names.
  int bits = 0, category = 0;
  char sample[REPEAT_LIMITER_SAMPLE] = {};
  // In the list of limiters with a count to write.
  zorv_repeat_limiter *next_pending = nullptr;
  bool pending = false;
  // In the list of every limiter there is (zorv_repeat_limiters_flush(1)).
  zorv_repeat_limiter *next_limiter = nullptr;

  zorv_repeat_limiter();
  zorv_repeat_limiter(const zorv_repeat_limiter &) = delete;
  zorv_repeat_limiter &operator=(const zorv_repeat_limiter &) = delete;
  // Writes what it still holds back (while the log is open for writing).
  ~zorv_repeat_limiter();
};
// debug_message of printf-style text through the limiter.
void debug_message_limited(zorv_repeat_limiter *limiter, int log_level_bits, int log_categories, const char *format,
                           ...) ZORV_PRINTF(4, 5);
// 1 when text may be written now; 0 when it is held back (and counted).
// The count is written by the limiter, not the caller.
// For callers that write their own count: 1 when a message of the
// limiter's kind may be written now (one a second); *held_back then gets
// the number left out since the last one. 0 counts this one as left out.
int zorv_repeat_limiter_allow(zorv_repeat_limiter *limiter, int *held_back);
// Writes the count line of every limiter whose second is over. The main
// loop calls it once a second. With all 1 every limiter's second ends now:
// each count is written and every limiter starts afresh (at exit, and where
// a run must not inherit what was logged before it).
void zorv_repeat_limiters_flush(int all);

void debug_message_enable();
void debug_message_disable();
void debug_message_set_mask(int mask);

// The client's log level, 0 to 3, starting at 1.
int zorv_get_log_level();
void zorv_set_log_level(int level);
// 1 when warnings and traces are written: log level 2 and above (errors
// are written from level 1).
int zorv_log_verbose();

// Writes bytes to the log (printable ones as they are, others as '.') at
// log level 2 and above.
void debug_dump_text(const char *bytes, int count);

// printf-style line into the debug log; output over 10239 characters is cut.
void zorv_client_debug_log(const char *format, ...) ZORV_PRINTF(1, 2);
// zorv_client_debug_log for a line that outside input can bring once per
// byte, tag or packet, through the limiter of its kind.
void zorv_client_debug_log_limited(zorv_repeat_limiter *limiter, const char *format, ...) ZORV_PRINTF(2, 3);
// The same with the arguments already gathered, for wrappers of their own.
void zorv_client_debug_vlog(const char *format, va_list args);

// A line that would take the debug logfile past this many bytes (32 MiB
// unless changed) first moves the file aside as the previous one (its name
// with DEBUG_LOGFILE_PREVIOUS_SUFFIX, replacing an older one) and starts a
// new file with a note: the two hold the older lines, and never more than
// twice the limit together.
#define DEBUG_LOGFILE_LIMIT (32LL * 1024 * 1024)
#define DEBUG_LOGFILE_PREVIOUS_SUFFIX ".old"
void zorv_client_set_debug_logfile_limit(long long bytes);

const char *zorv_client_set_debug_logfile_name(const char *path);
const char *zorv_client_set_autoopen_debug_logfile_name(const char *base_name);
void zorv_client_try_open_debug_logfile();
void zorv_client_debug_logfile_close();
int zorv_client_debug_logfile_is_open();
const char *zorv_client_get_debug_logfile_name();
// The path set so far (nullptr when none), without opening the file.
const char *zorv_client_debug_logfile_path();
int zorv_client_debug_logfile_open_failed();
// Looks, without opening it, at what stands at the logfile's path: 1 when
// it is something the log is never written to (a FIFO, a device, a link,
// a folder), with why in problem; the log's lines are then dropped, and
// the player should hear of it. 0 when there is no path set, no file yet
// or a regular one.
int zorv_client_debug_logfile_refusal(zorv_text_buffer *problem);
zorv_signal_safe_logfile *zorv_client_get_debug_logfile();

#endif
