// The reasons the connection gives for a failed connect or login, in the
// player's words, and which of them blame the network or the account.
#include <gtest/gtest.h>

#include <string.h>

#include "connect_failure.h"
#include "server_socket_remote_connection.h"

TEST(ConnectFailure, ReasonsBecomeCauses)
{
  const struct
  {
    int status;
    const char *reason;
    const char *cause;
    int network;
  } cases[] = {
      {CONNECTION_STATUS_FAILED, "connection refused", "connection refused", 1},
      {CONNECTION_STATUS_FAILED, "connection start timed out", "no answer within 10 s", 1},
      {CONNECTION_STATUS_FAILED, "TLS handshake timed out",
       "the server did not complete the secure connection within 10 s", 1},
      {CONNECTION_STATUS_FAILED, "certificate check failed: unable to get local issuer certificate",
       "the server's certificate is not trusted: unable to get local issuer certificate", 0},
      {CONNECTION_STATUS_FAILED, "certificate check failed: certificate has expired",
       "the server's certificate is not trusted: certificate has expired", 0},
      {CONNECTION_STATUS_FAILED, "certificate check failed: hostname mismatch",
       "the server's certificate is for another name", 0},
      {CONNECTION_STATUS_FAILED, "certificate check failed: IP address mismatch",
       "the server's certificate is for another name", 0},
      {CONNECTION_STATUS_REJECTED, "Invalid Login", "the server refused the login", 1},
      {CONNECTION_STATUS_REJECTED, "Bad Password Hash", "the server's login answer was malformed (Bad Password Hash)",
       1},
      {CONNECTION_STATUS_FAILED, "Login Failed", "the server ended the connection during the login", 0},
      // Unknown reasons pass as they are; none at all still says something.
      {CONNECTION_STATUS_FAILED, "remote host unreachable", "remote host unreachable", 1},
      {CONNECTION_STATUS_FAILED, nullptr, "the connection failed", 1},
      {CONNECTION_STATUS_REJECTED, "", "the login failed", 1},
  };
  for (const auto &c : cases)
  {
    SCOPED_TRACE(c.reason ? c.reason : "(null)");
    zorv_text_buffer cause;
    connect_failure_cause(c.status, c.reason, &cause);
    EXPECT_STREQ(c.cause, cause.text());
    EXPECT_EQ(c.network, connect_failure_blames_network(c.reason));
    // Only a certificate no authority vouched for has the trusted
    // certificate file as its remedy.
    EXPECT_EQ(strstr(c.cause, "not trusted") != nullptr, connect_failure_is_untrusted_certificate(c.reason));
  }
}

TEST(ConnectFailure, OnlyARefusedLoginIsTheAccountsFaultAndTheLineNamesThePlace)
{
  EXPECT_EQ(1, connect_failure_is_refused_login(CONNECTION_STATUS_REJECTED, "Invalid Login"));
  EXPECT_EQ(0, connect_failure_is_refused_login(CONNECTION_STATUS_REJECTED, "Bad Password Hash"));
  EXPECT_EQ(0, connect_failure_is_refused_login(CONNECTION_STATUS_FAILED, "Invalid Login"));
  EXPECT_EQ(0, connect_failure_is_refused_login(CONNECTION_STATUS_REJECTED, nullptr));
  zorv_text_buffer line;
  connect_failure_line("game.example", 4000, "connection refused", &line);
  EXPECT_STREQ("Game server at game.example port 4000: connection refused.", line.text());
  // A host name from the settings file may be long: the line stays bounded.
  std::string long_host(3000, 'h');
  connect_failure_line(long_host.c_str(), 1, "x", &line);
  EXPECT_LT(line.length(), 700);
}
