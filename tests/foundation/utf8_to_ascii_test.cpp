/*
 * Checks the UTF-8 to ASCII conversion. utf8_decode_char reads one code point, unicode_to_ascii
 * looks up its ASCII text, and utf8_to_ascii or utf8_to_ascii_buffer join the texts, writing '.'
 * for a code point that has no text. The tests build input with a small encoder, compare table
 * entries with whole conversions, and push malformed bytes, control characters and full
 * destinations through.
 */
#include <gtest/gtest.h>

#include <stdint.h>

#include <string.h>

#include <string>

#include "text_buffer.h"
#include "utf8_to_ascii.h"

namespace
{
// Builds the UTF-8 bytes for a code point by its range: one byte below 0x80, otherwise two, three
// or four bytes. The lead byte carries the length marker and the high bits, and each following
// byte carries six low bits under 0x80.
std::string encode(uint32_t cp)
{
  std::string s;
  if (cp < 0x80)
    s += (char)cp;
  else if (cp < 0x800)
  {
    s += (char)(0xC0 | (cp >> 6));
    s += (char)(0x80 | (cp & 0x3F));
  }
  else if (cp < 0x10000)
  {
    s += (char)(0xE0 | (cp >> 12));
    s += (char)(0x80 | ((cp >> 6) & 0x3F));
    s += (char)(0x80 | (cp & 0x3F));
  }
  else
  {
    s += (char)(0xF0 | (cp >> 18));
    s += (char)(0x80 | ((cp >> 12) & 0x3F));
    s += (char)(0x80 | ((cp >> 6) & 0x3F));
    s += (char)(0x80 | (cp & 0x3F));
  }
  return s;
}

std::string convert(const std::string &utf8)
{
  zorv_text_buffer out;
  utf8_to_ascii(utf8.c_str(), &out);
  return out.text();
}
}  // namespace

TEST(Utf8ToAscii, TableRows)
{
  struct
  {
    uint32_t cp;
    const char *text;
  } rows[] = {
      {0x0080, "EU"},  {0x0081, " "},   {0x0084, ",,"},  {0x0085, "..."},  {0x0087, "."},   {0x0089, "%."},
      {0x0093, "\""},  {0x0094, "\""},  {0x0095, "*"},   {0x0099, "TM"},   {0x009F, "Y"},   {0x00A0, " "},
      {0x00A5, "YEN"}, {0x00A6, "|"},   {0x00A9, "(C)"}, {0x00AB, "<<"},   {0x00B1, "+-"},  {0x00BD, "1/2"},
      {0x00BF, "?"},   {0x00C3, "A"},   {0x00C4, "Ae"},  {0x00C6, "AE"},   {0x00D6, "Oe"},  {0x00D7, "x"},
      {0x00DC, "Ue"},  {0x00DF, "ss"},  {0x00E4, "ae"},  {0x00F6, "oe"},   {0x00F7, "/"},   {0x00FC, "ue"},
      {0x00FF, "y"},   {0x0100, "A"},   {0x0101, "a"},   {0x0105, "a"},    {0x0106, "C"},   {0x010D, "c"},
      {0x0130, "I"},   {0x0131, "i"},   {0x0132, "IJ"},  {0x0134, "J"},    {0x0137, "k"},   {0x0138, "K"},
      {0x0139, "L"},   {0x0148, "n"},   {0x0149, "n"},   {0x014A, "N"},    {0x0151, "o"},   {0x0152, "OE"},
      {0x0154, "R"},   {0x0160, "S"},   {0x0161, "s"},   {0x0176, "Y"},    {0x0177, "y"},   {0x0178, "Y"},
      {0x017E, "z"},   {0x017F, "f"},   {0x0181, "B"},   {0x0182, "b"},    {0x01A0, "O"},   {0x01A3, "q"},
      {0x01A4, "P"},   {0x01AA, nullptr},  {0x01C0, "|"},   {0x01C1, "||"},   {0x01C2, nullptr},  {0x01C5, "Dz"},
      {0x01CD, "A"},   {0x01DC, "u"},   {0x0200, "A"},   {0x021A, "T"},    {0x021B, "t"},   {0x0224, "Z"},
      {0x0233, "y"},   {0x023F, "s"},   {0x0240, nullptr},  {0x02B5, nullptr},   {0x02BA, "\""},  {0x02CD, "_"},
      {0x02F8, ":"},   {0x035A, "(inf)"}, {0x0374, "'"}, {0x037E, ";"},    {0x0391, nullptr},  {0x0416, nullptr},
      {0x04D0, "A"},   {0x04D3, "a"},   {0x04D4, "AE"},  {0x04E7, "o"},    {0x2013, "-"},   {0x2016, "||"},
      {0x2019, "'"},   {0x201E, "\""},  {0x2022, "*"},   {0x2023, nullptr},   {0x2026, "..."}, {0x2030, "%."},
      {0x203C, "!!"},  {0x2049, "!?"},  {0x205A, ":"},   {0x20A4, "L"},    {0x20AC, "EU"},  {0x2122, "TM"},
      {0x2123, nullptr},  {0x4E2D, nullptr},  {0x1F600, nullptr},
  };
  for (auto &r : rows)
  {
    SCOPED_TRACE(r.cp);
    const char *got = unicode_to_ascii(r.cp);
    // A row with NULL text has no table entry, and the whole conversion then writes a single '.'
    // for it. Otherwise the table text and the converted text must both equal the row.
    if (!r.text)
    {
      EXPECT_EQ(nullptr, got);
      EXPECT_EQ(".", convert(encode(r.cp)));
    }
    else
    {
      ASSERT_NE(nullptr, got);
      EXPECT_STREQ(r.text, got);
      EXPECT_EQ(r.text, convert(encode(r.cp)));
    }
  }
}

