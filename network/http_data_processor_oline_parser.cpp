// The receiving side of the HTTP/1.x engine: line assembly, start lines,
// header fields, and plain, close-delimited and chunked bodies. Index, by
// section below:
//   Lines           assembling a line from received bytes, the fatal stop
//   Steps           the entry for received bytes and one step of the message:
//                   head, end of head, plain and chunked bodies
//   Header fields   one field line; Connection, Expect, Transfer-Encoding, Host
//   Start lines     response and request lines, the version
//   Message state   whether a body follows, the head complete

#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include "debug_log.h"
#include "http_data_processor_oline.h"
#include "word_parse.h"

namespace
{
// Joins text, line and an optional tail into one message logged under the HTTP category.
void http_warning(const char *text, const char *line, const char *tail, int bits)
{
  zorv_text_buffer message;
  message.append(text);
  message.append(line);
  if (tail)
    message.append(tail);
  debug_message(message.text(), bits, LOG_CAT_HTTP);
}

int is_line_end(int c) { return c == '\r' || c == '\n'; }

// Carriage return is not a blank here; read_line never stores CR or LF inside a line anyway.
int is_blank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

const char *skip_blanks(const char *p)
{
  while (*p && is_blank(*p))
    p++;
  return p;
}

// Copies one word (up to a blank or the end) into dest, cut to size - 1;
// returns the position after the word.
const char *copy_word(char *dest, const char *src, int size)
{
  // size must be at least 1. Characters past size - 1 are still skipped, so the returned position
  // is after the whole word even when dest holds only its start.
  int n = 0;
  while (*src && !is_blank(*src))
  {
    if (n < size - 1)
      dest[n++] = *src;
    src++;
  }
  dest[n] = 0;
  return src;
}

// The value with commas and semicolons turned into blanks.
void value_with_blanks(zorv_text_buffer *out, const char *value)
{
  // Lets list fields such as "keep-alive, close" split into words at blanks.
  out->clear();
  for (const char *p = value; *p; p++)
    out->append_char((*p == ',' || *p == ';') ? ' ' : *p);
}

int is_hex_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Valid only for hex digits: c | 0x20 lowercases a letter, so 'B' becomes 'b' and gives 11.
int hex_value(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

// A chunk-size line: hexadecimal digits in either case (leading zeros
// too), then the end of the line, blanks or a ";" extension. 1 with the
// size, 0 when the line has none, the size does not fit an int or the
// digits run into anything else.
int parse_chunk_size(const char *text, int *size)
{
  // Example: "1a;name=x" gives 26.
  if (!is_hex_digit(text[0]))
    return 0;
  unsigned long long value = 0;
  const char *p = text;
  for (; is_hex_digit(*p); p++)
  {
    value = value * 16 + (unsigned long long)hex_value(*p);
    // Checked after every digit, so value is at most INT_MAX before the next multiply and cannot
    // wrap; "80000000" fails on its last digit.
    if (value > (unsigned long long)INT_MAX)
      return 0;
  }
  if (*p && *p != ';' && *p != ' ' && *p != '\t')
    return 0;
  *size = (int)value;
  return 1;
}

const char line_too_long[] = "line longer than 8192 characters";
const char head_too_long[] = "head longer than 65536 bytes";
const char trailer_too_long[] = "trailer longer than 65536 bytes";
// Keeps the limits quoted in the failure texts equal to the constants used by read_line and
// step_head.
static_assert(HTTP_LINE_MAX == 8192 && HTTP_HEAD_MAX == 65536, "the causes name the bounds");

// Informational, 204 and 304 responses never carry a body, whatever their fields announce.
int status_has_no_body(int status) { return (status >= 100 && status <= 199) || status == 204 || status == 304; }
}  // namespace

// ---- Lines ----

void zorv_http_data_processor_oline::clear_line()
{
  // Callers run this after each completed line, since read_line appends to whatever line already
  // holds.
  line_used = 0;
  line_complete = 0;
  line[0] = 0;
}

// Returns the bytes consumed, or -1 when a line would exceed HTTP_LINE_MAX characters. A line end
// is confirmed only by the byte after it, kept in previous_byte across calls, so a buffer ending
// in CR leaves the line incomplete until more data arrives. Example: "ab\r\nc" consumes 4 bytes
// and completes "ab", leaving "c" for the next line; "\n\n" is two line ends, since a repeated end
// byte is not taken as a pair.
int zorv_http_data_processor_oline::read_line(const char *bytes, int count)
{
  int used = 0;
  while (used < count)
  {
    int c = (unsigned char)bytes[used];
    if (is_line_end(previous_byte))
    {
      // The other half of a CR LF or LF CR pair belongs to this line end;
      // anything else starts the next line.
      if (is_line_end(c) && c != previous_byte)
        used++;
      previous_byte = 0;
      line_complete = 1;
      return used;
    }
    used++;
    if (is_line_end(c))
    {
      previous_byte = c;
      continue;
    }
    previous_byte = c;
    // Checked before storing, so line never holds more than HTTP_LINE_MAX characters plus its
    // terminator.
    if (line_used >= HTTP_LINE_MAX)
      return -1;
    line[line_used++] = (char)c;
    line[line_used] = 0;
  }
  return used;
}

// Received data passed a bound: the message fails with the cause, which a
// server side answers with a 400 first.
int zorv_http_data_processor_oline::fail_received(const char *cause)
{
  receive_failure = cause;
  http_warning("Warning in zorv_http_data_processor_oline::process_rx_data(), ", cause, ".", LOG_PROTOCOL);
  clear_line();
  // Once the 400 is queued, input is swallowed and 0 returned, which stops process_rx_data with 0;
  // on a client side, or when the send fails, the processor ends.
  if (!client_side && !processor_finished && send_response_400("Bad Request"))
  {
    close_when_answered = 1;
    discarding_input = 1;
    return 0;
  }
  return fatal();
}

int zorv_http_data_processor_oline::fatal()
{
  // Once set, every later process_rx_step call returns -1.
  processor_finished = 1;
  return -1;
}

// ---- Steps ----

int zorv_http_data_processor_oline::process_rx_data(const char *bytes, int count)
{
  // Returns 1 when every byte was consumed, 0 once input is being discarded, -1 on null or empty
  // input or a failed step. Each step takes one line or one piece of body, so a single call can
  // run through several messages.
  if (!bytes || count <= 0)
    return -1;
  int done = 0;
  while (done < count)
  {
    int used = process_rx_step(bytes + done, count - done);
    if (used < 0)
      return -1;
    if (used == 0 && discarding_input)
      return 0;
    // A step claiming more bytes than it was given is treated as fatal rather than moving past the
    // buffer.
    if (used > count - done)
      return fatal();
    done += used;
  }
  return 1;
}

int zorv_http_data_processor_oline::process_rx_step(const char *bytes, int count)
{
  if (count < 1 || processor_finished)
    return -1;
  // After a 400 has been queued, every remaining byte is consumed unread.
  if (discarding_input)
    return count;
  if (!receiving_body)
    return step_head(bytes, count);
  if (chunked_input)
    return step_chunked_body(bytes, count);
  return step_plain_body(bytes, count);
}

// Message complete, then the agreed close; the head's line count and the
// started flag go back for the next message. 1 to go on, 0 when the
// processor finished meanwhile, -1 when fatal.
int zorv_http_data_processor_oline::end_of_incoming_message()
{
  message_begun = 0;
  receiving_body = 0;
  line_count = 0;
  if (!call_message_complete())
    return fatal();
  if (processor_finished)
    return 0;
  // An informational response is followed by the final one, so it never triggers the agreed close.
  if (close_when_exchanged && !(status_code >= 100 && status_code <= 199))
    notify_close();
  return 1;
}

int zorv_http_data_processor_oline::step_head(const char *bytes, int count)
{
  int used = read_line(bytes, count);
  if (used < 0)
    return fail_received(line_too_long);
  // Counted before the completeness check, so partial lines and line-end bytes count toward the
  // head bound.
  head_bytes += used;
  if (head_bytes > HTTP_HEAD_MAX)
    return fail_received(in_trailer ? trailer_too_long : head_too_long);
  if (!line_complete)
    return used;
  // Trailer lines after a chunked body are read and dropped; the empty line that ends them also
  // restarts the head count.
  if (in_trailer)
  {
    in_trailer = line_used > 0;
    if (!in_trailer)
      head_bytes = 0;
    clear_line();
    return used;
  }
  if (line_used == 0)
  {
    clear_line();
    // Empty lines before the first line of a message are skipped.
    if (line_count == 0)
      return used;
    int result = step_end_of_head();
    // Maps step_end_of_head's 1 to the bytes consumed, keeping 0 and -1 as they are.
    return result < 0 ? result : (result == 0 ? 0 : used);
  }
  line_count++;
  int parsed = header_line_parse(line);
  clear_line();
  // header_line_parse gives 0 for accepted, 1 for a message that cannot be parsed and 2 for a bad
  // field. A server answers both failures with a 400 and discards the rest; a client stops only on
  // 1.
  if (parsed == 0)
    return used;
  if (!client_side)
  {
    if (!send_response_400("Bad Request"))
      return fatal();
    close_when_answered = 1;
    discarding_input = 1;
    return 0;
  }
  return parsed == 1 ? fatal() : used;
}

// The empty line after the head: 1 to go on, 0 when finished, -1 fatal.
int zorv_http_data_processor_oline::step_end_of_head()
{
  line_count++;
  head_bytes = 0;
  // A server must have parsed a request line (status still 0) and a client a status line; the
  // opposite is fatal.
  if ((!client_side && status_code > 0) || (client_side && status_code == 0))
    return fatal();
  int body = has_body();
  if (body)
  {
    // Set before headers_complete, so the handler it calls already sees the message as having a
    // body.
    receiving_body = 1;
    body_bytes_received = 0;
  }
  if (!headers_complete())
    return fatal();
  if (processor_finished)
    return 0;
  // Without a body the message ends here, right after its head.
  if (body)
    return 1;
  int result = end_of_incoming_message();
  if (result <= 0)
    return result;
  return 1;
}

void zorv_http_data_processor_oline::add_body_received(int count)
{
  // Saturates at INT_MAX instead of overflowing.
  body_bytes_received = body_bytes_received > INT_MAX - count ? INT_MAX : body_bytes_received + count;
}

int zorv_http_data_processor_oline::step_plain_body(const char *bytes, int count)
{
  int n = count;
  // With a Content-Length only its remaining bytes are taken, leaving the rest for the next
  // message: length 10 with 4 received and 20 bytes given passes 6 and ends the message. With
  // length_announced -1 every byte is body, and the message never ends in this step.
  if (length_announced >= 0 && length_announced - body_bytes_received < n)
    n = length_announced - body_bytes_received;
  if (n > 0)
  {
    if (!call_content_data(bytes, n))
      return fatal();
    if (processor_finished)
      return 0;
    add_body_received(n);
  }
  if (length_announced >= 0 && body_bytes_received >= length_announced)
  {
    int result = end_of_incoming_message();
    if (result <= 0)
      return result;
  }
  return n;
}

int zorv_http_data_processor_oline::step_chunked_body(const char *bytes, int count)
{
  // chunk_state: 1 waits for a size line, 2 passes chunk data with chunk_left bytes still due, 3
  // waits for the empty line after the data, 0 follows the last chunk.
  if (chunk_state == 2)
  {
    int n = count < chunk_left ? count : chunk_left;
    if (!call_content_data(bytes, n))
      return fatal();
    if (processor_finished)
      return 0;
    add_body_received(n);
    chunk_left -= n;
    if (chunk_left == 0)
      chunk_state = 3;
    return n;
  }
  int used = read_line(bytes, count);
  if (used < 0)
    return fail_received(line_too_long);
  if (!line_complete)
    return used;
  int size = 0;
  // In state 3 only an empty line is valid; otherwise the line must hold a size. Example:
  // "5\r\nhello\r\n0\r\n\r\n" passes "hello", and the zero size ends the message, leaving the last
  // empty line to step_head as the trailer's end.
  int good = chunk_state == 3 ? line_used == 0 : (line_used > 0 && parse_chunk_size(line, &size));
  clear_line();
  if (!good)
    return -1;
  if (chunk_state == 3)
  {
    chunk_state = 1;
    return used;
  }
  if (size > 0)
  {
    chunk_left = size;
    chunk_state = 2;
    return used;
  }
  // A zero size is the last chunk; any trailer lines that follow are dropped by step_head.
  chunk_state = 0;
  in_trailer = 1;
  int result = end_of_incoming_message();
  if (result <= 0)
    return result;
  return used;
}

// ---- Header fields ----

int zorv_http_data_processor_oline::header_line_parse(const char *text)
{
  // The first line of each message resets the per-message state. A line starting with "HTTP/" in
  // any case is a response line; anything else is a request line.
  if (!message_begun)
  {
    reset_message();
    message_begun = 1;
    line_count = 1;
    first_line.set(text);
    if (strncasecmp(text, "HTTP/", 5) == 0)
    {
      if (parse_response_line(text))
        return 0;
      http_warning("Warning in zorv_http_data_processor_oline::header_line_parse(), failed to parse response line '",
                   text, "'.", LOG_PROTOCOL);
      return 1;
    }
    return parse_request_line(text) ? 0 : 1;
  }
  // A later Content-Length replaces an earlier one, and fields not named below are ignored.
  const char *value = next_arg(text);
  if (same_word(text, "Content-Length:"))
  {
    int length = -1;
    // A missing, unparsable or negative length rejects the message.
    if (!value || !parse_integer(value, &length) || length < 0)
    {
      http_warning("Warning in zorv_http_data_processor_oline::header_line_parse(), got bad content length, line: ",
                   text, nullptr, LOG_PROTOCOL);
      return 1;
    }
    length_announced = length;
    return 0;
  }
  if (same_word(text, "Content-Type:"))
  {
    if (!value)
    {
      http_warning("Warning in zorv_http_data_processor_oline::header_line_parse(), got bad content type line: ",
                   text, nullptr, LOG_PROTOCOL);
      return 2;
    }
    http_copy_text(content_type, value, HTTP_CONTENT_TYPE_SIZE);
    content_code = parse_content_type(value);
    return 0;
  }
  if (same_word(text, "Connection:"))
    return parse_connection_field(text, value);
  if (same_word(text, "Expect:"))
    return parse_expect_field(text, value);
  if (same_word(text, "Transfer-Encoding:"))
    return parse_transfer_encoding_field(text, value);
  if (same_word(text, "Host:"))
    return parse_host_field(text, value);
  // Cookie fields never fail the head; their value goes to parse_cookie_header, which ignores a
  // null.
  if (same_word(text, "Cookie:"))
    parse_cookie_header(value);
  return 0;
}

int zorv_http_data_processor_oline::parse_connection_field(const char *whole, const char *value)
{
  if (!value)
  {
    http_warning("Warning in zorv_http_data_processor_oline::header_line_parse(), got bad Connection: line: ", whole,
                 nullptr, LOG_PROTOCOL);
    return 2;
  }
  zorv_text_buffer words;
  value_with_blanks(&words, value);
  for (const char *w = first_word(words.text()); w; w = next_arg(w))
  {
    // A close on a request (status still 0) is answered and then closes, and is recorded as asked
    // for. On a response it closes once the exchange ends, as end_of_incoming_message checks.
    if (same_word(w, "close"))
    {
      if (status_code == 0)
      {
        close_when_answered = 1;
        close_requested = 1;
      }
      else
        close_when_exchanged = 1;
    }
    else if (!same_word(w, "te") && !same_word(w, "keep-alive"))
      http_warning("Warning in zorv_http_data_processor_oline::header_line_parse(), got questionable Connection: "
                   "line: ",
                   whole, nullptr, LOG_NOTE);
  }
  return 0;
}

int zorv_http_data_processor_oline::parse_expect_field(const char *whole, const char *value)
{
  // Only a word that is 100-continue counts, with any ";" parameters cut off; words longer than
  // the buffer are cut to its size. A field without such a word returns 2.
  for (const char *w = value ? first_word(value) : nullptr; w; w = next_arg(w))
  {
    char word[HTTP_SHORT_TEXT_SIZE];
    copy_word(word, w, sizeof(word));
    char *semicolon = strchr(word, ';');
    if (semicolon)
      *semicolon = 0;
    if (same_word(word, "100-continue"))
    {
      expect_100_received = 1;
      return 0;
    }
  }
  http_warning("Warning in zorv_http_data_processor_oline::header_line_parse(), got bad Expect: line: ", whole, nullptr,
               LOG_PROTOCOL);
  return 2;
}

int zorv_http_data_processor_oline::parse_transfer_encoding_field(const char *whole, const char *value)
{
  if (!value)
  {
    http_warning("Warning in zorv_http_data_processor_oline::header_line_parse(), got bad transfer encoding line: ",
                 whole, nullptr, LOG_PROTOCOL);
    return 2;
  }
  zorv_text_buffer words;
  value_with_blanks(&words, value);
  http_copy_text(transfer_encoding, words.text(), HTTP_TEXT_SIZE);
  // Chunked decoding starts only when chunked is the first listed coding; has_body still sees the
  // whole stored list.
  if (same_word(first_word(transfer_encoding), "chunked"))
  {
    chunked_input = 1;
    chunk_state = 1;
  }
  return 0;
}

int zorv_http_data_processor_oline::parse_host_field(const char *whole, const char *value)
{
  if (!value)
  {
    http_warning("Warning in zorv_http_data_processor_oline::header_line_parse(), got empty host line '", whole, "'.",
                 LOG_NOTE);
    return 2;
  }
  char given[HTTP_TEXT_SIZE];
  http_copy_text(given, value, HTTP_TEXT_SIZE);
  // A second Host with a different value fails with 2, also against a host taken from an absolute
  // request target; repeating the same value passes.
  if (host_received[0] && strcmp(host_received, given) != 0)
    return 2;
  http_copy_text(host_received, given, HTTP_TEXT_SIZE);
  return 0;
}

// ---- Start lines ----

int zorv_http_data_processor_oline::parse_response_line(const char *text)
{
  first_line.set(text);
  // Example: "HTTP/1.1 200 OK" gives version 11, status 200 and reason "OK". The status must be a
  // positive decimal; characters glued to it, as in "200x", are skipped, and a missing reason
  // phrase fails the line.
  const char *p = copy_word(version_text_received, text, HTTP_SHORT_TEXT_SIZE);
  version_number = try_extract_http_version_number(version_text_received);
  p = skip_blanks(p);
  if (*p < '0' || *p > '9')
    return 0;
  char *end = nullptr;
  long value = strtol(p, &end, 10);
  if (value <= 0 || value > INT_MAX)
    return 0;
  status_code = (int)value;
  while (*end && !is_blank(*end))
    end++;
  p = skip_blanks(end);
  if (!*p)
    return 0;
  http_copy_text(reason_phrase, p, HTTP_TEXT_SIZE);
  return 1;
}

int zorv_http_data_processor_oline::parse_request_line(const char *text)
{
  const char *p = copy_word(method_received, skip_blanks(text), HTTP_SHORT_TEXT_SIZE);
  p = skip_blanks(p);
  if (!*p)
    return 0;
  zorv_text_buffer target;
  while (*p && !is_blank(*p))
    target.append_char(*p++);
  p = skip_blanks(p);
  if (!*p)
    return 0;
  char version_word[HTTP_SHORT_TEXT_SIZE];
  copy_word(version_word, p, HTTP_SHORT_TEXT_SIZE);
  const char *t = target.text();
  while (*t == '/')
    t++;
  const char *question = strchr(t, '?');
  if (question)
  {
    http_copy_text(query_received, question + 1, HTTP_TEXT_SIZE);
    target.truncate((int)(question - target.text()));
  }
  const char *scheme_end = strstr(t, "://");
  if (scheme_end && scheme_end[3])
  {
    const char *host_start = scheme_end + 3;
    const char *slash = strchr(host_start, '/');
    if (slash)
    {
      http_copy_text(path_received, slash + 1, HTTP_TEXT_SIZE);
      target.truncate((int)(slash - target.text()));
    }
    http_copy_text(host_received, host_start, HTTP_TEXT_SIZE);
  }
  else
    http_copy_text(path_received, t, HTTP_TEXT_SIZE);
  http_copy_text(version_text_received, version_word, HTTP_SHORT_TEXT_SIZE);
  version_number = try_extract_http_version_number(version_word);
  return 1;
}

// Returns 10 for 1.0, 11 for 1.1, 0 for versions below 1.0 such as "HTTP/0.9", and 20 for anything
// else, such as "HTTP/2", a missing prefix or an unreadable number.
int zorv_http_data_processor_oline::try_extract_http_version_number(const char *text)
{
  if (!text || strncasecmp(text, "HTTP/", 5) != 0)
  {
    http_warning("Warning in zorv_http_data_processor_oline::try_extract_http_version_number(), got bad http version '",
                 text, "'.", LOG_PROTOCOL);
    return 20;
  }
  const char *number = text + 5;
  if (same_word(number, "1.0"))
    return 10;
  if (same_word(number, "1.1"))
    return 11;
  double value = strtod(number, nullptr);
  if (value <= 0)
    return 20;
  if (value < 1.0 - 0.000001)
    return 0;
  return 20;
}

// ---- Message state ----

int zorv_http_data_processor_oline::has_body()
{
  // Responses with a no-body status, and responses to a HEAD sent from here, have no body.
  // Otherwise HTTP/1.1 or later with a coding other than identity, or a positive Content-Length,
  // means a body. A response without Content-Length reads to the close; a request without one has
  // no body.
  if (status_code > 0 && (status_has_no_body(status_code) || strcmp(method_sent, "HEAD") == 0))
    return 0;
  if (version_number > 10 && transfer_encoding[0] && !list_has_word(transfer_encoding, "identity"))
    return 1;
  if (length_announced > 0)
    return 1;
  return length_announced == -1 && status_code > 0;
}

int zorv_http_data_processor_oline::headers_complete()
{
  // A server sends 100 Continue before the owner sees the head when a 1.1 or later request expects
  // it or is a PUT or POST, unless 1.0 mode is on.
  if (status_code == 0 && version_number > 10 && !http_1_0_mode &&
      (expect_100_received || strcmp(method_received, "PUT") == 0 || strcmp(method_received, "POST") == 0))
  {
    if (!send_response_100())
      return 0;
  }
  // Without an event handler the head fails. Otherwise the handler's answer becomes the result, so
  // a 0 from it makes the processor fatal.
  if (!events)
    return 0;
  return events->message_received(this);
}
