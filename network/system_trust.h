#ifndef NETWORK_SYSTEM_TRUST_H
#define NETWORK_SYSTEM_TRUST_H

#include <openssl/x509_vfy.h>

// The system's trusted authorities for outgoing connections, with the
// system's bundle read once per process. Every TLS context the program
// builds trusts them, and the start-up alone builds two: reading and
// decoding the bundle each time cost more than all the rest of a start's
// TLS work.
//
// Adds them to the store as the TLS library's default paths do: the
// certificates of the default file (read at the first call; the
// environment's SSL_CERT_FILE names another), and the default directory
// and store, which the library searches only when it checks a peer. A
// missing default file is not an error, as with the library's default
// paths. 0 when the store could not take them.
int system_trust_add_to(X509_STORE *store);
// The next call reads the default file again (for tests that change it).
void system_trust_forget();

#endif
