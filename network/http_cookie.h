#ifndef NETWORK_HTTP_COOKIE_H
#define NETWORK_HTTP_COOKIE_H

#include <memory>

#define HTTP_COOKIE_KEY_SIZE 64
#define HTTP_COOKIE_DOMAIN_SIZE 64
#define HTTP_COOKIE_VALUE_SIZE 256
#define HTTP_COOKIE_PREFIX_SIZE 32

// One cookie of a processor's incoming or outgoing list. Keys are matched
// as words ignoring case, so "SID" and "sid" are the same cookie.
struct zorv_http_cookie
{
  std::unique_ptr<zorv_http_cookie> next;  // the rest of the list, owned
  int secure;
  int max_age;
  char key[HTTP_COOKIE_KEY_SIZE];
  char domain[HTTP_COOKIE_DOMAIN_SIZE];
  char value[HTTP_COOKIE_VALUE_SIZE];

  // nullptr empties the field (1); a text too long for it leaves the field
  // unchanged and gives 0 after a report.
  int set_key(const char *text);
  int set_domain(const char *text);
  int set_value(const char *text);
};

// Copies text into a cookie field of size bytes (nullptr empties it): 1, or
// 0 when it does not fit, the field left unchanged and the setter named in
// the report. The report leaves the text out unless show_text: cookie values
// are often session secrets.
int http_cookie_set_field(char *field, int size, const char *text, const char *setter, int show_text);

// Finds the cookie with that key or puts a new one (secure 1, max age 300)
// at the front of the list, then stores value, domain, max age and secure.
void zorv_http_cookie_list_set(std::unique_ptr<zorv_http_cookie> *list, const char *key, const char *value,
                               const char *domain, int max_age, int secure);
// The first cookie with that key, or nullptr.
zorv_http_cookie *zorv_http_cookie_list_find(const std::unique_ptr<zorv_http_cookie> &list, const char *key);
void zorv_http_cookie_list_free(std::unique_ptr<zorv_http_cookie> *list);

#endif
