// The HTTP engine's writers, cookies and parsers, driven with byte strings.
// Index, in file order: the writers (requests, credentials, bodies,
// responses, refused control bytes and heads); cookies; content types; the
// client's parsing (lengths, chunks, statuses without a body, closes, bad
// start lines, questionable headers, long lines, the bounds, versions);
// request lines and the server side.
#include <gtest/gtest.h>

#include <string>

#include "http_data_processor_oline.h"
#include "http_test_support.h"
#include "log_capture.h"

namespace
{
const std::string crlf = "\r\n";

TEST(HttpWriters, GetEscapesPathAndWritesHeadInOrder)
{
  // The recorder starts with client mode off; starting a request turns it on, as the check after
  // the head shows.
  http_recorder r(0);
  // Asked for before the head is written, so the head carries Connection: close and the exchange
  // is marked to end after this message.
  r.p.request_close();
  // The path is percent-escaped with lowercase hex: the space becomes %20 and the 0x7f byte %7f,
  // while slashes and dots pass through unchanged.
  ASSERT_EQ(1, r.p.start_http_GET("example.test", "/dir/a b\x7f.ogg"));
  EXPECT_EQ("GET /dir/a%20b%7f.ogg HTTP/1.1\r\nHost: example.test\r\nContent-Length: 0\r\n"
            "Accept-Encoding: identity\r\nConnection: close\r\n\r\n",
            r.drain());
  EXPECT_EQ(1, r.p.client_mode());
  EXPECT_EQ(1, r.p.close_after_exchange());
  EXPECT_STREQ("GET", r.p.sent_method());
  // The exchange is agreed to end: further writers refuse.
  EXPECT_EQ(0, r.p.start_http_GET("example.test", "/"));
}

TEST(HttpWriters, EmptyPathKeepOpenAndCredentials)
{
  http_recorder r(0);
  // Returns 1 because both fields fit; the Authorization line then carries them in Basic form
  // right after Content-Length.
  EXPECT_EQ(1, r.p.set_credentials("user", "pass"));
  // Adds the Expect: 100-continue line, written last before the empty line.
  r.p.set_expect_100_on_send(1);
  // A null host is written as the text (null), and an empty path is written as /.
  ASSERT_EQ(1, r.p.start_http_HEAD(nullptr, ""));
  EXPECT_EQ("HEAD / HTTP/1.1\r\nHost: (null)\r\nContent-Length: 0\r\nAuthorization: Basic dXNlcjpwYXNz\r\n"
            "Accept-Encoding: identity\r\nExpect: 100-continue\r\n\r\n",
            r.drain());
  // No close was requested, so in HTTP/1.1 the exchange is left open.
  EXPECT_EQ(0, r.p.close_after_exchange());
  // HTTP/1.0 mode never keeps the connection open.
  http_recorder old(0);
  // Even without request_close, HTTP/1.0 mode writes the 1.0 version and a Connection: close line.
  old.p.set_http_1_0_mode(1);
  old.p.start_http_GET("h", "/x");
  EXPECT_EQ("GET /x HTTP/1.0\r\nHost: h\r\nContent-Length: 0\r\nAccept-Encoding: identity\r\nConnection: close\r\n\r\n",
            old.drain());
}

TEST_F(LogCapture, HttpCredentialsTooLongAreCutAndThePasswordIsNotLogged)
{
  http_recorder r(0);
  std::string long_name(70, 'n');
  std::string long_pass = "secret" + std::string(70, 'p');
  // Both texts are longer than their fields, so the setter reports 0 but still stores each one cut
  // to 63 characters.
  EXPECT_EQ(0, r.p.set_credentials(long_name.c_str(), long_pass.c_str()));
  EXPECT_EQ(63u, strlen(r.p.user_name()));
  EXPECT_EQ(63u, strlen(r.p.password()));
  // The cut user name appears in the log in full, while no part of the password does.
  EXPECT_TRUE(logged(long_name));
  EXPECT_FALSE(logged("secret"));
}

TEST(HttpWriters, PostBodyWithLengthAndChunked)
{
  http_recorder r(0);
  r.tx_body = "hello world";
  // The declared length 11 goes into Content-Length, and the body is pulled from tx_body through
  // content_body_get_tx_data right after the head.
  ASSERT_EQ(1, r.p.start_http_POST("h", "/a b", HTTP_CONTENT_JSON, 11));
  EXPECT_EQ("POST /a b HTTP/1.1\r\nHost: h\r\nContent-Type: application/json; charset=utf-8\r\n"
            "Content-Length: 11\r\nAccept-Encoding: identity\r\n\r\nhello world",
            r.drain());
  // All 11 declared bytes were sent, so nothing is still owed.
  EXPECT_EQ(0, r.p.outgoing_body_remaining());

  http_recorder c(0);
  c.p.set_chunked_output_allowed(1);
  c.tx_body = std::string(20000, 'x');
  // Type 99 is written as binary/unknown, and length -1 with chunked output allowed selects
  // Transfer-Encoding: chunked instead of Content-Length.
  ASSERT_EQ(1, c.p.start_http_POST("h", "/", 99, -1));
  std::string out = c.drain();
  EXPECT_NE(std::string::npos, out.find("Content-Type: binary/unknown; charset=utf-8\r\nTransfer-Encoding: chunked\r\n"));
  size_t body = out.find("\r\n\r\n") + 4;
  // Chunks hold at most 8192 bytes: hex 2000 is 8192 and e20 is 3616, so 8192 + 8192 + 3616 =
  // 20000. The zero chunk and an empty trailer then end the body.
  EXPECT_EQ("2000\r\n" + std::string(8192, 'x') + "\r\n2000\r\n" + std::string(8192, 'x') + "\r\n" + "e20\r\n" +
                std::string(3616, 'x') + "\r\n0\r\n\r\n",
            out.substr(body));
}

TEST_F(LogCapture, HttpWriterRefusesWhileTheBodyIsUnfinished)
{
  http_recorder r(0);
  r.tx_body = "abc";
  // With tx_end at 0, the callback answers 0 once tx_body is used up, meaning no bytes yet rather
  // than the end of the body.
  r.tx_end = 0;
  EXPECT_EQ(1, r.p.start_http_POST("h", "/", HTTP_CONTENT_TEXT_PLAIN, 10));
  // Ten bytes were declared and three delivered, so 10 - 3 = 7 are still owed.
  EXPECT_EQ(7, r.p.outgoing_body_remaining());
  // A new message is refused while body bytes are still owed, and the refusal is logged under the
  // writer's name.
  EXPECT_EQ(0, r.p.start_http_GET("h", "/"));
  EXPECT_TRUE(logged("Error in zorv_http_data_processor_oline, attempt to 'start_http_GET' without completing "
                     "previous message."));
  // A body that ends short of its length fails the send.
  r.tx_end = 1;
  char buffer[16];
  // The callback's -1, given while 7 bytes are still owed, comes back as -1 from get_tx_data.
  EXPECT_EQ(-1, r.p.get_tx_data(buffer, sizeof(buffer)));
}

TEST(HttpWriters, FixedResponses)
{
  // Each case pairs a writer with the start of the head it must produce; all of these heads end
  // with Content-Length: 0 and no Connection line, and a null or empty text adds nothing.
  struct
  {
    int (*write)(zorv_http_data_processor_oline *);
    const char *start;
  } cases[] = {
      {[](zorv_http_data_processor_oline *p) { return p->send_response_100(); }, "HTTP/1.1 100 continue\r\n"},
      {[](zorv_http_data_processor_oline *p) { return p->send_response_301("/new"); },
       "HTTP/1.1 301 Moved Permanently\r\nLocation: /new\r\n"},
      {[](zorv_http_data_processor_oline *p) { return p->send_response_413(nullptr); },
       "HTTP/1.1 413 Content Body Too Large\r\n"},
      {[](zorv_http_data_processor_oline *p) { return p->send_response_415(""); },
       "HTTP/1.1 415 Content Body in Unsupported Format\r\n"},
      {[](zorv_http_data_processor_oline *p) { return p->send_response_501(); }, "HTTP/1.1 501 Unimplemented\r\n"},
  };
  for (auto &c : cases)
  {
    http_recorder r(0);
    ASSERT_EQ(1, c.write(&r.p));
    EXPECT_EQ(std::string(c.start) + "Content-Length: 0\r\n\r\n", r.drain()) << c.start;
  }
  http_recorder r(0);
  // A null text adds nothing to the 400, but unlike the other fixed responses its head ends with
  // Connection: close.
  ASSERT_EQ(1, r.p.send_response_400(nullptr));
  EXPECT_EQ("HTTP/1.1 400 Bad request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n", r.drain());
  // Sending the 400 leads the processor to call close_connection once.
  EXPECT_EQ(1, r.closes);
}

TEST(HttpWriters, ResponseWithBodyAndCookieLine)
{
  http_recorder r(0);
  // The prefix is accepted (1) and is put before the outgoing cookie's key.
  ASSERT_EQ(1, r.p.set_cookie_prefix("app_"));
  // The Set-Cookie line shows the key as app_a, then Domain d, Path=/ and Max-Age 300; with these
  // arguments it also carries HttpOnly and Secure.
  r.p.set_outgoing_cookie("a", "b", "d", 300, 1);
  r.tx_body = "<p>";
  // The Set-Cookie line comes after Content-Length and before the empty line, followed by the
  // three body bytes from tx_body.
  ASSERT_EQ(1, r.p.send_response(200, HTTP_CONTENT_TEXT_HTML, 3, "OK"));
  EXPECT_EQ("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: 3\r\n"
            "Set-Cookie: app_a=b; Domain=d; Path=/; Max-Age=300; HttpOnly; Secure\r\n\r\n<p>",
            r.drain());
  // Nothing agreed to close: the connection stays.
  EXPECT_EQ(0, r.closes);
}

// A head writer refuses a field that could end its line early and a head
// that does not fit, queues nothing and can be used again afterwards.
TEST_F(LogCapture, HttpWritersRefuseControlBytesAndOverlongHeads)
{
  // A 6000-character host is more than a head writer accepts, so it triggers the head-too-long
  // refusal rather than the control-byte one.
  std::string long_host(6000, 'h');
  struct
  {
    const char *what;
    int (*write)(zorv_http_data_processor_oline *, const std::string &);
    std::string field;
    const char *fault;
  } cases[] = {
      {"host", [](zorv_http_data_processor_oline *p, const std::string &f) { return p->start_http_GET(f.c_str(), "/"); },
       "h\r\nX-Evil: 1", "start_http_GET(), control byte in a header field."},
      {"long host",
       [](zorv_http_data_processor_oline *p, const std::string &f) { return p->start_http_GET(f.c_str(), "/"); },
       long_host, "start_http_GET(), head too long."},
      {"head path",
       [](zorv_http_data_processor_oline *p, const std::string &f) { return p->start_http_HEAD("h", f.c_str()); },
       "/a\nb", "start_http_HEAD(), control byte in a header field."},
      {"location",
       [](zorv_http_data_processor_oline *p, const std::string &f) { return p->send_response_301(f.c_str()); },
       "/new\r\nSet-Cookie: x=y", "send_response_301(), control byte in a header field."},
      {"reason",
       [](zorv_http_data_processor_oline *p, const std::string &f) {
         // The reason phrase holds byte 0x01, a control byte other than CR or LF, which is refused
         // as well.
         return p->send_response(200, HTTP_CONTENT_TEXT_PLAIN, 0, f.c_str());
       },
       "OK\x01", "send_response(), control byte in a header field."},
      {"cookie value",
       [](zorv_http_data_processor_oline *p, const std::string &f) {
         // The bad value is stored without complaint; the refusal comes only when send_response
         // writes the Set-Cookie line.
         p->set_outgoing_cookie("a", f.c_str(), "d", 60, 0);
         return p->send_response(200, HTTP_CONTENT_TEXT_PLAIN, 0, "OK");
       },
       "b\r\nX: 1", "send_response(), control byte in a header field."},
  };
  for (auto &c : cases)
  {
    http_recorder r(0);
    // Close is requested first, so the checks after the write can show that a refused head records
    // no close.
    r.p.request_close();
    EXPECT_EQ(0, c.write(&r.p, c.field)) << c.what;
    // Nothing at all is queued, not even the part of the head that comes before the bad field.
    EXPECT_EQ("", r.drain()) << c.what;
    EXPECT_TRUE(logged(std::string("Error in zorv_http_data_processor_oline::") + c.fault)) << c.what;
    EXPECT_EQ(0, r.p.close_after_exchange()) << c.what;
    EXPECT_EQ(0, r.p.close_after_response()) << c.what;
  }
  // A GET path is escaped, so its control bytes are harmless.
  http_recorder r(0);
  // The CR and LF in the path become %0d%0a, so the request line stays whole.
  ASSERT_EQ(1, r.p.start_http_GET("h", "/a\r\nb"));
  EXPECT_EQ(0u, r.drain().find("GET /a%0d%0ab HTTP/1.1\r\n"));
}

TEST(HttpCookies, IncomingHeaderWithPrefix)
{
  zorv_http_data_processor_oline p;
  ASSERT_EQ(1, p.set_cookie_prefix("app_"));
  // Only keys that start with the prefix count, and the prefix is compared without regard to case,
  // so APP_x matches app_ while other is dropped: two cookies.
  EXPECT_EQ(2, p.parse_cookie_header("app_sid=1; other=2; APP_x=3"));
  // Lookups take the key without its prefix.
  EXPECT_STREQ("1", p.get_incoming_cookie("sid"));
  // Key matching ignores case, so X finds the cookie stored from APP_x.
  EXPECT_STREQ("3", p.get_incoming_cookie("X"));
  EXPECT_EQ(nullptr, p.get_incoming_cookie("other"));
  // Removal also matches keys without regard to case.
  p.remove_incoming_cookie("SID");
  EXPECT_EQ(nullptr, p.get_incoming_cookie("sid"));
  // Empty and null headers both yield no cookies.
  EXPECT_EQ(0, p.parse_cookie_header(""));
  EXPECT_EQ(0, p.parse_cookie_header(nullptr));
}

TEST(HttpCookies, EmptyPrefixLeadingSemicolonAndValues)
{
  zorv_http_data_processor_oline p;
  // This header gives three cookies. The empty part before the semicolon gives an empty key and
  // value. a=b=c splits at the first equals sign. The space starts a new cookie, d, with no value.
  EXPECT_EQ(3, p.parse_cookie_header(";a=b=c d"));
  EXPECT_STREQ("", p.get_incoming_cookie(""));
  EXPECT_STREQ("b=c", p.get_incoming_cookie("a"));
  EXPECT_STREQ("", p.get_incoming_cookie("d"));
}

TEST_F(LogCapture, HttpCookieSettersRefuseLongTexts)
{
  zorv_http_data_processor_oline p;
  p.set_outgoing_cookie("Key", "1", nullptr, 5, 0);
  // A key that differs only in case replaces the existing cookie, so the list keeps one entry,
  // with value 2.
  p.set_outgoing_cookie("KEY", "2", nullptr, 5, 0);
  EXPECT_STREQ("2", p.get_outgoing_cookie("key"));
  ASSERT_NE(nullptr, p.outgoing_cookies());
  EXPECT_EQ(nullptr, p.outgoing_cookies()->next());

  // A setter refuses a text too long for its field and keeps the old one.
  zorv_http_cookie kept{};
  kept.set_value("2");
  zorv_http_cookie *c = &kept;
  std::string long_value = "token" + std::string(300, 'v');
  // The setter refuses with 0, and the earlier value stays.
  EXPECT_EQ(0, c->set_value(long_value.c_str()));
  EXPECT_STREQ("2", c->value());
  // A 64-character key and a 64-character domain are refused, as is a 32-character prefix on the
  // processor.
  EXPECT_EQ(0, c->set_key(std::string(64, 'k').c_str()));
  EXPECT_EQ(0, c->set_domain(std::string(64, 'd').c_str()));
  EXPECT_EQ(0, p.set_cookie_prefix(std::string(32, 'p').c_str()));
  // A null domain is accepted.
  EXPECT_EQ(1, c->set_domain(nullptr));
  // The set_key error quotes the refused key, while the set_value error leaves the value out, so
  // no token text reaches the log.
  EXPECT_TRUE(logged("Error in zorv_http_cookie::set_key() - incoming string '" + std::string(64, 'k') +
                     "' too long."));
  EXPECT_TRUE(logged("Error in zorv_http_cookie::set_value() - incoming string too long."));
  EXPECT_FALSE(logged("token"));
  // Expiring sets max_age to 0 and empties the value of the matching cookie; the key is matched
  // without regard to case.
  p.expire_cookie("key", "d");
  EXPECT_EQ(0, p.outgoing_cookies()->max_age());
  EXPECT_STREQ("", p.get_outgoing_cookie("key"));
}

TEST(HttpContentTypes, NamesAndParsing)
{
  EXPECT_STREQ("application/rss+xml", content_type_name(12));
  EXPECT_STREQ("binary/unknown", content_type_name(5));
  struct
  {
    const char *value;
    int code;
  } cases[] = {{"text/html; charset=utf-8", 2}, {"APPLICATION/JSON", 13}, {"text/plain\tx", 1},
               {"image/png", 99},               {"", 99},                {"application/jsonx", 99}};
  for (auto &c : cases)
    EXPECT_EQ(c.code, parse_content_type(c.value)) << c.value;
}

// --- Receiving ---

TEST(HttpParsing, ResponseWithLengthSplitAnywhere)
{
  // Two responses back to back: the first one's 5-byte body ends exactly where the second status
  // line begins, and the lowercase content-length header name is still recognised.
  std::string response = "HTTP/1.1 200 OK\r\ncontent-length: 5\r\n\r\nhelloHTTP/1.1 404 Not Found\r\n"
                          "Content-Length: 3\r\nContent-Type: text/plain; charset=x\r\n\r\nnah";
  // Splits at 1, 8, 15 and so on, so in turn the cut falls inside the status line, the header
  // names, the line ends and the bodies.
  for (size_t split = 1; split < response.size(); split += 7)
  {
    http_recorder r(1);
    ASSERT_EQ(1, r.feed(response.substr(0, split)));
    ASSERT_EQ(1, r.feed(response.substr(split)));
    EXPECT_EQ("hellonah", r.body);
    EXPECT_EQ(2, r.completes);
    EXPECT_EQ((std::vector<int>{200, 404}), r.statuses);
  }
  http_recorder r(1);
  // Feeding byte by byte must give the same result.
  EXPECT_EQ(1, r.feed_bytewise(response));
  EXPECT_EQ("hellonah", r.body);
  // The last response's fields are kept, and its charset=x parameter does not stop text/plain from
  // being recognised.
  EXPECT_EQ(HTTP_CONTENT_TEXT_PLAIN, r.p.content_type_code());
  EXPECT_EQ(11, r.p.version_code());
  EXPECT_STREQ("Not Found", r.p.reason());
}

TEST(HttpParsing, ChunkedBodyCompletesOnceAndSkipsTrailer)
{
  // The stray line end before the status line is skipped, and the chunk extension ;ext=1 is
  // ignored.
  std::string response = "\r\nHTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5;ext=1\r\nabcde\r\n"
                         "0\r\nX-Trailer: 1\r\n\r\n";
  http_recorder whole(1);
  EXPECT_EQ(1, whole.feed(response));
  http_recorder bytes(1);
  EXPECT_EQ(1, bytes.feed_bytewise(response));
  for (http_recorder *r : {&whole, &bytes})
  {
    EXPECT_EQ("abcde", r->body);
    EXPECT_EQ(1, r->completes);
    // There is only one head: the X-Trailer line is consumed without another message_received
    // call.
    EXPECT_EQ(1, r->heads);
    // Once the zero chunk and the trailer are read, no message is in progress.
    EXPECT_EQ(0, r->p.message_started());
  }
  // The next message parses normally after the trailer.
  EXPECT_EQ(1, whole.feed("\r\nHTTP/1.1 204 No Content\r\n\r\n"));
  EXPECT_EQ(2, whole.completes);
}

TEST(HttpParsing, BadChunkLinesFail)
{
  // In order: a size that is not hex, an empty size line, chunk data not followed by a line end,
  // hex 80000000 (2147483648, one past the largest int) and a size with too many digits for any
  // integer.
  const char *bodies[] = {"zz\r\n", "\r\n", "5\r\nabcdeX\r\n", "80000000\r\n", "ffffffffffffffffffff\r\n"};
  for (const char *b : bodies)
  {
    http_recorder r(1);
    EXPECT_EQ(-1, r.feed(std::string("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n") + b)) << b;
  }
  // The largest size an int holds is taken.
  http_recorder r(1);
  EXPECT_EQ(1, r.feed("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n7fffffff\r\nab"));
  // Two of the 0x7fffffff announced bytes arrived, so that count minus 2 remains.
  EXPECT_EQ(0x7fffffff - 2, r.p.chunk_remaining());
}

TEST(HttpParsing, NoBodyStatusesAndHeadAnswers)
{
  http_recorder r(1);
  // 204 and 304 carry no body whatever Content-Length says, so the second status line is read
  // straight after the first head and no bytes reach body.
  EXPECT_EQ(1, r.feed("HTTP/1.1 204 No Content\r\nContent-Length: 10\r\n\r\nHTTP/1.1 304 Same\r\n"
                      "Content-Length: 4\r\n\r\n"));
  EXPECT_EQ((std::vector<int>{204, 304}), r.statuses);
  EXPECT_EQ(2, r.completes);
  EXPECT_EQ("", r.body);

  http_recorder head(0);
  // After sending HEAD, the processor treats the answer as having no body.
  head.p.start_http_HEAD("h", "/");
  head.drain();
  // The Content-Length of 99 is not waited for; the response completes at the end of its head.
  EXPECT_EQ(1, head.feed("HTTP/1.1 200 OK\r\nContent-Length: 99\r\n\r\n"));
  EXPECT_EQ(1, head.completes);
}

TEST(HttpParsing, CloseDelimitedBodyAndAgreedClose)
{
  http_recorder r(1);
  // An HTTP/1.0 response with neither a length nor chunking has a body that runs until the
  // connection closes, so the parser stays in the body and never completes here.
  EXPECT_EQ(1, r.feed("HTTP/1.0 200 OK\r\n\r\nsome bytes"));
  EXPECT_EQ(1, r.p.in_body());
  EXPECT_EQ("some bytes", r.body);
  EXPECT_EQ(0, r.completes);

  http_recorder c(1);
  // Close is agreed before the request, so once the response completes the processor calls
  // close_connection.
  c.p.request_close();
  c.p.start_http_GET("h", "/");
  c.drain();
  EXPECT_EQ(1, c.feed("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"));
  EXPECT_EQ(1, c.closes);
  // The server's own "Connection: close" ends the exchange as well.
  http_recorder s(1);
  // close is found as one token in a comma list.
  EXPECT_EQ(1, s.feed("HTTP/1.1 200 OK\r\nConnection: keep-alive, close\r\nContent-Length: 0\r\n\r\n"));
  EXPECT_EQ(1, s.closes);
}

TEST_F(LogCapture, HttpClientRejectsBadStartLinesAndLengths)
{
  struct
  {
    const char *text;
    const char *message;
  } cases[] = {
      {"HTTP/1.1 200\r\n\r\n", "failed to parse response line 'HTTP/1.1 200'."},
      {"HTTP/1.1 0 Zero\r\n\r\n", "failed to parse response line"},
      {"HTTP/1.1 99999999999 Big\r\n\r\n", "failed to parse response line"},
      {"HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n", "got bad content length, line: Content-Length: -1"},
      {"HTTP/1.1 200 OK\r\nContent-Length: x\r\n\r\n", "got bad content length"},
      // A request line where a response was expected.
      {"GET / HTTP/1.1\r\n\r\n", nullptr},
  };
  for (auto &c : cases)
  {
    http_recorder r(1);
    EXPECT_EQ(-1, r.feed(c.text)) << c.text;
    // After any fatal error the processor is finished: later input and output both return -1.
    EXPECT_EQ(1, r.p.finished());
    EXPECT_EQ(-1, r.feed("more"));
    char buffer[10];
    EXPECT_EQ(-1, r.p.get_tx_data(buffer, sizeof(buffer)));
    if (c.message)
    {
      EXPECT_TRUE(logged(c.message)) << c.message;
    }
  }
  // A refused head or refused body bytes are fatal too.
  http_recorder refuse(1);
  // Returning 0 from message_received fails the message; returning 0 from content_data_received
  // does the same for body bytes.
  refuse.accept_head = 0;
  EXPECT_EQ(-1, refuse.feed("HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\nx"));
  http_recorder refuse_data(1);
  refuse_data.accept_data = 0;
  EXPECT_EQ(-1, refuse_data.feed("HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\nx"));
}

TEST(HttpParsing, QuestionableHeadersAreIgnoredByTheClient)
{
  http_recorder r(1);
  // Content-Length:10 leaves the length unset (-1), so the body runs to the connection's end. The
  // empty Content-Type and the Host, Expect and Connection: upgrade lines are ignored on the
  // client side as well.
  EXPECT_EQ(1, r.feed("HTTP/1.1 200 OK\r\nContent-Length:10\r\nContent-Type:\r\nHost:\r\nExpect: nothing\r\n"
                      "Connection: upgrade\r\nX-Other: 1\r\n\r\nabc"));
  EXPECT_EQ(-1, r.p.content_length());
  EXPECT_EQ("abc", r.body);
}

TEST(HttpParsing, LongLinesKeepTheirFieldsCut)
{
  http_recorder r(1);
  std::string reason(7000, 'r');
  // The start line is 13 + 7000 = 7013 characters, under the 8192 line bound, so it is accepted
  // but stored cut.
  EXPECT_EQ(1, r.feed("HTTP/1.1 200 " + reason + "\r\nContent-Length: 0\r\n\r\n"));
  EXPECT_EQ(6000, r.p.start_line().length());  // the text buffer's own bound
  // The reason phrase is cut to 255 characters.
  EXPECT_EQ(255u, strlen(r.p.reason()));
  EXPECT_EQ(1, r.completes);
}

namespace
{
const char *const line_ends[] = {"\r\n", "\n"};

// Lines after start, then filler header lines and the empty line, of
// exactly total bytes.
std::string block_of(std::string start, size_t total, const std::string &e)
{
  size_t least = 5 + 1 + e.size();  // "X-F: ", a character, the line end
  // The loop stops when start plus one final line end makes exactly total.
  while (start.size() + e.size() < total)
  {
    // Bytes still to fill with filler lines, keeping room for the closing line end.
    size_t room = total - e.size() - start.size();
    // Lines take at most 8000 bytes, under the 8192 bound. If a full 8000 would leave less than
    // one minimal line, the line takes room - least and the last gets one f. Example: a CRLF head
    // of 65536 starting with 36 bytes has room 65498, filled by eight 8000-byte lines and one of
    // 1498.
    size_t take = room < 8000 ? room : (room - 8000 < least ? room - least : 8000);
    // Each filler line is exactly take bytes: 5 for X-F: and its space, take - 5 - e.size()
    // letters, and the line end.
    start += "X-F: " + std::string(take - 5 - e.size(), 'f') + e;
  }
  // This final line end makes the empty line that closes the head or trailer.
  return start + e;
}

// A head of exactly total bytes holding a Content-Length of 2.
std::string head_of(size_t total, const std::string &e)
{
  // With CRLF the two fixed lines take 17 + 19 = 36 bytes; filler makes up the rest.
  return block_of("HTTP/1.1 200 OK" + e + "Content-Length: 2" + e, total, e);
}
}  // namespace

// A line holds up to 8192 characters, a head or a trailer up to 65536
// bytes; one more fails the message at once, naming the bound.
TEST_F(LogCapture, HttpReceivedLinesAndHeadsHaveBounds)
{
  // The failure text the processor both keeps and logs for an overlong line.
  const char *line_cause = "line longer than 8192 characters";
  for (const char *end : line_ends)
  {
    std::string e = end;
    for (int length : {8191, 8192, 8193})
    {
      // Each line here is exactly length characters without its line end: 8 + (length - 8) for the
      // header, 2 + (length - 2) for the chunk extension, 5 + (length - 5) for the trailer and 13
      // + (length - 13) for the start line.
      std::string header = "X-Long: " + std::string((size_t)length - 8, 'a');
      std::string extension = "2;" + std::string((size_t)length - 2, 'x');
      std::string trailer = "X-T: " + std::string((size_t)length - 5, 't');
      std::string chunked = "HTTP/1.1 200 OK" + e + "Transfer-Encoding: chunked" + e + e;
      struct
      {
        const char *kind;
        std::string response;
      } rows[] = {
          {"header line", "HTTP/1.1 200 OK" + e + header + e + "Content-Length: 2" + e + e + "ok"},
          {"start line", "HTTP/1.1 200 " + std::string((size_t)length - 13, 'r') + e + "Content-Length: 2" + e + e + "ok"},
          {"chunk-size line", chunked + extension + e + "ok" + e + "0" + e + e},
          {"trailer line", chunked + "2" + e + "ok" + e + "0" + e + trailer + e + e},
      };
      for (auto &r : rows)
      {
        for (int bytewise = 0; bytewise < 2; bytewise++)
        {
          SCOPED_TRACE(std::string(r.kind) + ", " + std::to_string(length) + (e.size() == 1 ? ", LF" : ", CRLF") +
                       (bytewise ? ", byte by byte" : ""));
          SetUp();
          http_recorder c(1);
          int result = bytewise ? c.feed_bytewise(r.response) : c.feed(r.response);
          // 8192 characters pass and 8193 fail, whatever the kind of line, line end or way of
          // feeding.
          if (length <= 8192)
          {
            EXPECT_EQ(1, result);
            EXPECT_EQ("ok", c.body);
            EXPECT_EQ(nullptr, c.p.rx_failure());
          }
          else
          {
            EXPECT_EQ(-1, result);
            // The failure is fatal, and its cause is kept in rx_failure.
            EXPECT_EQ(1, c.p.finished());
            EXPECT_STREQ(line_cause, c.p.rx_failure());
            EXPECT_TRUE(logged(line_cause)) << log();
          }
        }
      }
    }
    for (size_t total : {65535, 65536, 65537})
    {
      // head_of builds exactly total bytes, checked here, so 65536 sits right at the bound and
      // 65537 is one past it.
      std::string head = head_of(total, e);
      ASSERT_EQ(total, head.size());
      // Filler lines and an empty line of total bytes, counted from just after the zero chunk's
      // line.
      std::string trailer_block = block_of("", total, e);
      // A chunked response with a 2-byte body, whose trailer_block follows the zero-size line.
      std::string chunked = "HTTP/1.1 200 OK" + e + "Transfer-Encoding: chunked" + e + e + "2" + e + "ok" + e + "0" + e;
      struct
      {
        const char *kind;
        std::string response;
        size_t size;
        const char *cause;
      } rows[] = {
          {"head", head + "ok", total, "head longer than 65536 bytes"},
          {"trailer", chunked + trailer_block, total, "trailer longer than 65536 bytes"},
      };
      for (auto &r : rows)
      {
        for (int bytewise = 0; bytewise < 2; bytewise++)
        {
          SCOPED_TRACE(std::string(r.kind) + " of " + std::to_string(r.size) + (e.size() == 1 ? ", LF" : ", CRLF") +
                       (bytewise ? ", byte by byte" : ""));
          SetUp();
          http_recorder c(1);
          int result = bytewise ? c.feed_bytewise(r.response) : c.feed(r.response);
          if (r.size <= 65536)
          {
            EXPECT_EQ(1, result);
            EXPECT_EQ("ok", c.body);
            EXPECT_EQ(1, c.completes);
          }
          else
          {
            EXPECT_EQ(-1, result);
            EXPECT_STREQ(r.cause, c.p.rx_failure());
            EXPECT_TRUE(logged(r.cause)) << log();
          }
        }
      }
    }
  }
  // Each head is counted on its own: two heads at the bound in a row pass.
  http_recorder twice(1);
  EXPECT_EQ(1, twice.feed(head_of(65536, "\r\n") + "ok" + head_of(65536, "\r\n") + "ok"));
  EXPECT_EQ("okok", twice.body);
  // A server answers a request line past the bound with a 400.
  http_recorder server(0);
  // On the server side the overlong line gives 0 instead of -1, with a 400 queued and the same
  // cause kept.
  EXPECT_EQ(0, server.feed("GET /" + std::string(9000, 'p') + " HTTP/1.1\r\n\r\n"));
  EXPECT_EQ(0u, server.drain().find("HTTP/1.1 400 Bad Request\r\n"));
  EXPECT_STREQ(line_cause, server.p.rx_failure());
}

TEST(HttpParsing, VersionCodes)
{
  zorv_http_data_processor_oline p;
  struct
  {
    const char *text;
    int code;
  } cases[] = {{"HTTP/1.0", 10}, {"http/1.1", 11}, {"HTTP/0.9", 0}, {"HTTP/2", 20},
               {"HTTP/x", 20},   {"HTTP/-1", 20},  {"FTP/1.1", 20}, {"HTTP/0.9999999", 20}};
  for (auto &c : cases)
    EXPECT_EQ(c.code, p.try_extract_http_version_number(c.text)) << c.text;
}

TEST(HttpParsing, RequestLines)
{
  struct
  {
    const char *line;
    int ok;
    const char *method, *host, *path, *query;
    int version;
  } cases[] = {
      {"GET /a/b.txt HTTP/1.1", 1, "GET", "", "a/b.txt", "", 11},
      {"POST ///x?y=1&z HTTP/1.0", 1, "POST", "", "x", "y=1&z", 10},
      {"GET http://host.test/p/q?r HTTP/1.1", 1, "GET", "host.test", "p/q", "r", 11},
      {"GET http:// HTTP/1.1", 1, "GET", "", "http://", "", 11},
      {"GET /x?", 0, "", "", "", "", 0},
      {"GET", 0, "", "", "", "", 0},
  };
  for (auto &c : cases)
  {
    zorv_http_data_processor_oline p;
    ASSERT_EQ(c.ok, p.parse_request_line(c.line)) << c.line;
    if (!c.ok)
      continue;
    EXPECT_STREQ(c.method, p.method());
    EXPECT_STREQ(c.host, p.host());
    EXPECT_STREQ(c.path, p.path());
    EXPECT_STREQ(c.query, p.query());
    EXPECT_EQ(c.version, p.version_code());
  }
}

TEST(HttpServerSide, RequestsWithCookiesAndKeepAlive)
{
  http_recorder r(0);
  // Two requests in one feed: a GET with a Cookie header and no body, then a POST whose 3-byte
  // body is delivered.
  EXPECT_EQ(1, r.feed("GET /a HTTP/1.1\r\nHost: h\r\nCookie: s=1; t=2\r\n\r\n"
                      "POST /b HTTP/1.1\r\nHost: h\r\nContent-Length: 3\r\n\r\nxyz"));
  EXPECT_EQ(2, r.heads);
  EXPECT_EQ(2, r.completes);
  EXPECT_EQ("xyz", r.body);
  // No prefix is set, so every cookie in the header is kept.
  EXPECT_STREQ("2", r.p.get_incoming_cookie("t"));
  // The POST was answered with 100 continue first.
  EXPECT_EQ("HTTP/1.1 100 continue\r\nContent-Length: 0\r\n\r\n", r.drain());
}

TEST(HttpServerSide, BadRequestGets400AndInputIsDiscarded)
{
  // In order: a repeated Host, an absolute URL whose host differs from the Host header, a
  // non-numeric Content-Length, a request line without a version, and a status line sent to a
  // server.
  const char *requests[] = {
      "GET / HTTP/1.1\r\nHost: a\r\nHost: b\r\n\r\n",
      "GET http://a/x HTTP/1.1\r\nHost: b\r\n\r\n",
      "GET / HTTP/1.1\r\nContent-Length: nope\r\n\r\n",
      "GET /\r\n\r\n",
      "HTTP/1.1 200 OK\r\n\r\n",
  };
  for (const char *request : requests)
  {
    http_recorder r(0);
    // A valid request follows each bad one, to show that input after the bad head is discarded.
    std::string input = std::string(request) + "GET /next HTTP/1.1\r\n\r\n";
    int result = r.feed(input);
    // rfind at position 0 tests whether the text starts with HTTP/.
    if (std::string(request).rfind("HTTP/", 0) == 0)
    {
      // A response sent to a server is a protocol error, not a bad header.
      EXPECT_EQ(-1, result);
      continue;
    }
    EXPECT_EQ(0, result) << request;
    EXPECT_EQ(1, r.p.discarding());
    // Neither the bad head nor the request after it reaches message_received.
    EXPECT_EQ(0, r.heads);
    EXPECT_EQ("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n", r.drain());
    EXPECT_EQ(1, r.closes);
    EXPECT_EQ(1, r.p.finished());
    EXPECT_EQ(-1, r.feed("x"));
  }
}

TEST(HttpServerSide, LineEndsOfEveryKind)
{
  // The first text uses bare LF; the second ends its lines with LF CR pairs, then the next request
  // with CR LF.
  const char *requests[] = {"GET /x HTTP/1.1\n\nGET /y HTTP/1.1\n\n", "GET /x HTTP/1.1\n\rHost: h\n\r\n\r"
                                                                      "GET /y HTTP/1.1\r\n\r\n"};
  for (const char *request : requests)
  {
    http_recorder r(0);
    EXPECT_EQ(1, r.feed(request));
    // A lone line end at the very end waits for the next byte.
    EXPECT_GE(r.completes, 1) << request;
    // The extra line end lets the last request finish, giving two completions.
    r.feed("\r\n");
    EXPECT_EQ(2, r.completes) << request;
  }
}
}  // namespace
