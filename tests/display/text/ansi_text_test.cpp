// The ANSI text side of a display without a window: the colour table, the
// parser's edge cases, the render list and rebuilds, line collection and
// scroll lock, all against a real scrollback model.
// Index, in file order: the colour tables; the parser (one parameter, bad
// values, reverse, high and control bytes, the reset escape, runs up to the
// bound, sequences split anywhere); the render list and rebuilds; line
// collection and its hook; scroll lock and the thumb; clear and the stress
// test.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ansi_text.h"
#include "color_scheme.h"
#include "display_test_support.h"
#include "scrollback_model.h"

namespace
{
struct recorder : zorv_ansi_owner
{
  std::vector<std::string> hooked;
  int view_changes = 0, status_bar = 0;
  zorv_ansi_text *text = nullptr;
  void line_hook(char *line) override
  {
    hooked.push_back(line);
    if (text && hooked.back() == "echo me")
      text->add_text("echoed\n");  // a hook may print
  }
  void view_changed(int s) override
  {
    view_changes++;
    status_bar += s;
  }
};

struct fixture
{
  zorv_scrollback_model model;
  recorder owner;
  zorv_ansi_text text{&model, &owner};
  fixture(int width = 100000, int height = 100)
  {
    int widths[256];
    for (int i = 0; i < 256; i++)
      widths[i] = (i >= 32 && i <= 126) ? 10 : 0;
    model.set_metrics(widths, 10);
    model.set_window_size(width, height);
    owner.text = &text;
  }
  void feed(const std::string &s) { text.process_text(s.data(), (int)s.size()); }
};

// Every stored character with its colour (marked where it changes), line
// ends as '\n' and wrapped line ends as '|'.
std::string colored_text(const zorv_scrollback_model &m)
{
  std::string out;
  uint32_t last = 0xffffffff;
  for (int line = 0; line <= m.current_line(); line++)
  {
    m.for_each_run(line, [&](const char *t, int n, uint32_t color, int) {
      char c[16];
      snprintf(c, sizeof c, "{%06x}", color);
      if (color != last)
        out += c;
      last = color;
      out.append(t, n);
    });
    if (!m.line_at(line)->ended_by_newline && line < m.current_line())
      out += "|";
    if (m.line_at(line)->ended_by_newline)
      out += "\n";
  }
  return out;
}

// The colour of the last character stored.
uint32_t last_color(const zorv_scrollback_model &m)
{
  return m.chunk_count() ? m.chunk_at(m.chunk_count() - 1).color : 0xdeadbeef;
}

std::string plain_text(const zorv_scrollback_model &m)
{
  std::string out;
  for (int i = 0; i < m.chunk_count(); i++)
    if (!(m.chunk_at(i).flags & ZORV_CHUNK_HIDDEN))
      out.append(m.chunk_at(i).text, m.chunk_at(i).length);
  return out;
}
}  // namespace

TEST(AnsiText, ColourTableOfTheDefaultScheme)
{
  struct
  {
    const char *input;
    uint32_t color;
  } cases[] = {
      {"x", 0xa0a0a0},
      {"\x1b[1mx", 0xffffff},
      {"\x1b[37mx", 0xa0a0a0},
      {"\x1b[1m\x1b[31mx", 0xff5555},
      {"\x1b[2m\x1b[31mx", 0x550000},
      {"\x1b[31mx", 0xaa0000},
      {"\x1b[32mx", 0x00aa00},
      {"\x1b[33mx", 0xaa8800},
      {"\x1b[34mx", 0x0000cc},
      {"\x1b[35mx", 0xaa00cc},
      {"\x1b[36mx", 0x0080aa},
      {"\x1b[1m\x1b[36mx", 0x40ffff},
      {"\x1b[2m\x1b[35mx", 0x550088},
      {"\x1b[5m\x1b[33mx", 0xaa8800},
      {"\x1b[7m\x1b[34mx", 0x0000cc},
      {"\x1b[1m\x1b[22m\x1b[32mx", 0x00aa00},
      {"\x1b[31m\x1b[0mx", 0xa0a0a0},
      {"\x1b[31m\x1b[mx", 0xa0a0a0},
      {"\x1b[1m\x1b[0mx", 0xa0a0a0},
      {"\x1b[31m\x1b[30mx", 0xaa0000},
      {"\x1b[31m\x1b[44mx", 0xaa0000},
      {"\x1b[31m\x1b[38mx", 0xaa0000},
      {"\x1b[31m\x1b[99999999999999999999999mx", 0xaa0000},
      {"\x1b[31m\x1b[2Jx", 0xaa0000},
      {"\x1b[31m\x1bZx", 0xaa0000},
  };
  for (auto &c : cases)
  {
    fixture f;
    f.feed(c.input);
    EXPECT_EQ(c.color, last_color(f.model)) << c.input + 1;
    EXPECT_EQ("x", std::string(1, plain_text(f.model).back()));
  }
}

