// The game connection against the loopback test game server in the same
// process: login, the first line, big and bundled text, the web login token,
// the server closing, and connecting again.
// Index, in file order: the login and the first line, whole lines per
// packet, lines sent at once; malformed tokens and unknown types, the host
// checks, a silent server; bundles after a close, floods of requests and
// bad frames; what is sent before a close, text taken in part.
#include <gtest/gtest.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "socket_test_fixture.h"
#include "address_resolver.h"
#include "socket_packet_buffer.h"
#include "pass_budget.h"
#include "remote_server.h"
#include "socket_packet_manager.h"
#include "test_game_server.h"
#include "time_text.h"
#include "tls_context.h"
#include "web_login_token.h"

namespace
{
const char *const password = "abcdefg";

struct game_client : remote_server_listener
{
  std::string text;
  std::vector<int> pieces;
  std::vector<int> statuses;
  std::vector<std::string> closes;
  // How much text had arrived when the close was reported.
  size_t text_at_close = 0;
  remote_server rs;

  game_client() : rs(*this) { rs.set_name("brenmoor"); rs.set_outgoing(0); }
  ~game_client()
  {
    if (rs.connection())
      rs.close_connection("test over");
  }
  // Set: the client takes one line a call, as a parse whose pass ran out
  // of time stops after a tag, and counts what the connection held back.
  int line_at_a_time = 0;
  int held_when_offered = 0;
  int received_text(const char *bytes, int length) override
  {
    if (line_at_a_time)
    {
      const char *end = (const char *)memchr(bytes, '\n', (size_t)length);
      if (end && end + 1 < bytes + length)
        length = (int)(end + 1 - bytes);
      held_when_offered += rs.held_input() > 0;
    }
    text.append(bytes, (size_t)length);
    pieces.push_back(length);
    return length;
  }
  void connection_status(int status, const char *) override
  {
    statuses.push_back(status);
    if (status == CONNECTION_STATUS_CONFIRMED)
      rs.write_line("_vClient TESTUUID 1.097-gtk-rc4");
  }
  void connection_closed(const char *reason) override
  {
    closes.push_back(reason);
    text_at_close = text.size();
  }
};

// The debug log in a file of the test's own at level 3, whatever earlier
// tests did with it; the shared file of the socket tests comes back after.
struct own_debug_log
{
  temp_dir dir;
  std::string path = dir.file("log.txt");
  int level = zorv_get_log_level();
  own_debug_log()
  {
    if (zorv_client_debug_logfile_is_open())
      zorv_client_debug_logfile_close();
    zorv_client_set_debug_logfile_name(path.c_str());
    zorv_set_log_level(3);
  }
  ~own_debug_log()
  {
    zorv_set_log_level(level);
    if (zorv_client_debug_logfile_is_open())
      zorv_client_debug_logfile_close();
    if (!debug_log_path().empty())
      zorv_client_set_debug_logfile_name(debug_log_path().c_str());
  }
  std::string text() const { return read_file(path); }
};

class GameConnection : public ::testing::Test
{
 protected:
  void SetUp() override
  {
    ensure_booted();
    if (!test_certificates().made)
      GTEST_SKIP() << "openssl could not make the test certificates";
    ssl_use_test_certificates(test_certificates().dir.path());
    ASSERT_EQ(1, init_ssl());
  }
  void TearDown() override { run_passes_until([] { return socket_world_head() == nullptr; }, 0.2); }
  // The client's tick work (flush) and the server's work on every pass.
  bool pump(test_game_server *server, game_client *client, const std::function<bool()> &done, double seconds = 10)
  {
    return run_passes_until(
        [&] {
          client->rs.flush_outgoing();
          if (server)
            server->pass_work();
          return done();
        },
        seconds);
  }
  // Starts the server and logs the client in to it.
  void log_in(test_game_server *server, game_client *client)
  {
    ASSERT_EQ(1, server->start(0, password));
    ASSERT_GT(client->rs.start_packet_connect("127.0.0.1", server->listener.port, password), 0);
    ASSERT_TRUE(pump(server, client, [&] { return server->entry.is_connected() && client->rs.is_connected(); }));
  }
};
}  // namespace

