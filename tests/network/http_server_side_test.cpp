// The processor's server side on a loopback socket, with curl as the peer.
#include <gtest/gtest.h>

#include <thread>

#include "http_data_processor_oline.h"
#include "socket_test_fixture.h"

namespace
{
// Serves one connection: GET gets a text naming the path, POST gets its
// body echoed, after a 100 continue when the client waits for one.
struct one_shot_server : zorv_http_processor_events
{
  // Listens on a loopback port; the test reads that port to build the URL.
  loopback_listener listener;
  std::thread worker;
  std::string post_body;
  std::string reply;
  size_t reply_at = 0;
  int closed = 0;

  // Serving starts on a worker thread at construction, and the destructor joins it, so each test
  // block waits for its connection to finish.
  one_shot_server() { worker = std::thread([this] { serve(); }); }
  ~one_shot_server()
  {
    if (worker.joinable())
      worker.join();
  }

  void answer(zorv_http_data_processor_oline *p, const std::string &text)
  {
    // The reply text is kept here and handed out in pieces by content_body_get_tx_data after the
    // head.
    reply = text;
    reply_at = 0;
    p->send_response(200, HTTP_CONTENT_TEXT_PLAIN, (int)reply.size(), "OK");
  }

  // The processor calls this on the worker thread, and the flag ends the serve loop.
  void close_connection(zorv_http_data_processor_oline *) override { closed = 1; }
  int message_received(zorv_http_data_processor_oline *pr) override
  {
    // A GET is answered as soon as its head arrives, with the path and query as the processor
    // parsed them.
    if (strcmp(pr->method(), "GET") == 0)
      answer(pr, std::string("path=") + pr->path() + " query=" + pr->query());
    return 1;
  }
  int message_complete(zorv_http_data_processor_oline *pr) override
  {
    // A POST waits for message_complete, so post_body holds the whole request body.
    if (strcmp(pr->method(), "POST") == 0)
      answer(pr, "got " + post_body);
    return 1;
  }
  int content_data_received(zorv_http_data_processor_oline *, const char *b, int n) override
  {
    post_body.append(b, (size_t)n);
    return 1;
  }
  int content_body_get_tx_data(zorv_http_data_processor_oline *, char *buf, int max) override
  {
    size_t n = reply.size() - reply_at;
    // -1 marks the end of the reply body.
    if (n == 0)
      return -1;
    n = n < (size_t)max ? n : (size_t)max;
    reply.copy(buf, n, reply_at);
    reply_at += n;
    return (int)n;
  }

  void serve()
  {
    int fd = listener.accept_one(10000);
    if (fd < 0)
      return;
    zorv_http_data_processor_oline p(this);
    // The loop gives up after 10 seconds. Since poll waits only 20 ms per round, pending output is
    // still flushed in rounds where nothing was read.
    double end = monotonic_seconds() + 10;
    while (!closed && monotonic_seconds() < end)
    {
      struct pollfd pf = {fd, POLLIN, 0};
      if (poll(&pf, 1, 20) > 0)
      {
        char buffer[4096];
        ssize_t got = read(fd, buffer, sizeof(buffer));
        // A read of 0 means curl closed; a processing failure also ends the connection.
        if (got <= 0 || p.process_rx_data(buffer, (int)got) < 0)
          break;
      }
      char out[4096];
      int n;
      while ((n = p.get_tx_data(out, sizeof(out))) > 0)
        if (write(fd, out, (size_t)n) != n)
          break;
    }
    close(fd);
  }
};

std::string run_curl(const std::vector<std::string> &args)
{
  child_result r = run_child("/usr/bin/curl", args, {}, 20);
  return r.output;
}

TEST(HttpServerSideCurl, GetAndPostWithContinue)
{
  if (access("/usr/bin/curl", X_OK) != 0)
    GTEST_SKIP() << "curl is not installed";
  {
    one_shot_server server;
    std::string url = "http://127.0.0.1:" + std::to_string(server.listener.port) + "/dir/file.txt?x=1";
    // Connection: close from curl makes the server close after answering, which ends both the
    // serve loop and curl.
    std::string out = run_curl({"-s", "-i", "-H", "Connection: close", url});
    EXPECT_NE(std::string::npos, out.find("HTTP/1.1 200 OK\r\n")) << out;
    EXPECT_NE(std::string::npos, out.find("Content-Type: text/plain; charset=utf-8\r\n")) << out;
    EXPECT_NE(std::string::npos, out.find("Connection: close\r\n")) << out;
    // The leading slash is dropped from the path.
    EXPECT_NE(std::string::npos, out.find("\r\n\r\npath=dir/file.txt query=x=1")) << out;
  }
  {
    one_shot_server server;
    std::string url = "http://127.0.0.1:" + std::to_string(server.listener.port) + "/post";
    // With Expect: 100-continue, curl waits for the interim 100 before sending the body; without
    // -i only the body is printed.
    std::string out = run_curl({"-s", "-H", "Expect: 100-continue", "--data-binary", "payload", url});
    EXPECT_EQ("got payload", out);
  }
}
}  // namespace
