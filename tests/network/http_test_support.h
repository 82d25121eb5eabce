// A processor with recording callbacks for the HTTP tests and fuzz targets.
#ifndef TESTS_NETWORK_HTTP_TEST_SUPPORT_H
#define TESTS_NETWORK_HTTP_TEST_SUPPORT_H

#include <string>
#include <vector>

#include "http_data_processor_oline.h"

struct http_recorder
{
  zorv_http_data_processor_oline p;
  std::string body;
  std::vector<int> statuses;
  int heads = 0;
  int completes = 0;
  int closes = 0;
  int accept_head = 1;
  int accept_data = 1;
  std::string tx_body;
  size_t tx_at = 0;
  int tx_end = 1;

  explicit http_recorder(int client)
  {
    p.callbacks.user_data = this;
    p.callbacks.close_connection = [](zorv_http_data_processor_oline *, void *u) { self(u)->closes++; };
    p.callbacks.message_received = [](zorv_http_data_processor_oline *pr, void *u) {
      self(u)->heads++;
      self(u)->statuses.push_back(pr->status);
      return self(u)->accept_head;
    };
    p.callbacks.message_complete = [](zorv_http_data_processor_oline *, void *u) {
      self(u)->completes++;
      return 1;
    };
    p.callbacks.content_data_received = [](zorv_http_data_processor_oline *, void *u, const char *b, int n) {
      self(u)->body.append(b, (size_t)n);
      return self(u)->accept_data;
    };
    p.callbacks.content_body_get_tx_data = [](zorv_http_data_processor_oline *, void *u, char *buf, int max) {
      http_recorder *r = self(u);
      if (r->tx_at >= r->tx_body.size())
        return r->tx_end ? -1 : 0;
      size_t n = r->tx_body.size() - r->tx_at;
      if (n > (size_t)max)
        n = (size_t)max;
      r->tx_body.copy(buf, n, r->tx_at);
      r->tx_at += n;
      return (int)n;
    };
    p.client_mode = client;
  }
  static http_recorder *self(void *u) { return (http_recorder *)u; }

  int feed(const std::string &bytes) { return p.process_rx_data(bytes.data(), (int)bytes.size()); }
  // Feeds one byte at a time; the last result.
  int feed_bytewise(const std::string &bytes)
  {
    int result = 1;
    for (char c : bytes)
    {
      result = p.process_rx_data(&c, 1);
      if (result != 1)
        break;
    }
    return result;
  }
  std::string drain()
  {
    std::string out;
    char buffer[1000];
    int n;
    while ((n = p.get_tx_data(buffer, sizeof(buffer))) > 0)
      out.append(buffer, (size_t)n);
    return out;
  }
};

#endif
