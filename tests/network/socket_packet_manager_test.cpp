// Packet managers wired to each other without sockets: the login
// handshake, its time-out in ticks, transactions and the web login token.
// Index, in file order: the logins (password and stored hash, a wrong
// password, labels, the nonce, the stored-hash header, unexpected packets,
// the time-out); transactions (replies, failures, time-outs, deferred
// replies, destruction); sequence gaps; the pump's budget; the web login
// token.
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "auth_handshake.h"
#include "log_capture.h"
#include "pass_budget.h"
#include "password_hash.h"
#include "socket_buffer.h"
#include "socket_packet_manager.h"
#include "web_login_token.h"

namespace
{
struct recorder : public zorv_packet_manager_events
{
  zorv_socket_packet_manager *manager = nullptr;
  std::vector<std::string> events;
  std::vector<std::string> packets;
  std::string server_password;    // answered with send_nonce_response_password
  std::string server_hash;        // or with send_nonce_response_hpass
  const char *name = nullptr;        // the connection's name
  int accept_transactions = 1;
  int defer = 0;
  int packet_delay_us = 0;  // each packet costs this long to handle
  std::vector<std::unique_ptr<zorv_socket_packet_transaction>> deferred;

  void packet_received(zorv_socket_packet_buffer *p) override
  {
    std::string payload((const char *)p->wire_bytes() + 2, (size_t)(p->wire_length() - 2));
    packets.push_back(std::to_string(p->get_type()) + ":" + payload);
    if (packet_delay_us)
      usleep((useconds_t)packet_delay_us);
  }
  int transaction_received(std::unique_ptr<zorv_socket_packet_transaction> &t) override
  {
    char data[256];
    int got = t->get_data(data, sizeof(data));
    t->write(data, got > 0 ? got : 0);
    if (defer)
      deferred.push_back(std::move(t));
    return accept_transactions;
  }
  void client_auth_failed(const char *t) override { events.push_back(std::string("cfail:") + t); }
  void client_auth_succeeded(const char *t) override { events.push_back(std::string("cok:") + t); }
  void server_auth_failed(const char *t) override { events.push_back(std::string("sfail:") + t); }
  void server_auth_succeeded(const char *t) override { events.push_back(std::string("sok:") + t); }
  void username_received(const char *user) override
  {
    events.push_back(std::string("user:") + user);
    if (!server_hash.empty())
      manager->send_nonce_response_hpass(user, server_hash.c_str());
    else if (!server_password.empty())
      manager->send_nonce_response_password(user, server_password.c_str());
  }
  const char *connection_name() override { return name; }
};

// Moves every pending frame byte from one manager to the other; the count.
int carry(zorv_socket_packet_manager *from, zorv_socket_packet_manager *to)
{
  int moved = 0;
  while (zorv_socket_buffer *b = from->manager_next_outgoing_buffer())
  {
    to->receive(b->bytes(), b->stored_bytes());
    moved += b->stored_bytes();
    socket_buffer_release(b);
  }
  return moved;
}

// The client and server ends, joined.
struct pair : public LogCapture
{
  recorder c, s;
  zorv_socket_packet_manager *client = new zorv_socket_packet_manager(&c);
  zorv_socket_packet_manager *server = new zorv_socket_packet_manager(&s);

  void SetUp() override
  {
    LogCapture::SetUp();
    c.manager = client;
    s.manager = server;
  }
  void TearDown() override
  {
    delete client;
    delete server;
    zorv_set_auth_server_label("srv:");
    zorv_set_auth_client_label("clnt:");
    LogCapture::TearDown();
  }
  void exchange()
  {
    for (int i = 0; i < 6; i++)
    {
      carry(client, server);
      server->pump_incoming();
      carry(server, client);
      client->pump_incoming();
    }
  }
  void login(const char *client_password, int stored_hash)
  {
    server->start_server_auth();
    client->start_client_auth("_vClient", client_password, stored_hash);
    exchange();
  }
  // The bytes of the next packet the manager sends.
  std::string next_packet_from(zorv_socket_packet_manager *m, int *type)
  {
    zorv_socket_packet_manager sink(nullptr);
    carry(m, &sink);
    std::unique_ptr<zorv_socket_packet_buffer> p = sink.next_incoming_packet();
    if (!p)
      return "";
    *type = p->get_type();
    return std::string((const char *)p->wire_bytes() + 2, (size_t)(p->wire_length() - 2));
  }
  void deliver(zorv_socket_packet_manager *to, int type, const std::string &payload)
  {
    zorv_socket_packet_manager source(nullptr);
    auto p = std::make_unique<zorv_socket_packet_buffer>(type);
    p->write_data(payload.data(), (int)payload.size());
    source.queue_packet(std::move(p));
    carry(&source, to);
    to->pump_incoming();
  }
};

std::string stored_hash_of(const char *password)
{
  zorv_text_buffer hash;
  zorv_make_password_hash(&hash, "salt1234", password);
  return hash.text();
}
}  // namespace

