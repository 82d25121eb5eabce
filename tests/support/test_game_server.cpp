// The loopback test game server. Index, by section below:
//   listener               the loopback socket, accepting a client
//   accepting connection   the login's user name and status reports
//   script                 test_unescape, test_parse_script, numbered_copy
//   entry                  packets and transactions from the client, send_packet
//   server                 the test certificates, start, write_raw,
//                          split_frame, close_client, pass_work (the script's steps)
#include "test_game_server.h"

#include <arpa/inet.h>
#include <errno.h>
#include <netinet/in.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <memory>
#include <sstream>
#include <utility>

#include "frame_codec.h"
#include "socket_packet_buffer.h"
#include "password_hash.h"
#include "random.h"
#include "test_helpers.h"
#include "tls_context.h"
#include "word_parse.h"

namespace
{
double now_seconds()
{
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}
}  // namespace

// ---- listener ----

test_listener::~test_listener()
{
  if (fd >= 0)
    close(fd);
}

int test_listener::open_loopback(int wanted_port)
{
  // Non-blocking, so accept_pending drains the pending clients and stops at the first accept that
  // fails instead of blocking the pass.
  fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0)
    return 0;
  int on = 1;
  // SO_REUSEADDR lets a fixed port be bound again soon after an earlier socket on it closed.
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
  struct sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons((unsigned short)wanted_port);
  socklen_t length = sizeof(address);
  if (bind(fd, (struct sockaddr *)&address, sizeof(address)) != 0 || listen(fd, 16) != 0 ||
      getsockname(fd, (struct sockaddr *)&address, &length) != 0)
  {
    // On any failure fd goes back to -1, which accept_pending treats as no listener.
    close(fd);
    fd = -1;
    return 0;
  }
  port = ntohs(address.sin_port);
  return 1;
}

