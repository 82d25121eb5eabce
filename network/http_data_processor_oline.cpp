// The sending side of the HTTP/1.x engine: request and response heads,
// outgoing bodies pulled from the owner, and the queue the owner drains. The
// receiving side is in http_data_processor_oline_parser.cpp, the cookies in
// http_data_processor_oline_cookies.cpp. Index, by section below:
//   Field helpers          copying, clean fields, content types
//   Life and state         construction, reset, credentials, the idle check
//   Heads                  common header lines, queueing a head
//   Requests               GET, HEAD, POST
//   Responses              a response head, the fixed responses (100 to 501)
//   Bodies and the queue   chunks, the body pulled from the owner, the bytes
//                          the owner drains, the end of a message

#include "http_data_processor_oline.h"

#include <string.h>

#include "base64.h"
#include "debug_log.h"
#include "string_helpers.h"
#include "word_parse.h"

namespace
{
// Pairs a content-type code with its media type. The one table serves both content_type_name and
// parse_content_type.
struct content_type_entry
{
  int code;
  const char *text;
};

const content_type_entry content_types[] = {
    {HTTP_CONTENT_TEXT_PLAIN, "text/plain"},
    {HTTP_CONTENT_TEXT_HTML, "text/html"},
    {HTTP_CONTENT_FORM_URLENCODED, "application/x-www-form-urlencoded"},
    {HTTP_CONTENT_XML, "application/xml"},
    {HTTP_CONTENT_RSS_XML, "application/rss+xml"},
    {HTTP_CONTENT_JSON, "application/json"},
    {HTTP_CONTENT_OCTET_STREAM, "application/octet-stream"},
};

void http_message(const char *text, int bits) { debug_message(text, bits, LOG_CAT_HTTP); }

// Lower-case digits are used both for percent escapes in GET targets and for chunk size lines.
const char *hex_digits = "0123456789abcdef";
}  // namespace

// ---- Field helpers ----

void http_copy_text(char *dest, const char *src, int size)
{
  // Copying "hello" with size 4 gives "hel" plus a NUL at dest[3]. dest[0] is written even for
  // size 0, so dest needs at least one byte.
  int i = 0;
  if (src)
    for (; i < size - 1 && src[i]; i++)
      dest[i] = src[i];
  dest[i] = 0;
}

int http_field_is_clean(const char *text)
{
  // The bytes are read as unsigned, so bytes 128 to 255 (UTF-8) pass and only 0 to 31 and 127
  // fail.
  for (const unsigned char *p = (const unsigned char *)(text ? text : ""); *p; p++)
    if (*p < 32 || *p == 127)
      return 0;
  return 1;
}

const char *content_type_name(int code)
{
  for (const content_type_entry &entry : content_types)
    if (entry.code == code)
      return entry.text;
  // An unknown code gets a fallback text rather than null, so callers can append the result
  // directly.
  return "binary/unknown";
}

int parse_content_type(const char *value)
{
  zorv_text_buffer token;
  // The token ends at the first ';', tab or space, so "text/html; charset=utf-8" matches
  // text/html. A null value gives an empty token and HTTP_CONTENT_UNKNOWN.
  for (const char *p = value; p && *p && *p != ';' && *p != '\t' && *p != ' '; p++)
    token.append_char(*p);
  for (const content_type_entry &entry : content_types)
    if (same_word(token.text(), entry.text))
      return entry.code;
  return HTTP_CONTENT_UNKNOWN;
}

// ---- Life and state ----

zorv_http_data_processor_oline::zorv_http_data_processor_oline(zorv_http_processor_events *owner_events)
    : events(owner_events)
{
  init();
}

zorv_http_data_processor_oline::~zorv_http_data_processor_oline() { destroy(); }

// init clears the credentials and the cookie prefix, which reset leaves alone, so those survive a
// reset between connections.
void zorv_http_data_processor_oline::init()
{
  credential_name[0] = 0;
  credential_password[0] = 0;
  cookie_prefix[0] = 0;
  line[0] = 0;
  first_line.clear();
  outgoing.set_chunk_limit(-1);
  reset();
}

