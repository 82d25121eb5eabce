// An outgoing game connection for tests over real TLS on 127.0.0.1: it
// notes every status report and close reason, and sends game text.
#ifndef TESTS_SUPPORT_RECORDING_CLIENT_ENTRY_H
#define TESTS_SUPPORT_RECORDING_CLIENT_ENTRY_H

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "remote_server_entry.h"
#include "socket_test_fixture.h"
#include "test_game_server.h"
#include "tls_context.h"

struct recording_client_entry : public zorv_remote_server_entry
{
  std::vector<int> statuses;
  std::vector<std::string> reasons;
  std::vector<std::string> closes;

  recording_client_entry(const char *name, int port, const char *password)
  {
    set_name(name);
    set_host("127.0.0.1");
    set_username("_vClient");
    set_password(password);
    mark_password_hashed();
    set_outgoing(0);
    set_port(port);
  }
  ~recording_client_entry() override
  {
    if (connection())
      close_connection("test over");
  }
  void process_received_packet(zorv_socket_packet_buffer *) override {}
  int process_received_transaction(std::unique_ptr<zorv_socket_packet_transaction> &) override { return 0; }
  void connection_status_report(int code, const char *reason) override
  {
    statuses.push_back(code);
    reasons.push_back(reason ? reason : "");
  }
  std::unique_ptr<zorv_server_socket_remote_connection> create_socket() override
  {
    return std::make_unique<zorv_server_socket_remote_connection>("VClient");
  }
  void notify_connection_closed(const char *reason) override { closes.push_back(reason ? reason : ""); }
  void send_game_text(const std::string &bytes)
  {
    auto p = std::make_unique<zorv_socket_packet_buffer>(PACKET_TYPE_GAME_TEXT);
    p->write_data(bytes.data(), (int)bytes.size());
    write_queue_packet(std::move(p));
  }
};

// Tests over real TLS: the framework booted with a free-running clock and
// TLS pointed at the test certificates (skipped when openssl could not
// make them).
class tls_loopback_test : public ::testing::Test
{
 protected:
  void SetUp() override
  {
    ensure_booted();
    zorv_server_main_unpin_clock();
    if (!test_certificates().made)
      GTEST_SKIP() << "openssl could not make the test certificates";
    ssl_use_test_certificates(test_certificates().dir.path());
    ASSERT_EQ(1, init_ssl());
  }
};

#endif
