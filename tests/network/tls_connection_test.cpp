// TLS on both sides against the real OpenSSL tools, with a test CA and
// certificates made for each run.
// Index, in file order: the system's authorities; the client's checks of
// the server (address and name, refusals, partial wildcards, a stale
// library error); the accepting side (an OpenSSL client, plain HTTP); the
// trusted CA file at its limit; the context's settings and DH cache; the
// close at exit.
#include <gtest/gtest.h>

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/sslerr.h>
#include <stdio.h>
#include <stdlib.h>

#include "socket_test_fixture.h"
#include "system_trust.h"
#include "test_game_server.h"
#include "test_helpers.h"
#include "tls_context.h"

namespace
{
// The game server's certificates and a self-signed one for localhost.
struct tls_certificates
{
  temp_dir dir;
  bool made = false;

  tls_certificates()
  {
    std::string d = dir.path();
    std::string self_signed = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout " + d +
                              "/self.key -out " + d +
                              "/self.pem -days 2 -subj /CN=localhost -addext subjectAltName=DNS:localhost,IP:127.0.0.1"
                              " >/dev/null 2>&1";
    made = test_make_certificates(d) && system(self_signed.c_str()) == 0 && wildcard("wild", "*.example.com") &&
           wildcard("partial", "f*.example.com");
  }
  // A certificate from the test authority for one wildcard name.
  bool wildcard(const std::string &name, const std::string &dns)
  {
    std::string d = dir.path();
    write_file(d + "/" + name + ".ext", "subjectAltName=DNS:" + dns + "\nbasicConstraints=CA:FALSE\n");
    std::string quiet = " >/dev/null 2>&1";
    std::string request = "openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout " + d + "/" +
                          name + ".key -out " + d + "/" + name + ".csr -subj /CN=" + name + quiet;
    std::string sign = "openssl x509 -req -in " + d + "/" + name + ".csr -CA " + d + "/ca.pem -CAkey " + d +
                       "/ca.key -CAcreateserial -out " + d + "/" + name + ".pem -days 2 -extfile " + d + "/" + name +
                       ".ext" + quiet;
    return system(request.c_str()) == 0 && system(sign.c_str()) == 0;
  }
  std::string file(const char *name) const { return dir.file(name); }
};

tls_certificates &certificates()
{
  static tls_certificates *c = new tls_certificates;
  return *c;
}

// openssl s_server on an ephemeral loopback port, reversing each line.
struct tls_server
{
  piped_child child;
  int port = 0;

  tls_server(const std::string &cert, const std::string &key)
      : child({"openssl", "s_server", "-accept", "127.0.0.1:0", "-cert", cert, "-key", key, "-rev"})
  {
    std::string banner = read_available(child.out, 60000, "ACCEPT 127.0.0.1:");
    banner += read_available(child.out, 500, "\n");
    size_t at = banner.find("ACCEPT 127.0.0.1:");
    if (at != std::string::npos)
      port = atoi(banner.c_str() + at + 17);
  }
};

class Tls : public ::testing::Test
{
 protected:
  void SetUp() override
  {
    ensure_booted();
    zorv_server_main_unpin_clock();
    if (!certificates().made)
      GTEST_SKIP() << "openssl could not make the test certificates";
    ssl_use_test_certificates(certificates().dir.path());
    ASSERT_EQ(1, init_ssl());
  }

  test_connection *connect_to(int port, const char *verify_host)
  {
    test_connection *c = new test_connection(0, 1);
    zorv_server_socket::add_to_world(std::unique_ptr<zorv_server_socket>(c));
    if (verify_host)
      c->set_verify_host(verify_host);
    EXPECT_EQ(1, c->start_connection("127.0.0.1", port));
    run_passes_until([&] { return c->connection_state() == SOCKET_STATE_CONNECTED || c->connect_failures > 0; });
    return c;
  }

  void close_and_wait(test_connection *c)
  {
    int before = test_connection::destroyed;
    c->close_delayed("test over");
    EXPECT_TRUE(run_passes_until([&] { return test_connection::destroyed > before; }));
  }
};
}  // namespace

