// Each way a connect or login fails says so on screen with the place (host
// and port) and the cause, read back through a saved log: nothing
// listening, no such host, a certificate not trusted, a certificate for
// another name, a server that never completes TLS, a refused login, and no
// settings file at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_session.h"
#include "saved_screen_log.h"
#include "test_game_server.h"

namespace
{
std::string settings(const std::string &host, int port, const std::string &password, const std::string &ca)
{
  return "<client_settings>\n<game_host>" + host + "</game_host>\n<game_port>" + std::to_string(port) +
         "</game_port>\n<account_password>" + password + "</account_password>\n<tls_ca_file>" + ca +
         "</tls_ca_file>\n</client_settings>\n";
}

int server_port(program_session &s) { return atoi(read_file(s.dir() + "/port.txt").c_str()); }

// A port on 127.0.0.1 that nothing listens on.
int closed_port()
{
  test_listener l;
  return l.open_loopback(0) ? l.port : 0;
}

struct failure_case
{
  const char *name;
  // Prepares the session (server, settings); the port concerned.
  std::function<int(program_session &)> prepare;
  std::string host;
  std::vector<std::string> expected;  // in order, each "%d" is the port
  std::vector<std::string> absent;
};

std::string with_port(std::string text, int port)
{
  size_t at = text.find("%d");
  if (at != std::string::npos)
    text.replace(at, 2, std::to_string(port));
  return text;
}
}  // namespace

TEST(ConnectFailuresEndToEnd, EachFailureNamesItsPlaceAndCause)
{
  const std::string ca = test_certificates().dir.file("ca.pem");
  const std::string script = "send ;slogin;Tarn;elogin;\\n\nwait never\n";
  const std::string unable = "Unable to connect to remote server.";
  const std::string check_network = "Please check your network connection.";
  const std::string broken = "Sorry, remote server appears to be broken.";
  test_listener silent;  // takes TCP connections and never speaks TLS
  ASSERT_EQ(1, silent.open_loopback(0));

  const failure_case cases[] = {
      {"nothing listening",
       [&](program_session &s) {
         int port = closed_port();
         s.write_config_file("client_settings.cfg", settings("localhost", port, "abcdefg", ca));
         return port;
       },
       "localhost",
       {unable, check_network, "Game server at localhost port %d: connection refused."},
       {broken}},
      {"no such host",
       [&](program_session &s) {
         s.write_config_file("client_settings.cfg", settings("no-such-host.invalid", 3999, "abcdefg", ca));
         return 3999;
       },
       "no-such-host.invalid",
       {"Unable to look up address for game server.", "Game server at no-such-host.invalid port %d: no such host."},
       {unable}},
      {"certificate not trusted",
       [&](program_session &s) {
         s.start_server(script);
         int port = server_port(s);
         s.write_config_file("client_settings.cfg", settings("localhost", port, "abcdefg", ""));
         return port;
       },
       "localhost",
       {unable,
        "Game server at localhost port %d: the server's certificate is not trusted: unable to get local issuer "
        "certificate.",
        "To trust the server's certificate, name the file (PEM) of the authority that signed it as tls_ca_file in "},
       {broken, check_network}},
      {"certificate for another name",
       [&](program_session &s) {
         s.start_server(script);
         int port = server_port(s);
         // Another spelling of 127.0.0.1 that is not one of the certificate's names.
         s.write_config_file("client_settings.cfg", settings("127.1", port, "abcdefg", ca));
         return port;
       },
       "127.1",
       {unable, "Game server at 127.1 port %d: the server's certificate is for another name."},
       {broken, check_network}},
      {"secure connection never completed",
       [&](program_session &s) {
         s.write_config_file("client_settings.cfg", settings("localhost", silent.port, "abcdefg", ca));
         return silent.port;
       },
       "localhost",
       {unable, "Game server at localhost port %d: the server did not complete the secure connection within 10 s."},
       {broken}},
      {"login refused",
       [&](program_session &s) {
         s.start_server(script);
         int port = server_port(s);
         s.write_config_file("client_settings.cfg", settings("localhost", port, "wrongpw", ca));
         return port;
       },
       "localhost",
       {"Unable to log in to the game server.", "Game server at localhost port %d: the server refused the login.",
        "The client account's password is account_password in "},
       {broken, unable}},
      {"no settings file", [&](program_session &) { return 3020; }, "localhost",
       {unable, "Game server at localhost port %d: ",
        "No game server is configured: game_host and game_port are set in "},
       {broken}},
  };
  for (const failure_case &c : cases)
  {
    SCOPED_TRACE(c.name);
    program_session s;
    int port = c.prepare(s);
    ASSERT_GT(port, 0);
    ASSERT_TRUE(s.start_program({"BRENMOOR_DEBUG_LEVEL=2"})) << s.context();
    // The connection's end (or the failed lookup) is in the debug log once
    // everything about it is on the screen.
    std::string log_path = s.config_file("vclient_log.txt");
    ASSERT_TRUE(wait_until(
        [&] {
          std::string log = read_file(log_path);
          return log.find("notify_connection_closed(") != std::string::npos ||
                 log.find("dns lookup failed") != std::string::npos;
        },
        session_seconds(40)))
        << read_file(log_path) << s.context();
    std::string text = screen_text(s);
    size_t at = 0;
    for (const std::string &e : c.expected)
    {
      size_t found = text.find(with_port(e, port), at);
      EXPECT_NE(std::string::npos, found) << "missing or out of order: " << with_port(e, port) << "\n" << text;
      if (found != std::string::npos)
        at = found;
    }
    for (const std::string &a : c.absent)
      EXPECT_EQ(std::string::npos, text.find(a)) << a << "\n" << text;
    // The file named is the one in this HOME, by its whole path.
    if (std::string(c.name) == "no settings file" || std::string(c.name) == "login refused")
    {
      EXPECT_NE(std::string::npos, text.find(s.config_file("client_settings.cfg"))) << text;
    }
  }
}
