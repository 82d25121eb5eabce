/*
 * Checks the streaming zorv_sha256 context against Python's hashlib, and checks the hex helpers
 * against fixed digests. Inputs go to update() in random-sized pieces, so block boundaries fall in
 * different places on each input. The reference digests come from one python3 child run over a
 * file of hex-encoded inputs, one per line, and are read back in the same order.
 */
#include <gtest/gtest.h>

#include <string.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "password_hash.h"
#include "sha256.h"
#include "test_helpers.h"
#include "text_buffer.h"

namespace
{
std::string to_hex(const std::string &bytes)
{
  static const char hex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes)
  {
    out += hex[c >> 4];
    out += hex[c & 15];
  }
  return out;
}

// Digest of bytes fed in random-sized pieces.
std::string ours(const std::string &bytes, std::mt19937 *rng)
{
  zorv_sha256 ctx;
  size_t at = 0;
  while (at < bytes.size())
  {
    // Pieces range from 0 to 149 bytes, so both zero-length updates and pieces spanning several
    // 64-byte blocks occur.
    size_t piece = std::min(bytes.size() - at, (size_t)((*rng)() % 150));
    ctx.update(bytes.data() + at, piece);
    at += piece;
  }
  unsigned char digest[ZORV_SHA256_DIGEST_BYTES];
  ctx.final(digest);
  return to_hex(std::string((const char *)digest, sizeof(digest)));
}

// Python's hashlib digests of the hex-encoded inputs in a file, one a line.
std::vector<std::string> python_digests(const std::vector<std::string> &inputs)
{
  temp_dir dir;
  std::string data;
  for (const std::string &s : inputs)
    data += to_hex(s) + "\n";
  // Hex keeps arbitrary bytes, newlines included, on a single line for the child to decode.
  write_file(dir.file("in.txt"), data);
  child_result r = run_child("/usr/bin/python3",
                             {"-c",
                              "import hashlib,sys\n"
                              "for l in open(sys.argv[1]):\n"
                              "  print(hashlib.sha256(bytes.fromhex(l.strip())).hexdigest())\n",
                              dir.file("in.txt")},
                             {}, 60);
  EXPECT_EQ(0, r.exit_status) << r.output;
  std::vector<std::string> out;
  std::istringstream lines(r.output);
  for (std::string line; std::getline(lines, line);)
    out.push_back(line);
  return out;
}
}  // namespace

TEST(Sha256, MatchesHashlibOnRandomInputs)
{
  std::mt19937 rng(4242);
  std::vector<std::string> inputs;
  // Lengths straddle the padding limits: 55 bytes plus the 0x80 byte and the 8-byte length fill
  // exactly one 64-byte block, while 56 spills into a second; 119 and 120 do the same one block
  // later.
  for (size_t length : {0, 1, 55, 56, 57, 63, 64, 65, 119, 120, 127, 128, 129, 1000, 1 << 20})
    inputs.push_back(std::string(length, 'a'));
  for (int i = 0; i < 300; i++)
  {
    std::string s(rng() % 600, 0);
    for (char &c : s)
      c = (char)rng();
    inputs.push_back(s);
  }
  std::vector<std::string> expected = python_digests(inputs);
  ASSERT_EQ(inputs.size(), expected.size());
  for (size_t i = 0; i < inputs.size(); i++)
    ASSERT_EQ(expected[i], ours(inputs[i], &rng)) << "input " << i << " of length " << inputs[i].size();
}

TEST(Sha256, HexHelpers)
{
  char hex[ZORV_SHA256_HEX_SIZE];
  zorv_sha256_hex(hex, "");
  EXPECT_STREQ("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855", hex);
  zorv_sha256_hex(hex, "abc");
  EXPECT_STREQ("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad", hex);

  zorv_text_buffer out;
  // The last argument caps the hex characters written: 100 still gives all 64, 0 gives none and 5
  // gives the first five.
  zorv_sha256_hex_append(&out, "abc", 100);
  EXPECT_STREQ(hex, out.text());
  out.clear();
  zorv_sha256_hex_append(&out, "abc", 0);
  EXPECT_EQ(0, out.length());
  zorv_sha256_hex_append(&out, "abc", 5);
  EXPECT_STREQ("ba781", out.text());
  // Generated text stops at 5998 characters.
  out.clear();
  for (int i = 0; i < 5996; i++)
    out.append_char('x');
  // 5996 + 3 = 5999, so only "ba7" of the digest fits, at indexes 5996 to 5998.
  zorv_sha256_hex_append(&out, "abc", 64);
  EXPECT_EQ(5999, out.length());
  EXPECT_EQ('b', out.text()[5996]);
  EXPECT_EQ('7', out.text()[5998]);
}
