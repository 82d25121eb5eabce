// The one TLS context of the process: its settings, certificates and trust.
// Index, in file order:
//   Settings            tls_settings, copy_path, report_with_path
//   Certificates        load_chain_files, load_certificate_and_key_files,
//                       load_static_certificate, load_static_private_key
//   Trust               read_trusted_ca_text, add_trusted_certificates,
//                       load_trusted_ca_file, load_client_trust
//   The context         configure_context, the DH group (dh_prime,
//                       build_dh_parameters), is_ip_address, the error
//                       texts, init_ssl
//   Setters and getters ssl_get_context, the cipher lists, the files, the
//                       static certificate and key, the hooks
//   A connection        get_tmp_dh_callback, ssl_prepare_client_connection,
//                       ssl_describe_verify_failure
#include "tls_context.h"

#include <arpa/inet.h>
#include <errno.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <memory>
#include <new>
#include <utility>
#include <vector>


#include "debug_log.h"
#include "file_helpers.h"
#include "string_helpers.h"
#include "system_trust.h"

namespace
{
// The default list. ssl_get_client_cipher_list compares pointers against this one, not the text,
// to tell whether the default is in use.
const char *cipher_high_no_anonymous = "HIGH:@STRENGTH:!aNULL";
// Also allows anonymous suites. Client connections still exclude them, because
// ssl_get_client_cipher_list appends :!aNULL to any list other than the default.
const char *cipher_with_anonymous = "aNULL:HIGH:@STRENGTH";

struct extra_chain_file
{
  char path[SSL_PATH_SIZE];
};

// A context needs no extra work unless its owner asks for some.
void no_context_work() {}

// Everything the setters record until init_ssl builds a context from it. The single instance,
// settings, is read again in full at each init_ssl.
struct tls_settings
{
  const char *cipher_list = cipher_high_no_anonymous;
  // Written by ssl_get_client_cipher_list. The with-anonymous list plus ":!aNULL" is 27
  // characters, well inside 64.
  char client_cipher_list[64] = "";
  char chain_file[SSL_PATH_SIZE] = "";
  std::vector<extra_chain_file> extra_chain_files;  // in the order added; loaded newest first
  char certificate_file[SSL_PATH_SIZE] = "";
  char private_key_file[SSL_PATH_SIZE] = "";
  char trusted_ca_file[SSL_PATH_SIZE] = "";
  // Why the trusted CA file was not used. It is empty when the file loaded or none is set, and
  // load_client_trust clears it at each init.
  zorv_text_buffer trusted_ca_problem;
  const char *static_certificate = nullptr;
  const char *static_private_key = nullptr;
  // Called once per init_ssl, after options, ciphers and the passphrase callback are set and
  // before DH and trust. It takes no argument, so it reaches the new context only through
  // ssl_get_context, which already returns it then.
  void (*context_hook)() = no_context_work;
  pem_password_cb *passphrase_callback = nullptr;
  // The context that init_ssl built last, and null before the first call.
  SSL_CTX *context = nullptr;
};

tls_settings settings;

// A null path empties dest, and an empty path means "not set" to every load step. Longer paths are
// cut to SSL_PATH_SIZE - 1 bytes and always terminated.
void copy_path(char *dest, const char *path)
{
  dest[0] = 0;
  if (path)
  {
    strncpy(dest, path, SSL_PATH_SIZE - 1);
    dest[SSL_PATH_SIZE - 1] = 0;
  }
}

int report_with_path(const char *format, ...) ZORV_PRINTF(1, 2);
// Always returns 0, so a load step can return it directly as its failure. Messages are cut at 1023
// characters.
int report_with_path(const char *format, ...)
{
  char message[1024];
  va_list args;
  va_start(args, format);
  vsnprintf(message, sizeof(message), format, args);
  va_end(args);
  ssl_report_failure(message);
  return 0;
}

// Adds the chain file, then each extra file, to the context's verify store. An unset chain file
// skips the extra files as well, and the first file that fails stops the rest.
int load_chain_files(SSL_CTX *ctx)
{
  if (!settings.chain_file[0])
    return 1;
  if (SSL_CTX_load_verify_locations(ctx, settings.chain_file, nullptr) != 1)
    return report_with_path("Error in init_ssl(), unable to load server certificate chain from file '%s'.",
                            settings.chain_file);
  for (auto e = settings.extra_chain_files.rbegin(); e != settings.extra_chain_files.rend(); ++e)
    if (SSL_CTX_load_verify_locations(ctx, e->path, nullptr) != 1)
      return report_with_path("Error in init_ssl(), unable to load server extra certificate chain from file '%s'.",
                              e->path);
  return 1;
}

// Both files are optional. A certificate file that fails to load stops the step before the key
// file is tried.
int load_certificate_and_key_files(SSL_CTX *ctx)
{
  if (settings.certificate_file[0] &&
      SSL_CTX_use_certificate_file(ctx, settings.certificate_file, SSL_FILETYPE_PEM) != 1)
    return report_with_path("Error in init_ssl(), unable to load server certificate from file '%s'.",
                            settings.certificate_file);
  if (settings.private_key_file[0] &&
      SSL_CTX_use_PrivateKey_file(ctx, settings.private_key_file, SSL_FILETYPE_PEM) != 1)
    return report_with_path("Error in init_ssl(), unable to load server private key from file '%s'.",
                            settings.private_key_file);
  return 1;
}

int load_static_certificate(SSL_CTX *ctx)
{
  if (!settings.static_certificate)
    return 1;
  // A length of -1 makes the memory buffer run up to the text's terminating zero. Only the first
  // PEM certificate in the text is read.
  BIO *bio = BIO_new_mem_buf(settings.static_certificate, -1);
  X509 *cert = bio ? PEM_read_bio_X509(bio, nullptr, nullptr, nullptr) : nullptr;
  BIO_free(bio);
  if (!cert)
  {
    ssl_report_failure("Unable to read static certificate.");
    return 0;
  }
  int used = SSL_CTX_use_certificate(ctx, cert);
  // SSL_CTX_use_certificate takes its own reference, so the local one is freed whether or not it
  // succeeded.
  X509_free(cert);
  if (used != 1)
  {
    ssl_report_failure("Unable to load static certificate.");
    return 0;
  }
  return 1;
}

int load_static_private_key(SSL_CTX *ctx)
{
  if (!settings.static_private_key)
    return 1;
  BIO *bio = BIO_new_mem_buf(settings.static_private_key, -1);
  // The callback is passed directly, because reading from memory does not consult the context's
  // default passphrase callback.
  EVP_PKEY *key = bio ? PEM_read_bio_PrivateKey(bio, nullptr, settings.passphrase_callback, nullptr) : nullptr;
  BIO_free(bio);
  if (!key)
  {
    ssl_report_failure("Unable to read static private key.");
    return 0;
  }
  int used = SSL_CTX_use_PrivateKey(ctx, key);
  EVP_PKEY_free(key);
  if (used != 1)
  {
    ssl_report_failure("Unable to load static private key.");
    return 0;
  }
  return 1;
}

// Trust for outgoing connections: the system store and the configured file.
// A missing file is reported but does not stop the start-up: connections to
// a server that only it would vouch for then fail their check.
// The file's text, read whole through a check of what it is: a FIFO or a
// device named there never blocks the start. 1 and *text with *length, or 0
// with the reason in problem.
int read_trusted_ca_text(const char *path, std::unique_ptr<char[]> *text, long *length, zorv_text_buffer *problem)
{
  int fd = zorv_open_regular_for_reading(path, SSL_TRUSTED_CA_FILE_LIMIT, 0, problem);
  if (fd < 0)
  {
    // An open that fails without giving a reason is reported as a missing file.
    if (!problem->length())
      problem->append("there is no such file");
    return 0;
  }
  // One byte beyond the limit lets an oversized file be seen. With a limit of 1024 and a 2000-byte
  // file, reading stops when used reaches 1025, which is more than the limit, and the file is
  // reported as too large.
  std::unique_ptr<char[]> buffer = std::make_unique<char[]>(SSL_TRUSTED_CA_FILE_LIMIT + 1);
  long used = 0;
  ssize_t got = 1;
  // Stops at end of file (got 0), on a read error, or once used passes the limit. EINTR sets got
  // to 1 so that read is repeated.
  while (buffer && used <= SSL_TRUSTED_CA_FILE_LIMIT && got > 0)
  {
    got = read(fd, buffer.get() + used, SSL_TRUSTED_CA_FILE_LIMIT + 1 - used);
    if (got > 0)
      used += got;
    else if (got < 0 && errno == EINTR)
      got = 1;
  }
  // Saved before close can change errno. It is only reported when a read returned a negative
  // value.
  int error = errno;
  close(fd);
  if (!buffer || got < 0)
    problem->append_format("it cannot be read: %s", strerror(buffer ? error : ENOMEM));
  else if (used > SSL_TRUSTED_CA_FILE_LIMIT)
    problem->append_format("it is larger than %d KB", SSL_TRUSTED_CA_FILE_LIMIT / 1024);
  // Any text in problem counts as failure, so callers must pass it empty, which
  // load_trusted_ca_file does by clearing it first.
  if (problem->length())
    return 0;
  *text = std::move(buffer);
  *length = used;
  return 1;
}

// Adds every certificate of the PEM text to the context's store; the
// number added.
int add_trusted_certificates(SSL_CTX *ctx, const char *text, long length)
{
  // Entries without a certificate are skipped, and only adds that return 1 are counted. The error
  // queue is cleared afterwards, so failed adds do not show up in a later ssl_take_error_text.
  BIO *bio = BIO_new_mem_buf(text, (int)length);
  STACK_OF(X509_INFO) *infos = bio ? PEM_X509_INFO_read_bio(bio, nullptr, nullptr, nullptr) : nullptr;
  X509_STORE *store = SSL_CTX_get_cert_store(ctx);
  int added = 0;
  for (int i = 0; infos && store && i < sk_X509_INFO_num(infos); i++)
  {
    X509_INFO *info = sk_X509_INFO_value(infos, i);
    if (info->x509 && X509_STORE_add_cert(store, info->x509) == 1)
      added++;
  }
  if (infos)
    sk_X509_INFO_pop_free(infos, X509_INFO_free);
  BIO_free(bio);
  ERR_clear_error();
  return added;
}

// Only reports and returns nothing, so a bad trusted CA file never fails init_ssl. A file that
// reads but holds no PEM certificate gets its own reason.
void load_trusted_ca_file(SSL_CTX *ctx)
{
  settings.trusted_ca_problem.clear();
  std::unique_ptr<char[]> text;
  long length = 0;
  if (read_trusted_ca_text(settings.trusted_ca_file, &text, &length, &settings.trusted_ca_problem) &&
      add_trusted_certificates(ctx, text.get(), length) == 0)
    settings.trusted_ca_problem.append("it holds no certificate in PEM form");
  if (settings.trusted_ca_problem.length())
    report_with_path("Error in init_ssl(), unable to load trusted CA file '%s': %s.", settings.trusted_ca_file,
                     settings.trusted_ca_problem.text());
}

void load_client_trust(SSL_CTX *ctx)
{
  if (system_trust_add_to(SSL_CTX_get_cert_store(ctx)) != 1)
    ssl_report_failure("Warning in init_ssl(), unable to load the system trust store.");
  // Cleared even when no file is set, so no reason from an earlier init is left behind.
  settings.trusted_ca_problem.clear();
  if (settings.trusted_ca_file[0])
    load_trusted_ca_file(ctx);
}

int configure_context(SSL_CTX *ctx)
{
  // SSL_CTX_set_options returns the resulting option mask, so testing the bit confirms that SSLv3
  // is off.
  if (!(SSL_CTX_set_options(ctx, SSL_OP_NO_SSLv3) & SSL_OP_NO_SSLv3))
  {
    ssl_report_failure("Error in init_ssl(), unable to set SSL options to disable SSLv3.");
    return 0;
  }
  if (SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION) != 1)
  {
    ssl_report_failure("Error in init_ssl(), unable to require TLS 1.2 or newer.");
    return 0;
  }
  if (SSL_CTX_set_cipher_list(ctx, settings.cipher_list) != 1)
  {
    ssl_report_failure("Error in init_ssl(), unable to set cipher suite?");
    return 0;
  }
  // Set before the key files load, so an encrypted key file can ask for its passphrase.
  if (settings.passphrase_callback)
    SSL_CTX_set_default_passwd_cb(ctx, settings.passphrase_callback);
  settings.context_hook();
  SSL_CTX_set_dh_auto(ctx, 1);
  // Trust comes before the server certificates and only ever warns. The && chain below stops at
  // the first failing step and returns 0, with settings.context still holding the partly set
  // context.
  load_client_trust(ctx);
  return load_chain_files(ctx) && load_certificate_and_key_files(ctx) && load_static_certificate(ctx) &&
         load_static_private_key(ctx);
}

