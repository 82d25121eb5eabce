#ifndef NETWORK_MAIN_LOG_H
#define NETWORK_MAIN_LOG_H

// The main log output of the framework: crash, lag and stall reports. It
// writes through the main logfile once one is open, else to standard output
// with a bare write(), so both paths are safe inside a signal handler.
void main_log_print(const char *text);
void main_log_print_int(int number);
int main_log_is_open();
int main_log_uses_stdout();
// "<14-digit timestamp>: text\n" (not for signal handlers).
void main_log_timestamped(const char *text);

// Opens the main logfile (standard output when path is nullptr or cannot be
// opened) and writes the boot banner.
void zorv_server_main_open_logfile(const char *path);

#endif
