/*
 * Tests the stored password hash "version:length:salt:digest": making one, checking a password
 * against it, splitting off the header (h1) or the digest, and rebuilding the digest from a
 * header. The length field is hex and gives how many leading hex digits are kept of the SHA-256 of
 * "length:salt:password", as digest_prefix rebuilds it here. Malformed input is refused with a
 * warning in the captured log, and several tests search that log to show no digest text reached
 * it. Further cases bound the password and salt lengths and the weak-password check.
 */
#include <gtest/gtest.h>

#include <string>

#include "debug_log.h"
#include "log_capture.h"
#include "password_hash.h"
#include "sha256.h"
#include "test_helpers.h"
#include "text_buffer.h"

namespace
{
// Captures what the code under test logs, so tests can search it through log() and logged().
class PasswordHash : public LogCapture
{
 protected:
  PasswordHash() : LogCapture(1) {}
};

// Returns the first n hex digits of the SHA-256 of text, which is what the hash keeps for a length
// field naming n digits.
std::string digest_prefix(const std::string &text, int n)
{
  char hex[ZORV_SHA256_HEX_SIZE];
  zorv_sha256_hex(hex, text.c_str());
  return std::string(hex, n);
}
}  // namespace

TEST_F(PasswordHash, MakeCheckAndSplitRoundTrip)
{
  zorv_text_buffer full;
  ASSERT_EQ(1, zorv_make_password_hash(&full, "0123456789abcdev", "s3cret pass"));
  // The default field "20" is hex for 32 digits, so the expected hash is the header plus the first
  // 32 digits of the SHA-256 of "20:" + salt + ":" + password.
  std::string expected = "00:20:0123456789abcdev:" + digest_prefix("20:0123456789abcdev:s3cret pass", 32);
  EXPECT_EQ(expected, full.text());
  EXPECT_EQ(1, zorv_check_password_hash(full.text(), "s3cret pass"));
  // One changed letter, an empty password and a null password are all refused.
  EXPECT_EQ(0, zorv_check_password_hash(full.text(), "s3cret pasS"));
  EXPECT_EQ(0, zorv_check_password_hash(full.text(), ""));
  EXPECT_EQ(0, zorv_check_password_hash(full.text(), nullptr));

  zorv_text_buffer h1, final_hash, again;
  EXPECT_EQ(1, zorv_password_extract_h1_header(&h1, full.text()));
  EXPECT_STREQ("00:20:0123456789abcdev", h1.text());
  EXPECT_EQ(1, zorv_password_extract_final_hash(&final_hash, full.text()));
  EXPECT_EQ(1, zorv_password_regenerate_final_hash_from_h1(&again, h1.text(), "s3cret pass"));
  EXPECT_STREQ(final_hash.text(), again.text());
  // A successful round trip must leave no trace of the digest in the log.
  EXPECT_EQ(std::string::npos, log().find(final_hash.text()));

  zorv_text_buffer nulls;
  EXPECT_EQ(1, zorv_make_password_hash(&nulls, nullptr, nullptr));
  // A null password is hashed as if it were the text "(null)", so checking that text matches.
  EXPECT_EQ(1, zorv_check_password_hash(nulls.text(), "(null)"));
}

TEST_F(PasswordHash, LengthFieldsAndCase)
{
  // Upper and lower case hex digits mean the same count and are hashed as they stand.
  for (const char *field : {"2f", "2F", "40", "20"})
  {
    SCOPED_TRACE(field);
    // "2f" and "2F" both mean 47 digits, "40" means 64 and "20" means 32.
    int n = std::stoi(field, nullptr, 16);
    std::string h1 = std::string("00:") + field + ":salt";
    // The field is hashed as written, so "2f" and "2F" give different digests of their own.
    std::string hash = digest_prefix(std::string(field) + ":salt:pw", n);
    zorv_text_buffer out;
    ASSERT_EQ(1, zorv_password_regenerate_final_hash_from_h1(&out, h1.c_str(), "pw"));
    EXPECT_EQ(hash, out.text());
    EXPECT_EQ(1, zorv_check_password_hash((h1 + ":" + hash).c_str(), "pw"));
  }
  // A field asking for more digits than exist gives 64 and never matches.
  zorv_text_buffer out;
  // "ff" asks for 255 digits but only 64 exist; the declared 255 then never equals a real length
  // of 64.
  EXPECT_EQ(1, zorv_password_regenerate_final_hash_from_h1(&out, "00:ff:salt", "pw"));
  EXPECT_EQ(64, out.length());
}

