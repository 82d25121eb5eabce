// A packet that the framer cannot take ends the connection at the next
// write step with "unable to store packet, out of space": over real TLS
// sockets on 127.0.0.1, once for a packet too long to frame and once for an
// outgoing queue that is full.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "recording_client_entry.h"
#include "socket_test_fixture.h"
#include "test_game_server.h"
#include "tls_context.h"

namespace
{
const char *const login_password = "abcdefg";
const char *const reason = "unable to store packet, out of space";

class PacketStoreFailure : public tls_loopback_test
{
 protected:
  void TearDown() override
  {
    run_passes_until([] { return socket_world_head() == nullptr; }, 0.2);
  }
  bool pump(test_game_server &server, const std::function<bool()> &done)
  {
    return run_passes_until(
        [&] {
          server.pass_work();
          return done();
        },
        30);
  }
};

// Bytes that zlib cannot shrink, so a frame is as long as its packet.
std::string incompressible(size_t n)
{
  std::string s(n, 0);
  unsigned x = 12345;
  for (char &c : s)
  {
    x = x * 1103515245u + 12345u;
    c = (char)(x >> 16);
  }
  return s;
}
}  // namespace

TEST_F(PacketStoreFailure, ARefusedPacketEndsTheConnectionAtTheNextWriteStep)
{
  struct
  {
    const char *name;
    std::function<void(recording_client_entry &)> refuse;
  } cases[] = {
      {"a packet longer than a frame holds",
       [](recording_client_entry &c) { c.send_game_text(std::string(65000, 'x')); }},  // 65002 with its type
      {"an outgoing queue with no room left",
       [](recording_client_entry &c) {
         c.connection()->limit_output(1);
         c.send_game_text(incompressible(3000));  // fits the one chunk
         c.send_game_text(incompressible(3000));  // does not
       }},
  };
  for (auto &k : cases)
  {
    SCOPED_TRACE(k.name);
    test_game_server server;
    ASSERT_EQ(1, server.start(0, login_password));
    recording_client_entry client("storer", server.listener.port, login_password);
    ASSERT_GT(client.start_connection(), 0);
    log_mark login;
    ASSERT_TRUE(pump(server, [&] { return client.is_connected() && server.entry.is_connected(); })) << login.since();
    log_mark mark;
    k.refuse(client);
    // Nothing is written once the refusal is known: the connection ends.
    ASSERT_TRUE(pump(server, [&] { return !client.closes.empty() && !server.entry.is_connected(); }))
        << mark.since();
    EXPECT_EQ((std::vector<std::string>{reason}), client.closes);
    EXPECT_EQ((std::vector<int>{2, 4}), client.statuses);  // no status after the login was confirmed
    EXPECT_NE(std::string::npos,
              mark.since().find(std::string("Connection to remote server 'storer' failed: ") + reason + "."))
        << mark.since();
    EXPECT_TRUE(server.entry.lines.empty());
    EXPECT_EQ(nullptr, client.connection());
  }
}
