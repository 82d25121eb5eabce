/*
 * Keeps a fixed table of named child processes. start_forked_process claims a free slot and forks,
 * and child_handler, the SIGCHLD handler, collects every finished child with waitpid and writes
 * its exit code or signal into that child's slot. reap_forked_processes, run later from normal
 * code, logs each collected child and frees its slot. The slot fields and the children_finished
 * flag are shared between the handler and normal code, which is why they are volatile sig_atomic_t
 * and the handler only stores into them. A name runs in one slot at a time, and a slot stays taken
 * until it has been reaped.
 */
#include "forked_process.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include "debug_log.h"
#include "main_log.h"
#include "process_launch.h"

namespace
{
// A slot is in use while its name is not empty; the handler looks slots up by pid, and normal code
// looks them up by name.
forked_process_slot slots[FORKED_PROCESS_SLOTS] = {};
// Set by the handler whenever it collects a child, including one not in the table, and cleared by
// reap_forked_processes, which does nothing while it is 0.
volatile sig_atomic_t children_finished = 0;

// An exit code of -1 means the child has not been collected yet, and the empty name frees the
// slot.
void clear_slot(forked_process_slot *slot)
{
  slot->pid = 0;
  slot->exit_code = -1;
  slot->signal_number = 0;
  slot->name[0] = 0;
}

// Runs clear_slot on every slot at static initialization, so free slots hold -1 just as a slot
// freed after reaping does.
struct slots_initializer
{
  slots_initializer()
  {
    for (forked_process_slot &slot : slots)
      clear_slot(&slot);
  }
} initialize_slots;

void refuse(const char *why, const char *name)
{
  debug_message(why, LOG_SERIOUS, LOG_CAT_UTIL);
  debug_message(name, LOG_SERIOUS, LOG_CAT_UTIL);
}

// Only in-use slots match, so the pid of a freed slot is never found again.
forked_process_slot *slot_with_pid(pid_t pid)
{
  for (forked_process_slot &slot : slots)
    if (slot.name[0] && slot.pid == pid)
      return &slot;
  return nullptr;
}

void print_wait_problem(const char *what, int pid, int error, int status)
{
  main_log_print(what);
  main_log_print_int(pid);
  main_log_print(", errno was ");
  main_log_print_int(error);
  main_log_print(", status was ");
  main_log_print_int(status);
  main_log_print(".\n");
}

// Only async-signal-safe calls from here on: the fields are written, the
// report goes out through write().
void record_child(pid_t pid, int status)
{
  // Set even for an unknown pid, in which case the next reap finds nothing new to report.
  children_finished = 1;
  forked_process_slot *slot = slot_with_pid(pid);
  if (slot)
  {
    // A child killed by a signal gets exit code 0 here; reap_forked_processes tests signal_number
    // first, so it is still reported as a failure.
    slot->signal_number = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    slot->exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 0;
    return;
  }
  // The pid is not in the table. While a browser launch is active, such a pid is taken to be a
  // system() child.
  if (browser_launch_active)
    main_log_print("\nInfo in child_handler() 2 - ignoring probable system() call child signal.");
  else
    print_wait_problem("\nError in child_handler(), waitpid call got bad process id ", pid, errno, status);
}
}  // namespace

// Returns 1 when any slot's name equals name; a null name is looked up as "(unknown)", the same
// name start_forked_process stores for it.
int forked_process_name_in_use(const char *name)
{
  if (!name)
    name = "(unknown)";
  for (forked_process_slot &slot : slots)
    if (strcmp(slot.name, name) == 0)
      return 1;
  return 0;
}

forked_process_slot *forked_process_get(int index)
{
  if (index < 0 || index >= FORKED_PROCESS_SLOTS || !slots[index].name[0])
    return nullptr;
  return &slots[index];
}

int forked_process_count()
{
  int count = 0;
  for (forked_process_slot &slot : slots)
    if (slot.name[0])
      count++;
  return count;
}

