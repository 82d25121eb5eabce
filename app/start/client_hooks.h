#ifndef APP_CLIENT_HOOKS_H
#define APP_CLIENT_HOOKS_H

#include "main_loop_hooks.h"

// The client's main-loop hooks. The client does its work from its own
// 20 ms tick, so most are empty; the rest name the client's phase in the
// framework's crash, lag and stall reports. The application object owns
// the one the framework is booted with.
class client_hooks : public zorv_main_loop_hooks
{
 public:
  client_hooks() = default;
  // The framework stops calling these hooks before they go.
  ~client_hooks();
  client_hooks(const client_hooks &) = delete;
  client_hooks &operator=(const client_hooks &) = delete;

  int server_main_pre_startup(void *argument, int flags) override;
  int server_main_startup() override;
  void server_main_loop_start() override;
  void server_main_command_parsing() override;
  void server_main_once_per_second() override;
  void server_main_stall_select() override;
  int server_main_shutdown() override;
  void server_main_print_strings() override;
  void server_main_signal_shutdown(int signal_number) override;
  void server_main_watchdog_tick() override;
  void server_main_stall_report(double seconds) override;

 private:
  // Read from signal handlers: each is one pointer, written whole.
  // The client's phase; none until the framework has booted.
  const char *volatile client_section_text = nullptr;
  // The phase the watchdog last saw.
  const char *volatile stall_section_text = nullptr;
};

#endif