void zorv_http_data_processor_oline::reset()
{
  expect_100_on_send = 0;
  http_1_0_mode = 0;
  chunked_output_allowed = 0;
  processor_finished = 0;
  discarding_input = 0;
  client_side = 0;
  body_left_to_send = 0;
  clear_close_fields();
  chunked_output_active = 0;
  receiving_body = 0;
  body_bytes_received = 0;
  in_trailer = 0;
  head_bytes = 0;
  receive_failure = nullptr;
  method_sent[0] = 0;
  clear_line();
  previous_byte = 0;
  content_code = 0;
  reset_message();
  // Output that is queued but not yet read is discarded, along with both cookie lists.
  outgoing.release_chunks();
  zorv_http_cookie_list_free(&cookies_in);
  zorv_http_cookie_list_free(&cookies_out);
}

void zorv_http_data_processor_oline::reset_message()
{
  chunked_input = 0;
  chunk_state = 0;
  chunk_left = 0;
  version_text_received[0] = 0;
  // Before any version is received, version_number is 20. That passes the "> 10" tests in
  // write_common_headers, so a fresh processor keeps the connection open and may use chunking.
  version_number = 20;
  expect_100_received = 0;
  transfer_encoding[0] = 0;
  content_type[0] = 0;
  content_code = 0;
  // -1 means no Content-Length was announced.
  length_announced = -1;
  status_code = 0;
  reason_phrase[0] = 0;
  method_received[0] = 0;
  host_received[0] = 0;
  path_received[0] = 0;
  query_received[0] = 0;
  line_count = 0;
  message_begun = 0;
  first_line.clear();
}

// Only owned memory is released here; the flags are not reset. The destructor calls it.
void zorv_http_data_processor_oline::destroy()
{
  zorv_http_cookie_list_free(&cookies_in);
  zorv_http_cookie_list_free(&cookies_out);
  outgoing.release_chunks();
}

int zorv_http_data_processor_oline::set_credentials(const char *name, const char *pass)
{
  int result = 1;
  // Both texts are checked before anything is copied, so both faults are logged. Over-long texts
  // are still stored, cut to 63 characters, and the result is 0. The over-long name itself is the
  // logged message.
  if (name && strlen(name) >= HTTP_CREDENTIAL_SIZE)
  {
    http_message(name, LOG_ERROR);
    result = 0;
  }
  if (pass && strlen(pass) >= HTTP_CREDENTIAL_SIZE)
  {
    http_message("Error in zorv_http_data_processor_oline::set_credentials(), password too long.", LOG_ERROR);
    result = 0;
  }
  http_copy_text(credential_name, name, HTTP_CREDENTIAL_SIZE);
  http_copy_text(credential_password, pass, HTTP_CREDENTIAL_SIZE);
  return result;
}

const char *zorv_http_data_processor_oline::version_text() const { return http_1_0_mode ? "HTTP/1.0" : "HTTP/1.1"; }

void zorv_http_data_processor_oline::clear_close_fields()
{
  close_when_answered = 0;
  close_when_exchanged = 0;
  close_requested = 0;
}

int zorv_http_data_processor_oline::check_idle(const char *operation)
{
  // Returns 0 without a log once the processor has finished or a close after the exchange is set.
  // It logs only when an earlier body is still owed.
  if (close_when_exchanged || processor_finished)
    return 0;
  if (body_left_to_send > 0)
  {
    zorv_text_buffer text;
    text.append("Error in zorv_http_data_processor_oline, attempt to '");
    text.append(operation);
    text.append("' without completing previous message.");
    http_message(text.text(), LOG_ERROR);
    return 0;
  }
  return 1;
}

// ---- Heads ----

