#ifndef NETWORK_PACKET_MANAGER_EVENTS_H
#define NETWORK_PACKET_MANAGER_EVENTS_H

#include <memory>

#include "socket_packet_transaction.h"

class zorv_socket_packet_buffer;

// What a packet manager hands to the connection that owns it: the packets
// and transaction requests that arrive, and the ends of the login
// handshake. Given to the manager when it is made.
class zorv_packet_manager_events
{
 public:
  virtual ~zorv_packet_manager_events() {}
  virtual void packet_received(zorv_socket_packet_buffer *packet) = 0;
  // The pump has handed on what it will for now (one packet or more): an
  // owner that gathers packets passes them on here. Not called once the
  // manager was destroyed meanwhile.
  virtual void pump_finished() {}
  // Non-zero: the request succeeded. The manager answers it at once,
  // unless the receiver took the transaction out of the handle to answer
  // later: the receiver then owns it until it hands it back to the
  // manager's finish_transaction.
  virtual int transaction_received(std::unique_ptr<zorv_socket_packet_transaction> &transaction) = 0;
  virtual void client_auth_failed(const char *reason) = 0;
  virtual void client_auth_succeeded(const char *username) = 0;
  // The accepting side: the peer named itself; answer with a nonce
  // response, or nothing to refuse it.
  virtual void username_received(const char *username) = 0;
  virtual void server_auth_failed(const char *reason) = 0;
  virtual void server_auth_succeeded(const char *username) = 0;
  // The connection's name for the warnings about its transactions; nullptr
  // when it has none.
  virtual const char *connection_name() = 0;
};

#endif