// Each warning quotes at most the text before the last colon, the header, so the digest in the
// input never reaches the log; the final check looks for its first 16 digits.
TEST_F(PasswordHash, RefusedHeadersNeverLeakDigests)
{
  const std::string digest = digest_prefix("20:salt:pw", 32);
  struct
  {
    std::string full;
    std::string warning;
  } cases[] = {
      {"00:20:salt", "got malformed reference input '00:20'"},
      {"00:20:salt:" + digest + ":x", "got malformed reference input '00:20:salt'"},
      {"0:20:salt:" + digest, "got bad version or length field in reference input '0:20:salt'"},
      {"00:2:salt:" + digest, "got bad version or length field"},
      {"00:00:salt:", "got bad version or length field"},
      {"00:00::", "got bad version or length field"},
      {"00:1f:salt:" + digest.substr(0, 31), "got bad version or length field"},
      {"00:g0:salt:", "got bad version or length field"},
      {"00:2g:salt:" + digest, "got bad version or length field"},
      {"01:20:salt:" + digest, "got bad version for reference input '01:20:salt'"},
      {"00:21:salt:" + digest, "declared length of 33 did not match real length of 32 for reference input "
                               "'00:21:salt'"},
  };
  for (auto &c : cases)
  {
    SCOPED_TRACE(c.full);
    // Fields "2", "00", "1f", "g0" and "2g" are refused while "20", "2f" and "40" were accepted
    // above; "21" declares 33 digits against 32 real ones and the warning gives both counts in
    // decimal.
    EXPECT_EQ(0, zorv_check_password_hash(c.full.c_str(), "pw"));
    EXPECT_NE(std::string::npos, log().find("Warning in zorv_check_password_hash(), " + c.warning)) << log();
  }
  EXPECT_EQ(std::string::npos, log().find(digest.substr(0, 16)));

  struct
  {
    const char *h1;
    const char *warning;
  } headers[] = {
      {"00:20:salt:" "abcdef0123", "got malformed h1 input '00:20:salt'"},
      {"00:20", "got malformed h1 input '00'"},
      {"00:1F:salt", "got bad version or length field in h1 input '00:1F:salt'"},
      {"00:00:salt", "got bad version or length field in h1 input"},
      {"0x:20:salt", "got bad version for h1 input '0x:20:salt'"},
  };
  for (auto &h : headers)
  {
    SCOPED_TRACE(h.h1);
    zorv_text_buffer out;
    // A refused header leaves the output empty, and the extra field's text, "abcdef0123", must not
    // appear in the log.
    EXPECT_EQ(0, zorv_password_regenerate_final_hash_from_h1(&out, h.h1, "pw"));
    EXPECT_EQ(0, out.length());
    EXPECT_NE(std::string::npos, log().find(h.warning)) << log();
  }
  EXPECT_EQ(std::string::npos, log().find("abcdef0123"));
  zorv_text_buffer out;
  EXPECT_EQ(0, zorv_password_regenerate_final_hash_from_h1(&out, nullptr, "pw"));
  // A null header and a null password are each refused and each leave their own error in the log.
  EXPECT_EQ(0, zorv_password_regenerate_final_hash_from_h1(&out, "00:20:s", nullptr));
  EXPECT_NE(std::string::npos, log().find("from_h1(), NULL h1."));
  EXPECT_NE(std::string::npos, log().find("from_h1(), NULL password."));
}

TEST_F(PasswordHash, ExtractEdges)
{
  zorv_text_buffer out;
  EXPECT_EQ(0, zorv_password_extract_h1_header(&out, nullptr));
  EXPECT_EQ(0, zorv_password_extract_h1_header(&out, "nocolon"));
  EXPECT_EQ(0, zorv_password_extract_h1_header(&out, ":abc"));
  EXPECT_EQ(0, zorv_password_extract_final_hash(&out, ":abc"));
  EXPECT_EQ(0, out.length());
  EXPECT_EQ(0, zorv_password_extract_final_hash(&out, "00:20:salt:"));
  EXPECT_EQ(1, zorv_password_extract_h1_header(&out, "a:b:c"));
  EXPECT_STREQ("a:b", out.text());
  std::string text = log();
  EXPECT_NE(std::string::npos, text.find("Error in zorv_password_extract_h1_header(), NULL full_hash."));
  EXPECT_NE(std::string::npos, text.find("Error in zorv_password_extract_h1_header(), malformed full_hash."));
  EXPECT_NE(std::string::npos, text.find("Error in zorv_password_extract_final_hash(), malformed full_hash."));
}