TEST(AnsiText, EverySchemeGivesItsColumns)
{
  // red dim/normal/bright and white normal/bright of each scheme.
  struct
  {
    int setting;
    uint32_t red[3], white_normal, white_bright;
  } cases[] = {{0, {0x550000, 0xaa0000, 0xff5555}, 0xa0a0a0, 0xffffff},
               {1, {0x800000, 0xcc0000, 0xff8080}, 0xcccccc, 0xffffff},
               {2, {0x400000, 0x800000, 0xff0000}, 0x808080, 0xffffff},
               {3, {0x400000, 0x800000, 0xff0000}, 0xffffff, 0x808080},
               {9, {0x550000, 0xaa0000, 0xff5555}, 0xa0a0a0, 0xffffff}};
  for (auto &c : cases)
  {
    ansi_select_scheme(c.setting);
    const char *attrs[3] = {"\x1b[2m", "\x1b[22m", "\x1b[1m"};
    for (int a = 0; a < 3; a++)
    {
      fixture f;
      f.feed(std::string(attrs[a]) + "\x1b[31mr");
      EXPECT_EQ(c.red[a], last_color(f.model)) << c.setting << " " << a;
    }
    fixture f;
    f.feed("\x1b[0m\x1b[37mw");
    EXPECT_EQ(c.white_normal, last_color(f.model)) << c.setting;
    f.feed("\x1b[1mW");
    EXPECT_EQ(c.white_bright, last_color(f.model)) << c.setting;
  }
  ansi_select_scheme(0);
  uint32_t rgb = 0;
  EXPECT_EQ(0, ansi_scheme_lookup(ansi_active_scheme(), 0x30, 0, &rgb));
  EXPECT_EQ(1, ansi_scheme_lookup(ansi_active_scheme(), 0, ANSI_ATTR_BOLD, &rgb));
  EXPECT_EQ(0xffffffu, rgb);
}

TEST(AnsiText, OnlyOneParameterIsRead)
{
  captured_log log(2);
  fixture f;
  f.feed("\x1b[1;31mx");
  EXPECT_EQ("31mx", plain_text(f.model));
  EXPECT_EQ(0xa0a0a0u, last_color(f.model));
  EXPECT_NE(std::string::npos, log.text().find("process_ansi_code(2) - ignoring unhandled code 59."));
}

TEST(AnsiText, BadValuesAreLoggedAndIgnored)
{
  captured_log log(2);
  fixture f;
  f.feed("\x1b[44m\x1b[1234567890123456789012345m\x1bQ");
  std::string text = log.text();
  EXPECT_NE(std::string::npos, text.find("bad value '68'"));
  // A long digit run stops growing and takes the same path.
  EXPECT_NE(std::string::npos, text.find("bad value '"));
  EXPECT_EQ(2u, [&] {
    size_t n = 0;
    for (size_t at = 0; (at = text.find("bad value", at)) != std::string::npos; at++)
      n++;
    return n;
  }());
  EXPECT_NE(std::string::npos, text.find("process_ansi_code(1) - got unhandled code 81."));
  EXPECT_LT(f.text.pending_code_value(), ANSI_VALUE_LIMIT * 16 + 10);
}

