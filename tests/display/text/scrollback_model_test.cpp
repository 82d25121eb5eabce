// The scrollback without a window: storing, tabs, the high-byte table,
// wrapping, view, hit-testing, selection and the copied text.
// Index, in file order: storing (newlines after a clear, tabs, high bytes,
// the bound of one call); wrapping (the edges, chunk colours, narrow and
// off, rewrap); the view; hit-testing and addresses; lookups and clear;
// narrow rewraps' memory; runs wrapped character by character; selection
// across runs and wrapped lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scrollback_model.h"
#include "text_buffer.h"

namespace
{
// Every printable character 10 pixels wide, lines 10 pixels high.
void fixed_metrics(zorv_scrollback_model &m, int width, int height)
{
  int widths[256];
  for (int i = 0; i < 256; i++)
    widths[i] = (i >= 32 && i <= 126) ? 10 : 0;
  m.set_metrics(widths, 10);
  m.set_window_size(width, height);
}

std::string line_of(const zorv_scrollback_model &m, int line)
{
  char buffer[8000];
  return m.line_text(line, buffer, sizeof buffer) < 0 ? "<none>" : buffer;
}

std::vector<std::string> all_lines(const zorv_scrollback_model &m)
{
  std::vector<std::string> out;
  for (int i = 0; i <= m.current_line(); i++)
    out.push_back(line_of(m, i));
  return out;
}

using lines = std::vector<std::string>;
}  // namespace

TEST(ScrollbackModel, LeadingNewlinesAfterClearAreDropped)
{
  zorv_scrollback_model m;
  fixed_metrics(m, 1000, 100);
  m.add_text("\n\nabc");
  EXPECT_EQ(lines({"abc"}), all_lines(m));
  m.add_text("\n\nd");
  EXPECT_EQ(lines({"abc", "", "d"}), all_lines(m));
  m.clear();
  m.add_text("\nx\n");
  EXPECT_EQ(lines({"x", ""}), all_lines(m));
  EXPECT_EQ(1, m.line_at(0)->ended_by_newline);
  EXPECT_EQ(0, m.line_at(1)->ended_by_newline);
}

TEST(ScrollbackModel, TabsKeepTheEightColumnGridAcrossCalls)
{
  zorv_scrollback_model m;
  fixed_metrics(m, 10000, 100);
  m.add_text("a\tb");
  EXPECT_EQ("a       b", line_of(m, 0));
  m.add_text("cdefgh\ti\n\tj\r\tk");
  EXPECT_EQ("a       bcdefgh i", line_of(m, 0));
  EXPECT_EQ("        j\r        k", line_of(m, 1));
}

TEST(ScrollbackModel, HighBytesGoThroughTheFixedTable)
{
  struct
  {
    unsigned char byte;
    char shown;
  } cases[] = {{0xE9, 'e'}, {0x93, '"'}, {0x80, 'E'}, {0x81, ' '}, {0xA6, '|'}, {0xBF, '?'},
               {0xC7, 'C'}, {0xDF, 'S'}, {0xF7, '/'}, {0xFF, 'y'}, {0x9F, 'Y'}};
  for (auto &c : cases)
  {
    EXPECT_EQ(c.shown, zorv_textctrl_high_byte(c.byte)) << (int)c.byte;
    zorv_scrollback_model m;
    fixed_metrics(m, 1000, 100);
    char text[2] = {(char)c.byte, 0};
    m.add_text(text);
    EXPECT_EQ(std::string(1, c.shown), line_of(m, 0));
  }
}

TEST(ScrollbackModel, OneCallStoresAtMost5999Characters)
{
  zorv_scrollback_model m;
  fixed_metrics(m, 100000, 100);
  m.set_wrap_enabled(0);
  std::string big(7000, 'q');
  m.add_text(big.c_str());
  EXPECT_EQ(5999u, line_of(m, 0).size());
  m.add_text("\tz");  // the dropped characters still moved the column: 7000 % 8 = 0
  EXPECT_EQ(std::string(5999, 'q') + "        z", line_of(m, 0));
}

TEST(ScrollbackModel, WrappingAtTheEdges)
{
  // Window 100 pixels: a character that brings the line to 100 or more moves down.
  struct
  {
    const char *text;
    lines expected;
  } cases[] = {
      {"abcdefghi", {"abcdefghi"}},
      {"abcdefghij", {"abcdefghi", "j"}},
      {"aaaa bbbb cccc", {"aaaa ", "bbbb cccc"}},
      {"aaaa bbbb ccccccc", {"aaaa ", "bbbb ", "ccccccc"}},
      {"               ", {"         ", "      "}},
      {"abcdefghijklmnopqrstuvwxy", {"abcdefghi", "jklmnopqr", "stuvwxy"}},
      {"a\tb", {"a       b"}},
      {"xx yyyyyyyyyyyyyyyy", {"xx ", "yyyyyyyyy", "yyyyyyy"}},
      {"short\nline two is long", {"short", "line two ", "is long"}},
  };
  for (auto &c : cases)
  {
    zorv_scrollback_model m;
    fixed_metrics(m, 100, 100);
    m.add_text(c.text);
    EXPECT_EQ(c.expected, all_lines(m)) << c.text;
  }
}