// Public Diffie-Hellman groups with generator 2: a safe prime for 512 bits,
// the Oakley groups of RFC 2409 and the MODP groups of RFC 3526.
const char dh512_prime_hex[] =
    "DFDF5B13C9B0CDE13D55D82FC0F4A2463976F80529841126510A9E6CEE0C5B13"
    "F01B8127160C734257E853F39D6ABAFB33B34FF149ED0F80571DD2D0728393BF";

// A group size and the parameters built for it. cached stays null until the first request for that
// size, and a failed build leaves it null so the next request tries again.
struct dh_group
{
  int bits;
  EVP_PKEY *cached;
};

dh_group dh_groups[] = {{512, nullptr}, {768, nullptr}, {1024, nullptr}, {1536, nullptr},
                        {2048, nullptr}, {3072, nullptr}, {4096, nullptr}};

// Returns a new BIGNUM that the caller frees. Any size other than the seven listed gives null.
BIGNUM *dh_prime(int bits)
{
  BIGNUM *p = nullptr;
  switch (bits)
  {
    case 512:
      return BN_hex2bn(&p, dh512_prime_hex) ? p : nullptr;
    case 768:
      return BN_get_rfc2409_prime_768(nullptr);
    case 1024:
      return BN_get_rfc2409_prime_1024(nullptr);
    case 1536:
      return BN_get_rfc3526_prime_1536(nullptr);
    case 2048:
      return BN_get_rfc3526_prime_2048(nullptr);
    case 3072:
      return BN_get_rfc3526_prime_3072(nullptr);
    case 4096:
      return BN_get_rfc3526_prime_4096(nullptr);
  }
  return nullptr;
}

