// A stored password hash matches only when every one of its digest digits
// matches: a change at any position, the first and the last included, is a
// refusal, for every digest length the format allows.
#include <gtest/gtest.h>

#include <string>

#include "log_capture.h"
#include "password_hash.h"
#include "sha256.h"

namespace
{
class PasswordDigest : public LogCapture
{
 protected:
  PasswordDigest() : LogCapture(1) {}
};

// Another hexadecimal digit than d, of the same case.
char other_digit(char d) { return d == '0' ? '1' : d == 'a' ? 'b' : d == 'A' ? 'B' : '0'; }
}  // namespace

TEST_F(PasswordDigest, EveryDigestPositionTakesPartInTheCheck)
{
  // 32 digits (what the program makes), 48, and the whole 64-digit digest.
  for (const char *length : {"20", "30", "40"})
  {
    std::string h1 = std::string("00:") + length + ":s4lt";
    zorv_text_buffer digest;
    ASSERT_EQ(1, zorv_password_regenerate_final_hash_from_h1(&digest, h1.c_str(), "open sesame"));
    const std::string good = h1 + ":" + digest.text();
    ASSERT_EQ(1, zorv_check_password_hash(good.c_str(), "open sesame")) << good;
    for (int i = 0; i < digest.length(); i++)
    {
      std::string bad = good;
      size_t at = h1.size() + 1 + (size_t)i;
      bad[at] = other_digit(bad[at]);
      EXPECT_EQ(0, zorv_check_password_hash(bad.c_str(), "open sesame"))
          << "digit " << i << " of " << digest.length() << " was not compared";
    }
  }
}

TEST_F(PasswordDigest, AHashMadeByTheProgramRefusesATamperedLastDigit)
{
  zorv_text_buffer full;
  ASSERT_EQ(1, zorv_make_password_hash(&full, "pepper", "hunter22"));
  std::string stored = full.text();
  ASSERT_EQ(1, zorv_check_password_hash(stored.c_str(), "hunter22"));
  stored.back() = other_digit(stored.back());
  EXPECT_EQ(0, zorv_check_password_hash(stored.c_str(), "hunter22"));
  // One digit fewer is no match either, whatever the digits are.
  std::string shorter = std::string(full.text()).substr(0, (size_t)full.length() - 1);
  EXPECT_EQ(0, zorv_check_password_hash(shorter.c_str(), "hunter22"));
}
