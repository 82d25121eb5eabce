/*
 * Reads the TLS library's default certificate file once into a process-wide store, then copies its
 * certificates and revocation lists into each store given to system_trust_add_to. That call also
 * adds lookups for the library's default directory and, from OpenSSL 3, its default store.
 * system_trust_forget frees the cached store, so the next add reads the file again.
 */
#include "system_trust.h"

#include <openssl/err.h>
#include <openssl/opensslv.h>
#include <openssl/x509.h>

namespace
{
// The default file's certificates (and revocation lists), as read once.
X509_STORE *default_file = nullptr;
int default_file_read = 0;

void read_default_file()
{
  // Set first, so a failed read is not retried before system_trust_forget.
  default_file_read = 1;
  default_file = X509_STORE_new();
  X509_LOOKUP *file = default_file ? X509_STORE_add_lookup(default_file, X509_LOOKUP_file()) : nullptr;
  if (file)
    X509_LOOKUP_load_file(file, nullptr, X509_FILETYPE_DEFAULT);
}

void copy_default_file(X509_STORE *store)
{
  STACK_OF(X509_OBJECT) *objects = default_file ? X509_STORE_get0_objects(default_file) : nullptr;
  // X509_OBJECT_get0_X509 and X509_OBJECT_get0_X509_CRL each return null for an object of the
  // other type, so one add is made per object.
  for (int i = 0; objects && i < sk_X509_OBJECT_num(objects); i++)
  {
    X509_OBJECT *object = sk_X509_OBJECT_value(objects, i);
    X509 *certificate = X509_OBJECT_get0_X509(object);
    X509_CRL *revoked = X509_OBJECT_get0_X509_CRL(object);
    if (certificate)
      X509_STORE_add_cert(store, certificate);
    if (revoked)
      X509_STORE_add_crl(store, revoked);
  }
}
}  // namespace

int system_trust_add_to(X509_STORE *store)
{
  // The file is read even for a null store, so the cache is ready for the next call.
  if (!default_file_read)
    read_default_file();
  if (!store)
    return 0;
  copy_default_file(store);
  X509_LOOKUP *directory = X509_STORE_add_lookup(store, X509_LOOKUP_hash_dir());
  if (!directory)
    return 0;
  X509_LOOKUP_add_dir(directory, nullptr, X509_FILETYPE_DEFAULT);
#if OPENSSL_VERSION_MAJOR >= 3
  X509_LOOKUP *uri = X509_STORE_add_lookup(store, X509_LOOKUP_store());
  if (!uri)
    return 0;
  X509_LOOKUP_add_store(uri, nullptr);
#endif
  // As with the default paths: a default that is not there is no failure.
  ERR_clear_error();
  return 1;
}

void system_trust_forget()
{
  X509_STORE_free(default_file);
  default_file = nullptr;
  default_file_read = 0;
}