TEST(Utf8ToAscii, WordsAndControls)
{
  struct
  {
    std::string in;
    std::string out;
  } cases[] = {
      {"M\xC3\xBCsli", "Muesli"},
      {"Stra\xC3\x9F" "e", "Strasse"},
      {"caf\xC3\xA9", "cafe"},
      {"it\xE2\x80\x99s \xE2\x80\x93 ok", "it's - ok"},
      {"\xE2\x82\xAC" "5 \xE2\x84\xA2 \xC2\xBD", "EU5 TM 1/2"},
      {"\xCE\xB1\xCE\xB2\xCE\xB3 \xE4\xB8\xAD\xE6\x96\x87", "... .."},
      {"a\tb\nc\rd\x11" "e\x12\x13\x14\x15\x01\x7F" "f", "a\tb\nc\rd-e\"\"''f"},
      {"x\xA9y", "x)y"},          // a stray continuation byte keeps its low bits
      {"ab\x80" "cd", "ab"},      // decodes to 0: the end
      {"a\xF8" "b\xFF", "a.b."},  // never a lead byte
      {"\xC3x", "x"},             // control value 3 is dropped, x stays
      {"\xC0\x80z", ""},          // overlong NUL decodes to 0: the end
      {"\xE2\x82", ","},          // truncated euro sign: (0x2 << 6) | 0x02 = U+0082
  };
  // Tab, newline and carriage return pass unchanged. In the control row, 0x11 becomes '-', 0x12
  // and 0x13 become '"', 0x14 and 0x15 become a single quote, and 0x01 and 0x7F are dropped. Five
  // characters with no table text give the five dots of the mixed row.
  for (auto &c : cases)
  {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(c.out, convert(c.in));
  }
}

TEST(Utf8ToAscii, DecodeSteps)
{
  uint32_t cp = 99;
  // An empty string gives NULL. A four-byte sequence advances four bytes. A cut sequence stops at
  // the NUL and reports the bits it had gathered so far.
  EXPECT_EQ(nullptr, utf8_decode_char("", &cp));
  const char *s = "\xF0\x9F\x98\x80!";
  const char *next = utf8_decode_char(s, &cp);
  EXPECT_EQ(0x1F600u, cp);
  EXPECT_EQ(s + 4, next);
  s = "\xE2\x82";  // ends early at the NUL
  next = utf8_decode_char(s, &cp);
  EXPECT_EQ(s + 2, next);
  EXPECT_EQ(0x82u, cp);
  EXPECT_EQ(0, ascii_control_class(0));
  EXPECT_EQ(0, ascii_control_class(127));
}

TEST(Utf8ToAscii, PlainBufferLimits)
{
  char buf[16];
  // The size counts the NUL: size 3 holds "AE", size 2 holds only its first letter, and size 1
  // holds just the NUL. Size 0 or a NULL buffer writes nothing. The return is the number of
  // characters written.
  EXPECT_EQ(2, utf8_to_ascii_buffer("\xC3\x86" "ble", buf, 3));
  EXPECT_STREQ("AE", buf);
  EXPECT_EQ(1, utf8_to_ascii_buffer("\xC3\x86" "ble", buf, 2));  // replacement cut where full
  EXPECT_STREQ("A", buf);
  buf[0] = 'z';
  EXPECT_EQ(0, utf8_to_ascii_buffer("abc", buf, 1));
  EXPECT_STREQ("", buf);
  buf[0] = 'z';
  EXPECT_EQ(0, utf8_to_ascii_buffer("abc", buf, 0));
  EXPECT_EQ('z', buf[0]);
  EXPECT_EQ(0, utf8_to_ascii_buffer("abc", nullptr, 5));
  EXPECT_EQ(6, utf8_to_ascii_buffer("M\xC3\xBCsli", buf, sizeof(buf)));
  EXPECT_STREQ("Muesli", buf);
}

TEST(Utf8ToAscii, TextBufferIsCutAt5999)
{
  std::string many;
  // 3100 two-byte characters would give 6200 letters, more than the buffer keeps.
  for (int i = 0; i < 3100; i++)
    many += "\xC3\x9F";  // ss each
  zorv_text_buffer out;
  utf8_to_ascii(many.c_str(), &out);
  EXPECT_EQ(ZORV_TEXT_BUFFER_SIZE, out.length());
  EXPECT_EQ(5999u, strlen(out.text()));
}

// Printable ASCII passes as it is, up to and with both ends of its range
// (the space and the tilde); the code points just outside are not printable
// and never pass as they are.
TEST(Utf8ToAscii, PrintableAsciiPassesAsItIsToBothEnds)
{
  for (int cp = 32; cp <= 126; cp++)
  {
    SCOPED_TRACE(cp);
    std::string one(1, (char)cp);
    EXPECT_EQ(one, convert(one));
    EXPECT_EQ("a" + one + "b", convert("a" + one + "b"));
  }
  for (const char *outside : {"\x1f", "\x7f"})
    EXPECT_NE(std::string(outside), convert(outside));
}