TEST_F(PasswordHash, RefusesLongPasswordsAndColonSalts)
{
  // 255 characters is the longest password taken; 256 is refused by making, checking, rebuilding
  // and the acceptability check alike.
  std::string longest(255, 'p'), too_long(256, 'p');
  zorv_text_buffer full;
  ASSERT_EQ(1, zorv_make_password_hash(&full, "salt", longest.c_str()));
  EXPECT_EQ(1, zorv_check_password_hash(full.text(), longest.c_str()));
  EXPECT_EQ(0, zorv_check_password_hash(full.text(), too_long.c_str()));
  zorv_text_buffer out;
  EXPECT_EQ(0, zorv_make_password_hash(&out, "salt", too_long.c_str()));
  // A colon in the salt would split the stored fields, so making such a hash fails.
  EXPECT_EQ(0, zorv_make_password_hash(&out, "sa:lt", "pw"));
  EXPECT_EQ(0, zorv_password_regenerate_final_hash_from_h1(&out, "00:20:salt", too_long.c_str()));
  EXPECT_EQ(0, out.length());
  EXPECT_EQ(0, zorv_password_is_acceptable(too_long.c_str()));
}

TEST_F(PasswordHash, SaltTooLongForThePasswordIsRefused)
{
  // A hash whose salt fills the hashed text: the password would fall off its
  // end, and every password would check out.
  std::string salt(5996, 's');
  // The digest stored is of "20:" plus the salt alone: 3 + 5996 = 5999 characters, the whole
  // hashed text, with no room for any password.
  std::string filled = "00:20:" + salt + ":" + digest_prefix("20:" + salt, 32);
  EXPECT_EQ(0, zorv_check_password_hash(filled.c_str(), "anything"));
  EXPECT_EQ(0, zorv_check_password_hash(filled.c_str(), "else"));
  EXPECT_TRUE(logged("salt of 5996 characters too long to hash with the password."));
  zorv_text_buffer out;
  EXPECT_EQ(0, zorv_password_regenerate_final_hash_from_h1(&out, ("00:20:" + salt).c_str(), "pw"));
  EXPECT_EQ(0, out.length());

  // At the limit the whole password is hashed: 2 + 1 + salt + 1 + password
  // characters fill the 5999 the text holds.
  std::string edge(5999 - 4 - 2, 'e');
  std::string fits = "00:20:" + edge + ":" + digest_prefix("20:" + edge + ":pw", 32);
  // "20:" (3) + 5993 + ":" (1) + "pw" (2) is exactly 5999, so both password characters count and
  // "pX" fails.
  EXPECT_EQ(1, zorv_check_password_hash(fits.c_str(), "pw"));
  EXPECT_EQ(0, zorv_check_password_hash(fits.c_str(), "pX"));
  // "pw3" would need 6000 characters; the test expects only that it fails.
  EXPECT_EQ(0, zorv_check_password_hash(fits.c_str(), "pw3"));

  // Making a hash refuses a salt whose hash text would be cut.
  std::string longest(5999 - 6 - 1 - 32, 'm'), one_more(longest.size() + 1, 'm');
  zorv_text_buffer made;
  // "00:20:" (6) + 5960 salt characters + ":" (1) + 32 digits is exactly 5999; a salt one longer
  // would make 6000 and is refused with empty output.
  ASSERT_EQ(1, zorv_make_password_hash(&made, longest.c_str(), "pw"));
  EXPECT_EQ(5999, made.length());
  EXPECT_EQ(1, zorv_check_password_hash(made.text(), "pw"));
  EXPECT_EQ(0, zorv_check_password_hash(made.text(), "pv"));
  zorv_text_buffer refused;
  EXPECT_EQ(0, zorv_make_password_hash(&refused, one_more.c_str(), "pw"));
  EXPECT_EQ(0, refused.length());
}

TEST_F(PasswordHash, WeakPasswords)
{
  struct
  {
    const char *password;
    int ok;
  } cases[] = {
      {"abcde", 0},     {"", 0},           {nullptr, 0},          {"password", 0},   {"qwertyuiop", 0},
      {"PASSWORD", 1},  {"Password", 1},   {"trustno1", 0},    {"x7!kQ2p", 1},    {"123456", 0},
      {"scooter", 0},    {"abcdef", 1},
  };
  // "abcde" (five characters) is refused while "abcdef" (six) is taken; "password" is refused but
  // "PASSWORD" and "Password" are taken, so the comparison is case-sensitive; "123456", "trustno1"
  // and "scooter" are refused although long enough.
  for (auto &c : cases)
    EXPECT_EQ(c.ok, zorv_password_is_acceptable(c.password)) << (c.password ? c.password : "NULL");
}
