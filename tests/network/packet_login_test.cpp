// The client side against the accepting side over real TLS sockets on
// 127.0.0.1: login, game text both ways, refusals, the handshake time-out
// in poll ticks, connect failures, the registry, the test game server
// program and an independent Python peer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "recording_client_entry.h"
#include "sha256.h"
#include "socket_test_fixture.h"
#include "test_game_server.h"
#include "tls_context.h"
#include "web_login_token.h"

namespace
{
// The client's side: an outgoing entry that records what reaches it.
struct client_entry : public recording_client_entry
{
  // text gathers all non-token payload in order. packets counts every packet received, and
  // token_packets counts only the login token ones.
  std::string text;
  int packets = 0;
  int token_packets = 0;

  client_entry(int port, const char *password) : recording_client_entry("brenmoor", port, password) {}
  // A token packet holds three lines, and it is stored only if all three read; it never adds to
  // text. Any other packet is drained in 4096-byte pieces until get_data returns 0.
  void process_received_packet(zorv_socket_packet_buffer *packet) override
  {
    packets++;
    if (packet->get_type() == PACKET_TYPE_WEB_LOGIN_TOKEN)
    {
      token_packets++;
      char name[513], public_key[513], private_key[513];
      if (packet->get_line(name, sizeof(name)) && packet->get_line(public_key, sizeof(public_key)) &&
          packet->get_line(private_key, sizeof(private_key)))
        zorv_store_web_login_token(name, public_key, private_key);
      return;
    }
    char piece[4096];
    int got;
    while ((got = packet->get_data(piece, sizeof(piece))) > 0)
      text.append(piece, (size_t)got);
  }
  // The base records the close first, then the stored token is cleared, so a token lasts only as
  // long as the connection that brought it.
  void notify_connection_closed(const char *reason) override
  {
    recording_client_entry::notify_connection_closed(reason);
    zorv_clear_web_login_token();
  }
};

class PacketLogin : public tls_loopback_test
{
 protected:
  // Returns early if the base skipped or failed, so a test without TLS set up never touches the
  // report list.
  void SetUp() override
  {
    tls_loopback_test::SetUp();
    if (IsSkipped() || HasFatalFailure())
      return;
    test_unbound_status_reports().clear();
  }
  void TearDown() override
  {
    // The handshake test pins the clock, so unpinning here lets later tests' passes run on real
    // time.
    zorv_server_main_unpin_clock();
    // Let closing sockets finish before the next test.
    run_passes_until([] { return socket_world_head() == nullptr; }, 0.2);
  }
  // Passes (with the server's work, when there is a server) until done.
  // The deadline is generous: the peer may be a separate interpreter on a
  // loaded machine; a passing test returns as soon as it is done.
  bool pump(test_game_server *server, const std::function<bool()> &done, double seconds = 30)
  {
    // The server's work runs inside the condition, so it gets one turn per pass before done is
    // asked.
    return run_passes_until(
        [&] {
          if (server)
            server->pass_work();
          return done();
        },
        seconds);
  }
};

// The one password the test server accepts. Tests that use another password, or no name at all,
// expect refusal.
const char *const password = "abcdefg";
}  // namespace

