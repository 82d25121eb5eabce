/*
 * Holds one web login token in file-local buffers and turns it into a web login path. The private
 * key is joined with a fresh random nonce and hashed, and only that digest, the nonce, the public
 * key and the name go into the path. Storing always clears first, so a rejected token leaves all
 * three buffers empty.
 */
#include "web_login_token.h"

#include "random.h"
#include "sha256.h"
#include "string_helpers.h"

namespace
{
zorv_text_buffer token_name;
zorv_text_buffer token_public_key;
zorv_text_buffer token_private_key;

const int nonce_length = 12;
const int hash_digits = 12;

// Null and empty text both count as absent.
int present(const char *text) { return text && text[0]; }
}  // namespace

void zorv_clear_web_login_token()
{
  token_name.clear();
  token_public_key.clear();
  secure_wipe(&token_private_key, sizeof(token_private_key));
  token_private_key.clear();
}

void zorv_store_web_login_token(const char *name, const char *public_key, const char *private_key)
{
  zorv_clear_web_login_token();
  if (!present(name) || !present(public_key) || !present(private_key))
    return;
  token_name.set_line(name);
  token_public_key.set_line(public_key);
  token_private_key.set_line(private_key);
}

const char *zorv_web_login_token_name() { return token_name.text(); }

int zorv_build_web_login_path(zorv_text_buffer *out)
{
  if (!out || token_name.length() == 0)
    return 0;
  zorv_text_buffer nonce;
  if (!zorv_random_base32_string(&nonce, nonce_length))
    return 0;
  // The hashed text is private key, a colon, then the nonce: key K with nonce N gives "K:N", so
  // each call's new nonce gives a new digest.
  zorv_text_buffer keyed;
  keyed.append(token_private_key.text());
  keyed.append_char(':');
  keyed.append(nonce.text());
  zorv_text_buffer digest;
  zorv_sha256_hex_append(&digest, keyed.text(), hash_digits);
  secure_wipe(&keyed, sizeof(keyed));
  out->append("session/");
  out->append(token_public_key.text());
  out->append("/");
  out->append(digest.text());
  out->append("/");
  out->append(nonce.text());
  out->append("/");
  out->append(token_name.text());
  return 1;
}
