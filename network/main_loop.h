#ifndef NETWORK_MAIN_LOOP_H
#define NETWORK_MAIN_LOOP_H

// Boots the main-loop framework; 1 when it runs, 0 when the TLS start-up failed.
int zorv_server_main_boot(void *argument, int flags);

#endif
