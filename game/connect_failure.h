#ifndef GAME_CONNECT_FAILURE_H
#define GAME_CONNECT_FAILURE_H

#include "text_buffer.h"

// The cause of a failed connect or login in the player's words, from the
// connection status (1 failed, 3 refused) and the reason the network
// library gave with it ("connection refused", "certificate check failed:
// ...", "Invalid Login", ...). A reason it does not know is shown as it is.
void connect_failure_cause(int status, const char *reason, zorv_text_buffer *out);

// 1 when the server turned the account's login down (a wrong password),
// as opposed to a server that answered wrongly.
int connect_failure_is_refused_login(int status, const char *reason);

// 1 when the server's certificate could not be vouched for (not one for
// another name): a certificate file named in the settings is the remedy.
int connect_failure_is_untrusted_certificate(const char *reason);

// 0 when the cause lies with the server's certificate or its login rather
// than with the way to it (the advice to check the network would mislead).
int connect_failure_blames_network(const char *reason);

// The line that names the place and the cause:
// "Game server at HOST port PORT: CAUSE."
void connect_failure_line(const char *host, int port, const char *cause, zorv_text_buffer *out);

#endif
