#include "tls_context.h"

#include <openssl/ssl.h>

int init_ssl() { return OPENSSL_init_ssl(0, NULL) == 1; }
