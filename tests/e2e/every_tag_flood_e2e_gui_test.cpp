// Every tag the program knows, repeated as a hostile server repeats it:
// the names come from the program's own tables ("brenmoor --list-tags"),
// so a tag added tomorrow is covered here without anyone listing it. For
// each, the server sends 100,000 occurrences with distinct values in
// packets of (at most) 2,000, and while the client works through them the
// player types a line. The line reaches the server within a second; the
// client has read the whole flood two seconds after the server sent it,
// says it has nothing left to do within two seconds after that and is then
// idle (under 2 % of a core), or is idle two seconds after the bound of a
// timed effect the flood left playing; its memory has grown by at most 32
// MiB beyond the text the tag put into the scrollback.
#include <gtest/gtest.h>
#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "program_session.h"

namespace
{
const int OCCURRENCES = 100000;
const int PER_PACKET = 2000;
// A frame carries at most 65,000 bytes: longer occurrences come fewer to
// a packet.
const int PACKET_BYTES = 60000;
const long MEMORY_LIMIT_KB = 32 * 1024;
// The tags are shared out among this many tests (a program session each),
// so that none runs long: every fourth tag of the program's list.
const int SLICES = 4;
// A typed line reaches the server within a second; the sanitizer build
// runs the whole client several times slower, so it gets four.
#if defined(__SANITIZE_ADDRESS__)
const double LINE_SECONDS = 4.0;
#else
const double LINE_SECONDS = 1.0;
#endif
// The client has read the flood two seconds after the server sent it;
// the sanitizer build reads some floods (100,000 logins) in ten, and on a
// busy two-core machine (two sessions and a busy loop) in up to seventy.
#if defined(__SANITIZE_ADDRESS__)
const double READ_SECONDS = 120.0;
#else
const double READ_SECONDS = 2.0;
#endif
const double IDLE_AFTER_SECONDS = 2.0;
const double IDLE_SHARE = 0.02;
// Over three seconds, with the scheduler's own count of CPU time.
const double IDLE_WINDOW_SECONDS = 3.0;
// While a colour flash plays, each step where its colour changes paints
// the main output's background again (a dozen a second for the flood's
// newest flashes), and the tick sleeps through the steps between: under
// 2 % of a core. The sanitizer build checks every byte its pixel loops
// write, and on a busy two-core machine a tick costs it several times
// more: it gets 6 %, which a redraw of the whole output at those steps
// (11 to 17 % there) still exceeds.
#if defined(__SANITIZE_ADDRESS__)
const double PLAYING_SHARE = 0.06;
#else
const double PLAYING_SHARE = 0.02;
#endif



// The CPU time of the process in seconds, to the nanosecond the scheduler
// counts (the first figure of each of its threads' schedstat), or -1.
double cpu_seconds(pid_t pid)
{
  std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  DIR *dir = opendir(tasks.c_str());
  if (!dir)
    return -1;
  unsigned long long total = 0;
  for (struct dirent *e = readdir(dir); e; e = readdir(dir))
  {
    unsigned long long ns = 0;
    if (e->d_name[0] != '.' &&
        sscanf(read_file(tasks + "/" + e->d_name + "/schedstat").c_str(), "%llu", &ns) == 1)
      total += ns;
  }
  closedir(dir);
  return (double)total / 1e9;
}

// The colour that covers most of a picture: in a shot of the main window,
// the main output's background, black unless a colour flash tints it.
unsigned dominant_colour(const screen_shot &shot)
{
  std::unordered_map<unsigned, long> count;
  unsigned best = 0;
  long most = 0;
  for (int y = 0; y < shot.height; y++)
    for (int x = 0; x < shot.width; x++)
    {
      long n = ++count[shot.at(x, y)];
      if (n > most)
      {
        most = n;
        best = shot.at(x, y);
      }
    }
  return best;
}

// The escapes the test server's script reads (a line of its own each step).
std::string script_escaped(const std::string &text)
{
  std::string out;
  for (char c : text)
  {
    if (c == '\n')
      out += "\\n";
    else if (c == '\\')
      out += "\\\\";
    else
      out += c;
  }
  return out;
}

std::string tag_bytes(const std::string &name, const std::string &data)
{
  return ";s" + name + ";" + data + ";e" + name + ";";
}

// One flood: the bytes of one copy ("{n}" and "{x}" numbered by the server)
// and how many tag occurrences a copy holds.
struct flood
{
  std::string what;  // "tag NAME" or "event WORD", as the program lists it
  std::string copy;
  int tags_per_copy = 1;
  // The tag puts text into the main output's scrollback: its growth is
  // measured against the same text sent as plain game text.
  std::string scrollback_text;
  std::string how;  // for the report: how it was fed when not the plain way
  // A timed effect the flood leaves playing: the longest it may play.
  double timed_seconds = 0;
  // The effect tints the main output's background while it plays, and
  // playing costs little: the CPU is measured while it still shows.
  int tints_output = 0;
};

// What a tag's data is made of, so that every occurrence differs and does
// what the tag does. Tags whose data cannot differ, or that need a set-up,
// are named here with how they are fed; every other tag gets its name and
// a number.
flood make_flood(const std::string &kind, const std::string &word)
{
  flood f;
  f.what = kind + " " + word;
  if (kind == "event")
  {
    if (word == "colorflash")
    {
      // Long flashes from a different colour each time: unbounded they
      // piled up by the ten thousand. The newest few play at most half a
      // minute (1500 ticks), under 2 % of a core while they play (a step
      // paints only the output's background again), and the client is
      // idle two seconds after that bound.
      f.copy = tag_bytes("event", "colorflash {x} 000000 60000 ff0000 60000");
      f.timed_seconds = 30;
      f.tints_output = 1;
      f.how = "two segments of 60000 steps from a distinct colour; CPU while the newest play, idle within the "
              "flash bound (30 s)";
      return f;
    }
    // The other events are the exact word: they cannot take values.
    f.copy = tag_bytes("event", word);
    f.how = "the exact word each time (no value)";
    return f;
  }
  std::string name = word;
  size_t number = name.find("<number>");
  if (number != std::string::npos)
    name.replace(number, 8, "1");
  if (word == "config")
  {
    // Its commands take no values: each of the three is a change.
    f.copy = tag_bytes("config", "hint_buttons disable") + tag_bytes("config", "hint_buttons enable") +
             tag_bytes("config", "main_window flash");
    f.tags_per_copy = 3;
    // The flash of the window's border plays about three seconds, and the
    // record's save the switches cause comes at most five seconds after
    // the last one.
    f.timed_seconds = 5;
    f.how = "disable and enable of the hint buttons and a flash of the main window in turn (no value); idle "
            "within the spaced save (5 s)";
    return f;
  }
  if (word == "append" || word == "divert")
  {
    // No popup has such a name: each says so in the main output.
    f.copy = tag_bytes(name, "P{n}");
    f.scrollback_text = "\nSorry, no popup window by that name has been defined.\n\n";
    return f;
  }
  const struct
  {
    const char *word;
    const char *data;
    const char *how;
  } shaped[] = {
      {"login", "L{n}", ""},
      {"uuid", "{x}-uuid", ""},
      {"map", "{n}", ""},
      {"dirs", "on {x}", ""},
      {"enemyhp", "{n} rat {n}", ""},
      {"group", "80 100 35 {n} G{x}", ""},
      {"xpp", "{n} 5 9", ""},
      {"hp", "{n} 100 35 50 70 80", ""},
      {"skystate", "{n} 1 720 Noon", ""},
      {"icons", "{n}", ""},
      {"window_create", "W{n}\nT{n}\n20 5\nc\n", ""},
      {"chdiv", "c{n}", ""},
      {"sound", "s{n}.ogg", ""},
      {"b<number>", "H{n}\nh{n}", ""},
      {"bf<number>", "F{n}", ""},
      {"combat", "{n}", "data ignored by the tag"},
      {"ncombat", "{n}", "data ignored by the tag"},
      {"bclear", "{n}", "data ignored by the tag"},
      {"unappend", "{n}", "data ignored by the tag"},
      {"undivert", "{n}", "data ignored by the tag"},
      {"chudiv", "{n}", "data ignored by the tag"},
  };
  for (const auto &s : shaped)
    if (word == s.word)
    {
      f.copy = tag_bytes(name, s.data);
      f.how = s.how;
      // The identifier is saved at most every five seconds: its last save
      // comes that long after the flood.
      if (word == "uuid")
      {
        f.timed_seconds = 5;
        f.how = "idle within the spaced save (5 s)";
      }
      return f;
    }
  f.copy = tag_bytes(name, word.substr(0, 3) + "{n}");
  return f;
}

// The program's tables, one entry a line ("tag login", "event vcpong").
std::vector<std::string> program_tables()
{
  child_result r = run_child(BRENMOOR_BINARY, {"--list-tags"}, {}, 60);
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = r.output.find('\n', start)) != std::string::npos; start = end + 1)
  {
    std::string line = r.output.substr(start, end - start);
    if (line.rfind("tag ", 0) == 0 || line.rfind("event ", 0) == 0)
      lines.push_back(line);
  }
  return lines;
}