int test_listener::accept_pending(const char *kind)
{
  int taken = 0;
  while (fd >= 0)
  {
    struct sockaddr_in peer = {};
    socklen_t length = sizeof(peer);
    // Accepts until the non-blocking socket reports nothing more or an error; each client becomes
    // a connection named by kind.
    int client = accept4(fd, (struct sockaddr *)&peer, &length, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (client < 0)
      break;
    test_server_connection *conn = new test_server_connection(kind);
    conn->adopt_descriptor(client);
    conn->adopt_peer_address(peer);
    // Ownership passes to the world list before the accept is completed on the connection.
    zorv_server_socket::add_to_world(std::unique_ptr<zorv_server_socket>(conn));
    conn->accept_fd_completed();
    taken++;
  }
  return taken;
}

// ---- accepting connection ----

std::vector<test_status_report> &test_unbound_status_reports()
{
  // Reports from connections not bound to an entry collect here for the whole process.
  static std::vector<test_status_report> reports;
  return reports;
}

std::vector<std::string> &test_incoming_usernames()
{
  static std::vector<std::string> names;
  return names;
}

void test_server_connection::handle_incoming_username(const char *username)
{
  // Every name is recorded, null as empty, even when no entry matches and the login goes
  // unanswered.
  test_incoming_usernames().push_back(username ? username : "");
  zorv_remote_server_entry *found = find_entry_for_username(username);
  if (!found)
    return;
  found->answer_login(*this, username);
}

void test_server_connection::report_connection_status(int code, const char *reason)
{
  if (bound_entry())
  {
    zorv_server_socket_remote_connection::report_connection_status(code, reason);
    return;
  }
  test_unbound_status_reports().push_back({code, reason ? reason : ""});
}

// ---- script ----

std::string test_unescape(const std::string &text)
{
  std::string out;
  for (size_t i = 0; i < text.size(); i++)
  {
    char c = text[i];
    if (c != '\\' || i + 1 >= text.size())
    {
      out += c;
      continue;
    }
    char e = text[++i];
    if (e == 'n')
      out += '\n';
    else if (e == 'r')
      out += '\r';
    else if (e == 't')
      out += '\t';
    else if (e == 'e')
      out += '\x1b';
    else if (e == 'x' && i + 2 < text.size() && hex_digit_value((unsigned char)text[i + 1]) >= 0 &&
             hex_digit_value((unsigned char)text[i + 2]) >= 0)
    {
      out += (char)(hex_digit_value((unsigned char)text[i + 1]) * 16 + hex_digit_value((unsigned char)text[i + 2]));
      i += 2;
    }
    else
      out += e;
  }
  return out;
}

int test_parse_script(const std::string &script, std::vector<test_script_step> *steps, std::string *error)
{
  std::istringstream in(script);
  std::string line;
  while (std::getline(in, line))
  {
    if (line.empty() || line[0] == '#')
      continue;
    size_t space = line.find(' ');
    std::string word = line.substr(0, space);
    std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    // Each step starts as a send of the unescaped rest; the branches below change only what their
    // word needs.
    test_script_step s = {test_script_step::SEND, test_unescape(rest), 1, 0};
    if (word == "send")
      s.kind = test_script_step::SEND;
    else if (word == "sendmany")
    {
      s.kind = test_script_step::SEND_MANY;
      size_t gap = rest.find(' ');
      // atoi reads the leading count and stops at the space; e.g. "sendmany 3 hi\n" gives count 3
      // and the text "hi" with a newline, and no text gives an empty one.
      s.count = atoi(rest.c_str());
      s.text = gap == std::string::npos ? "" : test_unescape(rest.substr(gap + 1));
    }
    else if (word == "sendraw")
    {
      s.kind = test_script_step::RAW;
      size_t gap = rest.find(' ');
      s.count = atoi(rest.c_str());
      s.text = gap == std::string::npos ? "" : test_unescape(rest.substr(gap + 1));
    }
    else if (word == "sendseries")
    {
      s.kind = test_script_step::SERIES;
      std::istringstream numbers(rest);
      // Two leading numbers, count and per; the text begins after the second space, e.g.
      // "sendseries 100 10 line {n}\n" sends 100 copies ten to a packet.
      numbers >> s.count >> s.per;
      size_t gap = rest.find(' ');
      gap = gap == std::string::npos ? gap : rest.find(' ', gap + 1);
      s.text = gap == std::string::npos ? "" : test_unescape(rest.substr(gap + 1));
      // per is the series loop's stride in pass_work, so count and per must both be at least 1.
      if (s.count < 1 || s.per < 1)
      {
        *error = line;
        return 0;
      }
    }
    else if (word == "token")
      s.kind = test_script_step::TOKEN;
    else if (word == "wait")
      s.kind = test_script_step::WAIT;
    else if (word == "pause")
    {
      s.kind = test_script_step::PAUSE;
      s.count = atoi(rest.c_str());
    }
    else if (word == "close")
      s.kind = test_script_step::CLOSE;
    else if (word == "drop")
      s.kind = test_script_step::DROP;
    else if (word == "split")
      s.kind = test_script_step::SPLIT;
    else if (word == "closeon" && !rest.empty())
      s.kind = test_script_step::CLOSE_ON;
    else
    {
      *error = line;
      return 0;
    }
    steps->push_back(s);
  }
  return 1;
}

namespace
{
// Copy k of a series' text.
std::string numbered_copy(const std::string &text, int k)
{
  char decimal[16], hex[16];
  snprintf(decimal, sizeof decimal, "%d", k);
  // The low 24 bits as six lowercase hex digits: k = 26 gives "00001a".
  snprintf(hex, sizeof hex, "%06x", (unsigned)k & 0xffffffu);
  std::string out;
  for (size_t i = 0; i < text.size(); i++)
  {
    // For k = 255, "a{n}-{x}" gives "a255-0000ff".
    if (text.compare(i, 3, "{n}") == 0)
      out += decimal;
    else if (text.compare(i, 3, "{x}") == 0)
      out += hex;
    else
    {
      out += text[i];
      continue;
    }
    i += 2;
  }
  return out;
}
}  // namespace

// ---- entry ----

void test_game_entry::process_received_packet(zorv_socket_packet_buffer *packet)
{
  packets_received++;
  if (packet->get_type() != PACKET_TYPE_GAME_TEXT)
    return;
  struct timespec taken;
  clock_gettime(CLOCK_MONOTONIC, &taken);
  char piece[4096];
  int got;
  // The whole packet is drained into partial before splitting, so a line cut across packets is
  // joined.
  while ((got = packet->get_data(piece, (int)sizeof(piece))) > 0)
    partial.append(piece, (size_t)got);
  size_t end;
  // Only newline-ended lines are taken; a tail without one waits in partial for the next packet.
  while ((end = partial.find('\n')) != std::string::npos)
  {
    std::string line = partial.substr(0, end);
    partial.erase(0, end + 1);
    lines.push_back(line);
    if (record_path.empty())
      continue;
    // The file is opened and closed for each line ('e' sets close-on-exec), so it is complete
    // whenever the test reads it.
    FILE *f = fopen(record_path.c_str(), "ae");
    if (f)
    {
      fprintf(f, "%s\n", line.c_str());
      fclose(f);
    }
    // Times are written only when a record path is set as well: monotonic milliseconds at the
    // packet's arrival, shared by all lines of that packet.
    if (receipt_times_path.empty())
      continue;
    f = fopen(receipt_times_path.c_str(), "ae");
    if (f)
    {
      fprintf(f, "%.3f\n", taken.tv_sec * 1000.0 + taken.tv_nsec / 1e6);
      fclose(f);
    }
  }
}

// Transaction type 1 echoes its data, type 3 is answered later by nobody
// (the sender's time-out), anything else is refused.
int test_game_entry::process_received_transaction(std::unique_ptr<zorv_socket_packet_transaction> &transaction)
{
  if (transaction->transaction_type() == 1)
  {
    char data[4096];
    int got;
    while ((got = transaction->get_data(data, (int)sizeof(data))) > 0)
      transaction->write(data, got);
    return 1;
  }
  if (transaction->transaction_type() == 3)
  {
    transaction->drop_packets();
    // Never answered: the requester gives up on its own.
    unanswered.push_back(std::move(transaction));
    return 1;
  }
  return 0;
}

void test_game_entry::connection_status_report(int code, const char *) { statuses.push_back(code); }

void test_game_entry::notify_connection_closed(const char *reason) { closes.push_back(reason ? reason : ""); }

int test_game_entry::send_packet(int type, const std::string &bytes)
{
  // Nothing is queued while no client is connected; the caller gets 0.
  if (!is_connected())
    return 0;
  auto packet = std::make_unique<zorv_socket_packet_buffer>(type);
  packet->write_data(bytes.data(), (int)bytes.size());
  write_queue_packet(std::move(packet));
  return 1;
}

// ---- server ----

int test_make_certificates(const std::string &d)
{
  write_file(d + "/server.ext",
             "subjectAltName=DNS:localhost,IP:127.0.0.1\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n");
  // P-256 EC keys without a pass phrase (-nodes), so the server can load them as they are.
  const std::string key = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
  const std::string quiet = " >/dev/null 2>&1";
  // A CA, a server request for localhost, then the server certificate signed by the CA with the
  // names from server.ext; each is valid for two days.
  const std::string commands[] = {
      "openssl req -x509" + key + " -keyout " + d + "/ca.key -out " + d +
          "/ca.pem -days 2 -subj '/CN=Brenmoor Game Test CA' -addext basicConstraints=critical,CA:TRUE"
          " -addext keyUsage=critical,keyCertSign,cRLSign" + quiet,
      "openssl req" + key + " -keyout " + d + "/server.key -out " + d + "/server.csr -subj /CN=localhost" + quiet,
      "openssl x509 -req -in " + d + "/server.csr -CA " + d + "/ca.pem -CAkey " + d + "/ca.key -CAcreateserial -out " +
          d + "/server.pem -days 2 -extfile " + d + "/server.ext" + quiet,
  };
  child_signal_default own_wait;
  for (const std::string &command : commands)
    if (system(command.c_str()) != 0)
      return 0;
  return 1;
}

test_certificate_dir &test_certificates()
{
  // Never destroyed: tests may still use the files while the process exits.
  static test_certificate_dir *c = new test_certificate_dir;
  return *c;
}

void ssl_use_test_certificates(const std::string &dir)
{
  // The same directory gives the trust anchor and this process's own certificate and key.
  ssl_set_trusted_ca_file((dir + "/ca.pem").c_str());
  ssl_set_certificate_file((dir + "/server.pem").c_str());
  ssl_set_private_key_file((dir + "/server.key").c_str());
}

int test_game_server::start(int port, const char *password)
{
  zorv_text_buffer salt, hash;
  // A fresh 16-character salt on each start; the entry stores only the password's hash.
  zorv_random_base32_string(&salt, 16);
  if (!zorv_make_password_hash(&hash, salt.text(), password))
    return 0;
  entry.set_name("vclient");
  entry.set_username("_vClient");
  entry.set_password(hash.text());
  entry.mark_password_hashed();
  // 1 only when the loopback socket listens; the port is then in the listener, chosen by the
  // kernel when port is 0.
  return listener.open_loopback(port);
}

// Bytes behind the frames already queued, as they are: the framer's
// pending bundle leaves first so that the order on the wire holds.
void test_game_server::write_raw(const std::string &bytes)
{
  zorv_server_socket_remote_connection *c = entry.connection();
  if (!c || bytes.empty())
    return;
  c->write_raw(bytes.data(), (int)bytes.size());
}

// A plain frame (no compression, no bundle) of one game-text packet; its
// first half is written now.
void test_game_server::split_frame(const std::string &text)
{
  // Body: a zero byte, then the packet type low byte first, then the text.
  std::string body;
  body += '\0';
  body += (char)(PACKET_TYPE_GAME_TEXT & 0xff);
  body += (char)(PACKET_TYPE_GAME_TEXT >> 8);
  body += text;
  std::string frame;
  // Header: the body length as two little-endian bytes, then a zero byte; e.g. text "hi" gives a
  // 5-byte body and header bytes 05 00 00.
  frame += (char)(body.size() & 0xff);
  frame += (char)((body.size() >> 8) & 0xff);
  frame += '\0';
  frame += body;
  // Of an 8-byte frame, 4 bytes go now; the rest waits in held_tail for the next step that is not
  // a wait or a pause.
  size_t half = frame.size() / 2;
  write_raw(frame.substr(0, half));
  held_tail = frame.substr(half);
}

// Without the alert the peer sees the TCP connection end after the last
// byte (the TLS layer is told the close was sent so it sends nothing).
void test_game_server::close_client(int with_alert)
{
  closed = 1;
  if (!with_alert && entry.connection())
    entry.connection()->skip_close_alert();
  entry.close_connection("script closed the connection");
}

void test_game_server::pass_work()
{
  // Each pass first accepts any waiting client, so a connection made between passes is taken
  // before the script runs.
  listener.accept_pending("VClient");
  // A close_on text found in any line received so far closes with an alert and ends the pass.
  if (!close_on.empty() && entry.is_connected())
    for (const std::string &line : entry.lines)
      if (line.find(close_on) != std::string::npos)
      {
        close_client(1);
        return;
      }
  // Steps advance only while a client is connected; a dropped client leaves the script where it
  // stopped.
  while (!script_done() && entry.is_connected())
  {
    const test_script_step &s = steps[step];
    // A held split tail goes out before the next step that sends or closes, not during waits and
    // pauses, so the peer holds half a frame meanwhile.
    if (!held_tail.empty() && s.kind != test_script_step::WAIT && s.kind != test_script_step::PAUSE)
    {
      write_raw(held_tail);
      held_tail.clear();
    }
    if (s.kind == test_script_step::WAIT)
    {
      // The step stays current until some received line contains the text; it is checked again on
      // each pass.
      bool seen = false;
      for (const std::string &line : entry.lines)
        seen = seen || line.find(s.text) != std::string::npos;
      if (!seen)
        return;
    }
    else if (s.kind == test_script_step::PAUSE)
    {
      // pause_until is set on the pause's first pass and cleared when it ends, so each pause
      // counts from when it was reached.
      if (pause_until == 0)
        pause_until = now_seconds() + s.count / 1000.0;
      if (now_seconds() < pause_until)
        return;
      pause_until = 0;
    }
    else if (s.kind == test_script_step::SEND)
      entry.send_packet(PACKET_TYPE_GAME_TEXT, s.text);
    else if (s.kind == test_script_step::SEND_MANY)
      for (int i = 0; i < s.count; i++)
        entry.send_packet(PACKET_TYPE_GAME_TEXT, s.text);
    else if (s.kind == test_script_step::SERIES)
      for (int k = 1; k <= s.count; k += s.per)
      {
        std::string packet;
        for (int j = k; j < k + s.per && j <= s.count; j++)
          packet += numbered_copy(s.text, j);
        entry.send_packet(PACKET_TYPE_GAME_TEXT, packet);
      }
    else if (s.kind == test_script_step::TOKEN)
    {
      std::istringstream words(s.text);
      std::string name, public_key, private_key;
      words >> name >> public_key >> private_key;
      // Three words, the name and both keys, go out newline-terminated in one login-token packet.
      entry.send_packet(PACKET_TYPE_WEB_LOGIN_TOKEN, name + "\n" + public_key + "\n" + private_key + "\n");
    }
    else if (s.kind == test_script_step::CLOSE || s.kind == test_script_step::DROP)
    {
      // The step advances before the close, since the loop stops once disconnected; CLOSE sends
      // the TLS alert and DROP does not.
      step++;
      close_client(s.kind == test_script_step::CLOSE);
      return;
    }
    else if (s.kind == test_script_step::SPLIT)
      split_frame(s.text);
    else if (s.kind == test_script_step::RAW)
    {
      std::string bytes;
      for (int i = 0; i < s.count; i++)
        bytes += s.text;
      write_raw(bytes);
    }
    else if (s.kind == test_script_step::CLOSE_ON)
    {
      step++;
      close_on = s.text;
      // A line received already counts: the next pass closes.
      return;
    }
    // Completed waits and pauses go straight on to the next step in the same pass.
    step++;
    // One send step per pass, so each leaves in its own frame.
    if (s.kind == test_script_step::SEND || s.kind == test_script_step::SEND_MANY || s.kind == test_script_step::SERIES ||
        s.kind == test_script_step::TOKEN || s.kind == test_script_step::SPLIT || s.kind == test_script_step::RAW)
      return;
  }
}