TEST(AnsiText, ReverseDarkensTheWholeBackground)
{
  fixture f;
  f.feed("a\x1b[7mb");
  EXPECT_EQ(64, f.model.background().r);
  EXPECT_EQ(64, f.model.background().b);
  f.feed("\x1b[0mc");
  EXPECT_EQ(0, f.model.background().g);
}

TEST(AnsiText, HighBytesShowAsDotsAndControlBytesAreDropped)
{
  fixture f;
  f.feed("caf\xe9 \x01\x07\r\x7f\x1a|\x1c\t~\n");
  std::string stored = plain_text(f.model);
  EXPECT_EQ(std::string("caf. |\x1c ~\n"), stored);
}

TEST(AnsiText, ResetEscapePushesOldTextOutOfView)
{
  fixture f(1000, 50);  // 5 visible lines
  f.feed("\x1b[31mold\x1b" "cnew");
  EXPECT_EQ(11, f.model.current_line());  // 2 x 5 + 1 newlines
  EXPECT_EQ(0xa0a0a0u, last_color(f.model));
}

// The parser hands text on in runs of at most 256 bytes; the scrollback
// stores text of one colour together up to its bound of 5999 characters,
// and a colour change starts a new chunk.
TEST(AnsiText, RunsOfOneColourAreStoredTogetherUpToTheBound)
{
  fixture f;
  f.feed(std::string(700, 'k'));
  ASSERT_EQ(1, f.model.chunk_count());
  EXPECT_EQ(700, f.model.chunk_at(0).length);
  f.feed(std::string(6000, 'k'));
  ASSERT_EQ(2, f.model.chunk_count());
  EXPECT_LE(f.model.chunk_at(0).length, 5999);
  EXPECT_EQ(6700, f.model.chunk_at(0).length + f.model.chunk_at(1).length);
  f.feed("\x1b[31mk");
  ASSERT_EQ(3, f.model.chunk_count());
  EXPECT_EQ(6701u, plain_text(f.model).size());
  EXPECT_EQ(3, f.text.render_list().size());
}

// The parser's runs stop at the bound (a newline may follow a full run),
// both where it passes plain text straight on and where it collects text
// with bytes to replace (a high byte, shown as ".").
TEST(AnsiParser, RunsStopAtTheBound)
{
  struct run_sink : zorv_ansi_sink
  {
    std::vector<std::string> runs;
    void ansi_text(const char *text, int length) override { runs.emplace_back(text, (size_t)length); }
    void ansi_newline() override {}
    void ansi_code(int, int) override {}
    void ansi_escape(int) override {}
  };
  for (int length : {ANSI_RUN_MAX - 1, ANSI_RUN_MAX, ANSI_RUN_MAX + 1, 2 * ANSI_RUN_MAX + 1})
    for (char fill : {'a', '\x80'})
    {
      std::string in(length, fill);
      in += '\n';
      zorv_ansi_parser parser;
      run_sink sink;
      parser.process(in.data(), (int)in.size(), &sink);
      std::string joined;
      for (const std::string &run : sink.runs)
      {
        size_t text = run.size() - (!run.empty() && run.back() == '\n' ? 1 : 0);
        EXPECT_LE(text, (size_t)ANSI_RUN_MAX) << length << " of " << (int)(unsigned char)fill;
        joined += run;
      }
      EXPECT_EQ(std::string(length, fill == 'a' ? 'a' : '.') + "\n", joined) << length;
    }
}

