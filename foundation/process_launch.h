#ifndef FOUNDATION_PROCESS_LAUNCH_H
#define FOUNDATION_PROCESS_LAUNCH_H

#include <sys/types.h>

// 1 while a browser started by zorv_http_fork has not been reaped yet. The
// SIGCHLD handler of the main loop treats a child it cannot match as the
// browser's while this is set.
extern volatile int browser_launch_active;

// Starts "firefox" (found through the search path, no shell) with the URL as
// its one argument and returns without waiting. Only addresses that begin
// "http://", "https://" or "ftp://" and hold no blank or control character
// are started; 0 for any other text and when the browser cannot be started.
int zorv_http_fork(const char *url);
// Collects browsers that have ended (the main loop calls it every pass);
// clears browser_launch_active once none is left. The number still running.
int zorv_http_fork_reap();

// 1 when the image is missing or shorter than 100 bytes.
int zorv_is_boot_file_bad(const char *path);
// Starts the image in a new session without waiting: 1 in the parent.
int zorv_fork_exec(const char *path, char *const argv[]);
// Replaces this process with the image; returns 0 only on failure.
int zorv_boot_exec(const char *path, char *const argv[]);

#endif
