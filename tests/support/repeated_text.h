// A text repeated, for the floods the tests and benchmarks send.
#ifndef TESTS_SUPPORT_REPEATED_TEXT_H
#define TESTS_SUPPORT_REPEATED_TEXT_H

#include <string>

inline std::string repeated(const std::string &text, int times)
{
  std::string out;
  out.reserve(text.size() * (times > 0 ? times : 0));
  for (int i = 0; i < times; i++)
    out += text;
  return out;
}

#endif
