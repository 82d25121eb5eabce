#include "client_hooks.h"

#include <stdio.h>

#include "exit_save_cut.h"
#include "main_log.h"
#include "main_loop.h"

client_hooks::~client_hooks() { zorv_server_main_forget_hooks(this); }

int client_hooks::server_main_pre_startup(void *, int) { return 1; }

// A termination signal waits for the next tick, which saves the settings
// before the process ends.
int client_hooks::server_main_startup()
{
  zorv_server_main_defer_termination_signals(1);
  client_section_text = "boot complete";
  return 1;
}

void client_hooks::server_main_loop_start() {}
void client_hooks::server_main_command_parsing() {}
void client_hooks::server_main_once_per_second() {}
void client_hooks::server_main_stall_select() {}
int client_hooks::server_main_shutdown() { return 1; }

// Runs inside signal handlers: main_log_print only.
void client_hooks::server_main_print_strings()
{
  main_log_print("\nLast Time: ");
  main_log_print(zorv_server_main_last_time_text());
  main_log_print("\nSection: ");
  main_log_print(client_section_text);
  main_log_print("\n");
}

// Runs inside signal handlers as the process ends: a save under way is cut
// here (its temporary file removed, what it had yet to write noted).
void client_hooks::server_main_signal_shutdown(int) { config_cut_by_signal(); }

void client_hooks::server_main_watchdog_tick() { stall_section_text = client_section_text; }

void client_hooks::server_main_stall_report(double seconds)
{
  if (seconds <= 1.0 && seconds >= -1.0)
    return;
  char line[1024];
  const char *section = stall_section_text;
  if (section)
    snprintf(line, sizeof(line), "Main loop stall detected - %.3f seconds, section %s.\n", seconds, section);
  else
    snprintf(line, sizeof(line), "Main loop stall detected - %.3f seconds.\n", seconds);
  main_log_print(line);
}