TEST_F(GameConnection, LoginFirstLineBigAndBundledTextTokenAndClose)
{
  test_game_server server;
  ASSERT_EQ(1, server.start(0, password));
  std::string big(60000, 'g');
  std::string error;
  ASSERT_TRUE(test_parse_script("wait hello\nsend " + big + "\nsendmany 40 ab;;\\n\ntoken Tarn pub priv\n"
                                "wait done\nclose\n",
                                &server.steps, &error))
      << error;
  game_client client;
  // By name: the certificate is checked against "localhost".
  ASSERT_GT(client.rs.start_packet_connect("localhost", server.listener.port, password), 0);
  ASSERT_TRUE(pump(&server, &client, [&] { return client.rs.is_connected() && !server.entry.lines.empty(); }));
  EXPECT_EQ((std::vector<int>{2, 4}), client.statuses);
  EXPECT_EQ("_vClient TESTUUID 1.097-gtk-rc4", server.entry.lines[0]);
  client.rs.write_line("hello");
  ASSERT_TRUE(pump(&server, &client, [&] { return client.text.size() >= big.size() + 40 * 5; }));
  EXPECT_EQ(big, client.text.substr(0, big.size()));
  EXPECT_EQ(60000, client.pieces[0]);
  ASSERT_TRUE(pump(&server, &client, [&] { return zorv_web_login_token_name()[0] != 0; }));
  EXPECT_STREQ("Tarn", zorv_web_login_token_name());
  client.rs.write_line("done");
  ASSERT_TRUE(pump(&server, &client, [&] { return !client.closes.empty(); }));
  EXPECT_EQ("Connection to server closed.\n", client.closes[0]);
  EXPECT_STREQ("", zorv_web_login_token_name());
  EXPECT_FALSE(client.rs.is_connected());

  // Connecting again works with a fresh script.
  server.steps.clear();
  server.step = 0;
  ASSERT_TRUE(test_parse_script("send again\\n\n", &server.steps, &error));
  client.statuses.clear();
  ASSERT_GT(client.rs.start_packet_connect("127.0.0.1", server.listener.port, password), 0);
  ASSERT_TRUE(pump(&server, &client, [&] { return client.text.find("again\n") != std::string::npos; }));
  EXPECT_EQ((std::vector<int>{2, 4}), client.statuses);
}

TEST_F(GameConnection, LinesAreNeverSplitAcrossPackets)
{
  test_game_server server;
  ASSERT_EQ(1, server.start(0, password));
  game_client client;
  ASSERT_GT(client.rs.start_packet_connect("127.0.0.1", server.listener.port, password), 0);
  ASSERT_TRUE(pump(&server, &client, [&] { return server.entry.lines.size() == 1; }));
  int packets_before = server.entry.packets_received;
  std::string first(9990, 'a'), second(20, 'b'), huge(12000, 'c');
  client.rs.write_line(first.c_str());
  client.rs.write_line(second.c_str());  // does not fit: the first leaves alone
  EXPECT_EQ(21, client.rs.outgoing_length());
  client.rs.write_line(huge.c_str());  // longer than the buffer: cut, newline kept
  EXPECT_EQ(REMOTE_SERVER_OUTGOING_SIZE, client.rs.outgoing_length());
  ASSERT_TRUE(pump(&server, &client, [&] { return server.entry.lines.size() == 4; }));
  EXPECT_EQ(first, server.entry.lines[1]);
  EXPECT_EQ(second, server.entry.lines[2]);
  EXPECT_EQ(std::string(9999, 'c'), server.entry.lines[3]);
  EXPECT_EQ(3, server.entry.packets_received - packets_before);
}

// A line sent now is in the kernel before any pass runs, with what was
// buffered before it in front; only passes of the server's side follow.
TEST_F(GameConnection, SentNowLeavesWithoutAPassAndInOrder)
{
  test_game_server server;
  game_client client;
  ASSERT_NO_FATAL_FAILURE(log_in(&server, &client));
  ASSERT_TRUE(pump(&server, &client, [&] { return server.entry.lines.size() == 1; }));
  zorv_server_socket_packet_base *sock = client.rs.connection();
  client.rs.write_raw_data("raw ", 4);
  client.rs.write_line("first");
  client.rs.write_line("second");
  client.rs.send_now();
  EXPECT_EQ(0, client.rs.outgoing_length());
  EXPECT_EQ(0, sock->write_step_needed()) << "the packet waits for the write step";
  client.rs.write_line("third");
  client.rs.send_now();
  EXPECT_EQ(0, sock->write_step_needed());
  int packets_before = server.entry.packets_received;
  ASSERT_TRUE(run_passes_until(
      [&] {
        server.pass_work();
        return server.entry.lines.size() == 4;
      },
      10));
  EXPECT_EQ((std::vector<std::string>{"raw first", "second", "third"}),
            std::vector<std::string>(server.entry.lines.begin() + 1, server.entry.lines.end()));
  EXPECT_EQ(2, server.entry.packets_received - packets_before);
  // Nothing to send, or no connection: nothing happens, the buffer waits.
  client.rs.send_now();
  client.rs.close_connection("test over");
  client.rs.write_line("late");
  client.rs.send_now();
  EXPECT_EQ(5, client.rs.outgoing_length());
}

