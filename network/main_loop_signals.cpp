// Fatal-signal handlers and the watchdog. Everything here runs inside a
// signal handler: only write() (through main_log_print), alarm(),
// sigaction() and _exit().
#include <signal.h>
#include <unistd.h>

#include "forked_process.h"
#include "main_log.h"
#include "main_loop.h"

volatile int watchdog_alarm_count = 0;

namespace
{
// Termination signals left to the main loop: the handler records the first
// one, and the program saves its files and then calls
// zorv_server_main_exit_for_signal. A second one ends the process at once.
volatile sig_atomic_t termination_deferred = 0;
sig_atomic_t termination_pending = 0;
int64_t termination_deadline_ms = 0;

int is_termination_signal(int signal_number)
{
  return signal_number == SIGHUP || signal_number == SIGINT || signal_number == SIGTERM;
}

void install(int signal_number, void (*handler)(int))
{
  struct sigaction action = {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // No deferral: a second fault or alarm while a report is being written
  // must reach the secondary handler instead of killing the process.
  action.sa_flags = SA_RESTART | SA_NODEFER;
  sigaction(signal_number, &action, nullptr);
}

// The child handler is not re-entered: one run collects every child.
void install_child_handler()
{
  struct sigaction action = {};
  action.sa_handler = child_handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART | SA_NOCLDSTOP;
  sigaction(SIGCHLD, &action, nullptr);
}

void report(const char *first_line, const char *last_line)
{
  main_log_print(first_line);
  zorv_server_main_hooks()->server_main_print_strings();
  main_log_print(last_line);
}

// The main loop did not get to the deferred termination in time (it is
// stuck: a file that never answers, a loop that never ends): the signal
// ends the process now, as a second one would.
void termination_overdue_handler(int)
{
  int signal_number = __atomic_load_n(&termination_pending, __ATOMIC_SEQ_CST);
  zorv_server_main_exit_for_signal(signal_number ? signal_number : SIGTERM);
}

void fatal_signal_handler(int signal_number)
{
  // The exchange makes two signals arriving together agree on which one
  // was first: that one waits for the main loop, the other one exits.
  if (termination_deferred && is_termination_signal(signal_number) &&
      __atomic_exchange_n(&termination_pending, signal_number, __ATOMIC_SEQ_CST) == 0)
  {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    int64_t deadline = (int64_t)now.tv_sec * 1000 + now.tv_nsec / 1000000 + TERMINATION_GRACE_SECONDS * 1000;
    __atomic_store_n(&termination_deadline_ms, deadline, __ATOMIC_SEQ_CST);
    install(SIGALRM, termination_overdue_handler);
    alarm(TERMINATION_GRACE_SECONDS);
    return;
  }
  zorv_server_main_exit_for_signal(signal_number);
}

void floating_point_handler(int)
{
  report("\nFloating point or divide by zero exception trapped.  Strings are:\n", "\nShutting down.\n\n");
  zorv_server_main_hooks()->server_main_signal_shutdown(8);
  _exit(7);
}

void secondary_segmentation_handler(int)
{
  report("\nSecondary segmentation fault occurred...  strings are:\n", "\nShutting down...\n\n");
  _exit(3);
}

void segmentation_handler(int)
{
  install(SIGSEGV, secondary_segmentation_handler);
  report("\nSegmentation Fault...  strings are:\n", "\nAttempting to gracefully shut down...\n\n");
  zorv_server_main_hooks()->server_main_signal_shutdown(11);
  _exit(2);
}

void secondary_watchdog_handler(int)
{
  report("\nSecondary infinite loop detected, strings are:\n", "\nShutting down.\n\n");
  _exit(5);
}

void watchdog_handler(int)
{
  zorv_server_main_hooks()->server_main_watchdog_tick();
  watchdog_alarm_count = watchdog_alarm_count + 1;
  if (watchdog_alarm_count > 119)
  {
    install(SIGALRM, secondary_watchdog_handler);
    alarm(10);
    report("\nInfinite loop detected, strings are:\n", "\nAttempting to gracefully shut down...\n\n");
    zorv_server_main_hooks()->server_main_signal_shutdown(14);
    _exit(4);
  }
  if (watchdog_alarm_count == 2)
  {
    main_log_print("\nServer lag detected, strings are:\n");
    zorv_server_main_hooks()->server_main_print_strings();
  }
  install(SIGALRM, watchdog_handler);
  alarm(1);
}
}  // namespace

void zorv_server_main_defer_termination_signals(int on) { termination_deferred = on ? 1 : 0; }

int zorv_server_main_termination_signal() { return __atomic_load_n(&termination_pending, __ATOMIC_SEQ_CST); }

int64_t zorv_server_main_termination_deadline_ms()
{
  return __atomic_load_n(&termination_deadline_ms, __ATOMIC_SEQ_CST);
}

void zorv_server_main_exit_for_signal(int signal_number)
{
  // One report: the orderly exit, a second signal and the overdue alarm
  // may all get here.
  static int exiting = 0;
  if (__atomic_exchange_n(&exiting, 1, __ATOMIC_SEQ_CST))
    _exit(6);
  main_log_print("\nSignal ");
  main_log_print_int(signal_number);
  main_log_print(" caught.  Exiting.\n");
  zorv_server_main_hooks()->server_main_print_strings();
  main_log_print("\nShutting down.\n\n");
  zorv_server_main_hooks()->server_main_signal_shutdown(signal_number);
  _exit(6);
}

void main_loop_install_signal_handlers()
{
  signal(SIGPIPE, SIG_IGN);
  signal(SIGHUP, SIG_IGN);
  // A write past the file-size limit is a failed write (EFBIG), reported
  // as a full disk is, not the end of the process and its unsaved state.
  signal(SIGXFSZ, SIG_IGN);
  install_child_handler();
  install(SIGSEGV, segmentation_handler);
  install(SIGALRM, watchdog_handler);
  install(SIGFPE, floating_point_handler);
  const int fatal[] = {SIGHUP, SIGINT, SIGQUIT, SIGABRT, SIGTERM, SIGBUS};
  for (int signal_number : fatal)
    install(signal_number, fatal_signal_handler);
}