// Builds a DH parameter key from prime p and generator 2 through an OSSL_PARAM builder. Any
// failing step leaves pkey null, and every temporary is freed on all paths because the free
// functions accept null.
EVP_PKEY *build_dh_parameters(int bits)
{
  BIGNUM *p = dh_prime(bits);
  BIGNUM *g = BN_new();
  OSSL_PARAM_BLD *builder = OSSL_PARAM_BLD_new();
  OSSL_PARAM *params = nullptr;
  EVP_PKEY_CTX *pctx = nullptr;
  EVP_PKEY *pkey = nullptr;
  if (p && g && builder && BN_set_word(g, 2) && OSSL_PARAM_BLD_push_BN(builder, OSSL_PKEY_PARAM_FFC_P, p) &&
      OSSL_PARAM_BLD_push_BN(builder, OSSL_PKEY_PARAM_FFC_G, g) &&
      (params = OSSL_PARAM_BLD_to_param(builder)) != nullptr &&
      (pctx = EVP_PKEY_CTX_new_from_name(nullptr, "DH", nullptr)) != nullptr && EVP_PKEY_fromdata_init(pctx) == 1)
  {
    if (EVP_PKEY_fromdata(pctx, &pkey, EVP_PKEY_KEY_PARAMETERS, params) != 1)
      pkey = nullptr;
  }
  EVP_PKEY_CTX_free(pctx);
  OSSL_PARAM_free(params);
  OSSL_PARAM_BLD_free(builder);
  BN_free(g);
  BN_free(p);
  return pkey;
}