void zorv_http_data_processor_oline::write_common_headers(zorv_text_buffer *head, int is_request, int length)
{
  // Cleared on every head, so chunking applies only when this head chooses it.
  chunked_output_active = 0;
  int keep_open = !close_requested && version_number > 10 && !http_1_0_mode;
  // A length of 0 gives an explicit zero length. Any other length uses chunking when it is
  // allowed, even a positive one. A negative length without chunking writes no length line at all.
  if (length == 0)
    head->append("Content-Length: 0\r\n");
  else if (chunked_output_allowed && version_number > 10 && !http_1_0_mode)
  {
    chunked_output_active = 1;
    head->append("Transfer-Encoding: chunked\r\n");
  }
  else if (length > 0)
    head->append_format("Content-Length: %d\r\n", length);
  if (!is_request)
  {
    // A response of unknown length (negative) closes the connection, since the close marks its
    // end. get_tx_data acts on close_when_answered once the queue is drained.
    if (!keep_open || length < 0)
    {
      head->append("Connection: close\r\n");
      close_when_answered = 1;
    }
    return;
  }
  if (credential_name[0] || credential_password[0])
  {
    zorv_text_buffer pair;
    pair.append(credential_name);
    pair.append(":");
    pair.append(credential_password);
    head->append("Authorization: Basic ");
    zorv_base64_encode_string(head, pair.text());
    head->append("\r\n");
    // The plain "name:password" pair is wiped from the stack buffer once it has been encoded.
    secure_wipe(pair.writable_text(), ZORV_TEXT_BUFFER_SIZE);
  }
  head->append("Accept-Encoding: identity\r\n");
  if (expect_100_on_send)
    head->append("Expect: 100-continue\r\n");
  if (!keep_open)
  {
    head->append("Connection: close\r\n");
    // close_when_exchanged makes check_idle refuse every later message.
    close_when_exchanged = 1;
  }
}

// The flags a head writer sets on the way, kept so that a refused head
// leaves the processor as it was.
void zorv_http_data_processor_oline::save_head_flags(int *saved) const
{
  // The slots are fixed: 0 for chunking, 1 for close after the answer, 2 for close after the
  // exchange. queue_head restores them in the same order.
  saved[0] = chunked_output_active;
  saved[1] = close_when_answered;
  saved[2] = close_when_exchanged;
}

int zorv_http_data_processor_oline::queue_head(const char *operation, zorv_text_buffer *head, int fields_clean,
                                               const int *saved_flags)
{
  // The control-byte fault is reported before the length fault. A full head buffer means the text
  // was cut.
  const char *fault = !fields_clean ? "(), control byte in a header field." : head->is_full() ? "(), head too long." : nullptr;
  if (fault)
  {
    chunked_output_active = saved_flags[0];
    close_when_answered = saved_flags[1];
    close_when_exchanged = saved_flags[2];
    zorv_text_buffer text;
    text.append("Error in zorv_http_data_processor_oline::");
    text.append(operation);
    text.append(fault);
    http_message(text.text(), LOG_MISUSE);
    return 0;
  }
  outgoing.write_string(head->text());
  return 1;
}

// ---- Requests ----

int zorv_http_data_processor_oline::start_request(const char *name, const char *target_host,
                                                  const char *target_path, int content_type_code_out, int length)
{
  zorv_text_buffer operation;
  operation.append("start_http_");
  operation.append(name);
  if (!check_idle(operation.text()))
    return 0;
  // Only GET percent-escapes its target. HEAD and POST targets are checked for control bytes
  // instead.
  int is_get = strcmp(name, "GET") == 0;
  int is_post = strcmp(name, "POST") == 0;
  zorv_text_buffer head;
  head.append(name);
  head.append(" ");
  if (!target_path || !target_path[0])
    target_path = "/";
  for (const unsigned char *p = (const unsigned char *)target_path; *p; p++)
  {
    // Bytes outside 33 to 126 become %XX, so a space (32) becomes "%20" and byte 0xC3 becomes
    // "%c3". A GET path thus holds no control byte by construction.
    if (is_get && (*p < 33 || *p > 126))
    {
      head.append_char('%');
      head.append_char(hex_digits[*p >> 4]);
      head.append_char(hex_digits[*p & 15]);
    }
    else
      head.append_char((char)*p);
  }
  head.append(" ");
  head.append(version_text());
  head.append("\r\nHost: ");
  head.append(target_host);
  head.append("\r\n");
  if (is_post)
  {
    head.append("Content-Type: ");
    head.append(content_type_name(content_type_code_out));
    head.append("; charset=utf-8\r\n");
  }
  int saved[3];
  save_head_flags(saved);
  // Only POST announces a body. GET and HEAD pass 0, which writes "Content-Length: 0".
  write_common_headers(&head, 1, is_post ? length : 0);
  // Every line is written before the check, so a refused head is refused whole.
  int clean = write_cookie_lines(&head) && http_field_is_clean(target_host) &&
              (is_get || http_field_is_clean(target_path));
  head.append("\r\n");
  if (!queue_head(operation.text(), &head, clean, saved))
    return 0;
  // method_sent and client mode are set only after the head was queued, so a refused request
  // changes neither.
  http_copy_text(method_sent, name, HTTP_SHORT_TEXT_SIZE);
  client_side = 1;
  if (!is_post)
    return 1;
  // A POST body is pulled from the owner right away; a negative length means an unknown length.
  body_left_to_send = length;
  return fill_content_body();
}

