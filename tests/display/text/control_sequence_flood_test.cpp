// Every control sequence the display takes, from its own tables (and the
// ones it refuses, made from what the tables lack), repeated 300,000
// times as a hostile server would send it. What it keeps stays in
// proportion to what it shows: no more lines than the same bytes of plain
// text make, and at most 32 MiB more memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ansi_text.h"
#include "scrollback_model.h"
#include "repeated_text.h"

namespace
{
const int REPEATS = 300000;
const long long MEMORY_BEYOND_TEXT = 32LL << 20;

struct display
{
  zorv_scrollback_model model;
  zorv_ansi_owner owner;
  zorv_ansi_text text{&model, &owner};
  display()
  {
    int widths[256];
    for (int i = 0; i < 256; i++)
      widths[i] = (i >= 32 && i <= 126) ? 8 : 0;
    model.set_metrics(widths, 13);
    model.set_window_size(800, 600);  // 46 lines in view
  }
  void feed(const std::string &s)
  {
    // In pieces the size of a packet, as the game connection hands them on.
    for (size_t at = 0; at < s.size(); at += 60000)
      text.process_text(s.data() + at, (int)(s.size() - at < 60000 ? s.size() - at : 60000));
  }
};

// The parameter digits of a code: its value is read as hexadecimal.
std::string digits(int value)
{
  char text[16];
  snprintf(text, sizeof text, "%x", value);
  return text;
}

bool known_code(int value)
{
  for (int i = 0; i < zorv_ansi_code_count; i++)
    if (zorv_ansi_codes[i].value == value)
      return true;
  return false;
}

bool known_escape(int byte)
{
  for (int i = 0; i < zorv_ansi_escape_count; i++)
    if (zorv_ansi_escapes[i] == byte)
      return true;
  return false;
}

struct sequence
{
  std::string name;
  std::string bytes;
};

std::vector<sequence> every_sequence()
{
  std::vector<sequence> out;
  std::string all_codes;
  for (int i = 0; i < zorv_ansi_code_count; i++)
  {
    std::string d = digits(zorv_ansi_codes[i].value);
    out.push_back({"ESC [" + d + "m", "\x1b[" + d + "m"});
    out.push_back({"ESC [" + d + "x (unhandled final)", "\x1b[" + d + "x"});
    all_codes += "\x1b[" + d + "m";
  }
  out.push_back({"every code in turn", all_codes});
  for (int i = 0; i < zorv_ansi_escape_count; i++)
    out.push_back({std::string("ESC ") + (char)zorv_ansi_escapes[i], std::string("\x1b") + (char)zorv_ansi_escapes[i]});
  for (int byte = 'a'; byte <= 'z'; byte++)
    if (!known_escape(byte))
    {
      out.push_back({std::string("ESC ") + (char)byte + " (unhandled)", std::string("\x1b") + (char)byte});
      break;
    }
  // The first value whose digits are all decimal that is no code.
  for (int value = 0; value < 0x100; value++)
    if ((value & 15) < 10 && (value >> 4) < 10 && !known_code(value))
    {
      out.push_back({"ESC [" + digits(value) + "m (bad value)", "\x1b[" + digits(value) + "m"});
      break;
    }
  return out;
}

// Game-like lines, exactly that many bytes.
std::string plain_text(size_t bytes)
{
  static const std::string line = "The goblin swings at you and misses. Obvious exits: north east down.\n";
  std::string out;
  out.reserve(bytes + line.size());
  while (out.size() < bytes)
    out += line;
  out.resize(bytes);
  return out;
}

}  // namespace

TEST(ControlSequenceFlood, EverySequenceCostsNoMoreThanTheSameBytesOfText)
{
  std::vector<sequence> all = every_sequence();
  ASSERT_GT(all.size(), (size_t)zorv_ansi_code_count * 2);
  for (const sequence &s : all)
  {
    SCOPED_TRACE(s.name);
    std::string flood = repeated(s.bytes, REPEATS);
    display reference;
    reference.feed(plain_text(flood.size()));
    display flooded;
    flooded.feed(flood);
    long long extra = flooded.model.memory_bytes() - reference.model.memory_bytes();
    printf("%-32s %8zu bytes: %8d lines, %6lld KiB (plain text: %8d lines, %6lld KiB)\n", s.name.c_str(),
           flood.size(), flooded.model.line_count(), flooded.model.memory_bytes() >> 10,
           reference.model.line_count(), reference.model.memory_bytes() >> 10);
    EXPECT_LE(extra, MEMORY_BEYOND_TEXT);
    EXPECT_LE(flooded.model.line_count(), reference.model.line_count());
  }
}

std::vector<std::string> all_lines(const zorv_scrollback_model &model)
{
  std::vector<std::string> out;
  char text[ZORV_TEXTCTRL_TEXT_MAX + 1];
  for (int i = 0; i < model.line_count(); i++)
  {
    model.line_text(i, text, sizeof text);
    out.push_back(text);
  }
  return out;
}

// The last count lines are all empty.
bool blank_at_end(const zorv_scrollback_model &model, int count)
{
  std::vector<std::string> lines = all_lines(model);
  if ((int)lines.size() < count)
    return false;
  for (int i = (int)lines.size() - count; i < (int)lines.size(); i++)
    if (!lines[i].empty())
      return false;
  return true;
}

