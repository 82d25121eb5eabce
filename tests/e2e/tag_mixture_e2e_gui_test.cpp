// Seeded random mixtures of every tag and event word the program knows
// (from its own tables, "brenmoor --list-tags"), with game text and
// control sequences between them, and with random and extreme values:
// sizes, lengths and counts at and past each bound. Faults live where two
// rules meet: each tag may be cheap alone and dear beside another.
//
// While the client reads a mixture the player types line after line. The
// slowest of them may take at most ten times the middle one of the same
// lines typed before the mixture, in the same run (so a busy machine slows
// both alike). Afterwards the client still answers and quits in order.
//
// MIXTURE_SEEDS="7,19" runs those seeds instead of the ones below; a
// failure names its seed. MIXTURE_TAGS="tag divert,event colorflash"
// mixes only those entries of the tables (and text), to narrow a fault
// down by hand.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "program_session.h"
#include "relative_bound.h"

namespace
{
const unsigned CI_SEEDS[] = {1, 2, 3, 4, 5};
// Items (tags or text) in one mixture, and the most bytes in one packet.
const int ITEMS = 24000;
const size_t PACKET_BYTES = 30000;
const int REFERENCE_LINES = 5;
// The slowest line while the mixture is read, against the middle one of
// those typed before. Quiet, the slowest seed runs at about 2 times (under
// the sanitizers too): the toolkit takes the keys between the ticks that
// read. The stalls this guards against held lines 30 to 40 times the
// reference; ticks that left the toolkit no turn held every line until the
// whole mixture was read (5 to 7 times quiet, over 100 times on a busy
// machine under the sanitizers), which the count of lines shows too.
const double SLOWDOWN_ALLOWED = 10.0;
// Popup names: more than the program makes popups, so some are refused,
// and a few that no popup ever has.
const int POPUP_NAMES = 80;

// The escapes the test server's script reads: every byte that is not
// plain printable text goes as \xHH.
std::string script_escaped(const std::string &text)
{
  std::string out;
  char hex[8];
  for (unsigned char c : text)
  {
    if (c == '\\')
      out += "\\\\";
    else if (c >= 32 && c < 127)
      out += (char)c;
    else
    {
      snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    }
  }
  return out;
}

class mixture_maker
{
 public:
  explicit mixture_maker(unsigned seed) : rng(seed) {}

  std::mt19937 rng;

  int below(int n) { return n <= 0 ? 0 : (int)(rng() % (unsigned)n); }
  bool chance(int percent) { return below(100) < percent; }
  template <typename T>
  const T &pick(const std::vector<T> &list)
  {
    return list[below((int)list.size())];
  }

  // A number: ordinary most of the time, else at or past a bound.
  std::string number()
  {
    static const std::vector<std::string> extremes = {"0",          "-1",          "1",          "2147483647",
                                                      "2147483648", "-2147483648", "-2147483649", "99999999999999999999",
                                                      "65535",      "65536",       "x",          ""};
    if (chance(70))
      return std::to_string(below(1000));
    return pick(extremes);
  }

  // Text without the tag framing's semicolon; length at and past bounds.
  std::string word(int longest)
  {
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 _-.,:'\"<>&/";
    int length;
    int r = below(100);
    if (r < 80)
      length = 1 + below(12);
    else if (r < 90)
      length = longest;
    else if (r < 95)
      length = longest + 1;
    else
      length = below(longest + 2);
    std::string out;
    for (int i = 0; i < length; i++)
      out += alphabet[below((int)sizeof(alphabet) - 1)];
    return out;
  }

  std::string popup_name()
  {
    return "w" + std::to_string(below(POPUP_NAMES + 4));
  }

  std::string colour()
  {
    static const std::vector<std::string> odd = {"fff", "zzzzzz", "", "ffffffff"};
    if (chance(90))
    {
      char c[8];
      snprintf(c, sizeof c, "%06x", below(0x1000000));
      return c;
    }
    return pick(odd);
  }

  std::string colorflash()
  {
    std::string out = "colorflash " + colour() + " " + colour() + " " + duration();
    int more = chance(90) ? below(4) : 200 + below(400);
    for (int i = 0; i < more; i++)
      out += " " + colour() + " " + duration();
    return out;
  }

  std::string duration()
  {
    static const std::vector<std::string> extremes = {"0", "-5", "60000", "2147483647", "99999999999", "x"};
    return chance(85) ? std::to_string(1 + below(60)) : pick(extremes);
  }

