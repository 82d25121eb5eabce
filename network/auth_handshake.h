#ifndef NETWORK_AUTH_HANDSHAKE_H
#define NETWORK_AUTH_HANDSHAKE_H

// The login handshake of a packet connection: both ends prove they know the
// account password without sending it. The client sends a nonce and the
// user name (packet 2); the server answers with its nonce, a salt and its
// proof (packet 3); the client checks it and answers with its own proof
// (packet 4). Proofs are SHA-256 texts over a label, a nonce, the user name
// and the key K derived from the salt and the password.

#define AUTH_NONCE_LENGTH 16
#define AUTH_FIELD_SIZE 256
#define AUTH_LINE_SIZE 1000
#define AUTH_TIMEOUT_TICKS 14
#define AUTH_ROLE_SERVER 0
#define AUTH_ROLE_CLIENT 1
// In stored-hash mode the client takes only a header of this form: a
// 32-digit hash ("00:20:" + salt).
#define AUTH_STORED_HASH_PREFIX "00:20:"

struct zorv_socket_auth_state
{
  int expected_type;  // 2, 3 or 4 while waiting for it, 0 otherwise
  int seconds;
  char client_nonce[AUTH_NONCE_LENGTH + 1];
  char server_nonce[AUTH_NONCE_LENGTH + 1];
  char key[AUTH_FIELD_SIZE];
  char username[AUTH_FIELD_SIZE];
  char password[AUTH_FIELD_SIZE];
  int stored_hash;
  int role;
  // Set when a handshake is started or owed, cleared only by its success.
  int required;
};

// The two labels mixed into the proofs (settings auth_server_label and
// auth_client_label); both ends must use the same. The server label is 4
// characters ending in ':', the client label 5; anything else is refused
// (0) and the old label stays. Defaults "srv:" and "clnt:".
int zorv_set_auth_server_label(const char *label);
int zorv_set_auth_client_label(const char *label);
const char *zorv_auth_server_label();

// Appends to out (65 bytes) the proof SHA-256(label + nonce + ":" + user +
// ":" + key) as 64 lowercase hex digits.
void zorv_auth_proof(char out[65], const char *label, const char *nonce, const char *username, const char *key);
// 1 when the texts are equal; the time taken does not depend on where they
// differ.
int zorv_auth_text_equal(const char *a, const char *b);
// Copies a user name from the network for a log line: at most 63
// characters, control characters shown as '.'.
void zorv_auth_loggable_name(char out[64], const char *name);

#endif