int zorv_http_data_processor_oline::start_http_GET(const char *target_host, const char *target_path)
{
  return start_request("GET", target_host, target_path, 0, 0);
}

int zorv_http_data_processor_oline::start_http_HEAD(const char *target_host, const char *target_path)
{
  return start_request("HEAD", target_host, target_path, 0, 0);
}

int zorv_http_data_processor_oline::start_http_POST(const char *target_host, const char *target_path,
                                                    int content_type_code_out, int length)
{
  return start_request("POST", target_host, target_path, content_type_code_out, length);
}

// ---- Responses ----

int zorv_http_data_processor_oline::send_response(int status_out, int content_type_code_out, int length,
                                                  const char *reason_text)
{
  if (!check_idle("send_response"))
    return 0;
  zorv_text_buffer head;
  head.append_format("%s %d ", version_text(), status_out);
  head.append(reason_text);
  head.append("\r\nContent-Type: ");
  head.append(content_type_name(content_type_code_out));
  head.append("; charset=utf-8\r\n");
  int saved[3];
  save_head_flags(saved);
  write_common_headers(&head, 0, length);
  int clean = write_cookie_lines(&head) && http_field_is_clean(reason_text);
  head.append("\r\n");
  if (!queue_head("send_response", &head, clean, saved))
    return 0;
  // method_received holds the request being answered. A HEAD request gets the length line but no
  // body.
  body_left_to_send = strcmp(method_received, "HEAD") == 0 ? 0 : length;
  return fill_content_body();
}

// A response without a body: start line, an optional extra line, the
// common lines for length 0 and the empty line.
int zorv_http_data_processor_oline::queue_fixed_response(const char *operation, const char *start,
                                                         const char *extra_line)
{
  if (!check_idle(operation))
    return 0;
  zorv_text_buffer head;
  head.append(version_text());
  // start begins with a space, giving for example "HTTP/1.1 301 Moved Permanently".
  head.append(start);
  head.append("\r\n");
  if (extra_line)
  {
    head.append(extra_line);
    head.append("\r\n");
  }
  int saved[3];
  save_head_flags(saved);
  write_common_headers(&head, 0, 0);
  head.append("\r\n");
  // A null extra_line counts as clean, so only the start line is then checked.
  return queue_head(operation, &head, http_field_is_clean(start) && http_field_is_clean(extra_line), saved);
}

int zorv_http_data_processor_oline::send_response_100()
{
  return queue_fixed_response("send_response_100", " 100 continue", nullptr);
}

int zorv_http_data_processor_oline::send_response_301(const char *location)
{
  zorv_text_buffer extra;
  extra.append("Location: ");
  // The location goes into the extra line unescaped, so a control byte in it refuses the response.
  extra.append(location);
  return queue_fixed_response("send_response_301", " 301 Moved Permanently", extra.text());
}

namespace
{
void start_with_reason(zorv_text_buffer *start, const char *code, const char *reason_text, const char *fallback)
{
  start->append(code);
  // A null or empty reason gets the fallback text.
  start->append(reason_text && reason_text[0] ? reason_text : fallback);
}
}  // namespace

int zorv_http_data_processor_oline::send_response_400(const char *reason_text)
{
  zorv_text_buffer start;
  start_with_reason(&start, " 400 ", reason_text, "Bad request");
  // The idle check comes before close_requested is set, so a refused call leaves the close flag
  // unchanged. queue_fixed_response checks again. close_requested then turns keep_open off, which
  // adds "Connection: close".
  if (!check_idle("send_response_400"))
    return 0;
  close_requested = 1;
  return queue_fixed_response("send_response_400", start.text(), nullptr);
}

int zorv_http_data_processor_oline::send_response_413(const char *reason_text)
{
  zorv_text_buffer start;
  start_with_reason(&start, " 413 ", reason_text, "Content Body Too Large");
  return queue_fixed_response("send_response_413", start.text(), nullptr);
}