  std::string window_create()
  {
    static const std::vector<std::string> sizes = {"80 20",   "1 1",         "0 0",   "1000 1000", "99999 99999",
                                                   "-5 7",    "2147483647 3", "20",    "",          "x y",
                                                   "400 400", "10 2147483647"};
    static const std::vector<std::string> options = {"", "noscroll", "nowrap", "menuonly", "noscroll nowrap",
                                                     "NOWRAP MENUONLY"};
    std::string size = chance(50) ? std::to_string(1 + below(120)) + " " + std::to_string(1 + below(60)) : pick(sizes);
    return popup_name() + "\n" + word(60) + "\n" + size + "\n" + (chance(20) ? word(400) : "") + "\n" +
           pick(options);
  }

  // Game text with colour codes, resets and odd bytes among the lines.
  std::string text()
  {
    static const std::vector<std::string> codes = {"\x1b[0m", "\x1b[1m", "\x1b[2m", "\x1b[5m", "\x1b[7m",
                                                   "\x1b[22m", "\x1b[31m", "\x1b[37m", "\x1b" "c", "\x1b[44m",
                                                   "\x1b[1;31m", "\x1b[99999999m", "\x1bZ", "\x1b[", "\xe9\xff\x01\r"};
    std::string out;
    int pieces = 1 + below(6);
    for (int i = 0; i < pieces; i++)
    {
      if (chance(40))
        out += pick(codes);
      out += word(chance(97) ? 80 : 3000);
      if (chance(70))
        out += "\n";
    }
    return out;
  }

  std::string data_for(const std::string &kind, const std::string &what)
  {
    if (kind == "event")
    {
      if (what == "colorflash")
        return colorflash();
      return chance(90) ? what : word(20);
    }
    if (what == "window_create")
      return window_create();
    if (what == "append" || what == "divert")
      return popup_name();
    if (what == "login")
      // A few names only: logins under ever new names are a flood of
      // their own.
      return chance(95) ? "Mix" + std::to_string(below(4)) : word(64);
    if (what == "config")
    {
      static const std::vector<std::string> commands = {"hint_buttons disable", "hint_buttons enable",
                                                        "main_window flash", "popup_buttons flash"};
      return chance(90) ? pick(commands) : word(100);
    }
    if (what == "hp" || what == "xpp" || what == "group" || what == "skystate" || what == "icons" ||
        what == "enemyhp")
    {
      std::string out;
      int words = below(10);
      for (int i = 0; i < words; i++)
        out += (i ? " " : "") + number();
      if (what == "enemyhp" || what == "group" || what == "skystate")
        out += " " + word(40);
      return out;
    }
    if (what == "dirs")
      return std::string(chance(50) ? "on" : chance(50) ? "off" : word(4)) + " " + word(3);
    if (what == "map" || what == "walkfail")
      return chance(90) ? number() + " " + number() + " " + word(30) : word(14999);
    if (what == "chdiv")
      return word(30);
    if (what == "sound")
      return word(20) + ".ogg";
    return chance(90) ? word(20) : word(14999);
  }

  // One tag of the tables, its name made concrete where it is a family.
  std::string tag(const std::string &entry)
  {
    size_t space = entry.find(' ');
    std::string kind = entry.substr(0, space), what = entry.substr(space + 1);
    std::string name = kind == "event" ? "event" : what;
    size_t number_at = name.find("<number>");
    if (number_at != std::string::npos)
      name.replace(number_at, 8, chance(90) ? std::to_string(1 + below(20)) : number());
    std::string data = data_for(kind, what);
    if (data.empty() && chance(50))
      return ";t" + name + ";";
    return ";s" + name + ";" + data + ";e" + name + ";";
  }

  // The packets of one mixture.
  std::vector<std::string> packets(const std::vector<std::string> &tables)
  {
    std::vector<std::string> out(1);
    for (int i = 0; i < ITEMS; i++)
    {
      std::string item = chance(25) ? text() : tag(pick(tables));
      if (out.back().size() + item.size() > PACKET_BYTES)
        out.emplace_back();
      out.back() += item;
    }
    return out;
  }
};

std::vector<unsigned> seeds()
{
  std::vector<unsigned> out;
  const char *chosen = getenv("MIXTURE_SEEDS");
  if (!chosen)
    return std::vector<unsigned>(std::begin(CI_SEEDS), std::end(CI_SEEDS));
  for (const char *p = chosen; *p;)
  {
    char *end;
    unsigned long v = strtoul(p, &end, 10);
    if (end == p)
      break;
    out.push_back((unsigned)v);
    p = *end ? end + 1 : end;
  }
  return out;
}

class TagMixture : public ::testing::TestWithParam<unsigned>
{
 protected:
  program_session s;