TEST(ScrollbackModel, WrapKeepsChunkColoursAndSplitsAcrossChunks)
{
  zorv_scrollback_model m;
  fixed_metrics(m, 100, 100);
  m.set_colors(rgb_red, m.background());
  m.add_text("aaaa bb");
  m.set_colors(rgb_green, m.background());
  m.add_text("bbcc");
  EXPECT_EQ(lines({"aaaa ", "bbbbcc"}), all_lines(m));
  std::vector<std::pair<std::string, uint32_t>> runs;
  m.for_each_run(1, [&](const char *t, int n, uint32_t color, int) { runs.push_back({std::string(t, n), color}); });
  ASSERT_EQ(2u, runs.size());
  EXPECT_EQ("bb", runs[0].first);
  EXPECT_EQ(0xff0000u, runs[0].second);
  EXPECT_EQ("bbcc", runs[1].first);
  EXPECT_EQ(0x00ff00u, runs[1].second);
}

TEST(ScrollbackModel, NarrowerThanOneGlyphLeavesLinesWhole)
{
  zorv_scrollback_model m;
  fixed_metrics(m, 5, 100);
  m.add_text("abc def\nxy");
  EXPECT_EQ(lines({"abc def", "xy"}), all_lines(m));
}

TEST(ScrollbackModel, WrapOffKeepsLinesWhole)
{
  zorv_scrollback_model m;
  fixed_metrics(m, 100, 100);
  m.set_wrap_enabled(0);
  m.add_text("abcdefghijklmnop");
  EXPECT_EQ(lines({"abcdefghijklmnop"}), all_lines(m));
}

TEST(ScrollbackModel, RewrapOnlyWhenTheWidthChangesAndDropsTheSelection)
{
  zorv_scrollback_model m;
  fixed_metrics(m, 100, 100);
  m.add_text("aaaa bbbb cccc dddd\nend");
  EXPECT_EQ(lines({"aaaa ", "bbbb ", "cccc dddd", "end"}), all_lines(m));
  m.select_range(1, 0, 2);
  EXPECT_EQ(0, m.set_window_size(100, 50));
  EXPECT_EQ(1, m.selection_active());
  EXPECT_EQ(1, m.set_window_size(200, 50));
  EXPECT_EQ(0, m.selection_active());
  EXPECT_EQ(lines({"aaaa bbbb cccc dddd", "end"}), all_lines(m));
  EXPECT_EQ(1, m.view_line());
}

TEST(ScrollbackModel, ViewFollowsUnlessFrozenAndClamps)
{
  zorv_scrollback_model m;
  fixed_metrics(m, 1000, 50);  // 5 visible lines
  EXPECT_EQ(5, m.get_visible_line_count());
  for (int i = 0; i < 20; i++)
    m.add_text("line\n");
  EXPECT_EQ(20, m.current_line());
  EXPECT_EQ(20, m.view_line());
  m.freeze_view();
  m.set_view_line(7);
  m.add_text("more\n");
  EXPECT_EQ(7, m.view_line());
  m.set_view_line(-4);
  EXPECT_EQ(0, m.view_line());
  m.set_view_line(1000);
  EXPECT_EQ(21 + 5, m.view_line());
  int position, range, visible;
  m.set_view_line(10);
  m.get_scroll_info(&position, &range, &visible);
  EXPECT_EQ(5, position);
  EXPECT_EQ(21, range);
  EXPECT_EQ(5, visible);
  EXPECT_EQ(12, m.set_view_from_thumb(7));
  m.anchor_at_top();
  m.get_scroll_info(&position, &range, &visible);
  EXPECT_EQ(12, position);
  EXPECT_EQ(21 + 5 + 1, range);
}

TEST(ScrollbackModel, ZeroLineHeightIsLoggedAndCountsTwentyLines)
{
  zorv_scrollback_model m;
  EXPECT_EQ(20, m.get_visible_line_count());
  zorv_text_position p = m.translate_xy_to_line_and_offset(5, 5);
  EXPECT_EQ(0, p.line);
  EXPECT_EQ(0, p.offset);
}