TEST_F(GameConnection, MalformedTokenClosesAndUnknownTypesAreDropped)
{
  test_game_server server;
  game_client client;
  ASSERT_NO_FATAL_FAILURE(log_in(&server, &client));
  ASSERT_EQ(1, server.entry.send_packet(4400, "odd"));
  ASSERT_EQ(1, server.entry.send_packet(PACKET_TYPE_GAME_TEXT, "still here"));
  ASSERT_TRUE(pump(&server, &client, [&] { return client.text == "still here"; }));
  EXPECT_TRUE(client.rs.is_connected());
  ASSERT_EQ(1, server.entry.send_packet(4353, "name only\n"));
  ASSERT_TRUE(pump(&server, &client, [&] { return !client.closes.empty(); }));
  EXPECT_FALSE(client.rs.is_connected());
}

TEST_F(GameConnection, HostChecksAndLookupFailure)
{
  EXPECT_EQ(1, is_dotted_quad("127.0.0.1"));
  EXPECT_EQ(0, is_dotted_quad("127.0.0.256"));
  EXPECT_EQ(0, is_dotted_quad("1.2.3"));
  EXPECT_EQ(0, is_dotted_quad("1.2.3.4.5"));
  EXPECT_EQ(0, is_dotted_quad("localhost"));
  game_client client;
  EXPECT_EQ(REMOTE_CONNECT_LOOKUP_FAILED, client.rs.start_packet_connect("no-such-host.invalid", 3020, password));
  EXPECT_TRUE(client.statuses.empty());
  // Nothing listens there: the start fails and is reported once as status 1.
  int port = 0;
  {
    test_listener closed_port;
    ASSERT_EQ(1, closed_port.open_loopback(0));
    port = closed_port.port;
  }
  client.rs.start_packet_connect("127.0.0.1", port, password);
  pump(nullptr, &client, [&] { return !client.statuses.empty(); }, 5);
  EXPECT_EQ((std::vector<int>{1}), client.statuses);
}

// A server that takes the TCP connection and never speaks TLS: the
// handshake fails at the connect deadline, reported once as status 1.
TEST_F(GameConnection, SilentServerFailsTheHandshakeAtTheConnectDeadline)
{
  test_listener silent;  // never accepts: the kernel completes TCP alone
  ASSERT_EQ(1, silent.open_loopback(0));
  own_debug_log captured;
  int start = zorv_server_main_seconds();
  zorv_server_main_pin_clock(start, 0);
  zorv_server_main_update_clock();
  game_client client;
  ASSERT_GT(client.rs.start_packet_connect("127.0.0.1", silent.port, password), 0);
  pump(nullptr, &client, [&] { return !client.statuses.empty(); }, 0.2);
  EXPECT_TRUE(client.statuses.empty());
  zorv_server_main_pin_clock(start + SOCKET_CONNECT_TIMEOUT, 0);
  bool failed = pump(nullptr, &client, [&] { return !client.statuses.empty(); }, 5);
  zorv_server_main_unpin_clock();
  zorv_server_main_update_clock();
  ASSERT_TRUE(failed);
  EXPECT_EQ((std::vector<int>{CONNECTION_STATUS_FAILED}), client.statuses);
  EXPECT_NE(std::string::npos, captured.text().find("failed, reason 'TLS handshake timed out'")) << captured.text();
  EXPECT_FALSE(client.rs.is_connected());
}

