// Cookie lists of the HTTP processor: "Cookie:" fields of received
// requests and the "Set-Cookie:" lines of every written head.
#include "http_cookies.h"

#include <stdlib.h>
#include <string.h>

#include "debug_log.h"
#include "http_processor.h"
#include "word_parse.h"

namespace
{
// Copies text into a field of size bytes; a text that does not fit leaves
// the field unchanged. The value's report leaves the text out: cookie
// values are often session secrets.
int set_field(char *field, int size, const char *text, const char *setter, int show_text)
{
  // A null text empties the field and counts as success, so any setter can also clear its field.
  if (!text)
  {
    field[0] = 0;
    return 1;
  }
  // A text needs its length plus one byte for the NUL. A 10-byte field takes at most 9 characters,
  // so a 10-character text is logged and refused, and the field keeps its old content.
  if (strlen(text) >= (size_t)size)
  {
    zorv_text_buffer message;
    message.append("Error in zorv_http_cookie::");
    message.append(setter);
    // show_text is 0 only for set_value, so a refused value never reaches the log, while keys,
    // domains and prefixes are logged in full.
    if (show_text)
    {
      message.append(" - incoming string '");
      message.append(text);
      message.append("' too long.");
    }
    else
      message.append(" - incoming string too long.");
    debug_message(message.text, LOG_ERROR, LOG_CAT_HTTP);
    return 0;
  }
  // The length is already checked here, so the copy is never cut short.
  http_copy_text(field, text, size);
  return 1;
}
}  // namespace

int zorv_http_cookie::set_key(const char *text) { return set_field(key, sizeof(key), text, "set_key()", 1); }

int zorv_http_cookie::set_domain(const char *text)
{
  return set_field(domain, sizeof(domain), text, "set_domain()", 1);
}

int zorv_http_cookie::set_value(const char *text)
{
  return set_field(value, sizeof(value), text, "set_value()", 0);
}

// The prefix is kept in the processor, not in a cookie, under the same size rule as the cookie
// fields.
int zorv_http_cookie::set_cookie_prefix(zorv_http_data_processor_oline *processor, const char *text)
{
  return set_field(processor->cookie_prefix, sizeof(processor->cookie_prefix), text, "set_cookie_prefix()", 1);
}

zorv_http_cookie *zorv_http_cookie_list_find(zorv_http_cookie *list, const char *key)
{
  // A null key is looked up as the empty text. The first cookie whose key same_word matches is
  // returned, and NULL is returned for an empty list or no match.
  const char *wanted = key ? key : "";
  for (zorv_http_cookie *c = list; c; c = c->next)
    if (same_word(c->key, wanted))
      return c;
  return NULL;
}

void zorv_http_cookie_list_set(zorv_http_cookie **list, const char *key, const char *value, const char *domain,
                               int max_age, int secure)
{
  // A key that is already present is updated in place, so this function never adds a second cookie
  // with the same key.
  zorv_http_cookie *cookie = zorv_http_cookie_list_find(*list, key);
  if (!cookie)
  {
    // calloc leaves key, value, domain and next zeroed, so a key too long for set_key stays empty
    // rather than holding stray bytes.
    cookie = (zorv_http_cookie *)calloc(1, sizeof(zorv_http_cookie));
    if (!cookie)
    {
      // When allocation fails, the call is logged and dropped, and the list is left unchanged.
      debug_message("Error in zorv_http_cookie_list_set(), out of memory.", LOG_SERIOUS, LOG_CAT_HTTP);
      return;
    }
    cookie->secure = 1;
    cookie->max_age = 300;
    // New cookies go to the head of the list, so lookups and write_cookie_lines meet the newest
    // cookie first.
    cookie->next = *list;
    *list = cookie;
    cookie->set_key(key);
  }
  // Value and domain are replaced on every call. A text that is too long keeps the previous
  // content, which for a new cookie is empty.
  cookie->set_value(value);
  cookie->set_domain(domain);
  cookie->secure = secure;
  cookie->max_age = max_age;
}

void zorv_http_cookie_list_free(zorv_http_cookie **list)
{
  // Each node is freed and *list ends up null, so a second call does nothing.
  while (*list)
  {
    zorv_http_cookie *next = (*list)->next;
    free(*list);
    *list = next;
  }
}

void zorv_http_data_processor_oline::set_outgoing_cookie(const char *key, const char *value, const char *domain,
                                                         int max_age, int secure)
{
  // Outgoing cookies are written into every later head by write_cookie_lines until they are
  // replaced or freed.
  zorv_http_cookie_list_set(&outgoing_cookies, key, value, domain, max_age, secure);
}

