/*
 * Runs the packet layer of one connection. Outgoing packets pass through the framer into socket
 * buffers. Received bytes come back from the unframer as packets, which go to the handshake, to
 * transaction handling or to the event receiver. Transactions this side sends wait in a singly
 * linked list, newest first, until a reply with their sequence number arrives or second_tick ages
 * them out. Requests from the peer are capped per second and answered through finish_transaction.
 * Callbacks may destroy managers, so every loop that calls out checks a process-wide destroyed
 * count before touching the manager again.
 */
#include "socket_packet_manager.h"

#include <string.h>

#include <utility>

#include "debug_log.h"
#include "pass_budget.h"
#include "random.h"
#include "socket_buffer.h"
#include "string_helpers.h"
#include "time_text.h"

namespace
{
unsigned destroyed_managers = 0;
unsigned packets_handed_on = 0;

int is_transaction_type(int type)
{
  return type == PACKET_TYPE_TRANSACTION_REQUEST || type == PACKET_TYPE_TRANSACTION_SUCCESS ||
         type == PACKET_TYPE_TRANSACTION_FAILURE;
}
}  // namespace

unsigned packet_managers_destroyed() { return destroyed_managers; }
unsigned packet_managers_handed_on() { return packets_handed_on; }

// The first sequence number is random, but 0 is never used, so a draw of 0 becomes 1.
zorv_socket_packet_manager::zorv_socket_packet_manager(zorv_packet_manager_events *events)
    : sequence_to_send((uint16_t)zorv_random_number(65535)), sequence_received(0), events(events),
      answered_count(0), dropped_count(0), transaction_timeout(TRANSACTION_TIMEOUT_TICKS), request_second(-1),
      requests_this_second(0)
{
  if (sequence_to_send == 0)
    sequence_to_send = 1;
  memset(&auth, 0, sizeof(auth));
}

zorv_socket_packet_manager::~zorv_socket_packet_manager()
{
  // Counted first, so a caller's loop that compared the count stops after this manager is
  // destroyed.
  destroyed_managers++;
  // Each waiting transaction, newest first, gets its callback with the destroyed status. Only then
  // do the queues' chunks go back and the handshake secrets get wiped.
  while (pending)
  {
    std::unique_ptr<zorv_socket_packet_transaction> t = unlink_pending(nullptr);
    debug_message_format(
        LOG_NOTE, LOG_CAT_PACKET,
        "Note - zorv_socket_packet_manager::~zorv_socket_packet_manager() destructing pending transaction, "
        "seqno %d, type %d.",
        t->sequence(), t->transaction_type());
    t->process_callback(TRANSACTION_STATUS_DESTROYED);
  }
  framer.release_chunks();
  unframer.release_chunks();
  secure_wipe(&auth, sizeof(auth));
}

void zorv_socket_packet_manager::queue_packet(std::unique_ptr<zorv_socket_packet_buffer> packet)
{
  if (!packet)
    return;
  // A packet the framer cannot take ends the connection at the next write
  // step (the packet socket's overflow check).
  if (!framer.store_frame(packet->wire_bytes(), packet->wire_length()))
    framer.mark_store_failed();
}

zorv_socket_buffer *zorv_socket_packet_manager::manager_next_outgoing_buffer()
{
  if (!framer.has_pending_output())
    return nullptr;
  zorv_socket_buffer *buffer = socket_buffer_take();
  if (!buffer)
    return nullptr;
  buffer->reset();
  // A buffer that received no bytes goes straight back, so the caller gets either nullptr or a
  // buffer holding data.
  if (framer.fill_socket_buffer(buffer) <= 0)
  {
    socket_buffer_release(buffer);
    return nullptr;
  }
  return buffer;
}

std::unique_ptr<zorv_socket_packet_buffer> zorv_socket_packet_manager::next_incoming_packet()
{
  // One thread runs the passes, so one area serves every connection.
  static unsigned char area[FRAME_BUFFER_SIZE];
  if (!unframer.frame_ready())
    return nullptr;
  int count = unframer.get_frame(area, (int)sizeof(area));
  if (count <= 0)
    return nullptr;
  // The packet copies the frame out of the shared area, so the next call may overwrite that area.
  return std::make_unique<zorv_socket_packet_buffer>(area, count);
}

