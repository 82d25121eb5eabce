/*
 * Turns a host text into an IPv4 socket address. Text that is_dotted_quad accepts is converted
 * digit by digit without asking the resolver; any other text goes to getaddrinfo limited to IPv4,
 * and the first answer is copied. Either way only the family and the address are written.
 */
#include "address_resolver.h"

#include <netdb.h>
#include <string.h>
#include <sys/socket.h>

#include "word_parse.h"

namespace
{
// 1 when parse_integer accepts the text and its value is below 256; is_dotted_quad applies it to
// the start and to each part after a dot.
int starts_with_small_integer(const char *text)
{
  int value = 0;
  return parse_integer(text, &value) && value < 256;
}
}  // namespace

int is_dotted_quad(const char *text)
{
  if (!text || !starts_with_small_integer(text))
    return 0;
  int dots = 0;
  int digits = 0;
  for (const char *p = text; *p; p++)
  {
    if (*p == '.')
    {
      dots++;
      if (!starts_with_small_integer(p + 1))
        return 0;
    }
    else if (*p >= '0' && *p <= '9')
      digits++;
    else
      return 0;
  }
  return dots == 3 && digits >= 4 && digits <= 12;
}

int resolve_ipv4_host(const char *host, struct sockaddr_in *out)
{
  if (!host || !out)
    return 0;
  if (is_dotted_quad(host))
  {
    // Every part is read as decimal, as is_dotted_quad judged it: a leading
    // zero does not make a part octal.
    unsigned long value = 0;
    const char *p = host;
    for (int part = 0; part < 4; part++)
    {
      unsigned long number = 0;
      while (*p >= '0' && *p <= '9')
        number = number * 10 + (unsigned long)(*p++ - '0');
      value = (value << 8) | number;
      if (*p == '.')
        p++;
    }
    out->sin_addr.s_addr = htonl((uint32_t)value);
    out->sin_family = AF_INET;
    return 1;
  }
  struct addrinfo hints;
  memset(&hints, 0, sizeof(hints));
  hints.ai_family = AF_INET;
  struct addrinfo *found = nullptr;
  if (getaddrinfo(host, nullptr, &hints, &found) != 0 || !found)
    return 0;
  int ok = 0;
  // The size is checked before the cast so that a short answer is never read as a sockaddr_in.
  if (found->ai_addr && found->ai_addrlen >= sizeof(struct sockaddr_in))
  {
    out->sin_addr = ((const struct sockaddr_in *)found->ai_addr)->sin_addr;
    out->sin_family = AF_INET;
    ok = 1;
  }
  freeaddrinfo(found);
  return ok;
}