void zorv_http_data_processor_oline::expire_cookie(const char *key, const char *domain)
{
  // Expiring sends an empty value with Max-Age 0 and no Secure flag in the next head's Set-Cookie
  // line.
  zorv_http_cookie_list_set(&outgoing_cookies, key, "", domain, 0, 0);
}

void zorv_http_data_processor_oline::set_incoming_cookie(const char *key, const char *value)
{
  // Incoming cookies carry only a key and a value; domain, age and secure stay empty or zero.
  zorv_http_cookie_list_set(&incoming_cookies, key, value, "", 0, 0);
}

const char *zorv_http_data_processor_oline::get_incoming_cookie(const char *key)
{
  zorv_http_cookie *cookie = zorv_http_cookie_list_find(incoming_cookies, key);
  // The pointer is into the list node and stays valid until that cookie is removed or the list is
  // freed.
  return cookie ? cookie->value : NULL;
}

const char *zorv_http_data_processor_oline::get_outgoing_cookie(const char *key)
{
  zorv_http_cookie *cookie = zorv_http_cookie_list_find(outgoing_cookies, key);
  return cookie ? cookie->value : NULL;
}

void zorv_http_data_processor_oline::remove_incoming_cookie(const char *key)
{
  // Walking a pointer to the link lets removal at the head and removal inside the list share the
  // same code. Only the first match is removed, and list_set keeps keys unique.
  for (zorv_http_cookie **link = &incoming_cookies; *link; link = &(*link)->next)
  {
    if (same_word((*link)->key, key ? key : ""))
    {
      zorv_http_cookie *gone = *link;
      *link = gone->next;
      free(gone);
      return;
    }
  }
}

int zorv_http_data_processor_oline::parse_cookie_header(const char *text)
{
  if (!text || !text[0])
    return 0;
  int stored = 0;
  int prefix_length = (int)strlen(cookie_prefix);
  const char *p = text;
  // The text is split into tokens at spaces and semicolons, and each token is split at its first
  // '='. For example, "a=1; b=x=y" yields a=1 and b="x=y", and a token without '=' gets an empty
  // value.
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
    // Runs of separators are skipped. A text that starts with a separator yields one token with an
    // empty name.
    while (*p == ' ' || *p == ';')
      p++;
    // When no prefix is set, every name is kept. Otherwise only names for which word_prefix_length
    // reports a match of the prefix are kept, and the rest are skipped and not counted.
    if (prefix_length == 0 || word_prefix_length(cookie_prefix, name.text) > 0)
    {
      // The prefix is taken off the name, capped at the name's length. With prefix "app_" (4) and
      // name "app_sid", the stored key is "sid".
      int skip = prefix_length < name.length ? prefix_length : name.length;
      zorv_http_cookie_list_set(&incoming_cookies, name.text + skip, value.text, "", 0, 0);
      stored++;
    }
  }
  // The count includes tokens that replaced an earlier cookie of the same key.
  return stored;
}

int zorv_http_data_processor_oline::write_cookie_lines(zorv_text_buffer *head)
{
  int all_written = 1;
  for (zorv_http_cookie *c = outgoing_cookies; c; c = c->next)
  {
    // Each line is built in its own buffer, so a refused cookie leaves the head untouched while
    // the other cookies are still written.
    zorv_text_buffer cookie_line;
    cookie_line.append("Set-Cookie: ");
    cookie_line.append(cookie_prefix);
    cookie_line.append(c->key);
    cookie_line.append("=");
    cookie_line.append(c->value);
    cookie_line.append("; Domain=");
    cookie_line.append(c->domain);
    cookie_line.append("; Path=/;");
    cookie_line.append_format(" Max-Age=%d;", c->max_age);
    cookie_line.append(" HttpOnly");
    if (c->secure)
      cookie_line.append("; Secure");
    cookie_line.append("\r\n");
    // The line ends only where it is meant to: no CR or LF from a field.
    if (cookie_line.is_full() || !http_field_is_clean(cookie_prefix) || !http_field_is_clean(c->key) ||
        !http_field_is_clean(c->value) || !http_field_is_clean(c->domain))
    {
      // Returning 0 makes start_request and send_response pass fields_clean as 0, so queue_head
      // refuses the whole head.
      all_written = 0;
      continue;
    }
    head->append(cookie_line.text);
  }
  return all_written;
}
