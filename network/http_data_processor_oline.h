#ifndef NETWORK_HTTP_DATA_PROCESSOR_OLINE_H
#define NETWORK_HTTP_DATA_PROCESSOR_OLINE_H

#include "http_cookie.h"
#include "http_processor_events.h"
#include "socket_data_queue.h"
#include "text_buffer.h"

class zorv_http_data_processor_oline;

// Content types the writers name and the "Content-Type:" parser knows.
enum http_content_type
{
  HTTP_CONTENT_TEXT_PLAIN = 1,
  HTTP_CONTENT_TEXT_HTML = 2,
  HTTP_CONTENT_FORM_URLENCODED = 10,
  HTTP_CONTENT_XML = 11,
  HTTP_CONTENT_RSS_XML = 12,
  HTTP_CONTENT_JSON = 13,
  HTTP_CONTENT_OCTET_STREAM = 14,
  HTTP_CONTENT_UNKNOWN = 99
};

// "binary/unknown" for a code outside the table.
const char *content_type_name(int code);
// The code of the value's first token, 99 when none matches.
int parse_content_type(const char *value);

// A received line holds at most HTTP_LINE_MAX characters (its line end not
// counted), a received head or trailer at most HTTP_HEAD_MAX bytes (line
// ends and the empty line counted). Real servers stay far below both; a
// peer past either has the message fail at once, so that endless header
// bytes cannot hold a download until its deadline.
#define HTTP_LINE_MAX 8192
#define HTTP_HEAD_MAX 65536
#define HTTP_LINE_SIZE (HTTP_LINE_MAX + 1)
#define HTTP_SHORT_TEXT_SIZE 32
#define HTTP_TEXT_SIZE 256
#define HTTP_CONTENT_TYPE_SIZE 64
#define HTTP_CREDENTIAL_SIZE 64
// Outgoing bodies are pulled from the owner in pieces of at most this size.
#define HTTP_TX_PIECE 8192

// Copies at most size - 1 characters and always ends with NUL (nullptr copies
// as empty); texts from the network are cut to their field this way.
void http_copy_text(char *dest, const char *src, int size);
// 1 when the text (nullptr too) holds no control byte or DEL, so that it cannot
// end a header line or start another.
int http_field_is_clean(const char *text);

// An HTTP/1.x engine for one connection that owns no socket: the owner
// feeds received bytes to process_rx_data and writes out what get_tx_data
// gives. Client mode (after a request writer) expects responses; server
// mode expects requests and answers malformed ones with a 400.
class zorv_http_data_processor_oline
{
 public:
  // Events go to the owner's events object; with none, every head, message
  // end, body byte and outgoing body is refused.
  explicit zorv_http_data_processor_oline(zorv_http_processor_events *owner_events = nullptr);
  ~zorv_http_data_processor_oline();
  zorv_http_data_processor_oline(const zorv_http_data_processor_oline &) = delete;
  zorv_http_data_processor_oline &operator=(const zorv_http_data_processor_oline &) = delete;

  void init();
  void reset();
  void reset_message();
  void destroy();
  int set_credentials(const char *name, const char *pass);

  // Request writers (they set client mode) and response writers: 1 when
  // the message was queued, 0 when refused. A head that does not fit a text
  // buffer, or a field (host, path, reason, Location, cookie) holding a
  // control byte, is refused whole and nothing is queued.
  int start_http_GET(const char *target_host, const char *target_path);
  int start_http_HEAD(const char *target_host, const char *target_path);
  int start_http_POST(const char *target_host, const char *target_path, int content_type_code_out,
                      int length);
  int send_response(int status_out, int content_type_code_out, int length, const char *reason_text);
  int send_response_100();
  int send_response_301(const char *location);
  int send_response_400(const char *reason_text);
  int send_response_413(const char *reason_text);
  int send_response_415(const char *reason_text);
  int send_response_501();

  // Outgoing bytes: count placed, 0 for nothing now, -1 on failure.
  int get_tx_data(char *buffer, int maximum);
  // 1 when every byte was taken, 0 when the processor stopped reading
  // (discarding after a 400), -1 on a fatal error.
  int process_rx_data(const char *bytes, int count);
  const char *version_text() const;

  // Helpers for the owner.
  int notify_close();
  int call_content_data(const char *bytes, int count);
  int call_message_complete();

  // Cookies.
  // The prefix put before every outgoing name and required (and taken off)
  // on incoming ones; 0 when too long.
  int set_cookie_prefix(const char *text);
  void set_outgoing_cookie(const char *key, const char *value, const char *domain, int max_age, int secure);
  void expire_cookie(const char *key, const char *domain);
  const char *get_incoming_cookie(const char *key);
  const char *get_outgoing_cookie(const char *key);
  void remove_incoming_cookie(const char *key);
  int parse_cookie_header(const char *text);
  // 0 (nothing written for that cookie) when a cookie holds a control byte
  // or its line does not fit.
  int write_cookie_lines(zorv_text_buffer *head);

  // Receiving steps.
  int process_rx_step(const char *bytes, int count);
  // Bytes used; -1 when the line grows past HTTP_LINE_MAX characters.
  int read_line(const char *bytes, int count);
  int header_line_parse(const char *text);
  int parse_response_line(const char *text);
  int parse_request_line(const char *text);
  int try_extract_http_version_number(const char *text);
  int has_body();
  int headers_complete();