TEST_F(pair, PasswordAndStoredHashLoginsSucceedOnBothEnds)
{
  for (int stored : {0, 1})
  {
    SCOPED_TRACE(stored);
    delete client;
    delete server;
    c = recorder();
    s = recorder();
    client = new zorv_socket_packet_manager(&c);
    server = new zorv_socket_packet_manager(&s);
    c.manager = client;
    s.manager = server;
    if (stored)
      s.server_hash = stored_hash_of("abcdefg");
    else
      s.server_password = "abcdefg";
    server->start_server_auth();
    EXPECT_FALSE(server->manager_is_authenticated());
    login("abcdefg", stored);
    EXPECT_EQ((std::vector<std::string>{"cok:_vClient"}), c.events);
    EXPECT_EQ((std::vector<std::string>{"user:_vClient", "sok:_vClient"}), s.events);
    EXPECT_TRUE(client->manager_is_authenticated());
    EXPECT_TRUE(server->manager_is_authenticated());
    // Nothing secret is left behind.
    EXPECT_TRUE(client->auth_secrets_cleared());
    EXPECT_TRUE(server->auth_secrets_cleared());
  }
}

TEST_F(pair, WrongPasswordIsInvalidLoginAndServerNeverConfirms)
{
  s.server_password = "abcdefg";
  login("abcdefx", 0);
  EXPECT_EQ((std::vector<std::string>{"cfail:Invalid Login"}), c.events);
  EXPECT_EQ((std::vector<std::string>{"user:_vClient"}), s.events);
  EXPECT_FALSE(client->manager_is_authenticated());
  // Packets from the peer of a failed login reach nobody.
  deliver(client, PACKET_TYPE_GAME_TEXT, "hello");
  EXPECT_TRUE(c.packets.empty());
}

TEST_F(pair, MismatchedLabelsFailAndLabelSettersCheckTheForm)
{
  EXPECT_EQ(0, zorv_set_auth_server_label("srv"));
  EXPECT_EQ(0, zorv_set_auth_server_label("srvx:"));
  EXPECT_EQ(0, zorv_set_auth_client_label("clnt;"));
  EXPECT_EQ(0, zorv_set_auth_client_label(nullptr));
  EXPECT_STREQ("srv:", zorv_auth_server_label());
  EXPECT_EQ(1, zorv_set_auth_server_label("abc:"));
  EXPECT_EQ(1, zorv_set_auth_client_label("abcd:"));
  s.server_password = "abcdefg";
  // Both ends share the labels in one process, so change them between the
  // server's proof and the client's check.
  server->start_server_auth();
  client->start_client_auth("_vClient", "abcdefg", 0);
  carry(client, server);
  server->pump_incoming();
  zorv_set_auth_server_label("xyz:");
  carry(server, client);
  client->pump_incoming();
  EXPECT_EQ((std::vector<std::string>{"cfail:Invalid Login"}), c.events);
}

TEST_F(pair, ClientNoncePacketHoldsSixteenBase32Characters)
{
  client->start_client_auth("someone", "pw", 0);
  int type = 0;
  std::string payload = next_packet_from(client, &type);
  EXPECT_EQ(PACKET_TYPE_AUTH_CLIENT_NONCE, type);
  ASSERT_EQ(std::string::npos, payload.find('\n', 17));
  ASSERT_EQ(16u, payload.find('\n'));
  for (int i = 0; i < 16; i++)
    EXPECT_TRUE((payload[i] >= '0' && payload[i] <= '9') || (payload[i] >= 'a' && payload[i] <= 'v')) << payload;
  EXPECT_EQ("someone", payload.substr(17));
}