// A bundle whose first packet closes the connection: the packets after it
// are not handed on and the close is reported once.
TEST_F(GameConnection, PacketsAfterTheClosingOneInABundleAreDropped)
{
  test_game_server server;
  game_client client;
  ASSERT_NO_FATAL_FAILURE(log_in(&server, &client));
  own_debug_log captured;
  // Queued in one pass, the three leave as one bundle.
  ASSERT_EQ(1, server.entry.send_packet(4353, "name only\n"));
  ASSERT_EQ(1, server.entry.send_packet(PACKET_TYPE_GAME_TEXT, "after one"));
  ASSERT_EQ(1, server.entry.send_packet(PACKET_TYPE_GAME_TEXT, "after two"));
  ASSERT_TRUE(pump(&server, &client, [&] { return !client.closes.empty(); }));
  pump(&server, &client, [] { return false; }, 0.1);
  EXPECT_EQ(1u, client.closes.size());
  EXPECT_EQ("", client.text);
  EXPECT_EQ(std::string::npos, captured.text().find("NULL server?")) << captured.text();
}

// A server that floods the client with transaction requests (all with one
// sequence number) and with empty frame headers: no pass runs long, the log
// stays small and only a capped number of requests is answered.
TEST_F(GameConnection, FloodsOfRequestsAndBadFramesCostBoundedTimeAndLog)
{
  test_game_server server;
  game_client client;
  ASSERT_NO_FATAL_FAILURE(log_in(&server, &client));
  own_debug_log captured;
  long long first_second = zorv_monotonic_ms() / 1000;
  const int requests = 20 * 8000;  // twenty full bundles
  const std::string request("\x01\x00\x07\x00", 4);
  for (int i = 0; i < requests; i++)
    ASSERT_EQ(1, server.entry.send_packet(PACKET_TYPE_TRANSACTION_REQUEST, request));
  zorv_server_main_loop_pass();  // the bundles leave before the raw bytes
  const int bad_headers = 300000;
  std::string zeros(3 * bad_headers, '\0');
  server.entry.connection()->write_raw(zeros.data(), (int)zeros.size());
  ASSERT_EQ(1, server.entry.send_packet(PACKET_TYPE_GAME_TEXT, "end"));

  double longest = 0;
  double start = monotonic_seconds();
  while (client.text != "end" && monotonic_seconds() - start < 60)
  {
    double before = monotonic_seconds();
    zorv_server_main_loop_pass();
    longest = std::max(longest, monotonic_seconds() - before);
    client.rs.flush_outgoing();
    server.pass_work();
  }
  double elapsed = monotonic_seconds() - start;
  ASSERT_EQ("end", client.text);
  EXPECT_TRUE(client.rs.is_connected());
  EXPECT_LT(longest, 0.25);
  const zorv_socket_packet_manager &manager = client.rs.connection()->packet_manager();
  long long allowed = (long long)TRANSACTION_REQUESTS_PER_SECOND * ((long long)elapsed + 2);
  EXPECT_LE(manager.requests_answered(), allowed);
  EXPECT_EQ(requests, manager.requests_answered() + manager.requests_dropped());
  // One line a second per kind, on both sides of the connection, and the
  // count of those held back once each second is over: however short the
  // flood, it may touch two seconds of the log's clock.
  long long seconds_touched = zorv_monotonic_ms() / 1000 - first_second + 1;
  int lines_allowed = (int)(2 * seconds_touched);
  std::string log = captured.text();
  EXPECT_LT(log.size(), 64u * 1024) << elapsed;
  EXPECT_NE(std::string::npos, log.find("bad frame size 0")) << log.substr(0, 2000);
  auto count = [&](const std::string &text) {
    int n = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
      n++;
    return n;
  };
  EXPECT_LE(count("bad frame size"), lines_allowed);
  EXPECT_LE(count("expected transaction sequence number"), lines_allowed);
  EXPECT_LE(count("Dropping transaction requests over"), lines_allowed);
}

