// "Cookie:" header values and cookie prefixes from the network, the
// "Set-Cookie:" lines written back, and dotted-quad host texts.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "address_resolver.h"
#include "http_data_processor_oline.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size < 1)
    return 0;
  // The first byte picks the prefix length, 0 to 39; a first byte of 45, for example, asks for a
  // 5-byte prefix.
  size_t prefix_length = data[0] % 40;
  std::string rest((const char *)data + 1, size - 1);
  // Rewrapping through c_str() cuts each part at its first NUL, so the processor only sees
  // NUL-free text.
  std::string prefix = rest.substr(0, prefix_length < rest.size() ? prefix_length : rest.size()).c_str();
  // The header starts after the prefix actually kept. If a NUL shortened the prefix, the header
  // starts at that NUL and so comes out empty.
  std::string header = rest.size() > prefix.size() ? rest.substr(prefix.size()).c_str() : std::string();

  zorv_http_data_processor_oline p;
  p.set_cookie_prefix(prefix.c_str());
  p.parse_cookie_header(header.c_str());
  for (const zorv_http_cookie *c = p.incoming_cookies(); c; c = c->next())
  {
    // Every parsed key and value must fit below its fixed size.
    if (strlen(c->key()) >= HTTP_COOKIE_KEY_SIZE || strlen(c->value()) >= HTTP_COOKIE_VALUE_SIZE)
      abort();
    // Each incoming cookie is echoed back as an outgoing one, so write_cookie_lines has lines to
    // write.
    p.set_outgoing_cookie(c->key(), c->value(), c->key(), 1, 1);
  }
  zorv_text_buffer head;
  p.write_cookie_lines(&head);
  p.remove_incoming_cookie(header.c_str());

  // Any text taken as a dotted quad must also resolve.
  if (is_dotted_quad(header.c_str()))
  {
    struct sockaddr_in address;
    memset(&address, 0, sizeof(address));
    if (!resolve_ipv4_host(header.c_str(), &address))
      abort();
  }
  return 0;
}
