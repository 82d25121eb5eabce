#ifndef NETWORK_FORKED_PROCESS_H
#define NETWORK_FORKED_PROCESS_H

#include <signal.h>

#define FORKED_PROCESS_SLOTS 32
#define FORKED_PROCESS_NAME_SIZE 64

// One named child process. In use while the name is not empty; the exit
// code stays -1 until the SIGCHLD handler has collected the child.
struct forked_process_slot
{
  volatile sig_atomic_t pid;
  volatile sig_atomic_t exit_code;
  volatile sig_atomic_t signal_number;
  char name[FORKED_PROCESS_NAME_SIZE];
};

// Forks a child in a free slot: 1 in the parent, 0 in the child, -1 when
// the name is already running, no slot is free or the fork failed.
int start_forked_process(const char *name);
// The SIGCHLD handler: collects every finished child and marks its slot.
void child_handler(int signal_number);
// Reports and frees the slots of collected children (the pass's last step).
void reap_forked_processes();

int forked_process_name_in_use(const char *name);
forked_process_slot *forked_process_get(int index);
int forked_process_count();

#endif