TEST(ScrollbackModel, PixelToTextPosition)
{
  zorv_scrollback_model m;
  fixed_metrics(m, 1000, 50);
  m.add_text("zero\none\ntwo\nthree");
  // Bottom row (y 40 to 49) shows line 3.
  struct
  {
    int x, y, line, offset;
  } cases[] = {{0, 45, 3, 0},   {1, 45, 3, 0},  {10, 45, 3, 0}, {11, 45, 3, 1},  {49, 45, 3, 4},
               {500, 45, 3, 5}, {-7, 45, 3, 0}, {15, 35, 2, 1}, {15, 5, 0, 1},   {15, -100, 0, 1},
               {15, 500, 3, 1}, {25, 39, 2, 2}, {25, 40, 3, 2}};
  for (auto &c : cases)
  {
    zorv_text_position p = m.translate_xy_to_line_and_offset(c.x, c.y);
    EXPECT_EQ(c.line, p.line) << c.x << "," << c.y;
    EXPECT_EQ(c.offset, p.offset) << c.x << "," << c.y;
  }
  m.anchor_at_top();
  m.set_view_line(1);
  zorv_text_position p = m.translate_xy_to_line_and_offset(15, 12);
  EXPECT_EQ(2, p.line);
  EXPECT_EQ(1, p.offset);
}

TEST(ScrollbackModel, SelectionTextFollowsLineEnds)
{
  zorv_scrollback_model m;
  fixed_metrics(m, 100, 100);
  m.add_text("zero\nfirst line\nsecond\nthird line\n");
  // "first line" wraps: line 1 "first ", line 2 "line"; line 3 "second"; line 4 "third ", 5 "line"
  ASSERT_EQ(lines({"zero", "first ", "line", "second", "third ", "line", ""}), all_lines(m));
  m.begin_drag(zorv_text_position{4, 3});
  m.drag_to(zorv_text_position{1, 2});
  m.update_selection();
  EXPECT_EQ(1, m.selection_start().line);
  EXPECT_EQ(2, m.selection_start().offset);
  EXPECT_EQ(4, m.selection_end().line);
  std::string text;
  ASSERT_EQ(1, m.selection_text(&text));
  EXPECT_EQ("rst line\nsecond\nthir", text);

  m.begin_drag(zorv_text_position{3, 4});
  m.drag_to(zorv_text_position{3, 1});
  m.update_selection();
  ASSERT_EQ(1, m.selection_text(&text));
  EXPECT_EQ("econ", text);
}

TEST(ScrollbackModel, UrlAtFindsTheAddressUnderAnOffset)
{
  zorv_scrollback_model m;
  fixed_metrics(m, 10000, 100);
  m.add_text("see ");
  m.set_colors(rgb_cyan, m.background());
  m.add_text("http://example.org/a?b=1");
  m.set_colors(rgb_white, m.background());
  m.add_text(" now");
  zorv_text_buffer url;
  url.clear();
  int start = -1, end = -1;
  ASSERT_EQ(1, m.url_at(0, 10, &url, &start, &end));
  EXPECT_STREQ("http://example.org/a?b=1", url.text());
  EXPECT_EQ(4, start);
  EXPECT_EQ(27, end);
  url.clear();
  EXPECT_EQ(0, m.url_at(0, 1, &url, &start, &end));
  EXPECT_EQ(0, m.url_at(0, 500, &url, &start, &end));
  EXPECT_EQ(0, m.url_at(7, 0, &url, &start, &end));
}

TEST(ScrollbackModel, CharacterLookupAndClear)
{
  zorv_scrollback_model m;
  fixed_metrics(m, 1000, 100);
  m.add_text("ab\ncd");
  EXPECT_EQ('d', m.get_char_from_line_and_offset(1, 1));
  EXPECT_EQ('x', m.get_char_from_line_and_offset(1, 2));
  EXPECT_EQ('x', m.get_char_from_line_and_offset(9, 0));
  m.clear();
  EXPECT_EQ(0, m.current_line());
  EXPECT_EQ(0, m.chunk_count());
  EXPECT_EQ(lines({""}), all_lines(m));
  m.add_text("\nnew");
  EXPECT_EQ(lines({"new"}), all_lines(m));
}

