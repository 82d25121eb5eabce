// The HTTP processor's cookies: "Cookie:" fields of received requests and
// the "Set-Cookie:" lines of every written head.
#include <string.h>

#include <utility>

#include "http_cookie.h"
#include "http_data_processor_oline.h"
#include "word_parse.h"

int zorv_http_data_processor_oline::set_cookie_prefix(const char *text)
{
  return http_cookie_set_field(cookie_prefix, sizeof(cookie_prefix), text, "set_cookie_prefix()", 1);
}

void zorv_http_data_processor_oline::set_outgoing_cookie(const char *key, const char *value, const char *domain,
                                                         int max_age, int secure)
{
  zorv_http_cookie_list_set(&cookies_out, key, value, domain, max_age, secure);
}

void zorv_http_data_processor_oline::expire_cookie(const char *key, const char *domain)
{
  // Queues the key with an empty value and a zero age, so write_cookie_lines emits Max-Age=0 for
  // it, without Secure.
  zorv_http_cookie_list_set(&cookies_out, key, "", domain, 0, 0);
}

const char *zorv_http_data_processor_oline::get_incoming_cookie(const char *key)
{
  zorv_http_cookie *cookie = zorv_http_cookie_list_find(cookies_in, key);
  // Null when no received cookie has the key.
  return cookie ? cookie->value() : nullptr;
}

const char *zorv_http_data_processor_oline::get_outgoing_cookie(const char *key)
{
  zorv_http_cookie *cookie = zorv_http_cookie_list_find(cookies_out, key);
  return cookie ? cookie->value() : nullptr;
}

void zorv_http_data_processor_oline::remove_incoming_cookie(const char *key)
{
  zorv_http_cookie_list_remove(&cookies_in, key);
}

// Splits the field into tokens at blanks and semicolons. In each token the first '=' ends the name
// and any later '=' stays in the value, so "a=b=c" stores "a" with "b=c", and a token without '='
// gets an empty value. Returns the number of tokens stored, duplicates included.
int zorv_http_data_processor_oline::parse_cookie_header(const char *text)
{
  // A null or empty field stores nothing.
  if (!text || !text[0])
    return 0;
  int stored = 0;
  int prefix_length = (int)strlen(cookie_prefix);
  const char *p = text;
  while (*p)
  {
    zorv_text_buffer name;
    zorv_text_buffer value;
    int in_value = 0;
    for (; *p && *p != ' ' && *p != ';'; p++)
    {
      if (!in_value && *p == '=')
        in_value = 1;
      else if (in_value)
        value.append_char(*p);
      else
        name.append_char(*p);
    }
    while (*p == ' ' || *p == ';')
      p++;
    // With an empty prefix every name is kept as it is; otherwise only names that
    // word_prefix_length matches are kept, with the prefix's length cut off the front, capped at
    // the name's length.
    if (prefix_length == 0 || word_prefix_length(cookie_prefix, name.text()) > 0)
    {
      int skip = prefix_length < name.length() ? prefix_length : name.length();
      zorv_http_cookie_list_set(&cookies_in, name.text() + skip, value.text(), "", 0, 0);
      stored++;
    }
  }
  return stored;
}

// Each line is assembled in its own buffer, so a rejected cookie adds nothing to head. The result
// is 0 when any cookie was skipped, while the others are still written.
int zorv_http_data_processor_oline::write_cookie_lines(zorv_text_buffer *head)
{
  int all_written = 1;
  for (const zorv_http_cookie *c = cookies_out.get(); c; c = c->next())
  {
    zorv_text_buffer cookie_line;
    cookie_line.append("Set-Cookie: ");
    cookie_line.append(cookie_prefix);
    cookie_line.append(c->key());
    cookie_line.append("=");
    cookie_line.append(c->value());
    cookie_line.append("; Domain=");
    cookie_line.append(c->domain());
    // Path is always the root and every line is HttpOnly; Secure is added only for cookies set
    // with it.
    cookie_line.append("; Path=/;");
    cookie_line.append_format(" Max-Age=%d;", c->max_age());
    cookie_line.append(" HttpOnly");
    if (c->secure())
      cookie_line.append("; Secure");
    cookie_line.append("\r\n");
    // The line ends only where it is meant to: no CR or LF from a field.
    if (cookie_line.is_full() || !http_field_is_clean(cookie_prefix) || !http_field_is_clean(c->key()) ||
        !http_field_is_clean(c->value()) || !http_field_is_clean(c->domain()))
    {
      all_written = 0;
      continue;
    }
    head->append(cookie_line.text());
  }
  return all_written;
}
