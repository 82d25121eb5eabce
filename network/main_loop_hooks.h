#ifndef NETWORK_MAIN_LOOP_HOOKS_H
#define NETWORK_MAIN_LOOP_HOOKS_H

// What a program built on the main-loop framework does at the framework's
// fixed points. The program hands one object with all eleven to
// zorv_server_main_boot (or zorv_server_main_run); the framework calls it
// from then on, signal handlers included, so the object must live until
// the process ends or forget itself first (zorv_server_main_forget_hooks).
class zorv_main_loop_hooks
{
 public:
  // Boot, before the TLS start-up, with the two values given to the boot;
  // the result is ignored.
  virtual int server_main_pre_startup(void *argument, int flags) = 0;
  // Boot, after the signal handlers are installed; the result is ignored.
  virtual int server_main_startup() = 0;
  // Every pass, after the watchdog count is cleared.
  virtual void server_main_loop_start() = 0;
  // Every pass, after the per-pass socket sweep.
  virtual void server_main_command_parsing() = 0;
  // Once a second, after the remote-server poll.
  virtual void server_main_once_per_second() = 0;
  // Every pass, after the sockets are written.
  virtual void server_main_stall_select() = 0;
  // After the run loop ends and from zorv_server_main_shutdown: their result.
  virtual int server_main_shutdown() = 0;
  // The next three run inside signal handlers: async-signal-safe bodies
  // only. The strings follow the first line of every crash, lag and
  // infinite-loop report.
  virtual void server_main_print_strings() = 0;
  // The fatal handlers, before they exit.
  virtual void server_main_signal_shutdown(int signal_number) = 0;
  // First thing in every watchdog alarm.
  virtual void server_main_watchdog_tick() = 0;
  // The loop timing, when the interval between two passes (in seconds)
  // is beyond its threshold.
  virtual void server_main_stall_report(double seconds) = 0;

 protected:
  // The framework never deletes the hooks it is given.
  ~zorv_main_loop_hooks() = default;
};

#endif