TEST_F(PacketLogin, ClientAndAcceptingSideLogInAndExchangeGameText)
{
  test_game_server server;
  ASSERT_EQ(1, server.start(0, password));
  std::string big(20000, 'a');
  std::string error;
  // The script waits for "hello", then sends "Welcome\n", fifty "x\n" lines and 20000 letters. The
  // client expects 8 + 100 + 20000 bytes in all.
  ASSERT_TRUE(test_parse_script("wait hello\nsend Welcome\\n\nsendmany 50 x\\n\nsend " + big + "\n", &server.steps,
                                &error));
  client_entry client(server.listener.port, password);
  ASSERT_GT(client.start_connection(), 0);
  // The accepting side owes a login from the moment TLS accept completes.
  ASSERT_TRUE(pump(&server, [&] {
    // Another test's writeable socket may still be closing: only the
    // connections are looked at.
    for (zorv_server_socket *w = first_socket_of_kind(SOCKET_KIND_WRITEABLE); w;
         w = next_socket_of_kind(w, SOCKET_KIND_WRITEABLE))
      if (auto *s = dynamic_cast<zorv_server_socket_remote_connection *>(w))
        if (s->bound_entry() == nullptr && s->connection_state() == SOCKET_STATE_CONNECTED &&
            strcmp(s->kind_text(), "VClient") == 0 && s != client.connection())
        {
          EXPECT_FALSE(s->authenticated());
          return true;
        }
    return false;
  }));
  ASSERT_TRUE(pump(&server, [&] { return client.is_connected() && server.entry.is_connected(); }));
  EXPECT_EQ((std::vector<int>{2, 4}), client.statuses);
  EXPECT_EQ((std::vector<int>{4}), server.entry.statuses);
  // The packet layer names its connection as the connection does.
  const zorv_socket_packet_manager &manager = client.connection()->packet_manager();
  ASSERT_TRUE(manager.event_receiver() != nullptr);
  EXPECT_STREQ("brenmoor", manager.event_receiver()->connection_name());
  client.send_game_text("hello\n");
  size_t bundle_seen = 0, compressed_size = 0;
  // While the script is at step 3 the bundled count is sampled every pass to catch its peak. At
  // step 4 the bundle is flushed once, guarded by compressed_size still being 0, and the output
  // size is read before it drains.
  ASSERT_TRUE(pump(&server, [&] {
    zorv_server_socket_remote_connection *sender = server.entry.connection();
    if (server.step == 3)
      bundle_seen = std::max(bundle_seen, (size_t)sender->packet_manager().bundled_count());
    if (server.step == 4 && compressed_size == 0)
    {
      sender->flush_bundle();
      compressed_size = (size_t)sender->output_bytes();
    }
    return client.text.size() >= 8 + 100 + big.size();
  }));
  EXPECT_EQ(std::vector<std::string>{"hello"}, server.entry.lines);
  EXPECT_EQ("Welcome\n" + std::string() + [] {
    std::string x;
    for (int i = 0; i < 50; i++)
      x += "x\n";
    return x;
  }() + big, client.text);
  // "Welcome\n", fifty x lines and the big text come to 52 packets, so the bundled lines still
  // arrive one packet each.
  EXPECT_EQ(52, client.packets);
  EXPECT_EQ(50u, bundle_seen);  // the 50 small packets left in one bundle
  EXPECT_GT(compressed_size, 0u);
  EXPECT_LT(compressed_size, 1000u);  // 20000 bytes of one letter went compressed
  server.entry.close_connection("test over");
  EXPECT_TRUE(pump(&server, [&] { return !client.closes.empty(); }));
}

TEST_F(PacketLogin, WrongPasswordIsInvalidLogin)
{
  test_game_server server;
  ASSERT_EQ(1, server.start(0, password));
  // This password differs from the right one in its last letter only.
  client_entry wrong(server.listener.port, "abcdefx");
  ASSERT_GT(wrong.start_connection(), 0);
  ASSERT_TRUE(pump(&server, [&] { return wrong.statuses.size() >= 2; }));
  EXPECT_EQ((std::vector<int>{2, 3}), wrong.statuses);
  EXPECT_EQ("Invalid Login", wrong.reasons[1]);
  EXPECT_EQ(1u, wrong.closes.size());
  EXPECT_FALSE(server.entry.is_connected());
  EXPECT_TRUE(server.entry.statuses.empty());
}

TEST_F(PacketLogin, UnknownUserIsRefusedOnce)
{
  test_game_server server;
  ASSERT_EQ(1, server.start(0, password));
  log_mark mark;
  client_entry stranger(server.listener.port, password);
  // The name carries an ESC byte, and the log check below expects it shown as '.'.
  stranger.set_username("nobody\x1b[31m");
  ASSERT_GT(stranger.start_connection(), 0);
  ASSERT_TRUE(pump(&server, [&] { return !test_unbound_status_reports().empty(); }));
  // A further 0.2 s with a condition that is never true makes sure no second refusal arrives.
  pump(&server, [] { return false; }, 0.2);
  ASSERT_EQ(1u, test_unbound_status_reports().size());
  EXPECT_EQ(3, test_unbound_status_reports()[0].code);
  EXPECT_EQ("Invalid Login", test_unbound_status_reports()[0].reason);
  EXPECT_TRUE(server.entry.statuses.empty());
  // The name from the network reaches the log without its control bytes.
  std::string log = mark.since();
  EXPECT_NE(std::string::npos, log.find("bad username 'nobody.[31m'")) << log;
  EXPECT_EQ(std::string::npos, log.find('\x1b'));
}

