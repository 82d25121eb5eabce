#ifndef NETWORK_TLS_CONTEXT_H
#define NETWORK_TLS_CONTEXT_H

// Starts the TLS library and the process-wide context; 1 when ready.
int init_ssl();

#endif