// A reset pushes what was shown out of view once; repeated on a blank
// screen it adds nothing more, and text after it needs a new one, which
// shrinks the first one's blank lines to one: the text between stays.
TEST(ControlSequenceFlood, ARepeatedResetClearsTheScreenOnce)
{
  display d;
  int visible = d.model.get_visible_line_count();
  d.feed("old\x1b" "c");
  int after_one = d.model.current_line();
  EXPECT_EQ(2 * visible + 1, after_one);
  EXPECT_TRUE(blank_at_end(d.model, 2 * visible + 1));
  d.feed(repeated("\x1b" "c", 1000));
  EXPECT_EQ(after_one, d.model.current_line());
  // Newlines already at the end count toward the blank screen.
  d.feed("new\n\n\n\x1b" "c");
  std::vector<std::string> lines = all_lines(d.model);
  ASSERT_EQ((size_t)(2 + 3 + 2 * visible + 1 - 3 + 1), lines.size());
  EXPECT_EQ("old", lines[0]);
  EXPECT_EQ("", lines[1]);
  EXPECT_EQ("new", lines[2]);
  EXPECT_TRUE(blank_at_end(d.model, 2 * visible + 1));
  EXPECT_EQ(d.model.current_line(), d.model.view_line());
  // The log and a rebuild hold the same text.
  d.text.suspend_updates();
  d.text.resume_updates();
  EXPECT_EQ(lines, all_lines(d.model));
}

// Resets with text between, shown or held while the display is diverted
// (updates suspended), leave the same lines: each reset's blank lines
// shrink once the next one follows, the last one's stay whole.
TEST(ControlSequenceFlood, ResetsWithTextBetweenKeepTheTextAndOneBlankLine)
{
  std::string stream = "old\x1b" "c" "a\x1b" "c" "\x1b[31mred\tb\x1b" "c" "line\n\x1b" "c" "last";
  display shown;
  shown.feed(stream);
  int visible = shown.model.get_visible_line_count();
  std::vector<std::string> lines = all_lines(shown.model);
  std::vector<std::string> want = {"old", "", "a", "", "red     b", "", "line", ""};
  ASSERT_GE(lines.size(), want.size());
  EXPECT_EQ(want, std::vector<std::string>(lines.begin(), lines.begin() + want.size()));
  EXPECT_EQ(want.size() + 2 * visible, lines.size());
  EXPECT_EQ("last", lines.back());

  display held;
  held.text.suspend_updates();
  held.feed(stream);
  held.text.resume_updates();
  EXPECT_EQ(lines, all_lines(held.model));

  // A selection within the text that stays survives; the colour of the
  // text after a reset is kept when it is stored again.
  display selected;
  selected.feed("old\x1b" "c" "\x1b[32mgreen");
  selected.model.select_range(0, 0, 2);
  std::string before_text;
  selected.model.selection_text(&before_text);
  selected.feed("\x1b" "c");
  EXPECT_EQ(1, selected.model.selection_active());
  std::string after_text;
  selected.model.selection_text(&after_text);
  EXPECT_EQ(before_text, after_text);
  int green_line = 2;
  uint32_t color = 0;
  selected.model.for_each_run(green_line, [&](const char *, int, uint32_t c, int) { color = c; });
  EXPECT_EQ("green", all_lines(selected.model)[green_line]);
  EXPECT_NE(0xa0a0a0u, color);
}

// Resets with any text between cost about what the same bytes cost as
// text whose resets are two line ends (each reset and the text after it
// are records of their own, so up to three times that), never a screen of
// lines each.
TEST(ControlSequenceFlood, ResetsWithTextBetweenCostTheirText)
{
  struct
  {
    const char *name;
    std::string between;
    int times;
  } rows[] = {
      {"one letter", "x", REPEATS},
      {"a line", "some line of text\n", REPEATS},
      {"a colour and a tab", "\x1b[31mx\ty", REPEATS},
      {"a screen of lines", repeated("some line of text\n", 60), 3000},
      {"under the close bound", std::string(ZORV_RESET_CLOSE_BYTES - 1, 'w'), 60},
      {"at the close bound", std::string(ZORV_RESET_CLOSE_BYTES, 'w'), 60},
      {"past the close bound", std::string(ZORV_RESET_CLOSE_BYTES + 1, 'w'), 60},
  };
  for (auto &r : rows)
  {
    SCOPED_TRACE(r.name);
    std::string flood = repeated(r.between + "\x1b" "c", r.times);
    display reference;
    reference.feed(repeated(r.between + "\n\n", r.times));
    display flooded;
    flooded.feed(flood);
    int visible = flooded.model.get_visible_line_count();
    printf("%-24s %8zu bytes: %8d lines, %6lld KiB (as text: %8d lines, %6lld KiB)\n", r.name, flood.size(),
           flooded.model.line_count(), flooded.model.memory_bytes() >> 10, reference.model.line_count(),
           reference.model.memory_bytes() >> 10);
    EXPECT_LE(flooded.model.memory_bytes(), 3 * reference.model.memory_bytes());
    if (r.between.size() <= ZORV_RESET_CLOSE_BYTES)
    {
      EXPECT_LE(flooded.model.line_count(), reference.model.line_count() + 2 * visible + 1);
    }
    EXPECT_TRUE(blank_at_end(flooded.model, 2 * visible + 1 - 2));
  }
}