namespace
{
// Whether the current context's store vouches for the certificate in the
// PEM file (its chain ends at an authority the store holds).
bool context_trusts(const std::string &pem_file)
{
  FILE *f = fopen(pem_file.c_str(), "r");
  X509 *certificate = f ? PEM_read_X509(f, nullptr, nullptr, nullptr) : nullptr;
  if (f)
    fclose(f);
  X509_STORE_CTX *check = X509_STORE_CTX_new();
  bool trusted = certificate && check &&
                 X509_STORE_CTX_init(check, SSL_CTX_get_cert_store(ssl_get_context()), certificate, nullptr) == 1 &&
                 X509_verify_cert(check) == 1;
  X509_STORE_CTX_free(check);
  X509_free(certificate);
  ERR_clear_error();
  return trusted;
}
}  // namespace

// The system's bundle is read at the first context only: the start-up
// builds two and each read cost most of the start's TLS work. Every
// context still trusts its authorities, and a file configured for one
// context is not kept for the next.
TEST_F(Tls, TheSystemsAuthoritiesAreReadOnceAndTrustedByEveryContext)
{
  temp_dir system_dir;
  const std::string bundle = system_dir.file("bundle.pem"), server = certificates().file("server.pem");
  write_file(bundle, read_file(certificates().file("ca.pem")));
  setenv("SSL_CERT_FILE", bundle.c_str(), 1);
  setenv("SSL_CERT_DIR", system_dir.path().c_str(), 1);
  ssl_set_trusted_ca_file("");
  system_trust_forget();
  ASSERT_EQ(1, init_ssl());
  EXPECT_TRUE(context_trusts(server)) << "the system's bundle was not read";
  write_file(bundle, "");
  ASSERT_EQ(1, init_ssl());
  EXPECT_TRUE(context_trusts(server)) << "the second context lost the authorities read at the first";
  // Read afresh, the emptied bundle vouches for nothing: the trust above
  // came from the first read alone.
  system_trust_forget();
  ASSERT_EQ(1, init_ssl());
  EXPECT_FALSE(context_trusts(server));
  ssl_set_trusted_ca_file(certificates().file("ca.pem").c_str());
  ASSERT_EQ(1, init_ssl());
  EXPECT_TRUE(context_trusts(server)) << "the configured file was not trusted";
  ssl_set_trusted_ca_file("");
  ASSERT_EQ(1, init_ssl());
  EXPECT_FALSE(context_trusts(server)) << "the file configured for the last context was kept";

  unsetenv("SSL_CERT_FILE");
  unsetenv("SSL_CERT_DIR");
  system_trust_forget();
  ssl_use_test_certificates(certificates().dir.path());
  ASSERT_EQ(1, init_ssl());
}

TEST_F(Tls, ClientVerifiesTrustedServerByAddressAndName)
{
  tls_server server(certificates().file("server.pem"), certificates().file("server.key"));
  ASSERT_GT(server.port, 0);
  const char *hosts[] = {nullptr, "localhost"};  // the dotted quad, then a name (sent as SNI)
  for (const char *host : hosts)
  {
    test_connection *c = connect_to(server.port, host);
    ASSERT_EQ(SOCKET_STATE_CONNECTED, c->connection_state()) << (host ? host : "address") << ": " << c->failed_reason;
    EXPECT_EQ(1, c->succeeded);
    EXPECT_GE(SSL_version(c->tls_session()), TLS1_2_VERSION);
    if (host)
    {
      EXPECT_STREQ("localhost", SSL_get_servername(c->tls_session(), TLSEXT_NAMETYPE_host_name));
    }
    c->send("hello\n");
    EXPECT_TRUE(run_passes_until([&] { return c->incoming.find("olleh") != std::string::npos; }))
        << "got '" << c->incoming << "'";
    close_and_wait(c);
    // s_server serves one client at a time; give it a moment to go back.
    usleep(100000);
  }
}

