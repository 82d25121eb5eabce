/*
 * Checks the base64 encoder and decoders against fixed texts, against Python's base64 module on
 * random bytes, and at the edges of the output space. Encoding appends to a zorv_text_buffer and
 * returns 1 only when all of the text fit. Decoding writes raw bytes into a caller's array and
 * returns how many it wrote, or 0 when there is no input or not enough room.
 */
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base64.h"
#include "test_helpers.h"
#include "text_buffer.h"

namespace
{
// Writes lower-case hex, two digits per byte, so Python's bytes.fromhex can rebuild the input and
// failure messages show binary data readably.
std::string hex(const std::string &bytes)
{
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes)
  {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

std::string encode(const std::string &bytes)
{
  // Uses a fresh buffer for each call so the result holds only this input, and reads length()
  // rather than scanning for a terminator.
  zorv_text_buffer b;
  EXPECT_EQ(1, zorv_base64_encode(&b, (const unsigned char *)bytes.data(), (int)bytes.size()));
  return std::string(b.text(), (size_t)b.length());
}
}  // namespace

TEST(Base64, KnownTexts)
{
  EXPECT_EQ("aGk=", encode("hi"));
  EXPECT_EQ("", encode(""));
  EXPECT_EQ("Zg==", encode("f"));
  EXPECT_EQ("Zm9v", encode("foo"));
  EXPECT_EQ("dXNlcjpwYXNz", encode("user:pass"));
  zorv_text_buffer b;
  EXPECT_EQ(1, zorv_base64_encode_string(&b, "Aladdin:open sesame"));
  EXPECT_STREQ("QWxhZGRpbjpvcGVuIHNlc2FtZQ==", b.text());
  // A null source gives 0 from both encoders, even with a nonzero length.
  EXPECT_EQ(0, zorv_base64_encode_string(&b, nullptr));
  EXPECT_EQ(0, zorv_base64_encode(&b, nullptr, 3));
}

// Many random inputs against Python's base64 module, both ways.
TEST(Base64, AgreesWithPython)
{
  // The fixed seed gives every run the same 400 inputs, each 0 to 199 bytes long.
  std::mt19937 rng(12345);
  std::vector<std::string> inputs;
  std::ostringstream lines;
  for (int i = 0; i < 400; i++)
  {
    std::string bytes(rng() % 200, 0);
    for (char &c : bytes)
      c = (char)(rng() & 255);
    inputs.push_back(bytes);
    lines << hex(bytes) << "\n";
  }
  temp_dir dir;
  write_file(dir.file("in.txt"), lines.str());
  child_result r = run_child("/usr/bin/python3",
                             {"-c",
                              "import base64, sys\n"
                              "for line in open(sys.argv[1]):\n"
                              "    print(base64.b64encode(bytes.fromhex(line.strip())).decode())\n",
                              dir.file("in.txt")},
                             {}, 60);
  ASSERT_EQ(0, r.exit_status) << r.output;
  // Python prints one line per input in file order, so each getline pairs with the matching entry
  // of inputs.
  std::istringstream expected(r.output);
  for (const std::string &bytes : inputs)
  {
    std::string want;
    std::getline(expected, want);
    ASSERT_EQ(want, encode(bytes)) << hex(bytes);
    unsigned char out[300];
    int n = zorv_base64_decode(out, sizeof(out), want.c_str());
    ASSERT_EQ(bytes, std::string((const char *)out, (size_t)n)) << want;
    zorv_text_buffer appended;
    ASSERT_EQ(1, zorv_base64_decode_append(&appended, want.c_str()));
    ASSERT_EQ(bytes, std::string(appended.text(), (size_t)appended.length()));
  }
}

TEST(Base64, DecodeLimits)
{
  unsigned char out[8];
  EXPECT_EQ(0, zorv_base64_decode(out, 8, nullptr));
  EXPECT_EQ(0, zorv_base64_decode(out, 8, ""));
  EXPECT_EQ(0, zorv_base64_decode(out, 8, "=abc"));
  EXPECT_EQ(2, zorv_base64_decode(out, 8, "aGk="));
  EXPECT_EQ(2, zorv_base64_decode(out, 2, "aGk="));   // full, then padding
  EXPECT_EQ(2, zorv_base64_decode(out, 2, "aGk"));    // full at the end
  EXPECT_EQ(0, zorv_base64_decode(out, 1, "aGk="));   // more than fits
  EXPECT_EQ(0, zorv_base64_decode(out, 3, "Zm9vYg")); // 4 bytes into 3
  EXPECT_EQ(3, zorv_base64_decode(out, 3, "Zm9v=="));
  EXPECT_EQ(0, zorv_base64_decode(out, 0, "Zm9v"));
  // Stops at the first '='; foreign characters count as 'A'.
  EXPECT_EQ(3, zorv_base64_decode(out, 8, "Zm9v=Zm9v"));
  EXPECT_EQ(3, zorv_base64_decode(out, 8, "Zm!v"));
  // The low four bits of out[1] come from the top four of the third character's six bits; '!'
  // counted as 'A' makes them zero.
  EXPECT_EQ(0, out[1] & 0x0f);

  zorv_text_buffer b;
  // The buffer holds at most 5999 characters: 5997 plus one decoded byte fits, and the next
  // two-byte decode keeps one byte and returns 0.
  b.set(std::string(5997, 'x').c_str());
  EXPECT_EQ(1, zorv_base64_decode_append(&b, "aA=="));  // one byte: 5998
  EXPECT_EQ(0, zorv_base64_decode_append(&b, "aGk="));  // stops at 5999
  EXPECT_EQ(5999, b.length());
  EXPECT_EQ(0, zorv_base64_decode_append(&b, nullptr));

  // Encoding into a nearly full buffer keeps what fits and says so.
  b.truncate(5990);
  // Ten bytes encode to 16 characters; 5990 + 16 passes 5999, so only 9 are kept and the call
  // returns 0.
  EXPECT_EQ(0, zorv_base64_encode(&b, (const unsigned char *)"0123456789", 10));
  EXPECT_EQ(5999, b.length());
  b.truncate(5980);
  // 5980 + 16 = 5996 fits, so all 16 characters are kept and the call returns 1.
  EXPECT_EQ(1, zorv_base64_encode(&b, (const unsigned char *)"0123456789", 10));
  EXPECT_EQ(5996, b.length());
}