  int wait_title(const std::string &name)
  {
    return wait_until([&] { return s.title() == "Brenmoor - Player " + name; }, session_seconds(120));
  }
};
}  // namespace

TEST_P(TagMixture, TypedLinesKeepTheirPaceWhileAMixtureIsRead)
{
  unsigned seed = GetParam();
  SCOPED_TRACE("mixture seed " + std::to_string(seed) + " (MIXTURE_SEEDS=" + std::to_string(seed) +
               " runs it alone)");
  printf("mixture seed %u\n", seed);
  std::vector<std::string> tables = program_tag_table();
  ASSERT_GT(tables.size(), 20u) << "brenmoor --list-tags gave too little";
  if (const char *only = getenv("MIXTURE_TAGS"))
  {
    std::vector<std::string> chosen;
    for (const std::string &t : tables)
      if (("," + std::string(only) + ",").find("," + t + ",") != std::string::npos)
        chosen.push_back(t);
    tables = chosen;
    ASSERT_FALSE(tables.empty()) << "MIXTURE_TAGS names no entry of the tables";
  }
  mixture_maker maker(seed);
  std::vector<std::string> packets = maker.packets(tables);

  std::string script = "send ;slogin;Tarn;elogin;\\n\nwait vclstatus\nwait go-mix\n";
  size_t bytes = 0;
  for (const std::string &p : packets)
  {
    script += "send " + script_escaped(p) + "\n";
    bytes += p.size();
  }
  // The mixture may leave text going to a popup or a channel: undone before
  // the marker that ends it.
  script += "send ;tchudiv;;tunappend;;tundivert;;slogin;Mk;elogin;\nwait never-sent\n";
  ASSERT_TRUE(s.start_server(script)) << s.context();
  ASSERT_TRUE(s.start_program()) << s.context();
  ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 1, session_seconds(30))) << s.context();
  ASSERT_TRUE(s.wait_idle(session_seconds(30))) << s.context();

  std::vector<double> before;
  for (int i = 0; i < REFERENCE_LINES; i++)
  {
    before.push_back(s.typed_line_seconds("before" + std::to_string(i), session_seconds(10)));
    ASSERT_LT(before.back(), 1e8) << s.context();
  }
  std::sort(before.begin(), before.end());
  double reference = before[REFERENCE_LINES / 2];

  // The server sends the mixture once it has this line; the login at its
  // end shows in the title once the client has read it all.
  ASSERT_LT(s.typed_line_seconds("go-mix", session_seconds(10)), 1e8) << s.context();
  double slowest = 0, t0 = monotonic_seconds(), end = t0 + session_seconds(120);
  int lines = 0;
  do
  {
    double took = s.typed_line_seconds("during" + std::to_string(++lines), session_seconds(60));
    slowest = took > slowest ? took : slowest;
    if (took > 1e8)
      break;
  } while (s.title() != "Brenmoor - Player Mk" && monotonic_seconds() < end);
  ASSERT_TRUE(wait_title("Mk")) << s.context();
  double read_in = monotonic_seconds() - t0;
  printf("seed %u: %zu packets, %zu bytes, read in %.1f s; %d typed lines while read, the slowest after %.2f s "
         "(the middle one of %d before: %.2f s)\n",
         seed, packets.size(), bytes, read_in, lines, slowest, REFERENCE_LINES, reference);
  EXPECT_LE(slowest, cost_factor(SLOWDOWN_ALLOWED) * reference);
  // The mixture takes many times a typed line to read: lines that go out
  // only once it is all read are held behind it.
  EXPECT_GE(lines, 2) << "the line typed while the mixture was read went out only when it was all read";

  // Still answering, and it leaves in order. A colour flash of the
  // mixture may play on for as long as the game asked.
  EXPECT_TRUE(s.wait_idle_but_effects(session_seconds(60))) << s.context();
  EXPECT_LT(s.typed_line_seconds("after", session_seconds(10)), 1e8) << s.context();
  EXPECT_EQ(0, s.quit_by_typing(session_seconds(30))) << s.context();
}

// One test a seed, named by it.
INSTANTIATE_TEST_SUITE_P(Seeds, TagMixture, ::testing::ValuesIn(seeds()),
                         [](const ::testing::TestParamInfo<unsigned> &info) { return std::to_string(info.param); });