struct measured
{
  std::string what;
  double line_seconds = -1;
  long memory_kb = -1;
  long allowed_kb = MEMORY_LIMIT_KB;
  double idle_share = -1;
  double playing_share = -1;
  double read_seconds = -1;
  double idle_after = -1;
};

class EveryTagFlood : public ::testing::TestWithParam<int>
{
 protected:
  program_session s;
  std::vector<flood> floods;
  std::vector<measured> results;


  void SetUp() override
  {
    std::vector<std::string> tables = program_tables();
    ASSERT_GT(tables.size(), 20u) << "brenmoor --list-tags gave too little";
    // By hand, EVERY_TAG_FLOOD_ONLY="tag dirs,event colorflash" runs those alone.
    const char *only = getenv("EVERY_TAG_FLOOD_ONLY");
    for (size_t i = 0; i < tables.size(); i++)
    {
      if (only ? ("," + std::string(only) + ",").find("," + tables[i] + ",") == std::string::npos
               : (int)(i % SLICES) != GetParam())
        continue;
      size_t space = tables[i].find(' ');
      ASSERT_NE(std::string::npos, space) << tables[i];
      floods.push_back(make_flood(tables[i].substr(0, space), tables[i].substr(space + 1)));
    }
  }

  // Copies a packet: 2,000 occurrences, or as many as fit in a frame (the
  // numbers take up to 8 more bytes a copy).
  static int per_packet(const std::string &copy, int tags_per_copy)
  {
    int per = PER_PACKET / tags_per_copy;
    int bytes = (int)copy.size() + 8;
    return per * bytes > PACKET_BYTES ? PACKET_BYTES / bytes : per;
  }