int is_ip_address(const char *host)
{
  unsigned char scratch[16];
  return inet_pton(AF_INET, host, scratch) == 1 || inet_pton(AF_INET6, host, scratch) == 1;
}
}  // namespace

// Takes the oldest error off the library's queue and leaves any others. An empty queue leaves an
// empty buffer, and a non-positive size writes nothing.
void ssl_take_error_text(char *buffer, int size)
{
  if (size <= 0)
    return;
  buffer[0] = 0;
  unsigned long code = ERR_get_error();
  if (code)
    ERR_error_string_n(code, buffer, (size_t)size);
}

// Logs the text, then the oldest queued library error. That second message is empty when the queue
// is empty.
void ssl_report_failure(const char *text)
{
  debug_message(text, LOG_SERIOUS, LOG_CAT_TLS);
  char error_text[256];
  ssl_take_error_text(error_text, sizeof(error_text));
  debug_message(error_text, LOG_SERIOUS, LOG_CAT_TLS);
}

int init_ssl()
{
  // Writing to a peer that has closed then returns an error instead of ending the process.
  signal(SIGPIPE, SIG_IGN);
  if (OPENSSL_init_ssl(0, nullptr) != 1)
  {
    ssl_report_failure("Error in init_ssl(), unable to allocate method?");
    return 0;
  }
  const SSL_METHOD *method = TLS_method();
  if (!method)
  {
    ssl_report_failure("Error in init_ssl(), unable to allocate method?");
    return 0;
  }
  SSL_CTX *ctx = SSL_CTX_new(method);
  if (!ctx)
  {
    ssl_report_failure("Error in init_ssl(), unable to allocate context?");
    return 0;
  }
  // Connections hold their own reference, so the old context may go now.
  SSL_CTX_free(settings.context);
  // Set before configure_context runs, so the hook sees the new context through ssl_get_context.
  // Every call builds a fresh context and reads all the files again.
  settings.context = ctx;
  return configure_context(ctx);
}

