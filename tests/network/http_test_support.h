// A processor with recording events for the HTTP tests and fuzz targets.
#ifndef TESTS_NETWORK_HTTP_TEST_SUPPORT_H
#define TESTS_NETWORK_HTTP_TEST_SUPPORT_H

#include <string>
#include <vector>

#include "http_data_processor_oline.h"

struct http_recorder : zorv_http_processor_events
{
  // Constructed with this recorder as its events object, so p calls every callback below.
  zorv_http_data_processor_oline p{this};
  std::string body;
  std::vector<int> statuses;
  int heads = 0;
  int completes = 0;
  int closes = 0;
  // What message_received and content_data_received return, so tests can make the processor refuse
  // a head or body bytes.
  int accept_head = 1;
  int accept_data = 1;
  std::string tx_body;
  size_t tx_at = 0;
  // What the send callback returns once tx_body is used up: -1 (end of body) when set, 0 (nothing
  // yet) when clear.
  int tx_end = 1;

  // 1 makes the processor parse responses as a client; 0 makes it parse requests as a server.
  explicit http_recorder(int client) { p.set_client_mode(client); }

  void close_connection(zorv_http_data_processor_oline *) override { closes++; }
  int message_received(zorv_http_data_processor_oline *pr) override
  {
    heads++;
    // Records the status of each head in arrival order.
    statuses.push_back(pr->status());
    return accept_head;
  }
  int message_complete(zorv_http_data_processor_oline *) override
  {
    completes++;
    return 1;
  }
  int content_data_received(zorv_http_data_processor_oline *, const char *b, int n) override
  {
    body.append(b, (size_t)n);
    return accept_data;
  }
  int content_body_get_tx_data(zorv_http_data_processor_oline *, char *buf, int max) override
  {
    if (tx_at >= tx_body.size())
      return tx_end ? -1 : 0;
    size_t n = tx_body.size() - tx_at;
    if (n > (size_t)max)
      n = (size_t)max;
    tx_body.copy(buf, n, tx_at);
    tx_at += n;
    return (int)n;
  }

  int feed(const std::string &bytes) { return p.process_rx_data(bytes.data(), (int)bytes.size()); }
  // Feeds one byte at a time; the last result.
  int feed_bytewise(const std::string &bytes)
  {
    // Starts at 1 so empty input reports success; the loop stops at the first result other than 1.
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
    // Collects output until get_tx_data returns 0 or less.
    while ((n = p.get_tx_data(buffer, sizeof(buffer))) > 0)
      out.append(buffer, (size_t)n);
    return out;
  }
};

#endif