int zorv_socket_packet_manager::pump_incoming(const int *closing)
{
  int handled = 0;
  unsigned destroyed_before = destroyed_managers;
  std::unique_ptr<zorv_socket_packet_buffer> packet;
  // The pass's time budget, not a count, ends the pump: a flood is taken in
  // as fast as it can be handled, and no peer holds the main loop longer
  // than the budget and one packet.
  while ((handled == 0 || !pass_budget_spent()) && (packet = next_incoming_packet()) != nullptr)
  {
    handled++;
    packets_handed_on++;
    // While a handshake is pending, every packet goes to the handshake, transaction types
    // included. Afterwards only the three transaction types take the transaction path, which takes
    // ownership of the packet.
    if (handshake_pending() || !is_transaction_type(packet->get_type()))
    {
      handle_incoming_packet(packet.get());
      packet.reset();
    }
    else
      handle_transaction_packet(std::move(packet));
    // Stops when a handler destroyed any manager, since this one may be gone, or when the owner
    // began closing.
    if (destroyed_managers != destroyed_before || (closing && *closing))
      break;
  }
  // Skipped after a destruction, because this object may no longer exist.
  if (handled > 0 && events && destroyed_managers == destroyed_before)
    events->pump_finished();
  return handled;
}

void zorv_socket_packet_manager::handle_incoming_packet(zorv_socket_packet_buffer *packet)
{
  if (handshake_pending())
  {
    handle_incoming_auth_packet(packet);
    return;
  }
  if (auth.required)
  {
    // A failed or owed login: nothing from this peer reaches the application.
    debug_message_limited(&unauthenticated_limit, LOG_PROTOCOL, LOG_CAT_PACKET,
                          "Dropping packet type %d on unauthenticated channel.", packet->get_type());
    return;
  }
  if (!events)
  {
    debug_message("Error in zorv_socket_packet_manager::handle_incoming_packet(), packet callback was NULL.",
                  LOG_MISUSE, LOG_CAT_PACKET);
    return;
  }
  events->packet_received(packet);
}

void zorv_socket_packet_manager::second_tick()
{
  unsigned destroyed_before = destroyed_managers;
  zorv_socket_packet_transaction *previous = nullptr;
  zorv_socket_packet_transaction *t = pending.get();
  while (t)
  {
    if (!t->aged_past(transaction_timeout))
    {
      previous = t;
      t = t->next_pending();
      continue;
    }
    // Unlinked before its timeout callback runs, so the callback sees a list without it.
    std::unique_ptr<zorv_socket_packet_transaction> expired = unlink_pending(previous);
    expired->process_callback(TRANSACTION_STATUS_TIMEOUT);
    expired.reset();
    if (destroyed_managers != destroyed_before)
      return;
    // The callback may have queued transactions: go on from the same place.
    t = previous ? previous->next_pending() : pending.get();
  }
  auth_second_tick();
}

std::unique_ptr<zorv_socket_packet_transaction> zorv_socket_packet_manager::unlink_pending(
    zorv_socket_packet_transaction *previous)
{
  // Takes the node after previous, or the head when previous is nullptr, then links the taken
  // node's successor into its place. For example, A->B->C with previous A takes B and leaves A->C.
  std::unique_ptr<zorv_socket_packet_transaction> t = previous ? previous->take_next() : std::move(pending);
  if (previous)
    previous->set_next(t->take_next());
  else
    pending = t->take_next();
  return t;
}

void zorv_socket_packet_manager::queue_transaction(std::unique_ptr<zorv_socket_packet_transaction> transaction)
{
  if (!transaction)
    return;
  // The request is stamped with the current number before it advances. Numbers wrap from 65535 to
  // 1, skipping 0. The transaction joins the front of the list before its request is queued.
  std::unique_ptr<zorv_socket_packet_buffer> request = transaction->take_request(sequence_to_send);
  sequence_to_send = (uint16_t)(sequence_to_send == 65535 ? 1 : sequence_to_send + 1);
  transaction->set_next(std::move(pending));
  pending = std::move(transaction);
  queue_packet(std::move(request));
}

void zorv_socket_packet_manager::finish_transaction(std::unique_ptr<zorv_socket_packet_transaction> transaction,
                                                    int success)
{
  if (!transaction)
    return;
  // A transaction without a reply sends nothing. For a failure, the reply packet is reused and
  // only its type changes. The transaction is destroyed when this returns.
  std::unique_ptr<zorv_socket_packet_buffer> reply = transaction->take_reply();
  if (reply)
  {
    if (!success)
      reply->set_type(PACKET_TYPE_TRANSACTION_FAILURE);
    queue_packet(std::move(reply));
  }
}