TEST(AnsiText, SequencesSplitAtEveryByteGiveTheSameResult)
{
  const std::string stream =
      "plain \x1b[1m\x1b[32mgreen bold\x1b[0m back\n\x1b[2m\x1b[35mdim\tpurple\xff\x1b[7mrev\x1b[22m\x1b[31m"
      "red\x1b[1;33mtail\x1b" "c\x1b[34mblue\n";
  fixture whole;
  whole.feed(stream);
  std::string expected = colored_text(whole.model);
  for (size_t a = 0; a <= stream.size(); a++)
    for (size_t b = a; b <= stream.size(); b += 7)
    {
      fixture f;
      f.feed(stream.substr(0, a));
      f.feed(stream.substr(a, b - a));
      f.feed(stream.substr(b));
      ASSERT_TRUE(expected == colored_text(f.model)) << a << " " << b << "\n" << colored_text(f.model);
    }
}

TEST(AnsiText, RebuildFromTheRenderListGivesTheSameTextAndColours)
{
  fixture f(400, 100);
  std::string stream = "\x1b[31mred \x1b[1mbright\tred\n\x1b[0mdefault \xe9 text\n";
  stream += "\x1b[32m" + std::string(9000, 'g') + "\t" + std::string(300, '\t') + "x\n";  // one long colour
  stream += "\x1b[36m";
  for (int i = 0; i < 200; i++)
    stream += "word" + std::to_string(i) + (i % 17 == 0 ? "\n" : " ");
  f.feed(stream);
  f.text.add_text("client \xe9\x93 text");
  std::string before = colored_text(f.model);
  int lines_before = f.model.current_line();
  f.text.rerender_all();
  EXPECT_TRUE(before == colored_text(f.model));
  std::string after = plain_text(f.model);
  EXPECT_EQ(9000 + 1, std::count(after.begin(), after.end(), 'g'));  // the long run (and "bright") whole
  EXPECT_EQ(lines_before, f.model.current_line());
  // Text after the rebuild takes the colour in force, not the last run's.
  f.feed("\x1b[33m");
  f.text.rerender_all();
  f.feed("y");
  EXPECT_EQ(0xaa8800u, last_color(f.model));
  // Runs of one colour are merged (up to the run bound).
  fixture g;
  g.feed("\x1b[31mab");
  g.feed("cd\x1b[31mef");
  ASSERT_EQ(1, g.text.render_list().size());
  g.text.render_list().for_each([](const zorv_render_entry &e) { EXPECT_STREQ("abcdef", e.text); });
}

TEST(AnsiText, SuspendedTextGoesOnlyIntoTheRenderList)
{
  captured_log log(2);
  fixture f;
  f.feed("shown\n");
  f.text.suspend_updates();
  f.feed("\x1b[31mhidden\n");
  EXPECT_EQ("shown\n", plain_text(f.model));
  EXPECT_EQ(1, f.text.resume_updates());
  EXPECT_EQ("shown\nhidden\n", plain_text(f.model));
  EXPECT_EQ(0, f.text.resume_updates());
  EXPECT_NE(std::string::npos, log.text().find("updates were not suspended?"));
}

TEST(AnsiText, WholeLinesReachTheHookAndAHookMayPrint)
{
  fixture f;
  f.feed("one\ntw");
  f.feed("o\x1b[31m!\necho me\npartial");
  EXPECT_EQ((std::vector<std::string>{"one", "two!", "echo me"}), f.owner.hooked);
  EXPECT_NE(std::string::npos, plain_text(f.model).find("echoed\n"));
  EXPECT_EQ(1, f.text.has_partial_line());
  f.text.flush_line();
  EXPECT_EQ("partial", f.owner.hooked.back());
  EXPECT_EQ(0, f.text.has_partial_line());
  std::string long_line(7000, 'L');
  f.feed(long_line + "\n");
  EXPECT_EQ(5999u, f.owner.hooked.back().size());
}