int zorv_http_data_processor_oline::send_response_415(const char *reason_text)
{
  zorv_text_buffer start;
  start_with_reason(&start, " 415 ", reason_text, "Content Body in Unsupported Format");
  return queue_fixed_response("send_response_415", start.text(), nullptr);
}

int zorv_http_data_processor_oline::send_response_501()
{
  return queue_fixed_response("send_response_501", " 501 Unimplemented", nullptr);
}

// ---- Bodies and the queue ----

void zorv_http_data_processor_oline::queue_last_chunk()
{
  // A zero-size chunk followed by the empty trailer.
  outgoing.write_string("0\r\n\r\n");
  // The last chunk is written once.
  chunked_output_active = 0;
}

int zorv_http_data_processor_oline::fill_content_body()
{
  if (body_left_to_send == 0)
    return 1;
  if (!events)
  {
    http_message("Error in zorv_http_data_processor_oline::fill_content_body(), no events object to take the body "
                 "from.",
                 LOG_ERROR);
    return 0;
  }
  char piece[HTTP_TX_PIECE];
  for (;;)
  {
    // The piece requested is 100 bytes when 100 are left, 8192 when 20000 are left, and 8192 for
    // an unknown (negative) length.
    int want = (body_left_to_send >= 1 && body_left_to_send < HTTP_TX_PIECE) ? body_left_to_send
                                                                                         : HTTP_TX_PIECE;
    // The owner returns a byte count, 0 for nothing yet (retried on the next get_tx_data), or -1
    // for the end of the body.
    int got = events->content_body_get_tx_data(this, piece, want);
    // More than was asked for would read past the piece.
    if (got < -1 || got > want)
      return 0;
    if (got == 0)
      return 1;
    if (got == -1)
    {
      if (chunked_output_active)
      {
        queue_last_chunk();
        body_left_to_send = 0;
        return 1;
      }
      // The owner ended the body before the announced length was sent, so the call fails and the
      // count is kept.
      if (body_left_to_send > 0)
        return 0;
      body_left_to_send = 0;
      return 1;
    }
    if (chunked_output_active)
    {
      char size_line[24];
      int n = 0;
      char digits[16];
      int d = 0;
      // got is at least 1 here, so there is at least one digit. 300 is 0x12c: the digits come out
      // as "c21" and are written reversed as "12c".
      for (unsigned value = (unsigned)got; value; value >>= 4)
        digits[d++] = hex_digits[value & 15];
      while (d)
        size_line[n++] = digits[--d];
      size_line[n++] = '\r';
      size_line[n++] = '\n';
      outgoing.write_data(size_line, n);
      outgoing.write_data(piece, got);
      outgoing.write_data("\r\n", 2);
    }
    else
      outgoing.write_data(piece, got);
    // An unknown length never counts down, so only -1 from the owner ends it.
    if (body_left_to_send > 0)
    {
      body_left_to_send -= got;
      if (body_left_to_send == 0)
      {
        if (chunked_output_active)
          queue_last_chunk();
        return 1;
      }
    }
  }
}

int zorv_http_data_processor_oline::notify_close()
{
  // Returns 1 only when an events object was told. The close flags are cleared either way.
  int called = 0;
  if (events)
  {
    events->close_connection(this);
    called = 1;
  }
  clear_close_fields();
  message_begun = 0;
  return called;
}

int zorv_http_data_processor_oline::get_tx_data(char *buffer, int maximum)
{
  // A finished processor returns -1 on every call.
  if (maximum < 1 || !buffer || processor_finished)
    return -1;
  if (body_left_to_send != 0 && !fill_content_body())
    return -1;
  // While a body is being received, the queue is read even when it is empty, and read_block's
  // result is passed on.
  if (receiving_body || !outgoing.queue_is_empty())
    return outgoing.read_block(buffer, maximum);
  // The connection closes only once every queued byte of the answer has been handed out.
  if (close_when_answered)
    notify_close();
  // After a 400 has been drained, the processor finishes, so the next call returns -1.
  if (discarding_input)
    processor_finished = 1;
  return 0;
}

int zorv_http_data_processor_oline::call_content_data(const char *bytes, int count)
{
  // Without an events object, no data is taken and 0 is returned.
  if (!events)
    return 0;
  return events->content_data_received(this, bytes, count);
}

int zorv_http_data_processor_oline::call_message_complete()
{
  if (!events)
    return 0;
  return events->message_complete(this);
}
