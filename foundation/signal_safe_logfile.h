#ifndef FOUNDATION_SIGNAL_SAFE_LOGFILE_H
#define FOUNDATION_SIGNAL_SAFE_LOGFILE_H

#include <atomic>

// A log sink that may be written from a signal handler: only open, dup,
// write and close, numbers formatted without the C library. Its own reports
// go through the debug-log hook and may come back here; the depth counter
// stops that chain at 25 nested writes.
class zorv_signal_safe_logfile
{
 public:
  // Constant: one made at namespace scope is ready before any code runs,
  // and (nothing to destroy) stays usable until the process ends.
  constexpr zorv_signal_safe_logfile() : descriptor(-1), nesting(0), failing(0) {}
  zorv_signal_safe_logfile(const zorv_signal_safe_logfile &) = delete;
  zorv_signal_safe_logfile &operator=(const zorv_signal_safe_logfile &) = delete;

  // Opens the path for appending, created 0644. 1 when a descriptor was
  // got: only for a regular file, never through a symlink, never waiting
  // on a FIFO or device at the path (zorv_open_regular_for_writing).
  int open(const char *path);
  // The same for a private log: created 0600.
  int open_private(const char *path);
  // Uses a duplicate of standard output.
  int open_stdout();
  // The close call's result, or the old negative descriptor.
  int close();
  int write(const char *text);
  int write_int(int value);

  // The open descriptor, or a negative number when closed.
  int fd() const { return descriptor.load(); }
  // Writes under way on this logfile now, the one being made included.
  int depth() const { return nesting.load(); }
  // 1 while the last write failed (its report was made once).
  int write_failed() const { return failing.load(); }
  // For a test of the recursion limit: acts as if that many writes were
  // under way.
  void pretend_nested_writes(int count) { nesting = count; }

 private:
  std::atomic<int> descriptor;
  std::atomic<int> nesting;
  std::atomic<int> failing;

  int open_with(const char *path, int mode);
};

// Decimal text of value into buffer (at least 12 bytes); no C library.
void zorv_format_decimal(char *buffer, int value);

#endif