TEST_F(Tls, ClientRefusesServersThatFailTheCheck)
{
  struct refused_case
  {
    const char *cert;
    const char *key;
    const char *verify_host;
    const char *reason;
  } cases[] = {
      {"self.pem", "self.key", nullptr, "certificate check failed: self-signed certificate"},
      {"self.pem", "self.key", "localhost", "certificate check failed: self-signed certificate"},
      {"server.pem", "server.key", "wrong.example", "certificate check failed: hostname mismatch"},
      {"server.pem", "server.key", "127.0.0.2", "certificate check failed: IP address mismatch"},
  };
  for (const refused_case &rc : cases)
  {
    tls_server server(certificates().file(rc.cert), certificates().file(rc.key));
    ASSERT_GT(server.port, 0);
    log_mark mark;
    test_connection *c = connect_to(server.port, rc.verify_host);
    EXPECT_EQ(0, c->succeeded) << rc.cert << " as " << (rc.verify_host ? rc.verify_host : "address");
    EXPECT_EQ(rc.reason, c->failed_reason);
    EXPECT_NE(std::string::npos, mark.since().find(std::string("server refused: ") + rc.reason))
        << "the reason is logged";
    int before = test_connection::destroyed;
    EXPECT_TRUE(run_passes_until([&] { return test_connection::destroyed > before; }));
  }
}

// A wildcard stands for a whole label only: "f*" in a certificate's name
// matches no host, while "*" matches one label.
TEST_F(Tls, PartialWildcardMatchesNoHost)
{
  struct
  {
    const char *cert;
    const char *host;
    bool accepted;
  } rows[] = {
      {"wild", "foo.example.com", true},
      {"partial", "foo.example.com", false},
      {"partial", "f.example.com", false},
      {"wild", "a.foo.example.com", false},
  };
  for (auto &r : rows)
  {
    tls_server server(certificates().file((std::string(r.cert) + ".pem").c_str()),
                      certificates().file((std::string(r.cert) + ".key").c_str()));
    ASSERT_GT(server.port, 0);
    test_connection *c = connect_to(server.port, r.host);
    std::string row = std::string(r.cert) + " as " + r.host;
    if (r.accepted)
    {
      EXPECT_EQ(SOCKET_STATE_CONNECTED, c->connection_state()) << row << ": " << c->failed_reason;
      EXPECT_EQ(1, c->succeeded) << row;
      close_and_wait(c);
    }
    else
    {
      EXPECT_EQ(0, c->succeeded) << row;
      EXPECT_EQ("certificate check failed: hostname mismatch", c->failed_reason) << row;
      int before = test_connection::destroyed;
      EXPECT_TRUE(run_passes_until([&] { return test_connection::destroyed > before; }));
    }
  }
}

TEST_F(Tls, StaleLibraryErrorDoesNotDropAConnection)
{
  tls_server server(certificates().file("server.pem"), certificates().file("server.key"));
  ASSERT_GT(server.port, 0);
  test_connection *c = connect_to(server.port, "localhost");
  ASSERT_EQ(SOCKET_STATE_CONNECTED, c->connection_state());
  // Another connection's failure left an entry behind.
  ERR_raise(ERR_LIB_SSL, SSL_R_BAD_LENGTH);
  char data[64];
  EXPECT_EQ(0, c->read_fd_raw(data, sizeof(data)));
  EXPECT_EQ(0, c->transport_failures);
  EXPECT_EQ(SOCKET_STATE_CONNECTED, c->connection_state());
  close_and_wait(c);
}

TEST_F(Tls, AcceptingSideServesOpensslClient)
{
  loopback_listener listener;
  piped_child client({"openssl", "s_client", "-connect", "127.0.0.1:" + std::to_string(listener.port), "-CAfile",
                      certificates().file("ca.pem"), "-verify_return_error", "-servername", "localhost", "-quiet"});
  test_connection *s = new test_connection(listener.port, 1);
  zorv_server_socket::add_to_world(std::unique_ptr<zorv_server_socket>(s));
  ASSERT_TRUE(listener.accept_into(s, 10000));
  s->accept_fd_completed();
  EXPECT_EQ(SOCKET_STATE_SSL_ACCEPTING, s->connection_state());
  ASSERT_TRUE(run_passes_until([&] { return s->connection_state() == SOCKET_STATE_CONNECTED || s->transport_failures > 0; }));
  EXPECT_EQ(1, s->accepted);
  EXPECT_STREQ("127.0.0.1", s->peer_address_text());
  client.write_text("hi there\n");
  EXPECT_TRUE(run_passes_until([&] { return s->incoming == "hi there\n"; })) << s->incoming;
  s->send("welcome\n");
  EXPECT_NE(std::string::npos, pump_and_read(client.out, "welcome").find("welcome"));
  int before = test_connection::destroyed;
  s->close_delayed("bye");
  EXPECT_TRUE(run_passes_until([&] { return test_connection::destroyed > before; }));
}