int zorv_socket_packet_manager::handle_transaction_packet(std::unique_ptr<zorv_socket_packet_buffer> packet)
{
  int type = packet->get_type();
  if (type == PACKET_TYPE_TRANSACTION_REQUEST)
    handle_request(std::move(packet));
  else if (type == PACKET_TYPE_TRANSACTION_SUCCESS || type == PACKET_TYPE_TRANSACTION_FAILURE)
    handle_reply(std::move(packet));
  else
    return 0;
  return 1;
}

int zorv_socket_packet_manager::request_within_cap()
{
  // Requests are counted per whole second of the monotonic clock, and the count restarts when the
  // second changes, rather than over a sliding second. For example, 200 requests in second 5 pass,
  // the 201st is dropped, and the first request in second 6 passes again.
  long long second = (long long)(zorv_monotonic_ms() / 1000);
  if (second != request_second)
  {
    request_second = second;
    requests_this_second = 0;
  }
  if (requests_this_second < TRANSACTION_REQUESTS_PER_SECOND)
  {
    requests_this_second++;
    // Counts every request let through, including ones refused below because the login failed.
    answered_count++;
    return 1;
  }
  dropped_count++;
  debug_message_limited(&request_cap_limit, LOG_PROTOCOL, LOG_CAT_PACKET,
                        "Dropping transaction requests over %d a second, unanswered.",
                        TRANSACTION_REQUESTS_PER_SECOND);
  return 0;
}

void zorv_socket_packet_manager::handle_request(std::unique_ptr<zorv_socket_packet_buffer> packet)
{
  if (!request_within_cap())
    return;
  std::unique_ptr<zorv_socket_packet_transaction> t =
      std::make_unique<zorv_socket_packet_transaction>(std::move(packet));
  if (auth.required)
  {
    // A peer whose login failed gets no service.
    finish_transaction(std::move(t), 0);
    return;
  }
  // 0 means no request has arrived yet, so the first one is not checked. A gap or a repeat is only
  // logged, and the received number is taken either way.
  if (sequence_received != 0)
  {
    uint16_t expected = (uint16_t)(sequence_received == 65535 ? 1 : sequence_received + 1);
    if (t->sequence() != expected)
      debug_message_limited(&sequence_limit, LOG_NOTE, LOG_CAT_PACKET,
                            "Warning in zorv_socket_packet_manager::handle_request(), "
                            "'%s' expected transaction sequence number %d, got %d instead.",
                            connection_name(), expected, t->sequence());
  }
  sequence_received = t->sequence();
  int accepted = 0;
  if (events)
    accepted = events->transaction_received(t);
  else
    debug_message("Error in zorv_socket_packet_manager::handle_request(), transaction "
                  "callback was NULL.",
                  LOG_MISUSE, LOG_CAT_PACKET);
  if (!t)
    return;  // the receiver took it, to answer it later through finish_transaction
  finish_transaction(std::move(t), accepted);
}

const char *zorv_socket_packet_manager::connection_name()
{
  const char *name = events ? events->connection_name() : nullptr;
  return name ? name : "(unnamed connection)";
}

void zorv_socket_packet_manager::handle_reply(std::unique_ptr<zorv_socket_packet_buffer> packet)
{
  // The payload is read from its start: the first 16-bit value is the sequence number, and the
  // second is skipped.
  packet->rewind_payload();
  uint16_t sequence = transaction_read_u16(packet.get());
  transaction_read_u16(packet.get());
  zorv_socket_packet_transaction *previous = nullptr;
  // The first pending transaction with that number leaves the list and takes ownership of the
  // reply packet.
  for (zorv_socket_packet_transaction *t = pending.get(); t; previous = t, t = t->next_pending())
  {
    if (t->sequence() != sequence)
      continue;
    std::unique_ptr<zorv_socket_packet_transaction> answered = unlink_pending(previous);
    int status = packet->get_type() == PACKET_TYPE_TRANSACTION_SUCCESS ? TRANSACTION_STATUS_SUCCESS
                                                                       : TRANSACTION_STATUS_FAILURE;
    answered->reply_arrived(std::move(packet), status);
    return;
  }
  // A reply that matches nothing, such as one for a transaction that already timed out, is only
  // logged, under a repeat limiter.
  debug_message_limited(
      &unknown_ack_limit, LOG_NOTE, LOG_CAT_PACKET,
      "Warning in zorv_socket_packet_manager::handle_reply(), '%s' got transaction ack for seqno "
      "%d, but did not find in list.",
      connection_name(), sequence);
}