  std::string script() const
  {
    std::string text = "send ;slogin;Tarn;elogin;\\n\nwait vclstatus\n";
    for (size_t i = 0; i < floods.size(); i++)
    {
      const flood &f = floods[i];
      int copies = OCCURRENCES / f.tags_per_copy;
      std::string n = std::to_string(i);
      if (!f.scrollback_text.empty())
        // The same text as plain game text first: what the scrollback keeps
        // of it is no growth the tag is charged with.
        text += "wait text " + n + " now\nsendseries " + std::to_string(copies) + " " +
                std::to_string(per_packet(f.scrollback_text, f.tags_per_copy)) + " " +
                script_escaped(f.scrollback_text) + "\nsend ;slogin;Tx" + n + ";elogin;\n";
      // The title shows this name once the client has begun the flood.
      text += "wait flood " + n + " now\nsend ;slogin;Fl" + n + ";elogin;\nsendseries " + std::to_string(copies) + " " +
              std::to_string(per_packet(f.copy, f.tags_per_copy)) + " " + script_escaped(f.copy) + "\n";
      // The flood is read once this login shows in the title; the tags that
      // leave a divert or a popup target behind are undone before it.
      text += "send ;tchudiv;;tunappend;;slogin;Mk" + n + ";elogin;\n";
    }
    return text + "wait never-sent\n";
  }


  int wait_title(const std::string &name)
  {
    return wait_until([&] { return s.title() == "Brenmoor - Player " + name; }, session_seconds(120));
  }

  // Starts a flood by typing its line, and waits until the server has it.
  int start_flood(const std::string &line) { return s.typed_line_seconds(line, session_seconds(10)) < 1e8; }

  // The CPU share of a core over the seconds from now.
  double cpu_share(double seconds)
  {
    double c0 = cpu_seconds(s.program_pid()), t0 = monotonic_seconds();
    usleep((useconds_t)(seconds * 1e6));
    double c1 = cpu_seconds(s.program_pid()), t1 = monotonic_seconds();
    return (c1 - c0) / (t1 - t0);
  }

  // The growth of memory while the plain text of a text-making tag is read.
  long text_growth(size_t i)
  {
    std::string n = std::to_string(i);
    long before = process_resident_kb(s.program_pid());
    if (!start_flood("text " + n + " now") || !wait_title("Tx" + n))
      return -1;
    return process_resident_kb(s.program_pid()) - before;
  }