TEST_F(Tls, AcceptingSideDropsPlainHttpQuietly)
{
  loopback_listener listener;
  int plain = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  struct sockaddr_in a = {};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons((unsigned short)listener.port);
  ASSERT_EQ(0, connect(plain, (struct sockaddr *)&a, sizeof(a)));
  const char request[] = "GET / HTTP/1.0\r\n\r\n";
  ASSERT_EQ((ssize_t)strlen(request), write(plain, request, strlen(request)));
  int fd = listener.accept_one();
  ASSERT_GE(fd, 0);
  log_mark mark;
  test_connection *s = new test_connection(listener.port, 1);
  s->adopt_descriptor(fd);
  zorv_server_socket::add_to_world(std::unique_ptr<zorv_server_socket>(s));
  s->accept_fd_completed();
  EXPECT_TRUE(run_passes_until([&] { return s->transport_failures > 0; }));
  EXPECT_EQ("(none)", s->transport_reason);
  EXPECT_EQ(std::string::npos, mark.since().find("Unknown ssl error"));
  close(plain);
}

// The trusted certificate file is read up to its limit of 1 MiB: a file of
// exactly that size is used (the server only it vouches for passes the
// check), one byte more is refused with the reason.
TEST_F(Tls, TrustedCaFileOfExactlyItsLimitIsUsed)
{
  const long limit = 1024 * 1024;
  std::string pem = read_file(certificates().file("self.pem"));
  ASSERT_FALSE(pem.empty());
  struct size_case
  {
    long size;
    const char *problem;
  } cases[] = {{limit, ""}, {limit + 1, "it is larger than 1024 KB"}};
  for (const size_case &sc : cases)
  {
    SCOPED_TRACE(sc.size);
    // Lines after the certificate fill the file to its size.
    std::string text = pem;
    while ((long)text.size() < sc.size)
    {
      long n = sc.size - (long)text.size() < 64 ? sc.size - (long)text.size() : 64;
      text += std::string((size_t)n - 1, '#') + "\n";
    }
    ASSERT_EQ(sc.size, (long)text.size());
    std::string path = certificates().file("padded-ca.pem");
    write_file(path, text);
    ssl_set_trusted_ca_file(path.c_str());
    ASSERT_EQ(1, init_ssl());
    EXPECT_STREQ(sc.problem, ssl_trusted_ca_file_problem());
    tls_server server(certificates().file("self.pem"), certificates().file("self.key"));
    ASSERT_GT(server.port, 0);
    test_connection *c = connect_to(server.port, "localhost");
    EXPECT_EQ(sc.problem[0] ? 0 : 1, c->succeeded) << c->failed_reason;
    if (c->connection_state() == SOCKET_STATE_CONNECTED)
      close_and_wait(c);
    else
    {
      int before = test_connection::destroyed;
      EXPECT_TRUE(run_passes_until([&] { return test_connection::destroyed > before; }));
    }
  }
  ssl_use_test_certificates(certificates().dir.path());
  ASSERT_EQ(1, init_ssl());
}

