// The handshake's labels and proofs, shared by both ends. Proofs are
// compared in constant time.
#include "auth_handshake.h"

#include <string.h>

#include "sha256.h"
#include "string_helpers.h"

namespace
{
// Writable 8-byte fields: set_label copies the label and its terminator, so labels of 4 and 5
// characters fit.
char server_label[8] = "srv:";
char client_label[8] = "clnt:";

int set_label(char *field, const char *label, size_t wanted)
{
  // A label must have exactly the wanted length and end in ':'. With 4 wanted, "abc:" is taken and
  // "abcd" is refused, and a refused label leaves the field as it was.
  if (!label || strlen(label) != wanted || label[wanted - 1] != ':')
    return 0;
  memcpy(field, label, wanted + 1);
  return 1;
}
}  // namespace

int zorv_set_auth_server_label(const char *label) { return set_label(server_label, label, 4); }
int zorv_set_auth_client_label(const char *label) { return set_label(client_label, label, 5); }
const char *zorv_auth_server_label() { return server_label; }
const char *zorv_auth_client_label() { return client_label; }

void zorv_auth_proof(char out[65], const char *label, const char *nonce, const char *username, const char *key)
{
  zorv_text_buffer text;
  text.append(label);
  text.append(nonce);
  text.append_char(':');
  text.append(username);
  text.append_char(':');
  text.append(key);
  zorv_sha256_hex(out, text.text());
  // The buffer held the key, so it is wiped once the hash is taken.
  secure_wipe(&text, sizeof(text));
}

int zorv_auth_text_equal(const char *a, const char *b)
{
  size_t length_a = strlen(a), length_b = strlen(b);
  // Unequal lengths mark a difference, but the loop still runs over the shorter text without
  // stopping early. Example: "abc" against "abd" leaves 'c'^'d', not zero, so the result is 0.
  unsigned char difference = length_a == length_b ? 0 : 1;
  size_t n = length_a < length_b ? length_a : length_b;
  for (size_t i = 0; i < n; i++)
    difference |= (unsigned char)(a[i] ^ b[i]);
  return difference == 0;
}

void zorv_auth_loggable_name(char out[64], const char *name)
{
  int n = 0;
  for (const char *p = name ? name : "(null)"; *p && n < 63; p++)
  {
    unsigned char c = (unsigned char)*p;
    out[n++] = (c < 32 || c == 127) ? '.' : (char)c;
  }
  // At most 63 characters are copied, so out[63] always has room for the terminator; bytes of 128
  // and above are kept as they are.
  out[n] = 0;
}
