// The processor's server side on a loopback socket, with curl as the peer.
#include <gtest/gtest.h>

#include <thread>

#include "http_data_processor_oline.h"
#include "socket_test_fixture.h"

namespace
{
// Serves one connection: GET gets a text naming the path, POST gets its
// body echoed, after a 100 continue when the client waits for one.
struct one_shot_server
{
  loopback_listener listener;
  std::thread worker;
  std::string post_body;
  std::string reply;
  size_t reply_at = 0;
  int closed = 0;

  one_shot_server() { worker = std::thread([this] { serve(); }); }
  ~one_shot_server()
  {
    if (worker.joinable())
      worker.join();
  }

  void answer(zorv_http_data_processor_oline *p, const std::string &text)
  {
    reply = text;
    reply_at = 0;
    p->send_response(200, HTTP_CONTENT_TEXT_PLAIN, (int)reply.size(), "OK");
  }

  void serve()
  {
    int fd = listener.accept_one(10000);
    if (fd < 0)
      return;
    zorv_http_data_processor_oline p;
    p.callbacks.user_data = this;
    p.callbacks.close_connection = [](zorv_http_data_processor_oline *, void *u) { ((one_shot_server *)u)->closed = 1; };
    p.callbacks.message_received = [](zorv_http_data_processor_oline *pr, void *u) {
      one_shot_server *s = (one_shot_server *)u;
      if (strcmp(pr->method, "GET") == 0)
        s->answer(pr, std::string("path=") + pr->path + " query=" + pr->query);
      return 1;
    };
    p.callbacks.message_complete = [](zorv_http_data_processor_oline *pr, void *u) {
      one_shot_server *s = (one_shot_server *)u;
      if (strcmp(pr->method, "POST") == 0)
        s->answer(pr, "got " + s->post_body);
      return 1;
    };
    p.callbacks.content_data_received = [](zorv_http_data_processor_oline *, void *u, const char *b, int n) {
      ((one_shot_server *)u)->post_body.append(b, (size_t)n);
      return 1;
    };
    p.callbacks.content_body_get_tx_data = [](zorv_http_data_processor_oline *, void *u, char *buf, int max) {
      one_shot_server *s = (one_shot_server *)u;
      size_t n = s->reply.size() - s->reply_at;
      if (n == 0)
        return -1;
      n = n < (size_t)max ? n : (size_t)max;
      s->reply.copy(buf, n, s->reply_at);
      s->reply_at += n;
      return (int)n;
    };
    double end = monotonic_seconds() + 10;
    while (!closed && monotonic_seconds() < end)
    {
      struct pollfd pf = {fd, POLLIN, 0};
      if (poll(&pf, 1, 20) > 0)
      {
        char buffer[4096];
        ssize_t got = read(fd, buffer, sizeof(buffer));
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
    std::string out = run_curl({"-s", "-i", "-H", "Connection: close", url});
    EXPECT_NE(std::string::npos, out.find("HTTP/1.1 200 OK\r\n")) << out;
    EXPECT_NE(std::string::npos, out.find("Content-Type: text/plain; charset=utf-8\r\n")) << out;
    EXPECT_NE(std::string::npos, out.find("Connection: close\r\n")) << out;
    EXPECT_NE(std::string::npos, out.find("\r\n\r\npath=dir/file.txt query=x=1")) << out;
  }
  {
    one_shot_server server;
    std::string url = "http://127.0.0.1:" + std::to_string(server.listener.port) + "/post";
    std::string out = run_curl({"-s", "-H", "Expect: 100-continue", "--data-binary", "payload", url});
    EXPECT_EQ("got payload", out);
  }
}
}  // namespace
