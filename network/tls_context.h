#ifndef NETWORK_TLS_CONTEXT_H
#define NETWORK_TLS_CONTEXT_H

#include <openssl/ssl.h>

#include "text_buffer.h"

#define SSL_PATH_SIZE 512

// Starts the TLS library and (re)builds the process-wide context from the
// settings below; 1 when ready, 0 after a reported failure. Sockets made
// after a rebuild use the new context.
int init_ssl();

// The current context (nullptr before the first successful init_ssl) and the
// cipher list every connection sets.
SSL_CTX *ssl_get_context();
const char *ssl_get_cipher_list();
// The cipher list of outgoing connections: the chosen list, never with an
// anonymous suite.
const char *ssl_get_client_cipher_list();

// Cipher list choices.
void ssl_use_ciphers_high_no_anonymous();
void ssl_use_ciphers_with_anonymous();

// Certificate and key sources of the accepting side; a nullptr path counts as
// empty, longer paths are cut to 511 characters.
void ssl_set_certificate_chain_file(const char *path);
void ssl_set_certificate_file(const char *path);
void ssl_set_private_key_file(const char *path);

// A PEM file of extra certificates that outgoing connections trust besides
// the system store (the tls_ca_file setting). Takes effect at the next
// init_ssl.
void ssl_set_trusted_ca_file(const char *path);
// The file is read whole (a regular file of at most this many bytes) and
// every certificate in it trusted.
#define SSL_TRUSTED_CA_FILE_LIMIT (1024 * 1024)
// Why the trusted CA file could not be used at the last init_ssl ("it is a
// named pipe (FIFO), not a regular file", "it holds no certificate in PEM
// form"); empty when it was used or none is set.
const char *ssl_trusted_ca_file_problem();
// The file named last (empty when none).
const char *ssl_get_trusted_ca_file();

// Called while the context is built, after the cipher list.
// Kept for every context built from now on, and set on the current one.
void ssl_set_passphrase_callback(pem_password_cb *callback);

// Diffie-Hellman parameters of a supported size (512, 768, 1024, 1536, 2048,
// 3072, 4096 bits) with generator 2, built once and cached; nullptr otherwise.
// The accepting side's context picks its groups itself (dh auto); these stay
// for code that wants a fixed group.
EVP_PKEY *get_tmp_dh_callback(SSL *ssl, int export_flag, int key_length);

// Sets up an outgoing connection to check the server: its certificate must
// chain to a trusted root and match host (a DNS name, sent as SNI too, or an
// IP address). 1 when set up, 0 when host is empty or refused.
int ssl_prepare_client_connection(SSL *ssl, const char *host);
// Appends why the server's certificate was refused; 0 when it was not.
int ssl_describe_verify_failure(SSL *ssl, zorv_text_buffer *out);

// Sends text, then the oldest TLS error, both level bits 1, category 5.
void ssl_report_failure(const char *text);
// The oldest TLS error as text ("" when the queue is empty), removed from
// the queue.
void ssl_take_error_text(char *buffer, int size);

#endif