// The server sees the login of an entry with a name, and none at all from
// the same entry without one: the connection ends at the client, before
// any login leaves it.
TEST_F(PacketLogin, EntryWithoutUserNameSendsNoLogin)
{
  test_incoming_usernames().clear();
  {
    test_game_server server;
    ASSERT_EQ(1, server.start(0, password));
    client_entry named(server.listener.port, password);
    ASSERT_GT(named.start_connection(), 0);
    ASSERT_TRUE(pump(&server, [&] { return named.is_connected() && server.entry.is_connected(); }));
    ASSERT_EQ(1u, test_incoming_usernames().size());
    named.close_connection("test over");
    pump(&server, [&] { return !named.closes.empty(); });
  }
  test_incoming_usernames().clear();
  test_game_server server;
  ASSERT_EQ(1, server.start(0, password));
  client_entry nameless(server.listener.port, password);
  // With an empty name the client stops itself with status 1 and "no credentials available", and
  // it holds no connection afterwards.
  nameless.set_username("");
  ASSERT_GT(nameless.start_connection(), 0);
  ASSERT_TRUE(pump(&server, [&] { return !nameless.closes.empty(); }));
  EXPECT_EQ((std::vector<int>{1}), nameless.statuses);
  EXPECT_EQ("No credentials available.", nameless.reasons[0]);
  EXPECT_EQ((std::vector<std::string>{"no credentials available"}), nameless.closes);
  EXPECT_EQ(nullptr, nameless.connection());
  // No login reached the server, not even one with an empty name.
  pump(&server, [] { return false; }, 0.2);
  EXPECT_TRUE(test_incoming_usernames().empty());
  EXPECT_TRUE(server.entry.statuses.empty());
}

TEST_F(PacketLogin, HandshakeTimeOutIsCountedInPollTicks)
{
  // A TLS peer that never answers the login.
  loopback_listener listener;
  ASSERT_GT(listener.port, 0);
  // The seconds and the microseconds are pinned to the same instant, 1000 s, so clock time cannot
  // move during the polls.
  zorv_server_main_pin_clock(1000, 1000000000LL);
  client_entry client(listener.port, password);
  ASSERT_GT(client.start_connection(), 0);
  test_connection *peer = new test_connection(0, 1);
  ASSERT_TRUE(listener.accept_into(peer));
  // The world takes ownership of the peer through the unique_ptr, and it is only closed through
  // close_delayed at the end.
  zorv_server_socket::add_to_world(std::unique_ptr<zorv_server_socket>(peer));
  peer->accept_fd_completed();
  ASSERT_TRUE(run_passes_until([&] { return client.statuses.size() == 1; }));
  ASSERT_TRUE(client.connection()->handshake_pending());
  // Fourteen polls leave the connection open and the fifteenth closes it. With the clock pinned,
  // the limit is counted in polls, not in elapsed time.
  for (int tick = 1; tick <= 14; tick++)
    zorv_remote_server_poll();
  EXPECT_TRUE(client.closes.empty());
  ASSERT_NE(nullptr, client.connection());
  zorv_remote_server_poll();
  EXPECT_EQ((std::vector<std::string>{"authentication timeout"}), client.closes);
  EXPECT_EQ((std::vector<int>{2, 1}), client.statuses);
  EXPECT_EQ("Login Failed", client.reasons[1]);
  EXPECT_EQ(nullptr, client.connection());
  zorv_server_main_pin_clock(1100, 1100000000LL);
  peer->close_delayed("test over");
}