TEST_F(pair, StoredHashClientTakesOnlyThirtyTwoDigitHeaders)
{
  struct
  {
    const char *salt;
    const char *reason;
  } cases[] = {
      {"00:00:abcd", "Bad Password Hash"},  // a zero-digit hash would make K empty
      {"00:40:abcd", "Bad Password Hash"},
      {"01:20:abcd", "Bad Password Hash"},
      {"abcdefgh", "Bad Password Hash"},
      {"", "Bad Password Hash"},
      {"00:20:abcd", "Invalid Login"},  // accepted form; the proof is wrong
  };
  for (const auto &k : cases)
  {
    SCOPED_TRACE(k.salt);
    c.events.clear();
    client->start_client_auth("_vClient", "abcdefg", 1);
    int type;
    next_packet_from(client, &type);
    deliver(client, PACKET_TYPE_AUTH_SERVER_PROOF, std::string("0123456789abcdef\n") + k.salt + "\n" +
                                                       std::string(64, 'a'));
    EXPECT_EQ((std::vector<std::string>{std::string("cfail:") + k.reason}), c.events);
  }
}

TEST_F(pair, UnexpectedPacketsDuringTheHandshakeFailIt)
{
  client->start_client_auth("_vClient", "pw", 0);
  deliver(client, PACKET_TYPE_TRANSACTION_REQUEST, std::string("\x01\x00\x01\x00", 4));
  EXPECT_EQ((std::vector<std::string>{"cfail:bad auth packet"}), c.events);
  EXPECT_TRUE(c.packets.empty());
  server->start_server_auth();
  deliver(server, PACKET_TYPE_AUTH_CLIENT_PROOF, "x");
  EXPECT_EQ((std::vector<std::string>{"sfail:bad auth packet"}), s.events);
  // A server whose username callback refuses (answers nothing) fails on
  // the wrong proof only when one comes.
  server->start_server_auth();
  s.events.clear();
  deliver(server, PACKET_TYPE_AUTH_CLIENT_NONCE, "0123456789abcdef\nnobody");
  EXPECT_EQ((std::vector<std::string>{"user:nobody"}), s.events);
}

TEST_F(pair, HandshakeTimesOutOnTheFifteenthTick)
{
  client->start_client_auth("_vClient", "pw", 0);
  server->start_server_auth();
  for (int i = 0; i < 14; i++)
  {
    client->second_tick();
    server->second_tick();
  }
  EXPECT_TRUE(c.events.empty());
  EXPECT_TRUE(s.events.empty());
  client->second_tick();
  server->second_tick();
  EXPECT_EQ((std::vector<std::string>{"cfail:authentication timeout"}), c.events);
  EXPECT_EQ((std::vector<std::string>{"sfail:authentication timeout"}), s.events);
  client->second_tick();
  EXPECT_EQ(1u, c.events.size());
}

namespace
{
struct recorded_transaction : public zorv_socket_packet_transaction
{
  std::vector<std::string> *log;
  recorded_transaction(int type, std::vector<std::string> *l) : zorv_socket_packet_transaction(type), log(l) {}
  void process_callback(int status) override
  {
    std::string data;
    if (has_incoming())
    {
      char buffer[256];
      int got = get_data(buffer, sizeof(buffer));
      data.assign(buffer, got > 0 ? (size_t)got : 0);
    }
    log->push_back(std::to_string(sequence()) + "/" + std::to_string(status) + "/" + data);
  }
};
}  // namespace

TEST_F(pair, TransactionsGetReplyFailureAndTimeOut)
{
  s.server_password = "pw";
  login("pw", 0);
  std::vector<std::string> log;
  client->set_next_sequence(65535);
  auto first = std::make_unique<recorded_transaction>(7, &log);
  first->write("ping");
  client->queue_transaction(std::move(first));
  exchange();
  s.accept_transactions = 0;
  client->queue_transaction(std::make_unique<recorded_transaction>(7, &log));
  exchange();
  EXPECT_EQ((std::vector<std::string>{"65535/0/ping", "1/1/"}), log);
  // Unanswered: given up on the 9th tick.
  log.clear();
  client->queue_transaction(std::make_unique<recorded_transaction>(7, &log));
  carry(client, server);  // lost on the way
  for (int i = 0; i < 8; i++)
    client->second_tick();
  EXPECT_TRUE(log.empty());
  client->second_tick();
  EXPECT_EQ((std::vector<std::string>{"2/2/"}), log);
  // A reply nobody waits for is only noted.
  deliver(client, PACKET_TYPE_TRANSACTION_SUCCESS, std::string("\x09\x00\x07\x00", 4));
  EXPECT_EQ(1u, log.size());
}