TEST(AnsiText, ScrollLockFreezesTheViewUntilTheBottomIsReached)
{
  fixture f(1000, 100);  // 10 visible lines
  for (int i = 0; i < 50; i++)
    f.feed("line " + std::to_string(i) + "\n");
  EXPECT_EQ(50, f.model.view_line());
  f.text.lock_scrollback();
  EXPECT_EQ(0, f.text.following());
  EXPECT_EQ(1, f.model.frozen());
  EXPECT_EQ(1, f.owner.status_bar);
  f.text.scroll_up(3);
  EXPECT_EQ(47, f.model.view_line());
  f.text.scroll_up(100);  // cut to half a page
  EXPECT_EQ(42, f.model.view_line());
  f.feed("more\nand more\n");
  EXPECT_EQ(42, f.model.view_line());
  f.text.page_up();
  EXPECT_EQ(37, f.model.view_line());
  for (int i = 0; i < 20; i++)
    f.text.page_up();
  EXPECT_EQ(9, f.model.view_line());  // the first line sits in the top row
  for (int i = 0; i < 20 && !f.text.following(); i++)
    f.text.scroll_down(5);
  EXPECT_EQ(1, f.text.following());
  EXPECT_EQ(0, f.model.frozen());
  EXPECT_EQ(52, f.model.view_line());
  f.feed("x\n");
  EXPECT_EQ(53, f.model.view_line());

  f.text.disable_scroll_lock();
  f.text.lock_scrollback();
  EXPECT_EQ(1, f.text.following());
  f.text.scroll_up(2);
  EXPECT_EQ(51, f.model.view_line());
  EXPECT_EQ(1, f.text.following());
}

TEST(AnsiText, ThumbMovesLockAndUnlock)
{
  fixture f(1000, 100);
  for (int i = 0; i < 50; i++)
    f.feed("line\n");
  f.text.scroll_to_thumb(20);
  EXPECT_EQ(30, f.model.view_line());
  EXPECT_EQ(0, f.text.following());
  f.text.scroll_to_thumb(40);
  EXPECT_EQ(1, f.text.following());
  EXPECT_EQ(50, f.model.view_line());
}

TEST(AnsiText, ClearEmptiesEverythingAndResetsToNormalWhite)
{
  fixture f;
  f.feed("\x1b[1m\x1b[31mtext\n");
  f.text.clear();
  EXPECT_EQ(0, f.text.render_list().size());
  EXPECT_EQ(0, f.model.chunk_count());
  f.feed("w");
  EXPECT_EQ(0xa0a0a0u, last_color(f.model));
}

TEST(AnsiText, StressTestFillsTheScrollback)
{
  fixture f(800, 400);
  long long written = f.text.stress_test(300);
  EXPECT_GT(written, 300);
  EXPECT_GE(f.model.current_line(), 300);
  EXPECT_NE(std::string::npos, plain_text(f.model).find(" characters written ("));
  EXPECT_EQ(0, f.text.render_list().size());
}

// A clear while the display is suspended (a divert to it) empties the render
// list but leaves the old text in view until the rebuild, which shows only
// the runs that came after the clear; text as given (tabs, high bytes,
// leading newlines) comes back from the render list unchanged.
TEST(AnsiText, ClearWhileSuspendedKeepsTheViewUntilTheRebuild)
{
  fixture f;
  f.feed("old text\n");
  f.text.suspend_updates();
  f.text.clear();
  f.feed("\x1b[32m\n\nnew\ttext\n");
  f.text.add_text("caf\xe9\n");
  EXPECT_EQ("old text\n", plain_text(f.model));
  std::string logged;
  f.text.render_list().for_each([&](const zorv_render_entry &e) { logged += e.text; });
  EXPECT_EQ("\n\nnew\ttext\ncaf\xe9\n", logged);
  ASSERT_EQ(1, f.text.resume_updates());
  EXPECT_EQ("new     text\ncafe\n", plain_text(f.model));
  EXPECT_EQ(0x00aa00u, f.model.chunk_at(0).color);
  logged.clear();
  f.text.render_list().for_each([&](const zorv_render_entry &e) { logged += e.text; });
  EXPECT_EQ("\n\nnew\ttext\ncaf\xe9\n", logged);
  // Text straight into the scrollback is shown but is no run.
  int runs = f.text.render_list().size();
  f.model.add_text("direct\n");
  EXPECT_EQ(runs, f.text.render_list().size());
  EXPECT_EQ("new     text\ncafe\ndirect\n", plain_text(f.model));
}