TEST_F(PacketLogin, StartFailuresAreReportedAndLeakNothing)
{
  // Port -1 makes the start fail at once. The entry reports status 1 and one close, keeps no
  // connection, and leaves the world list and the destroyed count unchanged.
  client_entry refused(-1, password);
  int destroyed_before = test_connection::destroyed;
  zorv_server_socket *world_before = socket_world_head();  // an earlier test's may still be closing
  EXPECT_LT(refused.start_connection(), 0);
  EXPECT_EQ((std::vector<int>{1}), refused.statuses);
  EXPECT_EQ("Initial Connect Failure", refused.reasons[0]);
  EXPECT_EQ(1u, refused.closes.size());
  EXPECT_EQ(nullptr, refused.connection());
  EXPECT_EQ(destroyed_before, test_connection::destroyed);
  EXPECT_EQ(world_before, socket_world_head());

  // An entry that reconnects by itself and cannot start is disabled for good.
  refused.set_outgoing(2);
  // After set_outgoing(2) the first poll adds no status and the second adds one and disables the
  // entry. The five polls after that add nothing.
  zorv_remote_server_poll();
  EXPECT_EQ(1u, refused.statuses.size());
  zorv_remote_server_poll();
  EXPECT_EQ(2u, refused.statuses.size());
  EXPECT_EQ(REMOTE_SERVER_DISABLED | REMOTE_SERVER_ERROR_STATE,
            refused.flags() & (REMOTE_SERVER_DISABLED | REMOTE_SERVER_ERROR_STATE));
  EXPECT_STREQ("(~H~Rdisabled~O)", refused.status_text());
  for (int i = 0; i < 5; i++)
    zorv_remote_server_poll();
  EXPECT_EQ(2u, refused.statuses.size());
}

TEST_F(PacketLogin, RegistryOrderLookupsAndPacketsWithoutConnection)
{
  // Port 1 entries are never started. Each constructed entry goes to the end of
  // remote_server_list, and the 200-letter name is cut to 127.
  client_entry first(1, password), second(1, password);
  first.set_name("alpha beta");
  second.set_name(std::string(200, 'n').c_str());
  EXPECT_EQ(127u, strlen(second.name()));
  zorv_remote_server_entry *last = remote_server_list;
  while (last->next_entry())
    last = last->next_entry();
  EXPECT_EQ(&second, last);
  // Lookup matches one word of the name regardless of case, or a 1-based position in the list
  // counted from its head. A null key finds nothing.
  EXPECT_EQ(&first, zorv_remote_server_find("BETA"));
  int position = 1;
  for (zorv_remote_server_entry *e = remote_server_list; e != &second; e = e->next_entry())
    position++;
  EXPECT_EQ(&second, zorv_remote_server_find(std::to_string(position).c_str()));
  EXPECT_EQ(nullptr, zorv_remote_server_find(nullptr));
  EXPECT_EQ(32u, strlen(first.id()));
  EXPECT_EQ(&first, zorv_remote_server_find_by_id(first.id()));
  EXPECT_STREQ("(unconnected)", first.status_text());
  first.send_game_text("dropped\n");  // released without a word
  first.queue_transaction(std::make_unique<zorv_socket_packet_transaction>(1));
  // A queued transaction with no connection leaves the outgoing sequence at 0.
  EXPECT_EQ(0, first.next_outgoing_sequence());
}