// Pending transactions are kept newest first: a reply or a time-out takes
// one out of the middle or the end and leaves the others waiting, and every
// one whose time is up goes in the same tick.
TEST_F(pair, RepliesAndTimeOutsTakeTransactionsFromAnywhereInTheList)
{
  s.server_password = "pw";
  login("pw", 0);
  std::vector<std::string> log;
  s.defer = 1;
  client->set_next_sequence(1);
  for (int i = 0; i < 4; i++)
    client->queue_transaction(std::make_unique<recorded_transaction>(5, &log));
  exchange();
  ASSERT_EQ(4u, s.deferred.size());
  server->finish_transaction(std::move(s.deferred[1]), 1);
  exchange();
  EXPECT_EQ((std::vector<std::string>{"2/0/"}), log);
  log.clear();
  for (int i = 0; i < 8; i++)
    client->second_tick();
  EXPECT_TRUE(log.empty());
  client->second_tick();
  EXPECT_EQ((std::vector<std::string>{"4/2/", "3/2/", "1/2/"}), log);
  for (int i : {0, 2, 3})
    server->finish_transaction(std::move(s.deferred[i]), 0);
}

TEST_F(pair, DeferredRepliesAndDestructionOfPendingTransactions)
{
  s.server_password = "pw";
  login("pw", 0);
  std::vector<std::string> log;
  s.defer = 1;
  client->queue_transaction(std::make_unique<recorded_transaction>(5, &log));
  client->queue_transaction(std::make_unique<recorded_transaction>(5, &log));
  exchange();
  ASSERT_EQ(2u, s.deferred.size());
  EXPECT_TRUE(log.empty());
  server->finish_transaction(std::move(s.deferred[0]), 1);
  exchange();
  EXPECT_EQ(1u, log.size());
  // The second stays pending; destroying the connection completes it.
  delete client;
  client = nullptr;
  EXPECT_EQ(2u, log.size());
  EXPECT_EQ("/3/", log[1].substr(log[1].find('/')));
  server->finish_transaction(std::move(s.deferred[1]), 0);
  client = new zorv_socket_packet_manager(&c);
}

// The warnings about a peer's transactions name the connection.
TEST_F(pair, IncomingSequenceGapOnlyWarns)
{
  s.server_password = "pw";
  login("pw", 0);
  s.name = "brenmoor";
  deliver(server, PACKET_TYPE_TRANSACTION_REQUEST, std::string("\x05\x00\x01\x00", 4));
  EXPECT_EQ(5, server->last_incoming_sequence());
  EXPECT_FALSE(logged("expected transaction sequence number"));
  deliver(server, PACKET_TYPE_TRANSACTION_REQUEST, std::string("\x09\x00\x01\x00", 4));
  EXPECT_EQ(9, server->last_incoming_sequence());
  EXPECT_TRUE(logged("'brenmoor' expected transaction sequence number 6, got 9 instead.")) << log();
  int type = 0;
  next_packet_from(server, &type);
  EXPECT_EQ(PACKET_TYPE_TRANSACTION_SUCCESS, type);
  deliver(server, PACKET_TYPE_TRANSACTION_SUCCESS, std::string("\x0b\x00\x01\x00", 4));
  EXPECT_TRUE(logged("'brenmoor' got transaction ack for seqno 11, but did not find in list.")) << log();
  // A manager nobody named still says which one it is not.
  deliver(client, PACKET_TYPE_TRANSACTION_SUCCESS, std::string("\x0c\x00\x01\x00", 4));
  EXPECT_TRUE(logged("'(unnamed connection)' got transaction ack for seqno 12")) << log();
  EXPECT_FALSE(logged("FIXME"));
}

