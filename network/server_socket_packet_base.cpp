#include "server_socket_packet_base.h"

#include <utility>

#include "debug_log.h"
#include "pass_budget.h"

namespace
{
// The default handlers: the application did not supply one, so the
// connection cannot go on.
void missing_handler(zorv_server_socket_writeable *sock, const char *text, const char *reason)
{
  debug_message(text, LOG_MISUSE, LOG_CAT_SOCKETS);
  sock->close_delayed(reason);
}

const int read_limit = 65536;
// Received bytes not yet made into packets; past this, reading waits for
// the pump to catch up (the rest stays with the peer).
const int backlog_limit = 256 * 1024;
}  // namespace

zorv_server_socket_packet_base::zorv_server_socket_packet_base(int port_number)
    : zorv_server_socket_writeable(port_number, 1), manager(this)
{
}

zorv_server_socket_packet_base::~zorv_server_socket_packet_base() {}

// Hands on what has arrived, and while the pass's budget lasts and the
// peer has sent more, reads and hands on that too: a flood is taken in at
// the speed it can be parsed rather than one read a pass.
void zorv_server_socket_packet_base::per_loop_update()
{
  unsigned destroyed_before = packet_managers_destroyed();
  if (!close_deadline && resume_held_input())
    return;
  if (packet_managers_destroyed() != destroyed_before)
    return;
  for (;;)
  {
    // A closing connection hands nothing more to the application.
    if (close_deadline)
      return;
    // A packet that closes the connection is the last one handed on.
    int handled = manager.pump_incoming(&close_deadline);
    if (close_deadline || packet_managers_destroyed() != destroyed_before ||
        pass_budget_spent() || manager.packet_ready())
      return;
    // Nothing arrived and nothing is half arrived: a quiet connection costs
    // no more system calls.
    if (handled == 0 && manager.nothing_received())
      return;
    if (!connected() || transport_is_broken() || !input_waiting())
      return;
    int before = manager.received_bytes();
    read_incoming();
    if (manager.received_bytes() == before)
      return;
  }
}

void zorv_server_socket_packet_base::per_second_update()
{
  if (close_deadline)
    return;
  manager.second_tick();
  per_second_extra();
}

void zorv_server_socket_packet_base::per_second_extra() {}

int zorv_server_socket_packet_base::resume_held_input() { return 0; }

const char *zorv_server_socket_packet_base::get_overflow_error()
{
  if (!manager.store_failed())
    return nullptr;
  manager.clear_store_failure();
  return "unable to store packet, out of space";
}

int zorv_server_socket_packet_base::write_step_needed()
{
  return !connected() || has_requeued() || close_deadline || manager.store_failed() ||
         manager.output_pending();
}

zorv_socket_buffer *zorv_server_socket_packet_base::get_next_outgoing_buffer()
{
  return manager.manager_next_outgoing_buffer();
}

// Reads until the pass's limit is reached or nothing more waits: one TLS
// record (often a few KiB) per pass would leave a fast peer's data queued
// in the kernel for many ticks. Each piece goes to the unframer before the
// next read, because that read may meet the end of the stream, and the
// close it reports delivers only what the unframer holds.
void zorv_server_socket_packet_base::read_incoming()
{
  // One thread runs the passes, so one area serves every connection.
  static unsigned char area[read_limit];
  int space = manager.receive_space();
  if (space == 0 || manager.received_bytes() >= backlog_limit)
    return;
  int wanted = (space < 0 || space > read_limit) ? read_limit : space;
  int total = 0;
  while (total < wanted && connected() && !transport_is_broken() && !close_deadline)
  {
    int got = read_fd_raw(area, wanted - total);
    if (got <= 0)
      break;
    manager.receive(area, got);
    total += got;
    if (!input_waiting())
      break;
  }
}

// Everything the peer sent before its connection ended is the owner's,
// however little of it the passes have pumped so far: a farewell often
// travels with the close itself.
void zorv_server_socket_packet_base::deliver_received()
{
  if (!connected())
    return;
  unsigned destroyed_before = packet_managers_destroyed();
  while (!close_deadline && manager.pump_incoming(&close_deadline) > 0)
    if (packet_managers_destroyed() != destroyed_before)
      return;
}

void zorv_server_socket_packet_base::packet_received(zorv_socket_packet_buffer *packet)
{
  process_received_packet_external(packet);
}

int zorv_server_socket_packet_base::transaction_received(std::unique_ptr<zorv_socket_packet_transaction> &transaction)
{
  return process_received_transaction_external(transaction);
}

void zorv_server_socket_packet_base::client_auth_failed(const char *reason) { report_client_auth_failure(reason); }
void zorv_server_socket_packet_base::client_auth_succeeded(const char *) { report_client_auth_success(); }
void zorv_server_socket_packet_base::username_received(const char *username) { handle_incoming_username(username); }
void zorv_server_socket_packet_base::server_auth_failed(const char *reason) { report_server_auth_failure(reason); }
void zorv_server_socket_packet_base::server_auth_succeeded(const char *username)
{
  report_server_auth_success(username);
}
const char *zorv_server_socket_packet_base::connection_name() { return get_name(); }

void zorv_server_socket_packet_base::report_client_auth_failure(const char *)
{
  missing_handler(this,
                  "Error in zorv_server_socket_packet_base::report_client_auth_failure(), handler not set up.",
                  "no client auth failure handler");
}

void zorv_server_socket_packet_base::report_client_auth_success()
{
  missing_handler(this,
                  "Error in zorv_server_socket_packet_base::report_client_auth_success(), handler not set up.",
                  "no client auth success handler");
}

void zorv_server_socket_packet_base::handle_incoming_username(const char *)
{
  missing_handler(this, "Error in zorv_server_socket_packet_base::handle_incoming_username(), handler not set up.",
                  "no username handler");
}

void zorv_server_socket_packet_base::report_server_auth_failure(const char *)
{
  missing_handler(this,
                  "Error in zorv_server_socket_packet_base::report_server_auth_failure(), handler not set up.",
                  "no server auth failure handler");
}

void zorv_server_socket_packet_base::report_server_auth_success(const char *)
{
  missing_handler(this,
                  "Error in zorv_server_socket_packet_base::report_server_auth_success(), handler not set up.",
                  "no server auth success handler");
}

void zorv_server_socket_packet_base::start_client_auth(const char *username, const char *password, int stored_hash)
{
  manager.start_client_auth(username, password, stored_hash);
}

void zorv_server_socket_packet_base::start_server_auth() { manager.start_server_auth(); }

void zorv_server_socket_packet_base::send_nonce_response_password(const char *username, const char *password)
{
  manager.send_nonce_response_password(username, password);
}

void zorv_server_socket_packet_base::send_nonce_response_hpass(const char *username, const char *stored_hash)
{
  manager.send_nonce_response_hpass(username, stored_hash);
}