TEST_F(PacketLogin, TestGameServerProgramPlaysItsScriptAndRecordsLines)
{
  temp_dir dir;
  // The script greets, waits for "look", sends a token packet and "bye", pauses and closes. The
  // record file should end up holding just the client's "look".
  write_file(dir.file("script.txt"), "# greet, wait for a command, hand out a token, leave\n"
                                     "send Hello there\\n\nwait look\ntoken Aldric pub123 priv456\n"
                                     "send bye\\n\npause 50\nclose\n");
  piped_child child({BRENMOOR_TEST_GAME_SERVER, "--cert", test_certificates().dir.file("server.pem"), "--key",
                     test_certificates().dir.file("server.key"), "--password", password, "--script",
                     dir.file("script.txt"), "--record", dir.file("record.txt"), "--timeout", "30"});
  std::string banner = read_available(child.out, 60000, "\n");
  ASSERT_EQ(0u, banner.find("LISTENING ")) << banner;
  // The banner is "LISTENING <port>", and the port starts after those 10 characters.
  client_entry client(atoi(banner.c_str() + 10), password);
  ASSERT_GT(client.start_connection(), 0);
  ASSERT_TRUE(pump(nullptr, [&] { return client.text.find("Hello there\n") != std::string::npos; }));
  EXPECT_EQ((std::vector<int>{2, 4}), client.statuses);
  client.send_game_text("look\n");
  ASSERT_TRUE(pump(nullptr, [&] { return client.text.find("bye\n") != std::string::npos; }));
  EXPECT_EQ(1, client.token_packets);
  EXPECT_STREQ("Aldric", zorv_web_login_token_name());
  ASSERT_TRUE(pump(nullptr, [&] { return !client.closes.empty(); }));
  EXPECT_STREQ("", zorv_web_login_token_name());  // cleared when the connection closed
  EXPECT_EQ("look\n", read_file(dir.file("record.txt")));
  int status = -1;
  // The child is polled for up to 200 × 10 ms = 2 s without blocking, and its status must show a
  // clean exit 0.
  for (int i = 0; i < 200 && waitpid(child.pid, &status, WNOHANG) == 0; i++)
    usleep(10000);
  child.pid = -1;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(TestGameServerProgram, RefusesMissingInputFilesByName)
{
  temp_dir dir;
  write_file(dir.file("script.txt"), "send hi\\n\n");
  std::string cert = test_certificates().dir.file("server.pem");
  std::string key = test_certificates().dir.file("server.key");
  std::string script = dir.file("script.txt");
  std::string missing = dir.file("missing");
  struct
  {
    std::string cert, key, script, message;
  } cases[] = {
      {missing, key, script, "cannot read the certificate file '" + missing + "'"},
      {cert, missing, script, "cannot read the key file '" + missing + "'"},
      {cert, key, missing, "cannot read the script file '" + missing + "'"},
  };
  for (const auto &c : cases)
  {
    // Each run has exactly one missing file. It must exit 2, name that file in its message and
    // never print the listening banner.
    child_result r = run_child(BRENMOOR_TEST_GAME_SERVER,
                               {"--cert", c.cert, "--key", c.key, "--password", "pw", "--script", c.script}, {}, 30);
    EXPECT_EQ(2, r.exit_status) << r.output;
    EXPECT_NE(std::string::npos, r.output.find(c.message)) << r.output;
    EXPECT_EQ(std::string::npos, r.output.find("LISTENING")) << r.output;
  }
}

TEST_F(PacketLogin, ClientInteroperatesWithIndependentPythonPeer)
{
  piped_child child({"python3", BRENMOOR_SOURCE_DIR "/tests/network/packet_peer.py",
                     test_certificates().dir.file("server.pem"), test_certificates().dir.file("server.key"), password});
  std::string banner = read_available(child.out, 60000, "\n");
  ASSERT_EQ(0u, banner.find("LISTENING ")) << banner;
  client_entry client(atoi(banner.c_str() + 10), password);
  ASSERT_GT(client.start_connection(), 0);
  ASSERT_TRUE(pump(nullptr, [&] { return client.text.find("ready\n") != std::string::npos; }))
      << read_available(child.out, 100);
  EXPECT_EQ((std::vector<int>{2, 4}), client.statuses);
  // Many small lines in one pass, then one that compresses well.
  for (int i = 0; i < 20; i++)
    client.send_game_text("line " + std::to_string(i) + "\n");
  // Twenty short lines go out in one pass, then 3000 'z's that compress well, then "quit".
  client.send_game_text(std::string(3000, 'z') + "\n");
  client.send_game_text("quit\n");
  ASSERT_TRUE(pump(nullptr, [&] { return client.text.find("bye ") != std::string::npos; }))
      << read_available(child.out, 100);
  // The peer answers with the number of lines and a digest of what it got.
  std::string expected;
  for (int i = 0; i < 20; i++)
    expected += "line " + std::to_string(i) + "\n";
  expected += std::string(3000, 'z') + "\nquit\n";
  // 64 hex digits plus the terminator. The expected reply counts 22 lines: twenty short ones, the
  // z line and "quit".
  char digest[65];
  zorv_sha256_hex(digest, expected.c_str());
  EXPECT_NE(std::string::npos, client.text.find(std::string("bye 22 ") + digest)) << client.text;
}