int start_forked_process(const char *name)
{
  // Flushes every stdio stream before forking, so output still buffered in the parent is not
  // written a second time by the child.
  fflush(nullptr);
  if (!name)
    name = "(unknown)";
  if (forked_process_name_in_use(name))
  {
    refuse("Error in start_forked_process(), fork already in progress.  Process name was:", name);
    return -1;
  }
  for (forked_process_slot &slot : slots)
  {
    if (slot.name[0])
      continue;
    slot.exit_code = -1;
    slot.signal_number = 0;
    // The name is stored before the fork, so the slot counts as taken and its name as in use even
    // before the pid arrives.
    snprintf(slot.name, sizeof(slot.name), "%s", name);
    // The handler may run before fork() returns here: block SIGCHLD until
    // the pid is stored so it can always find the slot.
    sigset_t block, previous;
    sigemptyset(&block);
    sigaddset(&block, SIGCHLD);
    sigprocmask(SIG_BLOCK, &block, &previous);
    pid_t pid = fork();
    // Only the parent stores the pid; the child returns 0 with its own copy of the table.
    if (pid > 0)
      slot.pid = pid;
    // The old mask is restored in both the parent and the child, so neither is left with SIGCHLD
    // blocked.
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    if (pid == 0)
      return 0;
    if (pid < 0)
    {
      // A failed fork frees the slot again, so the name can be tried once more.
      clear_slot(&slot);
      refuse("Error in start_forked_process(), fork failed?  Process name was:", name);
      return -1;
    }
    return 1;
  }
  refuse("Error in start_forked_process(), out of available process fork slots?  Process name was:", name);
  return -1;
}

void child_handler(int signal_number)
{
  (void)signal_number;
  // Restored on return, so the code the signal interrupted sees its own errno and not the one left
  // by waitpid.
  int saved_errno = errno;
  int collected = 0;
  for (;;)
  {
    int status = 0;
    // WNOHANG makes the loop collect every child that has already finished and stop at the first
    // empty wait, without blocking inside the handler.
    pid_t pid = waitpid(-1, &status, WNOHANG);
    if (pid > 0)
    {
      collected++;
      record_child(pid, status);
      continue;
    }
    // One signal can stand for several children, and several signals for
    // children already collected: an empty wait is only news when nothing
    // was collected and the wait itself failed.
    if (!collected && pid < 0 && errno != ECHILD)
      print_wait_problem("\nError in child_handler(), waitpid call returned ", pid, errno, status);
    else if (!collected && pid < 0 && browser_launch_active)
      main_log_print("\nInfo in child_handler() - ignoring probable system() call child signal.");
    break;
  }
  errno = saved_errno;
}

void reap_forked_processes()
{
  if (!children_finished)
    return;
  // Cleared before the scan, so a child collected during the scan sets the flag again and is
  // reported on the next call.
  children_finished = 0;
  for (forked_process_slot &slot : slots)
  {
    // Skips free slots and slots whose child is still running (exit code still -1).
    if (!slot.name[0] || slot.exit_code == -1)
      continue;
    char message[1024];
    int bits = LOG_ERROR;
    if (slot.signal_number != 0)
      snprintf(message, sizeof(message), "Process [%d] '%s' failed with return code %d, killed by signal %d.",
               (int)slot.pid, slot.name, (int)slot.exit_code, (int)slot.signal_number);
    else if (slot.exit_code != 0)
      snprintf(message, sizeof(message), "Process [%d] '%s' failed with return code %d.", (int)slot.pid,
               slot.name, (int)slot.exit_code);
    else
    {
      snprintf(message, sizeof(message), "Process [%d] '%s' completed successfully.", (int)slot.pid, slot.name);
      bits = LOG_INFO;
    }
    debug_message(message, bits, LOG_CAT_UTIL);
    // Freeing the slot makes the name usable again for start_forked_process.
    clear_slot(&slot);
  }
}
