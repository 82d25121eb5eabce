// UTF-8 text to the ASCII the game and the client show. Index, in file order:
//   The table         transliteration: each range of code points and its
//                     ASCII text (most of the file)
//   Decoding          find_range, take_continuations, utf8_decode_char
//   One code point    ascii_control_class, unicode_to_ascii
//   A whole text      convert, utf8_to_ascii (into a text buffer),
//                     utf8_to_ascii_buffer (into a fixed buffer)
#include "utf8_to_ascii.h"

#include <stddef.h>

namespace
{
// A range of code points with one replacement text, or with pairs set a
// list of letters: each letter stands for two code points, uppercase first.
struct transliteration
{
  // first and last bound the range inclusively. find_range needs the entries sorted by first and
  // not overlapping.
  uint32_t first;
  uint32_t last;
  // With pairs 0, the whole replacement for every code point in the range. With pairs set, one
  // uppercase letter for each two code points: 0x0100..0x0131 is 50 code points and its text has
  // 25 letters.
  const char *text;
  // Nonzero makes unicode_to_ascii pick a one-letter text from letter_texts instead of returning
  // text itself.
  int pairs;
};

// Code points that fall between ranges have no entry, and convert writes '.' for them. Pair-range
// texts hold only letters A to Z, because unicode_to_ascii turns each one into an index by
// subtracting 'A'.
const transliteration table[] = {
    {0x0080, 0x0080, "EU", 0},
    {0x0081, 0x0081, " ", 0},
    {0x0082, 0x0082, ",", 0},
    {0x0083, 0x0083, "f", 0},
    {0x0084, 0x0084, ",,", 0},
    {0x0085, 0x0085, "...", 0},
    {0x0086, 0x0087, ".", 0},
    {0x0088, 0x0088, "^", 0},
    {0x0089, 0x0089, "%.", 0},
    {0x008A, 0x008A, "S", 0},
    {0x008B, 0x008B, "<", 0},
    {0x008C, 0x008C, "OE", 0},
    {0x008D, 0x008D, " ", 0},
    {0x008E, 0x008E, "Z", 0},
    {0x008F, 0x0090, " ", 0},
    {0x0091, 0x0092, "'", 0},
    {0x0093, 0x0094, "\"", 0},
    {0x0095, 0x0095, "*", 0},
    {0x0096, 0x0097, "-", 0},
    {0x0098, 0x0098, "~", 0},
    {0x0099, 0x0099, "TM", 0},
    {0x009A, 0x009A, "S", 0},
    {0x009B, 0x009B, ">", 0},
    {0x009C, 0x009C, "oe", 0},
    {0x009D, 0x009D, " ", 0},
    {0x009E, 0x009E, "z", 0},
    {0x009F, 0x009F, "Y", 0},
    {0x00A0, 0x00A0, " ", 0},
    {0x00A1, 0x00A1, "i", 0},
    {0x00A2, 0x00A2, "c", 0},
    {0x00A3, 0x00A3, "L", 0},
    {0x00A4, 0x00A4, "$", 0},
    {0x00A5, 0x00A5, "YEN", 0},
    {0x00A6, 0x00A6, "|", 0},
    {0x00A7, 0x00A7, "S", 0},
    {0x00A8, 0x00A8, "-", 0},
    {0x00A9, 0x00A9, "(C)", 0},
    {0x00AA, 0x00AA, "a", 0},
    {0x00AB, 0x00AB, "<<", 0},
    {0x00AC, 0x00AC, "!", 0},
    {0x00AD, 0x00AD, " ", 0},
    {0x00AE, 0x00AE, "(R)", 0},
    {0x00AF, 0x00AF, "-", 0},
    {0x00B0, 0x00B0, ".", 0},
    {0x00B1, 0x00B1, "+-", 0},
    {0x00B2, 0x00B2, "^2", 0},
    {0x00B3, 0x00B3, "^3", 0},
    {0x00B4, 0x00B4, "'", 0},
    {0x00B5, 0x00B5, "u", 0},
    {0x00B6, 0x00B6, "P", 0},
    {0x00B7, 0x00B7, ".", 0},
    {0x00B8, 0x00B8, ",", 0},
    {0x00B9, 0x00B9, "^1", 0},
    {0x00BA, 0x00BA, ".", 0},
    {0x00BB, 0x00BB, ">>", 0},
    {0x00BC, 0x00BC, "1/4", 0},
    {0x00BD, 0x00BD, "1/2", 0},
    {0x00BE, 0x00BE, "3/4", 0},
    {0x00BF, 0x00BF, "?", 0},
    {0x00C0, 0x00C3, "A", 0},
    {0x00C4, 0x00C4, "Ae", 0},
    {0x00C5, 0x00C5, "A", 0},
    {0x00C6, 0x00C6, "AE", 0},
    {0x00C7, 0x00C7, "C", 0},
    {0x00C8, 0x00CB, "E", 0},
    {0x00CC, 0x00CF, "I", 0},
    {0x00D0, 0x00D0, "D", 0},
    {0x00D1, 0x00D1, "N", 0},
    {0x00D2, 0x00D5, "O", 0},
    {0x00D6, 0x00D6, "Oe", 0},
    {0x00D7, 0x00D7, "x", 0},
    {0x00D8, 0x00D8, "O", 0},
    {0x00D9, 0x00DB, "U", 0},
    {0x00DC, 0x00DC, "Ue", 0},
    {0x00DD, 0x00DD, "Y", 0},
    {0x00DE, 0x00DE, "P", 0},
    {0x00DF, 0x00DF, "ss", 0},
    {0x00E0, 0x00E3, "a", 0},
    {0x00E4, 0x00E4, "ae", 0},
    {0x00E5, 0x00E5, "a", 0},
    {0x00E6, 0x00E6, "ae", 0},
    {0x00E7, 0x00E7, "c", 0},
    {0x00E8, 0x00EB, "e", 0},
    {0x00EC, 0x00EF, "i", 0},
    {0x00F0, 0x00F0, "o", 0},
    {0x00F1, 0x00F1, "n", 0},
    {0x00F2, 0x00F5, "o", 0},
    {0x00F6, 0x00F6, "oe", 0},
    {0x00F7, 0x00F7, "/", 0},
    {0x00F8, 0x00F8, "o", 0},
    {0x00F9, 0x00FB, "u", 0},
    {0x00FC, 0x00FC, "ue", 0},
    {0x00FD, 0x00FD, "y", 0},
    {0x00FE, 0x00FE, "p", 0},
    {0x00FF, 0x00FF, "y", 0},
    {0x0100, 0x0131, "AAACCCCDDEEEEEGGGGHHIIIII", 1},
    {0x0132, 0x0132, "IJ", 0},
    {0x0133, 0x0133, "ij", 0},
    {0x0134, 0x0137, "JK", 1},
    {0x0138, 0x0138, "K", 0},
    {0x0139, 0x0148, "LLLLLNNN", 1},
    {0x0149, 0x0149, "n", 0},
    {0x014A, 0x0151, "NOOO", 1},
    {0x0152, 0x0152, "OE", 0},
    {0x0153, 0x0153, "oe", 0},
    {0x0154, 0x0177, "RRRSSSSTTTUUUUUUWY", 1},
    {0x0178, 0x0178, "Y", 0},
    {0x0179, 0x017E, "ZZZ", 1},
    {0x017F, 0x017F, "f", 0},
    {0x0180, 0x0180, "b", 0},
    {0x0181, 0x0182, "B", 1},
    {0x0183, 0x0185, "b", 0},
    {0x0186, 0x0187, "C", 0},
    {0x0188, 0x0188, "c", 0},
    {0x0189, 0x018A, "D", 0},
    {0x018B, 0x018C, "d", 0},
    {0x018D, 0x018D, "g", 0},
    {0x018E, 0x018F, "E", 1},
    {0x0190, 0x0190, "e", 0},
    {0x0191, 0x0192, "F", 1},
    {0x0193, 0x0193, "G", 0},
    {0x0194, 0x0194, "V", 0},
    {0x0195, 0x0195, "hj", 0},
    {0x0196, 0x0196, "l", 0},
    {0x0197, 0x0197, "I", 0},
    {0x0198, 0x0199, "K", 1},
    {0x019A, 0x019A, "l", 0},
    {0x019B, 0x019B, "la", 0},
    {0x019C, 0x019C, "m", 0},
    {0x019D, 0x019E, "N", 1},
    {0x019F, 0x019F, "O-", 0},
    {0x01A0, 0x01A5, "OQP", 1},
    {0x01A6, 0x01A6, "R", 0},
    {0x01A7, 0x01A8, "S", 1},
    {0x01A9, 0x01A9, "E", 0},
    {0x01AB, 0x01AB, "t", 0},
    {0x01AC, 0x01AD, "T", 1},
    {0x01AE, 0x01AE, "T", 0},
    {0x01AF, 0x01B0, "U", 1},
    {0x01B1, 0x01B1, "U", 0},
    {0x01B2, 0x01B2, "V", 0},
    {0x01B3, 0x01B6, "YZ", 1},
    {0x01B7, 0x01BA, "3", 0},
    {0x01BB, 0x01BB, "2", 0},
    {0x01BC, 0x01BD, "5", 0},
    {0x01BE, 0x01BE, "ts", 0},
    {0x01BF, 0x01BF, "v", 0},
    {0x01C0, 0x01C0, "|", 0},
    {0x01C1, 0x01C1, "||", 0},
    {0x01C3, 0x01C3, "!", 0},
    {0x01C4, 0x01C4, "DZ", 0},
    {0x01C5, 0x01C5, "Dz", 0},
    {0x01C6, 0x01C6, "dz", 0},
    {0x01C7, 0x01C7, "LJ", 0},
    {0x01C8, 0x01C8, "Lj", 0},
    {0x01C9, 0x01C9, "lj", 0},
    {0x01CA, 0x01CA, "NJ", 0},
    {0x01CB, 0x01CB, "Nj", 0},
    {0x01CC, 0x01CC, "nj", 0},
    {0x01CD, 0x01DC, "AIOUUUUU", 1},
    {0x01DD, 0x01DD, "e", 0},
    {0x01DE, 0x01E1, "AA", 1},
    {0x01E2, 0x01E2, "AE", 0},
    {0x01E3, 0x01E3, "ae", 0},
    {0x01E4, 0x01ED, "GGKOO", 1},
    {0x01EE, 0x01EF, "3", 0},
    {0x01F0, 0x01F0, "j", 0},
    {0x01F1, 0x01F1, "DZ", 0},
    {0x01F2, 0x01F2, "Dz", 0},
    {0x01F3, 0x01F3, "dz", 0},
    {0x01F4, 0x01F5, "G", 1},
    {0x01F6, 0x01F6, "Hu", 0},
    {0x01F7, 0x01F7, "Y", 0},
    {0x01F8, 0x01FB, "NA", 1},
    {0x01FC, 0x01FC, "AE", 0},
    {0x01FD, 0x01FD, "ae", 0},
    {0x01FE, 0x01FE, "O/", 0},
    {0x01FF, 0x01FF, "o/", 0},
    {0x0200, 0x021B, "AAEEIIOORRUUST", 1},
    {0x021C, 0x021D, "3", 0},
    {0x021E, 0x021F, "H", 1},
    {0x0220, 0x0220, "n", 0},
    {0x0221, 0x0221, "d", 0},
    {0x0222, 0x0223, "8", 0},
    {0x0224, 0x0233, "ZAEOOOOY", 1},
    {0x0234, 0x0234, "l", 0},
    {0x0235, 0x0235, "n", 0},
    {0x0236, 0x0236, "t", 0},
    {0x0237, 0x0237, "j", 0},
    {0x0238, 0x0238, "db", 0},
    {0x0239, 0x0239, "qp", 0},
    {0x023A, 0x023A, "A", 0},
    {0x023B, 0x023C, "C", 1},
    {0x023D, 0x023D, "L", 0},
    {0x023E, 0x023E, "T", 0},
    {0x023F, 0x023F, "s", 0},
    {0x02B0, 0x02B1, "h", 0},
    {0x02B2, 0x02B2, "j", 0},
    {0x02B3, 0x02B4, "r", 0},
    {0x02B6, 0x02B6, "r", 0},
    {0x02B7, 0x02B7, "w", 0},
    {0x02B8, 0x02B8, "y", 0},
    {0x02B9, 0x02B9, "'", 0},
    {0x02BA, 0x02BA, "\"", 0},
    {0x02BB, 0x02BD, "'", 0},
    {0x02BE, 0x02BE, ")", 0},
    {0x02BF, 0x02BF, "(", 0},
    {0x02C0, 0x02C1, "?", 0},
    {0x02C2, 0x02C2, "<", 0},
    {0x02C3, 0x02C3, ">", 0},
    {0x02C4, 0x02C7, "^", 0},
    {0x02C8, 0x02C8, "'", 0},
    {0x02C9, 0x02C9, "-", 0},
    {0x02CA, 0x02CB, "'", 0},
    {0x02CC, 0x02CC, ".", 0},
    {0x02CD, 0x02CD, "_", 0},
    {0x02CE, 0x02CF, ",", 0},
    {0x02D0, 0x02D0, ":", 0},
    {0x02D1, 0x02D1, "*", 0},
    {0x02D2, 0x02D2, ")", 0},
    {0x02D3, 0x02D3, "(", 0},
    {0x02D4, 0x02D5, "*", 0},
    {0x02D6, 0x02D6, "+", 0},
    {0x02D7, 0x02D7, "-", 0},
    {0x02D8, 0x02D8, "^", 0},
    {0x02D9, 0x02DA, "*", 0},
    {0x02DB, 0x02DB, ",", 0},
    {0x02DC, 0x02DC, "~", 0},
    {0x02DD, 0x02DD, "\"", 0},
    {0x02DE, 0x02DE, "~", 0},
    {0x02DF, 0x02DF, "x", 0},
    {0x02E0, 0x02E0, "Y", 0},
    {0x02E1, 0x02E1, "l", 0},
    {0x02E2, 0x02E2, "s", 0},
    {0x02E3, 0x02E3, "x", 0},
    {0x02E4, 0x02E4, "?", 0},
    {0x02ED, 0x02ED, "=", 0},
    {0x02EE, 0x02EE, "\"", 0},
    {0x02F0, 0x02F0, "^", 0},
    {0x02F1, 0x02F1, "<", 0},
    {0x02F2, 0x02F2, ">", 0},
    {0x02F3, 0x02F3, "*", 0},
    {0x02F4, 0x02F4, "'", 0},
    {0x02F5, 0x02F6, "\"", 0},
    {0x02F7, 0x02F7, "~", 0},
    {0x02F8, 0x02F8, ":", 0},
    {0x0300, 0x0301, "'", 0},
    {0x0302, 0x0302, "^", 0},
    {0x0303, 0x0303, "~", 0},
    {0x0304, 0x0305, "-", 0},
    {0x0306, 0x0306, "^", 0},
    {0x0307, 0x0307, ".", 0},
    {0x0308, 0x0308, "..", 0},
    {0x0309, 0x0309, ")", 0},
    {0x030A, 0x030A, "*", 0},
    {0x030B, 0x030B, "\"", 0},
    {0x030C, 0x030C, "^", 0},
    {0x030D, 0x030D, "'", 0},
    {0x030E, 0x030F, "\"", 0},
    {0x0310, 0x0311, "^", 0},
    {0x0312, 0x0315, "'", 0},
    {0x0316, 0x0317, ",", 0},
    {0x031B, 0x031B, "'", 0},
    {0x031C, 0x031C, ",", 0},
    {0x031F, 0x031F, "+", 0},
    {0x0320, 0x0320, "_", 0},
    {0x0323, 0x0323, ".", 0},
    {0x0324, 0x0324, "..", 0},
    {0x0325, 0x0325, ".", 0},
    {0x0326, 0x0329, ",", 0},
    {0x0330, 0x0330, "~", 0},
    {0x0331, 0x0332, "_", 0},
    {0x0333, 0x0333, "=", 0},
    {0x0334, 0x0334, "~", 0},
    {0x0335, 0x0336, "-", 0},
    {0x0337, 0x0338, "/", 0},
    {0x0339, 0x0339, ",", 0},
    {0x033D, 0x033D, "*", 0},
    {0x033F, 0x033F, "=", 0},
    {0x0340, 0x0341, "'", 0},
    {0x0342, 0x0342, "~", 0},
    {0x0343, 0x0343, "'", 0},
    {0x0347, 0x0347, "=", 0},
    {0x0348, 0x0348, "\"", 0},
    {0x034A, 0x034C, "~", 0},
    {0x034E, 0x034E, ".", 0},
    {0x034F, 0x034F, " ", 0},
    {0x0350, 0x0350, ">", 0},
    {0x0351, 0x0351, "(", 0},
    {0x0353, 0x0353, "x", 0},
    {0x0354, 0x0354, "<", 0},
    {0x0355, 0x0356, ">", 0},
    {0x0357, 0x0357, ")", 0},
    {0x0358, 0x0359, "*", 0},
    {0x035A, 0x035A, "(inf)", 0},
    {0x035E, 0x035E, "-", 0},
    {0x035F, 0x035F, "_", 0},
    {0x0374, 0x0374, "'", 0},
    {0x0375, 0x0375, ",", 0},
    {0x037E, 0x037E, ";", 0},
    {0x0384, 0x0384, "'", 0},
    {0x04D0, 0x04D3, "AA", 1},
    {0x04D4, 0x04D4, "AE", 0},
    {0x04D5, 0x04D5, "ae", 0},
    {0x04D6, 0x04D7, "E", 1},
    {0x04E6, 0x04E7, "O", 1},
    {0x2010, 0x2015, "-", 0},
    {0x2016, 0x2016, "||", 0},
    {0x2017, 0x2017, "=", 0},
    {0x2018, 0x2019, "'", 0},
    {0x201A, 0x201A, ",", 0},
    {0x201B, 0x201B, "'", 0},
    {0x201C, 0x201F, "\"", 0},
    {0x2020, 0x2021, ".", 0},
    {0x2022, 0x2022, "*", 0},
    {0x2024, 0x2024, ".", 0},
    {0x2025, 0x2025, "..", 0},
    {0x2026, 0x2026, "...", 0},
    {0x2027, 0x2027, ".", 0},
    {0x2030, 0x2030, "%.", 0},
    {0x2032, 0x2032, "'", 0},
    {0x2033, 0x2034, "\"", 0},
    {0x2035, 0x2035, "'", 0},
    {0x2036, 0x2037, "\"", 0},
    {0x2039, 0x2039, "<", 0},
    {0x203A, 0x203A, ">", 0},
    {0x203C, 0x203C, "!!", 0},
    {0x203D, 0x203D, "?", 0},
    {0x203E, 0x203E, "-", 0},
    {0x2041, 0x2041, "/", 0},
    {0x2044, 0x2044, "/", 0},
    {0x2047, 0x2047, "??", 0},
    {0x2048, 0x2048, "?!", 0},
    {0x2049, 0x2049, "!?", 0},
    {0x204E, 0x204E, "*", 0},
    {0x204F, 0x204F, ";", 0},
    {0x2052, 0x2052, "%", 0},
    {0x2053, 0x2053, "~", 0},
    {0x2055, 0x2055, "*", 0},
    {0x2056, 0x2056, "\"", 0},
    {0x205A, 0x205A, ":", 0},
    {0x20A4, 0x20A4, "L", 0},
    {0x20AC, 0x20AC, "EU", 0},
    {0x2122, 0x2122, "TM", 0},
};

// The count is derived from the array, so adding rows needs no other change.
const int table_size = (int)(sizeof(table) / sizeof(table[0]));

// One-letter texts for the letters of pair ranges: upper case at 2 * i,
// lower case at 2 * (26 + i).
const char letter_texts[] =
    "A\0B\0C\0D\0E\0F\0G\0H\0I\0J\0K\0L\0M\0N\0O\0P\0Q\0R\0S\0T\0U\0V\0W\0X\0Y\0Z\0"
    "a\0b\0c\0d\0e\0f\0g\0h\0i\0j\0k\0l\0m\0n\0o\0p\0q\0r\0s\0t\0u\0v\0w\0x\0y\0z";

// Binary search for the range holding code_point. It returns nullptr when the point falls in a
// gap, below the first entry or above the last.
const transliteration *find_range(uint32_t code_point)
{
  int low = 0, high = table_size - 1;
  while (low <= high)
  {
    // low and high stay within 0..table_size - 1, so their sum cannot overflow.
    int mid = (low + high) / 2;
    if (code_point < table[mid].first)
      high = mid - 1;
    else if (code_point > table[mid].last)
      low = mid + 1;
    else
      return &table[mid];
  }
  return nullptr;
}

// Bytes of the form 10xxxxxx. A NUL is never one, so take_continuations stops at the end of the
// text.
inline int is_continuation(unsigned char c) { return c >= 0x80 && c <= 0xBF; }

// Takes up to max_more continuation bytes after the lead byte.
const char *take_continuations(const unsigned char *p, uint32_t value, int max_more, uint32_t *code_point)
{
  // Skips the lead byte, whose payload bits are already in value.
  p++;
  // Each continuation byte adds six bits: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9. A missing
  // continuation ends the loop early and the partial value is kept, and the next call starts at
  // the byte that stopped it.
  for (int i = 0; i < max_more && is_continuation(*p); i++, p++)
    value = (value << 6) | (*p & 0x3F);
  *code_point = value;
  // Points at the first byte not consumed.
  return (const char *)p;
}
}  // namespace