// A window squeezed to a few pixels wraps at the floor of a few glyphs, and
// the line records a narrow rewrap needed are given back when the lines
// become fewer again and on clear.
TEST(ScrollbackModel, NarrowRewrapsAreBoundedAndTheirMemoryComesBack)
{
  zorv_scrollback_model m;
  fixed_metrics(m, 1000, 100);
  const int count = 150000;
  std::string line(79, 'w');
  line += '\n';
  for (int i = 0; i < count; i++)
    m.add_text(line.c_str());
  long long wide = m.memory_bytes();
  EXPECT_EQ(count, m.current_line());

  m.set_window_size(3, 100);  // far below one glyph
  // A line reaching the floor's width breaks, so each holds one glyph less.
  int per_line = ZORV_TEXTCTRL_MIN_WRAP_GLYPHS - 1, pieces = (79 + per_line - 1) / per_line;
  EXPECT_EQ(count * pieces, m.current_line());
  EXPECT_GE(m.current_line(), count * 2);
  EXPECT_EQ(std::string(ZORV_TEXTCTRL_MIN_WRAP_GLYPHS - 1, 'w'), line_of(m, 0));
  long long narrow = m.memory_bytes();
  EXPECT_GT(narrow, wide);

  m.set_window_size(1000, 100);
  EXPECT_EQ(count, m.current_line());
  // One spare page of line records (1 MiB) and the grown page table may stay.
  EXPECT_LE(m.memory_bytes(), wide + (1 << 20) + 4096);

  m.clear();
  EXPECT_LE(m.memory_bytes(), 4 << 20);
  m.add_text("after\n");
  EXPECT_EQ(lines({"after", ""}), all_lines(m));
}

namespace
{
// The wrapping rules one character at a time, for text of 10-pixel
// characters: break after the last space, else before the character that
// reaches the width; a line whose first character alone reaches it stays.
lines reference_wrap(const std::string &text, int width)
{
  lines out;
  std::string cur;
  int last_space = -1;
  bool too_wide = false;
  for (char c : text)
  {
    if (c == '\n')
    {
      out.push_back(cur);
      cur.clear();
      last_space = -1;
      too_wide = false;
      continue;
    }
    if (!too_wide && !cur.empty() && (int)(cur.size() + 1) * 10 >= width)
    {
      if (last_space >= 0)
      {
        out.push_back(cur.substr(0, last_space + 1));
        cur = cur.substr(last_space + 1);
        last_space = -1;
        too_wide = !cur.empty() && 10 >= width;
      }
      if (!cur.empty() && !too_wide && (int)(cur.size() + 1) * 10 >= width)
      {
        out.push_back(cur);
        cur.clear();
      }
    }
    if (cur.empty() && 10 >= width)
      too_wide = true;
    cur += c;
    if (c == ' ')
      last_space = (int)cur.size() - 1;
  }
  out.push_back(cur);
  return out;
}
}  // namespace

// Runs of one colour are stored together and placed a stretch at a time;
// the lines must come out as the rules give them character by character,
// whether the text came in small pieces, in one colour or many, and after
// the width changes.
TEST(ScrollbackModel, RunsWrapAsTheRulesGiveCharacterByCharacter)
{
  std::string text;
  unsigned seed = 7;
  auto next = [&seed](unsigned n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  for (int i = 0; i < 600; i++)
  {
    int word = 1 + next(i % 50 == 0 ? 40 : 9);
    text += std::string(word, (char)('a' + next(26)));
    unsigned r = next(12);
    text += r == 0 ? "\n" : r == 1 ? "  " : " ";
  }
  const int widths[] = {35, 80, 95, 150, 400, 1000};
  for (int colours : {1, 3})
    for (int width : widths)
    {
      zorv_scrollback_model m;
      fixed_metrics(m, width, 100);
      for (size_t at = 0, piece = 0; at < text.size(); at += piece)
      {
        piece = std::min(text.size() - at, (size_t)(1 + next(70)));
        m.add_run(text.data() + at, (int)piece, 0x102030 * (1 + next(colours)), 0, 0, 0);
      }
      ASSERT_EQ(reference_wrap(text, m.wrap_width()), all_lines(m)) << width << " " << colours;
      int other = width == 1000 ? 60 : width + 45;
      m.set_window_size(other, 100);
      ASSERT_EQ(reference_wrap(text, m.wrap_width()), all_lines(m)) << width << " to " << other;
    }
}

// A selection may start and end inside merged runs and cross wrapped and
// newline-ended lines; the copy holds exactly the selected characters.
TEST(ScrollbackModel, SelectionAcrossMergedRunsAndWrappedLines)
{
  zorv_scrollback_model m;
  fixed_metrics(m, 100, 100);  // lines break before the tenth character
  m.add_run("one two ", 8, 0xff0000, 0, 0x31, 0);
  m.add_run("three four\nfive ", 16, 0xff0000, 0, 0x31, 0);
  m.add_run("six", 3, 0x00ff00, 0, 0x32, 0);
  EXPECT_EQ(2, m.chunk_count());
  ASSERT_EQ(lines({"one two ", "three ", "four", "five six"}), all_lines(m));
  m.begin_drag(zorv_text_position{0, 4});
  m.drag_to(zorv_text_position{3, 6});
  m.update_selection();
  std::string copied;
  ASSERT_EQ(1, m.selection_text(&copied));
  EXPECT_EQ("two three four\nfive si", copied);
}
