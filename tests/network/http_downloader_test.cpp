// The downloader against a loopback Python HTTP server (plain and TLS):
// files, callbacks, progress, chunked, close-delimited, cut and bad bodies.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "address_resolver.h"
#include "http_downloader.h"
#include "socket_test_fixture.h"
#include "tls_context.h"

namespace
{
std::string pattern(size_t n)
{
  // Byte i is (7i + 3) mod 251, so it starts 3, 10, 17. Because 251 is not a power of two, the
  // pattern does not line up with buffer sizes, and bytes that are lost or misplaced show up as
  // mismatches. The tests expect every downloaded body to equal this sequence.
  std::string out(n, 0);
  for (size_t i = 0; i < n; i++)
    out[i] = (char)((i * 7 + 3) % 251);
  return out;
}

bool file_exists(const std::string &path)
{
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// The Python server in a child process, gone with the object.
struct python_http_server
{
  piped_child child;
  int port = 0;

  explicit python_http_server(const std::vector<std::string> &extra = {})
      : child(arguments(extra))
  {
    // The server is expected to print a line containing "PORT " followed by its port number. If
    // that line never comes, port stays 0 and the fixtures' port > 0 assertion stops the test.
    std::string banner = read_available(child.out, 60000, "\n");
    size_t at = banner.find("PORT ");
    if (at != std::string::npos)
      port = atoi(banner.c_str() + at + 5);
  }
  static std::vector<std::string> arguments(const std::vector<std::string> &extra)
  {
    std::vector<std::string> args = {"python3", std::string(BRENMOOR_SOURCE_DIR) + "/tests/network/http_test_server.py"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  }
};

struct progress_log : zorv_http_body_sink
{
  std::vector<std::pair<int, int>> calls;
  std::string data;
  int stop_after = -1;

  void download_progress(int received, int expected) override { calls.push_back({received, expected}); }
  int body_received(const char *bytes, int count) override
  {
    data.append(bytes, (size_t)count);
    // Returns nonzero to keep receiving. With stop_after at 1, the first delivery already brings
    // the data to at least 1 byte, so the download is refused right away.
    return stop_after < 0 || (int)data.size() < stop_after;
  }
  // As the progress events of a file download.
  zorv_http_download_events *progress() { return this; }
};

class HttpDownload : public ::testing::Test
{
 protected:
  python_http_server server;
  temp_dir dir;
  progress_log log;
  // Bodies to files, and bodies to the log.
  zorv_http_downloader d{log.progress()};
  zorv_http_downloader body{&log};
  log_mark mark;

  void SetUp() override
  {
    ensure_debug_log();
    ASSERT_GT(server.port, 0);
    // In these plain tests the third argument is 0; the TLS test passes 1.
    ASSERT_EQ(1, d.set_connection("127.0.0.1", server.port, 0));
    ASSERT_EQ(1, body.set_connection("127.0.0.1", server.port, 0));
  }
  int fetch(const std::string &path) { return body.download("127.0.0.1", path.c_str()); }
  std::string logged() { return mark.since(); }
};

TEST_F(HttpDownload, FileWithLengthAndProgress)
{
  std::string file = dir.file("out.bin");
  ASSERT_EQ(1, d.download_to_file("127.0.0.1", "/file?n=100000", file.c_str()));
  EXPECT_EQ(pattern(100000), read_file(file));
  ASSERT_GE(log.calls.size(), 2u);
  // Progress must start at (0, total) and end at (total, total), with the received count strictly
  // rising in between.
  EXPECT_EQ(std::make_pair(0, 100000), log.calls.front());
  EXPECT_EQ(std::make_pair(100000, 100000), log.calls.back());
  for (size_t i = 1; i < log.calls.size(); i++)
    EXPECT_GT(log.calls[i].first, log.calls[i - 1].first);
  // After a download the connection is closed, so the next call on the same downloader starts from
  // the unconnected state.
  EXPECT_EQ(TCP_STATE_UNCONNECTED, d.connection().connection_state());
  EXPECT_EQ(-1, d.connection().descriptor());
  // The same downloader goes on with the next file.
  ASSERT_EQ(1, d.download_to_file("127.0.0.1", "/slow?n=3000", file.c_str()));
  EXPECT_EQ(pattern(3000), read_file(file));
}

TEST_F(HttpDownload, MissingFileCreatesNothing)
{
  std::string file = dir.file("missing.bin");
  EXPECT_EQ(0, d.download_to_file("127.0.0.1", "/nothing-here", file.c_str()));
  EXPECT_FALSE(file_exists(file));
  EXPECT_NE(std::string::npos, logged().find("download failed for file '" + file + "'.  Aborting download."));
  EXPECT_NE(std::string::npos, logged().find("http data fetch failed."));
  // Redirects are not followed: a 301 is a failed download too.
  EXPECT_EQ(0, d.download_to_file("127.0.0.1", "/redirect", file.c_str()));
  EXPECT_FALSE(file_exists(file));
}

TEST_F(HttpDownload, CallbackModeChunkedAndCloseDelimited)
{
  ASSERT_EQ(1, fetch("/chunked?n=10000"));
  EXPECT_EQ(pattern(10000), log.data);
  // Without a known length, as with a chunked body, the expected size is reported as -1.
  EXPECT_EQ(std::make_pair(0, -1), log.calls.front());
  EXPECT_EQ(std::make_pair(10000, -1), log.calls.back());

  log = progress_log();
  // noclen sends a body whose end is marked by the connection closing rather than by a length.
  ASSERT_EQ(1, fetch("/noclen?n=50000"));
  EXPECT_EQ(pattern(50000), log.data);
}

TEST_F(HttpDownload, CutBodiesFailAndLeaveNoFile)
{
  std::string file = dir.file("cut.bin");
  EXPECT_EQ(0, d.download_to_file("127.0.0.1", "/truncated?n=10000", file.c_str()));
  EXPECT_FALSE(file_exists(file));
  EXPECT_NE(std::string::npos, logged().find("connection closed before the response was complete."));
  EXPECT_EQ(0, fetch("/chunked-cut"));
  // The bytes that arrived before the cut are already in the sink, even though the fetch returns
  // 0.
  EXPECT_EQ("0123456789abcdef", log.data);
}

TEST_F(HttpDownload, BadResponsesAndRefusingCallbackFail)
{
  EXPECT_EQ(0, fetch("/noreason"));
  EXPECT_EQ(0, fetch("/badlength"));
  log.data.clear();
  log.stop_after = 1;
  EXPECT_EQ(0, fetch("/file?n=20000"));
  EXPECT_NE(std::string::npos, logged().find("Error in zorv_http_downloader::download(), http data fetch failed."));
  // A downloader made with a body sink refuses a file download.
  EXPECT_EQ(0, body.download_to_file("127.0.0.1", "/file", dir.file("x").c_str()));
  EXPECT_NE(std::string::npos, logged().find("attempt to do file based download with a body sink."));
}

// A head without end fails the download as soon as it passes a bound,
// naming it, rather than at the overall deadline.
TEST_F(HttpDownload, EndlessHeadFailsAtItsBound)
{
  // The deadline is set very high so that only the head-size bounds can end these fetches; the
  // test also checks that no "took too long" message was logged.
  body.set_deadline_ms(600000);
  struct
  {
    const char *path;
    const char *cause;
  } rows[] = {
      {"/endless-header", "http data fetch failed: line longer than 8192 characters."},
      {"/endless-lines", "http data fetch failed: head longer than 65536 bytes."},
  };
  for (auto &r : rows)
  {
    log = progress_log();
    EXPECT_EQ(0, fetch(r.path)) << r.path;
    EXPECT_NE(std::string::npos, logged().find(r.cause)) << r.path << "\n" << logged();
    EXPECT_EQ(std::string::npos, logged().find("took too long")) << r.path;
    EXPECT_EQ("", log.data);
  }
}

TEST_F(HttpDownload, RequestHeadOnTheWire)
{
  ASSERT_EQ(1, fetch("/echo/a b"));
  // The echo path returns the request head as its body. Position 0 means the body begins with this
  // head, so the space in the path must go out encoded as %20.
  EXPECT_EQ(0u, log.data.find("GET /echo/a%20b HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 0\r\n"
                              "Accept-Encoding: identity\r\nConnection: close\r\n"))
      << log.data;
}

TEST(HttpDownloadSetup, RefusalsAndConnectFailure)
{
  log_mark mark;
  zorv_http_downloader d;
  EXPECT_EQ(0, d.set_connection(nullptr, 80, 0));
  // 70000 is above the largest TCP port number, so set_connection refuses it.
  EXPECT_EQ(0, d.set_connection("127.0.0.1", 70000, 0));
  EXPECT_EQ(0, d.download_to_file(nullptr, "/", "f"));
  EXPECT_EQ(0, d.download_to_file("h", nullptr, "f"));
  EXPECT_EQ(0, d.download_to_file("h", "/", nullptr));
  EXPECT_EQ(0, d.download("h", "/"));
  // A port nobody listens on.
  loopback_listener gone;
  int port = gone.port;
  // A listener is opened only to get a free port and is closed again, so the connect that follows
  // fails.
  close(gone.fd);
  gone.fd = -1;
  ASSERT_EQ(1, d.set_connection("127.0.0.1", port, 0));
  temp_dir dir;
  EXPECT_EQ(0, d.download_to_file("127.0.0.1", "/", dir.file("f").c_str()));
  std::string log = mark.since();
  for (const char *text : {"NULL host name.", "NULL host.", "NULL path.", "NULL destination file name.",
                           "NULL destination file name and no body sink.", "connect failed."})
    EXPECT_NE(std::string::npos, log.find(text)) << text;
}

// A self-signed certificate for localhost and 127.0.0.1, made per run.
struct self_signed
{
  temp_dir dir;
  bool made = false;
  self_signed()
  {
    std::string d = dir.path();
    std::string command = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout " + d +
                          "/key.pem -out " + d +
                          "/cert.pem -days 2 -subj /CN=localhost -addext subjectAltName=DNS:localhost,IP:127.0.0.1"
                          " >/dev/null 2>&1";
    // made is true only if openssl exits with 0; otherwise the TLS test is skipped.
    made = system(command.c_str()) == 0;
  }
};

TEST(HttpDownloadTls, TrustedServerAndRefusedOne)
{
  self_signed cert;
  if (!cert.made)
    GTEST_SKIP() << "openssl could not make a certificate";
  python_http_server server({"--cert", cert.dir.file("cert.pem"), "--key", cert.dir.file("key.pem")});
  ASSERT_GT(server.port, 0);
  ensure_debug_log();

  // Without trusting the certificate the connection is refused.
  ssl_set_trusted_ca_file("");
  ASSERT_EQ(1, init_ssl());
  progress_log log;
  zorv_http_downloader d(&log);
  ASSERT_EQ(1, d.set_connection("localhost", server.port, 1));
  EXPECT_EQ(0, d.download("localhost", "/file?n=5000"));

  ssl_set_trusted_ca_file(cert.dir.file("cert.pem").c_str());
  ASSERT_EQ(1, init_ssl());
  ASSERT_EQ(1, d.download("localhost", "/file?n=70000"));
  EXPECT_EQ(pattern(70000), log.data);
  log.data.clear();
  ASSERT_EQ(1, d.download("localhost", "/noclen?n=30000"));
  EXPECT_EQ(pattern(30000), log.data);
  // The trust setting is reset at the end so that later code does not inherit trust in this
  // certificate.
  ssl_set_trusted_ca_file("");
  init_ssl();
}
}  // namespace
