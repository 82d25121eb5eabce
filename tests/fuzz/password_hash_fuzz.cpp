// Password hashes arrive from the peer in the handshake and from stored
// account data.
#include <stdint.h>
#include <stdlib.h>

#include <string>

#include "password_hash.h"
#include "text_buffer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  std::string all((const char *)data, size);
  // The input splits at its first newline: the hash comes before it and the password after. With
  // no newline, the password is "pw".
  size_t split = all.find('\n');
  // c_str() cuts each part at a NUL.
  std::string hash = all.substr(0, split).c_str();
  std::string password = split == std::string::npos ? "pw" : all.substr(split + 1).c_str();
  zorv_text_buffer out;
  zorv_check_password_hash(hash.c_str(), password.c_str());
  zorv_password_regenerate_final_hash_from_h1(&out, hash.c_str(), password.c_str());
  out.clear();
  zorv_password_extract_h1_header(&out, hash.c_str());
  zorv_password_extract_final_hash(&out, hash.c_str());
  out.clear();
  zorv_make_password_hash(&out, hash.c_str(), password.c_str());
  // A hash that was made must check against its own password. An empty result or an empty password
  // skips this.
  if (out.length() && !password.empty() && !zorv_check_password_hash(out.text(), password.c_str()))
    abort();
  zorv_password_is_acceptable(password.c_str());
  return 0;
}