SSL_CTX *ssl_get_context() { return settings.context; }
const char *ssl_get_cipher_list() { return settings.cipher_list; }

const char *ssl_get_client_cipher_list()
{
  if (settings.cipher_list == cipher_high_no_anonymous)
    return settings.cipher_list;
  // With anonymous suites in use this yields "aNULL:HIGH:@STRENGTH:!aNULL", and the trailing
  // !aNULL removes the anonymous suites for good. The returned text is overwritten by the next
  // call.
  snprintf(settings.client_cipher_list, sizeof(settings.client_cipher_list), "%s:!aNULL", settings.cipher_list);
  return settings.client_cipher_list;
}

void ssl_use_ciphers_high_no_anonymous() { settings.cipher_list = cipher_high_no_anonymous; }
void ssl_use_ciphers_with_anonymous() { settings.cipher_list = cipher_with_anonymous; }

void ssl_set_certificate_chain_file(const char *path) { copy_path(settings.chain_file, path); }

void ssl_set_certificate_file(const char *path) { copy_path(settings.certificate_file, path); }
void ssl_set_private_key_file(const char *path) { copy_path(settings.private_key_file, path); }
void ssl_set_trusted_ca_file(const char *path) { copy_path(settings.trusted_ca_file, path); }

const char *ssl_trusted_ca_file_problem() { return settings.trusted_ca_problem.text(); }

const char *ssl_get_trusted_ca_file() { return settings.trusted_ca_file; }

void ssl_set_passphrase_callback(pem_password_cb *callback)
{
  settings.passphrase_callback = callback;
  // Also installed on the current context, so later key loads through it use the new callback.
  if (settings.context)
    SSL_CTX_set_default_passwd_cb(settings.context, callback);
}

// Hands back the cached parameters only for an exact listed size. A request for 2048 builds them
// once and returns the same pointer afterwards; 2000 logs "unsupported" and returns null. Sizes
// under 1024 also log a warning.
EVP_PKEY *get_tmp_dh_callback(SSL *ssl, int export_flag, int key_length)
{
  (void)ssl;
  char message[256];
  if (key_length < 1024)
  {
    snprintf(message, sizeof(message),
             "Warning in get_tmp_dh_callback(), requested short key length %4d, export %d.", key_length,
             export_flag);
    debug_message(message, LOG_NOTE, LOG_CAT_TLS);
  }
  for (dh_group &group : dh_groups)
  {
    if (group.bits != key_length)
      continue;
    if (!group.cached)
      group.cached = build_dh_parameters(key_length);
    return group.cached;
  }
  snprintf(message, sizeof(message), "Warning in get_tmp_dh_callback(), unsupported key length %4d, export %d.",
           key_length, export_flag);
  debug_message(message, LOG_PROTOCOL, LOG_CAT_TLS);
  return nullptr;
}

int ssl_prepare_client_connection(SSL *ssl, const char *host)
{
  // A null or empty host returns 0 without touching the connection.
  if (!ssl || !host || !host[0])
    return 0;
  SSL_set_verify(ssl, SSL_VERIFY_PEER, nullptr);
  X509_VERIFY_PARAM *param = SSL_get0_param(ssl);
  X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
  // An address is checked against the certificate's IP entries, with any host name cleared. Any
  // other text is checked as a DNS name, with the IP cleared, and is also sent as the server name.
  // Partial wildcards such as "w*" are refused either way.
  if (is_ip_address(host))
    return X509_VERIFY_PARAM_set1_host(param, nullptr, 0) == 1 && X509_VERIFY_PARAM_set1_ip_asc(param, host) == 1;
  return X509_VERIFY_PARAM_set1_ip(param, nullptr, 0) == 1 && SSL_set1_host(ssl, host) == 1 &&
         SSL_set_tlsext_host_name(ssl, host) == 1;
}

int ssl_describe_verify_failure(SSL *ssl, zorv_text_buffer *out)
{
  if (!ssl)
    return 0;
  long result = SSL_get_verify_result(ssl);
  // 0 when the check passed, and out is then left untouched. Otherwise the library's reason text
  // is appended and 1 is returned.
  if (result == X509_V_OK)
    return 0;
  out->append("certificate check failed: ");
  out->append(X509_verify_cert_error_string(result));
  return 1;
}