const char *utf8_decode_char(const char *text, uint32_t *code_point)
{
  const unsigned char *p = (const unsigned char *)text;
  unsigned char a = p ? *p : 0;
  uint32_t ignored;
  // A caller that only wants to advance may pass a null code_point; the value is then written to a
  // local.
  if (!code_point)
    code_point = &ignored;
  // A null text is treated like an empty one, and nullptr tells the caller's loop to stop.
  if (a == 0)
  {
    *code_point = 0;
    return nullptr;
  }
  // The lead byte decides the length. Below 0x80 is one byte, and a stray continuation byte
  // decodes alone to its low six bits. 0xC0..0xDF takes one more byte, 0xE0..0xEF two more and
  // 0xF0..0xF7 three more. 0xF8..0xFF decode to '.'.
  if (a < 0x80)
    *code_point = a;
  else if (a <= 0xBF)
    *code_point = a & 0x3F;
  else if (a <= 0xDF)
    return take_continuations(p, a & 0x1F, 1, code_point);
  else if (a <= 0xEF)
    return take_continuations(p, a & 0x0F, 2, code_point);
  else if (a <= 0xF7)
    return take_continuations(p, a & 0x07, 3, code_point);
  else
    *code_point = 0x2E;
  // The single-byte cases advance by exactly one byte.
  return (const char *)(p + 1);
}