// Inside a pass, one pump hands on what the pass's time budget allows, and
// at least one packet; outside a pass nothing limits it. Requests past the
// cap for the second are dropped unanswered.
TEST_F(pair, PumpTakesWhatTheBudgetAllowsAndRequestsAreCapped)
{
  s.server_password = "pw";
  login("pw", 0);
  zorv_socket_packet_manager source(nullptr);
  auto queue_text = [&](int count, const std::string &text) {
    for (int i = 0; i < count; i++)
    {
      auto p = std::make_unique<zorv_socket_packet_buffer>(PACKET_TYPE_GAME_TEXT);
      p->write_data(text.data(), (int)text.size());
      source.queue_packet(std::move(p));
    }
    carry(&source, server);
  };
  int budget = pass_budget_get();
  // A spent budget still moves the stream on, one packet a pump.
  queue_text(3, "x");
  pass_budget_set(0);
  pass_budget_start();
  EXPECT_EQ(1, server->pump_incoming());
  EXPECT_EQ(1, server->pump_incoming());
  pass_budget_end();
  // A budget that lasts takes everything, however many or large: 2500
  // small packets, then six of 60000 bytes (more than the old 256 KiB cap).
  queue_text(2500, "x");
  pass_budget_set(60 * 1000 * 1000);
  pass_budget_start();
  EXPECT_EQ(2501, server->pump_incoming());
  queue_text(6, std::string(60000, 'b'));
  EXPECT_EQ(6, server->pump_incoming());
  pass_budget_end();
  // Packets that take 2 ms each against a 5 ms budget: at most three.
  s.packet_delay_us = 2000;
  queue_text(10, "slow");
  pass_budget_set(5000);
  pass_budget_start();
  int handled = server->pump_incoming();
  pass_budget_end();
  s.packet_delay_us = 0;
  EXPECT_GE(handled, 1);
  EXPECT_LE(handled, 3);
  EXPECT_EQ(10 - handled, server->pump_incoming());  // outside a pass: the rest at once
  pass_budget_set(budget);

  const int requests = 3 * TRANSACTION_REQUESTS_PER_SECOND;
  for (int i = 0; i < requests; i++)
  {
    auto p = std::make_unique<zorv_socket_packet_buffer>(PACKET_TYPE_TRANSACTION_REQUEST);
    p->write_data("\x01\x00\x07\x00", 4);
    source.queue_packet(std::move(p));
  }
  carry(&source, server);
  server->pump_incoming();
  // At most two seconds' worth, should the clock tick on meanwhile.
  EXPECT_GE(server->requests_answered(), TRANSACTION_REQUESTS_PER_SECOND);
  EXPECT_LE(server->requests_answered(), 2 * TRANSACTION_REQUESTS_PER_SECOND);
  EXPECT_EQ(requests, server->requests_answered() + server->requests_dropped());
}

TEST(WebLoginToken, StoredClearedAndTurnedIntoPaths)
{
  zorv_text_buffer out;
  zorv_store_web_login_token("name", "", "private");
  EXPECT_STREQ("", zorv_web_login_token_name());
  EXPECT_EQ(0, zorv_build_web_login_path(&out));
  EXPECT_EQ(0, out.length());
  zorv_store_web_login_token("Aldric", "pub123", "secret");
  EXPECT_STREQ("Aldric", zorv_web_login_token_name());
  zorv_text_buffer one, two;
  ASSERT_EQ(1, zorv_build_web_login_path(&one));
  ASSERT_EQ(1, zorv_build_web_login_path(&two));
  EXPECT_STRNE(one.text(), two.text());
  for (const char *path : {one.text(), two.text()})
  {
    std::string p = path;
    ASSERT_EQ(0u, p.find("session/pub123/")) << p;
    std::string hash = p.substr(15, 12), nonce = p.substr(28, 12);
    EXPECT_EQ("/" + nonce + "/Aldric", p.substr(27)) << p;
    EXPECT_EQ(std::string::npos, hash.find_first_not_of("0123456789abcdef"));
    EXPECT_EQ(std::string::npos, nonce.find_first_not_of("0123456789abcdefghijklmnopqrstuv"));
    EXPECT_EQ(std::string::npos, p.find("secret"));
  }
  zorv_clear_web_login_token();
  EXPECT_STREQ("", zorv_web_login_token_name());
  EXPECT_EQ(0, zorv_build_web_login_path(&out));
}
