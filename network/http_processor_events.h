#ifndef NETWORK_HTTP_PROCESSOR_EVENTS_H
#define NETWORK_HTTP_PROCESSOR_EVENTS_H

class zorv_http_data_processor_oline;

// The owner's side of an HTTP processor, given to the processor when it is
// made. Each call names the processor it comes from. What an owner leaves
// alone refuses: a head, a message end or body bytes are rejected, and an
// outgoing body fails.
class zorv_http_processor_events
{
 public:
  virtual ~zorv_http_processor_events() {}
  // The processor wants the connection ended.
  virtual void close_connection(zorv_http_data_processor_oline *) {}
  // The incoming head is complete; 0 rejects the message.
  virtual int message_received(zorv_http_data_processor_oline *) { return 0; }
  // The incoming message has ended; 0 is fatal.
  virtual int message_complete(zorv_http_data_processor_oline *) { return 0; }
  // Incoming body bytes; 0 is fatal.
  virtual int content_data_received(zorv_http_data_processor_oline *, const char *, int) { return 0; }
  // Fill the outgoing body: bytes placed (at most maximum), 0 for none yet,
  // -1 for the end of the body, below -1 for an error.
  virtual int content_body_get_tx_data(zorv_http_data_processor_oline *, char *, int) { return -2; }
};

#endif
