/*
 * Turns the status and reason of a failed connect or login into wording for the player.
 * Certificate reasons split into a name mismatch or an untrusted certificate, the latter with any
 * problem of the trusted certificate file; other reasons are looked up exactly in a table or
 * passed on as given. The three predicates classify the same reason strings so callers can choose
 * advice, and connect_failure_line wraps host, port and cause in one sentence. Each output
 * function clears its buffer first.
 */
#include "connect_failure.h"

#include <string.h>

#include "server_socket_remote_connection.h"
#include "tls_context.h"

namespace
{
// sizeof minus one is the prefix length without its terminator, used both to match it and to step
// past it.
const char certificate_prefix[] = "certificate check failed: ";

// One exact reason text and its wording for the player.
struct known_reason
{
  const char *reason;
  const char *cause;
};

// The reasons the connection's own code gives, and what they mean to a
// player. Error names of the socket layer ("connection refused", "network
// unreachable") already read well and pass as they are.
const known_reason known[] = {
    {"connection start timed out", "no answer within 10 s"},
    {"timeout", "no answer within 10 s"},
    {"TLS handshake timed out", "the server did not complete the secure connection within 10 s"},
    {"Invalid Login", "the server refused the login"},
    {"Login Failed", "the server ended the connection during the login"},
    {"authentication timeout", "the server did not complete the login within 15 s"},
    {"Bad Password Hash", "the server's login answer was malformed (Bad Password Hash)"},
    {"bad auth packet", "the server's login answer was malformed"},
    {"unknown auth packet", "the server's login answer was malformed"},
    {"controlled close on connect", "the server closed the secure connection before it was made"},
    {"unexpected ssl close", "the secure connection could not be made (the server does not speak TLS as expected)"},
    {"Initial Connect Failure", "the connection could not be started"},
    {"No credentials available.", "no account to log in with"},
};

// The two checks after which the certificate is valid but names another host.
int is_name_mismatch(const char *check)
{
  return strcmp(check, "hostname mismatch") == 0 || strcmp(check, "IP address mismatch") == 0;
}
}  // namespace

void connect_failure_cause(int status, const char *reason, zorv_text_buffer *out)
{
  out->clear();
  // Without a reason only the status chooses: CONNECTION_STATUS_REJECTED gives "the login failed",
  // anything else "the connection failed".
  if (!reason || !reason[0])
  {
    out->append(status == CONNECTION_STATUS_REJECTED ? "the login failed" : "the connection failed");
    return;
  }
  if (strncmp(reason, certificate_prefix, sizeof(certificate_prefix) - 1) == 0)
  {
    // For "certificate check failed: hostname mismatch", check points at "hostname mismatch".
    const char *check = reason + sizeof(certificate_prefix) - 1;
    if (is_name_mismatch(check))
      out->append("the server's certificate is for another name");
    else
    {
      out->append("the server's certificate is not trusted: ");
      out->append(check);
      // The file that should have vouched for it may be why.
      const char *problem = ssl_trusted_ca_file_problem();
      // An empty or null problem adds nothing; otherwise the output reads, for example, "...not
      // trusted: X (the trusted certificate file 'F' could not be used: P)".
      if (problem && problem[0])
      {
        out->append(" (the trusted certificate file '");
        out->append(ssl_get_trusted_ca_file());
        out->append("' could not be used: ");
        out->append(problem);
        out->append(")");
      }
    }
    return;
  }
  // Exact, case-sensitive match: "Timeout" would pass through unchanged.
  for (const known_reason &k : known)
    if (strcmp(reason, k.reason) == 0)
    {
      out->append(k.cause);
      return;
    }
  out->append(reason);
}

int connect_failure_is_refused_login(int status, const char *reason)
{
  // Both the rejected status and the exact reason are needed; "Invalid Login" with another status
  // does not count.
  return status == CONNECTION_STATUS_REJECTED && reason && strcmp(reason, "Invalid Login") == 0;
}

int connect_failure_is_untrusted_certificate(const char *reason)
{
  // Every certificate reason except the two name mismatches.
  return reason && strncmp(reason, certificate_prefix, sizeof(certificate_prefix) - 1) == 0 &&
         !is_name_mismatch(reason + sizeof(certificate_prefix) - 1);
}

int connect_failure_blames_network(const char *reason)
{
  // A missing reason counts as the network's.
  if (!reason)
    return 1;
  // Any certificate reason, "Login Failed" and "No credentials available." give 0; every other
  // reason, "Invalid Login" included, gives 1.
  return strncmp(reason, certificate_prefix, sizeof(certificate_prefix) - 1) != 0 &&
         strcmp(reason, "Login Failed") != 0 && strcmp(reason, "No credentials available.") != 0;
}

void connect_failure_line(const char *host, int port, const char *cause, zorv_text_buffer *out)
{
  out->clear();
  // Host and cause are capped at 200 and 400 characters; a null or empty host reads "(no host)"
  // and a null cause is empty.
  out->append_format("Game server at %.200s port %d: %.400s.", host && host[0] ? host : "(no host)", port,
                     cause ? cause : "");
}