char ascii_control_class(uint32_t code_point)
{
  // Tab, line feed and carriage return pass through, and 17 to 21 map to a dash or quote marks.
  // Every other value below 128 gives 0, including 127, which convert also routes here, so convert
  // emits nothing for it.
  switch (code_point)
  {
    case 9:
    case 10:
    case 13:
      return (char)code_point;
    case 17:
      return '-';
    case 18:
    case 19:
      return '"';
    case 20:
    case 21:
      return '\'';
    default:
      return 0;
  }
}

const char *unicode_to_ascii(uint32_t code_point)
{
  const transliteration *t = find_range(code_point);
  if (!t)
    return nullptr;
  if (!t->pairs)
    return t->text;
  // k is the offset inside the range: text[j] covers k = 2j (uppercase) and 2j + 1 (lowercase).
  // For 0x0107 in 0x0100..0x0131, k = 7 and text[3] = 'C'. k is odd, so letter is 2 + 26 = 28, and
  // the result is "c".
  uint32_t k = code_point - t->first;
  int letter = t->text[k / 2] - 'A';
  if (k % 2)
    letter += 26;
  // Each letter in letter_texts is followed by its own NUL, so this pointer is a one-character
  // string.
  return letter_texts + 2 * letter;
}

// Calls emit with the replacement of each code point until the end of the
// text or a decoded 0. Single characters come as texts of length one with
// single set.
template <typename Emit>
static void convert(const char *text, Emit emit)
{
  uint32_t cp;
  while (text && (text = utf8_decode_char(text, &cp)) != nullptr && cp != 0)
  {
    // Printable ASCII passes through unchanged.
    if (cp >= 32 && cp <= 126)
      emit((char)cp, (const char *)nullptr);
    else if (cp < 128)
    {
      // Control codes and 127 are kept only when ascii_control_class gives a character; otherwise
      // nothing is emitted.
      char c = ascii_control_class(cp);
      if (c)
        emit(c, (const char *)nullptr);
    }
    else
    {
      // Code points of 128 or more go through the table. One with no entry becomes a single '.'.
      const char *replacement = unicode_to_ascii(cp);
      if (replacement)
        emit(0, replacement);
      else
        emit('.', (const char *)nullptr);
    }
  }
}

void utf8_to_ascii(const char *text, zorv_text_buffer *out)
{
  if (!out)
    return;
  // Multi-character replacements are appended whole with append and single characters with
  // append_char. A null text appends nothing.
  convert(text, [out](char c, const char *s) {
    if (s)
      out->append(s);
    else
      out->append_char(c);
  });
}

// One byte is always kept for the NUL, and output beyond size - 1 characters is dropped, even
// partway through a replacement. For example, with size 2 the text "Æx" becomes "A" and the
// function returns 1. The returned count excludes the NUL.
int utf8_to_ascii_buffer(const char *text, char *buffer, int size)
{
  // With no room even for the NUL, nothing is written and 0 is returned.
  if (!buffer || size <= 0)
    return 0;
  int written = 0;
  convert(text, [&](char c, const char *s) {
    if (!s)
    {
      // Requiring written < size - 1 leaves buffer[size - 1] free for the final NUL.
      if (written < size - 1)
        buffer[written++] = c;
      return;
    }
    for (; *s && written < size - 1; s++)
      buffer[written++] = *s;
  });
  // The buffer is terminated even when the text is null or empty, giving "" and 0.
  buffer[written] = 0;
  return written;
}