  // Settings, off after init; the owner may set them.
  void set_expect_100_on_send(int on) { expect_100_on_send = on; }
  void set_http_1_0_mode(int on) { http_1_0_mode = on; }
  void set_chunked_output_allowed(int on) { chunked_output_allowed = on; }
  // Expect responses (a client) rather than requests; the request writers
  // set it too.
  void set_client_mode(int on) { client_side = on; }
  // The connection closes after the exchange in progress.
  void request_close() { close_requested = 1; }

  // Connection and message state.
  int finished() const { return processor_finished; }
  int discarding() const { return discarding_input; }
  int client_mode() const { return client_side; }
  int outgoing_body_remaining() const { return body_left_to_send; }
  int close_after_response() const { return close_when_answered; }
  int close_after_exchange() const { return close_when_exchanged; }
  int incoming_chunked() const { return chunked_input; }
  int chunk_remaining() const { return chunk_left; }
  int in_body() const { return receiving_body; }
  int body_received() const { return body_bytes_received; }
  const char *sent_method() const { return method_sent; }
  int line_length() const { return line_used; }
  // Why received data failed the message (a bound passed), or nullptr.
  const char *rx_failure() const { return receive_failure; }
  int message_started() const { return message_begun; }
  const zorv_text_buffer &start_line() const { return first_line; }
  // The head received: its version (10, 11), content type code, a
  // response's status and reason, a request's method, host, path and query,
  // the length announced (-1 for none).
  int version_code() const { return version_number; }
  int content_type_code() const { return content_code; }
  int status() const { return status_code; }
  const char *reason() const { return reason_phrase; }
  const char *method() const { return method_received; }
  const char *host() const { return host_received; }
  const char *path() const { return path_received; }
  const char *query() const { return query_received; }
  int content_length() const { return length_announced; }
  const char *user_name() const { return credential_name; }
  const char *password() const { return credential_password; }
  const zorv_http_cookie *incoming_cookies() const { return cookies_in.get(); }
  const zorv_http_cookie *outgoing_cookies() const { return cookies_out.get(); }

 private:
  int expect_100_on_send;
  int http_1_0_mode;
  int chunked_output_allowed;

  // Connection and message state.
  int processor_finished;
  int discarding_input;
  int client_side;
  int body_left_to_send;
  int close_when_answered;
  int close_when_exchanged;
  int close_requested;
  int chunked_input;
  int chunk_left;
  int receiving_body;
  int body_bytes_received;
  char method_sent[HTTP_SHORT_TEXT_SIZE];
  char line[HTTP_LINE_SIZE];
  int line_used;
  // Why received data failed the message (a bound passed), or nullptr.
  const char *receive_failure;
  int version_number;
  int content_code;
  int status_code;
  char reason_phrase[HTTP_TEXT_SIZE];
  char method_received[HTTP_SHORT_TEXT_SIZE];
  char host_received[HTTP_TEXT_SIZE];
  char path_received[HTTP_TEXT_SIZE];
  char query_received[HTTP_TEXT_SIZE];
  int length_announced;
  int message_begun;
  zorv_text_buffer first_line;
  char credential_name[HTTP_CREDENTIAL_SIZE];
  char credential_password[HTTP_CREDENTIAL_SIZE];
  char cookie_prefix[HTTP_COOKIE_PREFIX_SIZE];
  std::unique_ptr<zorv_http_cookie> cookies_in;
  std::unique_ptr<zorv_http_cookie> cookies_out;


  zorv_http_processor_events *const events;
  // Receiving and sending state no owner reads.
  int chunked_output_active;
  int chunk_state;
  int line_complete;
  int previous_byte;
  // Lines after the last chunk are skipped up to the next empty line.
  int in_trailer;
  // Bytes of the head or trailer being received, against HTTP_HEAD_MAX.
  int head_bytes;
  char version_text_received[HTTP_SHORT_TEXT_SIZE];
  int expect_100_received;
  char transfer_encoding[HTTP_TEXT_SIZE];
  char content_type[HTTP_CONTENT_TYPE_SIZE];
  int line_count;
  zorv_socket_data_queue outgoing;

  int check_idle(const char *operation);
  int start_request(const char *name, const char *target_host, const char *target_path, int content_type_code_out,
                    int length);
  int queue_fixed_response(const char *operation, const char *start, const char *extra_line);
  int queue_head(const char *operation, zorv_text_buffer *head, int fields_clean, const int *saved_flags);
  void save_head_flags(int *saved) const;
  void write_common_headers(zorv_text_buffer *head, int is_request, int length);
  int fill_content_body();
  void queue_last_chunk();
  void clear_close_fields();
  int fatal();
  int fail_received(const char *cause);
  int end_of_incoming_message();
  int step_head(const char *bytes, int count);
  int step_end_of_head();
  int step_plain_body(const char *bytes, int count);
  int step_chunked_body(const char *bytes, int count);
  void add_body_received(int count);
  void clear_line();
  int parse_connection_field(const char *whole, const char *value);
  int parse_expect_field(const char *whole, const char *value);
  int parse_transfer_encoding_field(const char *whole, const char *value);
  int parse_host_field(const char *whole, const char *value);
};

#endif