// The server's last text and its close reach the client's kernel together
// (the client reads nothing until the server has written everything): each
// byte of it is handed on before the close is reported, whether the close
// comes with the TLS alert or as a bare TCP close, whether the last frame
// was cut in two and however much text came first.
TEST_F(GameConnection, EverythingSentBeforeACloseIsHandedOnBeforeTheClose)
{
  std::string burst(1000, 'b');
  burst += "\n";
  std::string burst_text;
  for (int i = 0; i < 200; i++)
    burst_text += burst;
  std::string many_text;
  for (int i = 0; i < 3000; i++)
    many_text += "p\n";
  const struct
  {
    const char *name;
    std::string script;
    std::string expected;
  } cases[] = {
      {"close alert", "send Hello.\\n\nsend FINAL LINE BEFORE CLOSE\\n\nclose\n", "Hello.\nFINAL LINE BEFORE CLOSE\n"},
      {"bare close", "send Hello.\\n\nsend FINAL LINE BEFORE CLOSE\\n\ndrop\n", "Hello.\nFINAL LINE BEFORE CLOSE\n"},
      {"split frame", "send Hello.\\n\nsplit THE LAST FRAME, CUT IN TWO\\n\nclose\n",
       "Hello.\nTHE LAST FRAME, CUT IN TWO\n"},
      {"split frame, bare close", "split THE LAST FRAME, CUT IN TWO\\n\ndrop\n", "THE LAST FRAME, CUT IN TWO\n"},
      {"burst", "sendmany 200 " + std::string(1000, 'b') + "\\n\nsend END OF BURST\\n\nclose\n",
       burst_text + "END OF BURST\n"},
      // More packets than one pass hands on, all read together with the close.
      {"many small packets", "sendmany 3000 p\\n\nclose\n", many_text},
  };
  for (const auto &c : cases)
  {
    SCOPED_TRACE(c.name);
    test_game_server server;
    game_client client;
    ASSERT_NO_FATAL_FAILURE(log_in(&server, &client));
    std::string error;
    ASSERT_TRUE(test_parse_script(c.script, &server.steps, &error)) << error;
    // Only write steps until the server has closed and written all it had.
    double end = monotonic_seconds() + 10;
    while (!server.closed && monotonic_seconds() < end)
    {
      server.pass_work();
      write_sockets();
    }
    ASSERT_TRUE(server.closed);
    for (int i = 0; i < 50; i++)
      write_sockets();
    ASSERT_TRUE(pump(&server, &client, [&] { return !client.closes.empty(); }));
    EXPECT_EQ(c.expected.size(), client.text_at_close);
    EXPECT_TRUE(client.text == c.expected) << client.text.size() << " bytes: " << client.text.substr(0, 200);
    EXPECT_EQ(1u, client.closes.size());
  }
}

TEST_F(GameConnection, TextTakenInPartGoesOnOnLaterPassesInOrderAndBeforeTheClose)
{
  test_game_server server;
  game_client client;
  ASSERT_NO_FATAL_FAILURE(log_in(&server, &client));
  // Every pass has used its time at once: each hands on one packet, and
  // the client takes one line of it a pass.
  int budget = pass_budget_get();
  pass_budget_set(0);
  client.line_at_a_time = 1;
  std::string error;
  ASSERT_TRUE(test_parse_script("sendmany 3 a\\nb\\nc\\n\nsend last\\n\n", &server.steps, &error)) << error;
  const std::string expected = "a\nb\nc\na\nb\nc\na\nb\nc\nlast\n";
  int passes = 0, quiet_while_held = 0;
  bool all = pump(&server, &client, [&] {
    passes++;
    // Text still held keeps the main loop awake (the tick does not sleep).
    int fds[8], count = 0;
    if (client.rs.held_input() > 0)
      quiet_while_held += socket_world_quiet(fds, 8, &count);
    return client.text.size() >= expected.size();
  });
  EXPECT_EQ(0, quiet_while_held);
  EXPECT_TRUE(all);
  EXPECT_EQ(expected, client.text);
  // One line a pass: what a packet's first call left was held, and the
  // next packet waited for it (a pass that finishes what was held goes on
  // to the next packet: 7 passes for the 10 lines).
  EXPECT_GE(passes, 7);
  EXPECT_EQ(6, client.held_when_offered);
  EXPECT_EQ(0, client.rs.held_input());
  // Text still held when the server closes is handed on before the close.
  client.text.clear();
  server.steps.clear();
  server.step = 0;
  ASSERT_TRUE(test_parse_script("send x\\ny\\nz\\n\nclose\n", &server.steps, &error)) << error;
  bool closed = pump(&server, &client, [&] { return !client.closes.empty(); });
  pass_budget_set(budget);
  ASSERT_TRUE(closed);
  EXPECT_EQ("x\ny\nz\n", client.text);
  EXPECT_EQ(client.text.size(), client.text_at_close);
}
