#ifndef NETWORK_HTTP_COOKIE_H
#define NETWORK_HTTP_COOKIE_H

#include <memory>

#define HTTP_COOKIE_KEY_SIZE 64
#define HTTP_COOKIE_DOMAIN_SIZE 64
#define HTTP_COOKIE_VALUE_SIZE 256
#define HTTP_COOKIE_PREFIX_SIZE 32

// One cookie of a processor's incoming or outgoing list. Keys are matched
// as words ignoring case, so "SID" and "sid" are the same cookie.
class zorv_http_cookie
{
 public:
  // nullptr empties the field (1); a text too long for it leaves the field
  // unchanged and gives 0 after a report.
  int set_key(const char *text);
  int set_domain(const char *text);
  int set_value(const char *text);

  const char *key() const { return key_text; }
  const char *domain() const { return domain_text; }
  const char *value() const { return value_text; }
  int secure() const { return secure_flag; }
  int max_age() const { return age_limit; }
  // The rest of the list, or nullptr.
  const zorv_http_cookie *next() const { return rest.get(); }

 private:
  std::unique_ptr<zorv_http_cookie> rest;  // the rest of the list, owned
  int secure_flag = 0;
  int age_limit = 0;
  char key_text[HTTP_COOKIE_KEY_SIZE] = {};
  char domain_text[HTTP_COOKIE_DOMAIN_SIZE] = {};
  char value_text[HTTP_COOKIE_VALUE_SIZE] = {};

  // The list functions below link and unlink cookies.
  friend zorv_http_cookie *zorv_http_cookie_list_find(const std::unique_ptr<zorv_http_cookie> &list,
                                                      const char *key);
  friend void zorv_http_cookie_list_set(std::unique_ptr<zorv_http_cookie> *list, const char *key,
                                        const char *value, const char *domain, int max_age, int secure);
  friend void zorv_http_cookie_list_remove(std::unique_ptr<zorv_http_cookie> *list, const char *key);
  friend void zorv_http_cookie_list_free(std::unique_ptr<zorv_http_cookie> *list);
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
// Takes the first cookie with that key (nullptr as empty) out of the list.
void zorv_http_cookie_list_remove(std::unique_ptr<zorv_http_cookie> *list, const char *key);
void zorv_http_cookie_list_free(std::unique_ptr<zorv_http_cookie> *list);

#endif
