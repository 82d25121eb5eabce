#ifndef NETWORK_ADDRESS_RESOLVER_H
#define NETWORK_ADDRESS_RESOLVER_H

#include <netinet/in.h>

// 1 when the text is an IPv4 address as a dotted quad (four decimal parts
// below 256, 4 to 12 digits in all, nothing else).
int is_dotted_quad(const char *text);

// Fills the family and the address of out from a dotted quad or from the
// system resolver (IPv4 only; blocks until it answers). 1 on success; 0
// leaves out unchanged. The port and the other bytes are not touched.
int resolve_ipv4_host(const char *host, struct sockaddr_in *out);

#endif