  void run_flood(size_t i)
  {
    const flood &f = floods[i];
    SCOPED_TRACE(f.what);
    measured m;
    m.what = f.what;
    std::string n = std::to_string(i);
    if (!f.scrollback_text.empty())
    {
      long text_kb = text_growth(i);
      ASSERT_GE(text_kb, 0) << s.context();
      m.allowed_kb += text_kb;
    }
    long before = process_resident_kb(s.program_pid());
    ASSERT_TRUE(start_flood("flood " + n + " now")) << s.context();
    double t0 = monotonic_seconds();
    // The player types while the client reads the flood.
    ASSERT_TRUE(wait_title("Fl" + n)) << s.context();
    m.line_seconds = s.typed_line_seconds("p" + n, session_seconds(30));
    ASSERT_TRUE(wait_title("Mk" + n)) << s.context();
    double read_in = monotonic_seconds() - t0;
    m.memory_kb = process_resident_kb(s.program_pid()) - before;
    m.read_seconds = read_in;
    if (f.timed_seconds > 0)
    {
      double read_end = monotonic_seconds();
      if (f.tints_output)
      {
        // Measured while the effect plays, from the moment the program says
        // it has done everything but the effect (a starved program says so
        // later, not sooner); it still shows when the measure ends.
        EXPECT_TRUE(s.wait_idle_but_effects(session_seconds(30))) << s.context();
        m.playing_share = cpu_share(IDLE_WINDOW_SECONDS);
        unsigned tint = dominant_colour(s.shot());
        EXPECT_NE(0u, tint) << "the effect no longer showed when the CPU it cost was measured";
        EXPECT_LT(m.playing_share, PLAYING_SHARE);
      }
      else
        m.playing_share = cpu_share(2.0);
      // A timed effect plays out in 20 ms ticks, which a busy machine
      // spaces wider: the program says it is done within twice its bound
      // and two seconds (counted as the sanitizer build counts them), and
      // the CPU it uses from then on is measured.
      EXPECT_TRUE(s.wait_idle(session_seconds(2 * f.timed_seconds + IDLE_AFTER_SECONDS))) << s.context();
      m.idle_after = monotonic_seconds() - read_end;
      m.idle_share = cpu_share(IDLE_WINDOW_SECONDS);
    }
    else
    {
      // Idle from the moment the program says it has nothing left to do
      // (a starved program says so later, not sooner): that comes within
      // two seconds, and the CPU it uses from then on is measured.
      double read_end = monotonic_seconds();
      EXPECT_TRUE(s.wait_idle(session_seconds(30))) << s.context();
      m.idle_after = monotonic_seconds() - read_end;
      EXPECT_LT(m.idle_after, session_seconds(IDLE_AFTER_SECONDS));
      m.idle_share = cpu_share(IDLE_WINDOW_SECONDS);
    }
    printf("%-22s line %.2f s, flood read in %.1f s, memory +%ld kB (allowed %ld), CPU %.1f %%", f.what.c_str(),
           m.line_seconds, read_in, m.memory_kb, m.allowed_kb, 100 * m.idle_share);
    if (m.playing_share >= 0)
      printf(" (%.1f %% while the effect played, idle %.0f s after the flood)", 100 * m.playing_share, m.idle_after);
    else
      printf(" (done %.1f s after the flood)", m.idle_after);
    printf(" %s\n", f.how.c_str());
    fflush(stdout);
    EXPECT_LT(m.line_seconds, LINE_SECONDS);
    EXPECT_LT(m.read_seconds, READ_SECONDS);
    EXPECT_LE(m.memory_kb, m.allowed_kb);
    EXPECT_LT(m.idle_share, IDLE_SHARE);
    results.push_back(m);
  }
};
}  // namespace

TEST_P(EveryTagFlood, EachTagRepeatedCostsBoundedTimeMemoryAndCpu)
{
  ASSERT_TRUE(s.start_server(script())) << s.context();
  std::vector<std::string> env;
  // The sanitizer keeps freed memory aside before reusing it (256 MB by
  // default), which would read as growth: a small quarantine here.
  const char *asan = getenv("ASAN_OPTIONS");
  env.push_back(std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":quarantine_size_mb=8");
  ASSERT_TRUE(s.start_program(env)) << s.context();
  ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 1, session_seconds(30))) << s.context();
  for (size_t i = 0; i < floods.size(); i++)
  {
    run_flood(i);
    if (HasFatalFailure())
      return;
  }
  EXPECT_EQ(0, s.quit_by_typing(session_seconds(30))) << s.context();
}

INSTANTIATE_TEST_SUITE_P(Slices, EveryTagFlood, ::testing::Range(0, SLICES));
