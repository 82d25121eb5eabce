#ifndef NETWORK_WEB_LOGIN_TOKEN_H
#define NETWORK_WEB_LOGIN_TOKEN_H

#include "text_buffer.h"

// The last web login token the game server sent: a name, a public key and
// a private key, kept for the whole process until the connection closes.
// Either all three hold text or all three are empty. The private key never
// leaves the process: a web login path carries only a short hash of it with
// a fresh nonce.
void zorv_clear_web_login_token();
// Stores the token only when all three texts are present and not empty;
// otherwise the token is left empty.
void zorv_store_web_login_token(const char *name, const char *public_key, const char *private_key);
const char *zorv_web_login_token_name();
// Appends "session/" public key "/" 12 hex digits "/" 12-character nonce
// "/" name; 0 (nothing appended) without a token.
int zorv_build_web_login_path(zorv_text_buffer *out);

#endif
