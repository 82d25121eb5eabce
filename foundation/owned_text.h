#ifndef FOUNDATION_OWNED_TEXT_H
#define FOUNDATION_OWNED_TEXT_H

#include <memory>

// A text its holder owns that may be absent as well as empty: some records
// tell "never set" (nullptr) from "set to nothing" (""), which a std::string
// cannot. Reads as a const char * (nullptr when absent); set() copies.
class zorv_owned_text
{
 public:
  zorv_owned_text() = default;
  explicit zorv_owned_text(const char *text) { set(text); }
  zorv_owned_text(const zorv_owned_text &) = delete;
  zorv_owned_text &operator=(const zorv_owned_text &) = delete;
  zorv_owned_text(zorv_owned_text &&) = default;
  zorv_owned_text &operator=(zorv_owned_text &&) = default;

  // Holds a copy of text, or nothing for nullptr; text may be this one's own.
  void set(const char *text);
  void clear() { data.reset(); }
  const char *get() const { return data.get(); }
  operator const char *() const { return data.get(); }

 private:
  std::unique_ptr<char[]> data;
};

#endif
