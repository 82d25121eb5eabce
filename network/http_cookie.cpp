// One cookie and the cookie lists the HTTP processor keeps.
#include "http_cookie.h"

#include <string.h>

#include <utility>

#include "debug_log.h"
#include "http_data_processor_oline.h"
#include "word_parse.h"

// Returns 1 on success; the caller's setter name only labels the report.
int http_cookie_set_field(char *field, int size, const char *text, const char *setter, int show_text)
{
  if (!text)
  {
    field[0] = 0;
    return 1;
  }
  // The terminating NUL needs a byte, so a 64-byte field takes at most 63 characters.
  if (strlen(text) >= (size_t)size)
  {
    zorv_text_buffer message;
    message.append("Error in zorv_http_cookie::");
    message.append(setter);
    if (show_text)
    {
      message.append(" - incoming string '");
      message.append(text);
      message.append("' too long.");
    }
    else
      message.append(" - incoming string too long.");
    debug_message(message.text(), LOG_ERROR, LOG_CAT_HTTP);
    return 0;
  }
  http_copy_text(field, text, size);
  return 1;
}

int zorv_http_cookie::set_key(const char *text)
{
  return http_cookie_set_field(key_text, sizeof(key_text), text, "set_key()", 1);
}

int zorv_http_cookie::set_domain(const char *text)
{
  return http_cookie_set_field(domain_text, sizeof(domain_text), text, "set_domain()", 1);
}

int zorv_http_cookie::set_value(const char *text)
{
  return http_cookie_set_field(value_text, sizeof(value_text), text, "set_value()", 0);
}

// A null key looks for a cookie whose key is empty; keys match as words ignoring case.
zorv_http_cookie *zorv_http_cookie_list_find(const std::unique_ptr<zorv_http_cookie> &list, const char *key)
{
  const char *wanted = key ? key : "";
  for (zorv_http_cookie *c = list.get(); c; c = c->rest.get())
    if (same_word(c->key_text, wanted))
      return c;
  return nullptr;
}

// A new cookie goes to the front of the list. Its defaults of secure 1 and max age 300 are
// overwritten at once by the values passed in.
void zorv_http_cookie_list_set(std::unique_ptr<zorv_http_cookie> *list, const char *key, const char *value,
                               const char *domain, int max_age, int secure)
{
  zorv_http_cookie *cookie = zorv_http_cookie_list_find(*list, key);
  if (!cookie)
  {
    std::unique_ptr<zorv_http_cookie> made = std::make_unique<zorv_http_cookie>();  // every field zero
    cookie = made.get();
    cookie->secure_flag = 1;
    cookie->age_limit = 300;
    // The old list is moved behind the new cookie before the new cookie becomes the head, so no
    // cookie is dropped while relinking.
    cookie->rest = std::move(*list);
    *list = std::move(made);
    cookie->set_key(key);
  }
  cookie->set_value(value);
  cookie->set_domain(domain);
  cookie->secure_flag = secure;
  cookie->age_limit = max_age;
}

void zorv_http_cookie_list_remove(std::unique_ptr<zorv_http_cookie> *list, const char *key)
{
  // Walks the owning links rather than the cookies, so removing the head and removing a later
  // cookie take the same step.
  for (std::unique_ptr<zorv_http_cookie> *link = list; *link; link = &(*link)->rest)
  {
    if (same_word((*link)->key_text, key ? key : ""))
    {
      *link = std::move((*link)->rest);
      return;
    }
  }
}

// Removes the head repeatedly, each time destroying one cookie whose rest has already been moved
// out.
void zorv_http_cookie_list_free(std::unique_ptr<zorv_http_cookie> *list)
{
  // One cookie at a time: a long list is not destroyed by recursion.
  while (*list)
    *list = std::move((*list)->rest);
}