TEST(TlsContext, SettingsAndDiffieHellmanCache)
{
  ensure_debug_log();
  // The pass-phrase callback may come before any context and survives a
  // rebuild.
  pem_password_cb *callback = [](char *, int, int, void *) { return 0; };
  ssl_set_passphrase_callback(callback);
  ASSERT_EQ(1, init_ssl());
  EXPECT_EQ(callback, SSL_CTX_get_default_passwd_cb(ssl_get_context()));
  ASSERT_EQ(1, init_ssl());
  EXPECT_EQ(callback, SSL_CTX_get_default_passwd_cb(ssl_get_context()));
  ssl_set_passphrase_callback(nullptr);

  EXPECT_STREQ("HIGH:@STRENGTH:!aNULL", ssl_get_cipher_list());
  EXPECT_TRUE(SSL_CTX_get_options(ssl_get_context()) & SSL_OP_NO_SSLv3);
  EXPECT_EQ(TLS1_2_VERSION, SSL_CTX_get_min_proto_version(ssl_get_context()));
  ssl_use_ciphers_with_anonymous();
  EXPECT_STREQ("aNULL:HIGH:@STRENGTH:!aNULL", ssl_get_client_cipher_list());
  ssl_use_ciphers_high_no_anonymous();

  EVP_PKEY *first = get_tmp_dh_callback(nullptr, 0, 2048);
  ASSERT_NE(nullptr, first);
  EXPECT_EQ(2048, EVP_PKEY_get_bits(first));
  EXPECT_EQ(first, get_tmp_dh_callback(nullptr, 0, 2048)) << "built once";
  EVP_PKEY *small = get_tmp_dh_callback(nullptr, 1, 512);
  ASSERT_NE(nullptr, small);
  EXPECT_EQ(512, EVP_PKEY_get_bits(small));
  log_mark mark;
  EXPECT_EQ(nullptr, get_tmp_dh_callback(nullptr, 0, 999));
  EXPECT_NE(std::string::npos, mark.since().find("requested short key length  999, export 0."));
  EXPECT_NE(std::string::npos, mark.since().find("unsupported key length  999, export 0."));
}

// A program that ends without another pass closes its connection at once:
// what it queued still leaves, then the TLS close alert, so the peer sees
// an orderly close ("ssl close on read"), also when bytes the peer sent
// were never read; the socket is closed and the owner is not told.
TEST_F(Tls, CloseAtExitSendsWhatIsQueuedThenTheCloseAlert)
{
  for (int unread_input : {0, 1})
  {
    SCOPED_TRACE(unread_input ? "with unread input" : "nothing unread");
    loopback_listener listener;
    test_connection *s = new test_connection(listener.port, 1);
    zorv_server_socket::add_to_world(std::unique_ptr<zorv_server_socket>(s));
    test_connection *c = new test_connection(0, 1);
    zorv_server_socket::add_to_world(std::unique_ptr<zorv_server_socket>(c));
    c->set_verify_host("localhost");
    ASSERT_EQ(1, c->start_connection("127.0.0.1", listener.port));
    ASSERT_TRUE(listener.accept_into(s, 10000));
    s->accept_fd_completed();
    ASSERT_TRUE(run_passes_until([&] {
      return (c->connection_state() == SOCKET_STATE_CONNECTED && s->connection_state() == SOCKET_STATE_CONNECTED) || c->connect_failures > 0 ||
             s->transport_failures > 0;
    }));
    ASSERT_EQ(SOCKET_STATE_CONNECTED, c->connection_state()) << c->failed_reason;
    if (unread_input)
    {
      s->send("never read\n");
      s->write_now();
      // In the client's kernel buffer before it closes: loopback delivers
      // at once, and no pass runs to read it.
      double end = monotonic_seconds() + 5;
      while (!c->input_waiting() && monotonic_seconds() < end)
        usleep(1000);
      ASSERT_TRUE(c->input_waiting());
    }
    c->send("last words\n");
    int before = test_connection::destroyed;
    c->close_at_exit();
    EXPECT_EQ(-1, c->descriptor());
    EXPECT_EQ(0, c->closes + c->transport_failures);
    // The next pass destroys the closed socket; the peer then reads.
    EXPECT_TRUE(run_passes_until([&] { return s->transport_failures > 0; }));
    EXPECT_EQ("last words\n", s->incoming);
    EXPECT_EQ("ssl close on read", s->transport_reason);
    EXPECT_TRUE(run_passes_until([&] { return test_connection::destroyed >= before + 2; }));
  }
}
