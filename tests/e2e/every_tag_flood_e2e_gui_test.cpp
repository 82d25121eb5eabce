// Every tag the program knows, repeated as a hostile server repeats it:
// the names come from the program's own tables ("brenmoor --list-tags"),
// so a tag added tomorrow is covered here without anyone listing it. For
// each, the server sends 100,000 occurrences with distinct values in
// packets of (at most) 2,000, and while the client works through them the
// player types a line. Just before, the same bytes come under a tag name
// the program does not know (it reads each and drops it), with a line
// typed the same way: that reference, taken on the same machine a moment
// earlier, is what the tag's costs are held against, so a busy machine
// slows both alike. The typed line takes at most a few times its
// reference; the flood is read, and the program says it has nothing left
// to do, within a few times the reference's time (or within twice the
// bound of a timed effect the flood left playing), and its longest tick,
// in the main thread's CPU time and its own time, within a few times the
// reference's longest (a stall of seconds shows there even when the
// seconds above hide it). What the program counts
// needs no reference: while only an effect plays it runs at most half the
// ticks and frames of a tick that never sleeps, and once done (and before
// the first flood) its tick sleeps and it paints next to nothing. Its memory grows by at most 32 MiB
// beyond the text the tag put into the scrollback. The seconds and shares
// of a core are printed for each tag; bench/every_tag_flood.sh holds them
// against the figures the program aims at.
//
// Index, in file order: the measures (cpu_seconds, dominant_colour); the
// floods (script_escaped, tag_bytes, flood and make_flood: each tag's data
// made distinct, unknown_copy: its reference); the fixture EveryTagFlood
// (measured, the script, wait_title, work_and_cpu, text_growth, run_flood:
// one tag's reference then its flood, held to the bounds); the test, one
// slice of the tags each.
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
#include "relative_bound.h"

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
// The typed line during a tag's flood takes at most this many times the
// line typed during the reference flood; the tag's flood is read and done
// within this many times the reference's read and done. On two busy cores
// one reference and the next differ up to five times over, and the login
// flood takes twelve times its reference there; a tag that repaints per
// occurrence takes minutes, and a stall of seconds while the line waits
// holds the line back that long. The sanitizer build gets four times as
// much (cost_factor): its login flood takes 22 times its reference.
const double LINE_FACTOR = 8;
const double DONE_FACTOR = 16;
// The flood's longest tick takes at most this many times the reference
// flood's longest, in the main thread's CPU time and in its own time (from
// start to end, less the time it waited for a CPU). The program counts
// both itself, and a busy machine does not lengthen them as it lengthens
// the seconds above: on two busy cores a tag's longest tick took at most
// twice its reference's in CPU time (12 to 40 ms). Its own time counts the
// waits on the X server too, which a busy machine does lengthen (up to
// five times the reference's there), so it may also take up to
// TICK_OWN_SHARE_OF_DONE of the whole reference flood's time, whichever
// is more. A tick that computes for seconds is a hundred times its
// reference; one that sleeps for seconds, beyond both.
const double TICK_CPU_FACTOR = 8;
const double TICK_OWN_FACTOR = 10;
const double TICK_OWN_SHARE_OF_DONE = 2;
// Over three seconds, from the program's answer that it is done.
const double WINDOW_SECONDS = 3.0;
// While only an effect plays the tick dozes until the effect's next
// change: the flood's newest colour flashes, blended, change the colour
// about every other step (21 to 26 ticks and frames a second were seen),
// where a tick that never sleeps runs all 50.
const double PLAYING_PER_SECOND = 40;
// Idle, the tick sleeps and runs twice a second; the test's own requests
// and the caret's blinking add a few ticks and frames. A tick that never
// sleeps runs 50.
const double IDLE_PER_SECOND = 6;
// A tag the program does not know: at most as long as any it knows, so a
// reference packet is never larger than the tag's.
const char *const UNKNOWN_TAG = "zq";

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
  std::string tag;   // the name in its bytes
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
  f.tag = kind == "event" ? "event" : word;
  size_t numbered = f.tag.find("<number>");
  if (numbered != std::string::npos)
    f.tag.replace(numbered, 8, "1");
  if (kind == "event")
  {
    if (word == "colorflash")
    {
      // Flashes from a different colour each time, each playing 24 s (1200
      // steps) as the game asks: unbounded they piled up by the ten
      // thousand. Only the newest are kept playing (a bound on flashes and
      // segments, not on a flash's length); they cost a handful of ticks a
      // second while they play (a step paints only the output's background
      // again), and the client is idle soon after the last one ends.
      f.copy = tag_bytes("event", "colorflash {x} 000000 600 ff0000 600");
      f.timed_seconds = 30;
      f.tints_output = 1;
      f.how = "two segments of 600 steps from a distinct colour; CPU while the newest play, idle once they end "
              "(24 s)";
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

// The same bytes under a tag name the program does not know.
std::string unknown_copy(const flood &f)
{
  std::string out = f.copy;
  for (const std::string &from : {";s" + f.tag + ";", ";e" + f.tag + ";"})
  {
    std::string to = from.substr(0, 2) + UNKNOWN_TAG + ";";
    for (size_t at = out.find(from); at != std::string::npos; at = out.find(from, at + to.size()))
      out.replace(at, from.size(), to);
  }
  return out;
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
  program_session::work_rate idle_work;
  program_session::work_rate playing_work;
};

class EveryTagFlood : public ::testing::TestWithParam<int>
{
 protected:
  program_session s;
  std::vector<flood> floods;
  std::vector<measured> results;
  // The program's ticks and frames a second once it was done logging in,
  // before any flood, for the report.
  program_session::work_rate idle_before;


  void SetUp() override
  {
    std::vector<std::string> tables = program_tag_table();
    ASSERT_GT(tables.size(), 20u) << "brenmoor --list-tags gave too little";
    for (const std::string &t : tables)
      ASSERT_NE("tag " + std::string(UNKNOWN_TAG), t) << "the reference tag is one the program knows";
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
      int packet = per_packet(f.copy, f.tags_per_copy);
      // The reference: the same bytes under a name the program drops.
      text += "wait reference " + n + " now\nsend ;slogin;Rf" + n + ";elogin;\nsendseries " +
              std::to_string(copies) + " " + std::to_string(packet) + " " + script_escaped(unknown_copy(f)) +
              "\nsend ;slogin;Rk" + n + ";elogin;\n";
      if (!f.scrollback_text.empty())
        // The same text as plain game text first: what the scrollback keeps
        // of it is no growth the tag is charged with.
        text += "wait text " + n + " now\nsendseries " + std::to_string(copies) + " " +
                std::to_string(per_packet(f.scrollback_text, f.tags_per_copy)) + " " +
                script_escaped(f.scrollback_text) + "\nsend ;slogin;Tx" + n + ";elogin;\n";
      // The title shows this name once the client has begun the flood.
      text += "wait flood " + n + " now\nsend ;slogin;Fl" + n + ";elogin;\nsendseries " + std::to_string(copies) + " " +
              std::to_string(packet) + " " + script_escaped(f.copy) + "\n";
      // The flood is read once this login shows in the title; the tags that
      // leave a divert or a popup target behind are undone before it.
      text += "send ;tchudiv;;tunappend;;slogin;Mk" + n + ";elogin;\n";
    }
    return text + "wait never-sent\n";
  }


  int wait_title(const std::string &name)
  {
    std::string what = "the title to name the player " + name;
    return wait_until([&] { return s.title() == "Brenmoor - Player " + name; }, session_seconds(120), what.c_str());
  }

  // Starts a flood by typing its line, and waits until the server has it.
  int start_flood(const std::string &line) { return s.typed_line_seconds(line, session_seconds(10)) < 1e8; }

  // The program's ticks and frames a second over the window from its answer
  // that it is done (or done but for its effects); the share of a core it
  // used meanwhile, for the report, in *share.
  program_session::work_rate work_and_cpu(int effects_may_play, double *share)
  {
    double c0 = cpu_seconds(s.program_pid()), t0 = monotonic_seconds();
    program_session::work_rate rate = s.work_per_second(WINDOW_SECONDS, effects_may_play, session_seconds(30));
    double c1 = cpu_seconds(s.program_pid()), t1 = monotonic_seconds();
    *share = (c1 - c0) / (t1 - t0);
    return rate;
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

  // One flood from the line that starts it: the player types a line while
  // it is read (from the first login's title to the second's). The seconds
  // the line took to reach the server, and from the start to the flood
  // read.
  void typed_during(const std::string &start, const std::string &first, const std::string &last,
                    const std::string &line, double *line_seconds, double *read_seconds)
  {
    ASSERT_TRUE(start_flood(start)) << s.context();
    double t0 = monotonic_seconds();
    ASSERT_TRUE(wait_title(first)) << s.context();
    *line_seconds = s.typed_line_seconds(line, session_seconds(30));
    ASSERT_TRUE(wait_title(last)) << s.context();
    *read_seconds = monotonic_seconds() - t0;
  }

  void run_flood(size_t i)
  {
    const flood &f = floods[i];
    SCOPED_TRACE(f.what);
    measured m;
    m.what = f.what;
    std::string n = std::to_string(i);
    // The reference, the same way: its line, its read, and until done.
    double ref_line = -1, ref_read = -1;
    s.take_longest_tick();
    typed_during("reference " + n + " now", "Rf" + n, "Rk" + n, "q" + n, &ref_line, &ref_read);
    if (HasFatalFailure())
      return;
    double ref_end = monotonic_seconds();
    ASSERT_TRUE(s.wait_idle(session_seconds(30))) << s.context();
    double ref_done = ref_read + (monotonic_seconds() - ref_end);
    program_session::tick_cost ref_tick = s.take_longest_tick();
    if (!f.scrollback_text.empty())
    {
      long text_kb = text_growth(i);
      ASSERT_GE(text_kb, 0) << s.context();
      m.allowed_kb += text_kb;
    }
    long before = process_resident_kb(s.program_pid());
    typed_during("flood " + n + " now", "Fl" + n, "Mk" + n, "p" + n, &m.line_seconds, &m.read_seconds);
    if (HasFatalFailure())
      return;
    m.memory_kb = process_resident_kb(s.program_pid()) - before;
    double read_end = monotonic_seconds();
    if (f.timed_seconds > 0)
    {
      if (f.tints_output)
      {
        // Counted while the effect plays, from the moment the program says
        // it has done everything but the effect; it still shows when the
        // count ends.
        m.playing_work = work_and_cpu(1, &m.playing_share);
        unsigned tint = dominant_colour(s.shot());
        EXPECT_NE(0u, tint) << "the effect no longer showed when the work it cost was counted";
        EXPECT_GE(m.playing_work.ticks, 0) << s.context();
        EXPECT_LE(m.playing_work.ticks, PLAYING_PER_SECOND) << "ticks a second while only the effect played";
        EXPECT_LE(m.playing_work.frames, PLAYING_PER_SECOND) << "frames a second while only the effect played";
      }
      // A timed effect plays out by the clock: the program says it is done
      // within twice its bound and the reference's time to done.
      EXPECT_TRUE(s.wait_idle(session_seconds(2 * f.timed_seconds) + cost_factor(DONE_FACTOR) * ref_done))
          << s.context();
      m.idle_after = monotonic_seconds() - read_end;
    }
    else
    {
      // Done from the moment the program says it has nothing left to do (a
      // starved program says so later, not sooner).
      EXPECT_TRUE(s.wait_idle(session_seconds(30))) << s.context();
      m.idle_after = monotonic_seconds() - read_end;
      EXPECT_TRUE(within_reference("the flood, from its start until the program was done",
                                   m.read_seconds + m.idle_after, "the reference flood's", ref_done,
                                   cost_factor(DONE_FACTOR)));
    }
    program_session::tick_cost tick = s.take_longest_tick();
    m.idle_work = work_and_cpu(0, &m.idle_share);
    printf("%-22s longest tick %.1f ms own, %.1f ms CPU (reference %.1f ms, %.1f ms)\n", f.what.c_str(),
           1000 * tick.own, 1000 * tick.cpu, 1000 * ref_tick.own, 1000 * ref_tick.cpu);
    printf("%-22s line %.2f s (reference %.2f), read in %.2f s and done %.2f s after (reference %.2f), memory "
           "+%ld kB (allowed %ld), idle %.1f ticks/s %.1f frames/s (before the floods %.1f, %.1f), CPU %.1f %%",
           f.what.c_str(), m.line_seconds, ref_line, m.read_seconds, m.idle_after, ref_done, m.memory_kb,
           m.allowed_kb, m.idle_work.ticks, m.idle_work.frames, idle_before.ticks, idle_before.frames,
           100 * m.idle_share);
    if (m.playing_share >= 0)
      printf(" (while the effect played %.1f ticks/s %.1f frames/s, CPU %.1f %%)", m.playing_work.ticks,
             m.playing_work.frames, 100 * m.playing_share);
    printf(" %s\n", f.how.c_str());
    fflush(stdout);
    EXPECT_TRUE(within_reference("the typed line during the flood", m.line_seconds,
                                 "the line typed during the reference flood", ref_line, cost_factor(LINE_FACTOR)));
    EXPECT_LE(m.memory_kb, m.allowed_kb);
    EXPECT_TRUE(within_reference("the flood's longest tick in CPU time", tick.cpu,
                                 "the reference flood's longest", ref_tick.cpu, cost_factor(TICK_CPU_FACTOR)));
    double own_reference = ref_tick.own > ref_done * TICK_OWN_SHARE_OF_DONE / TICK_OWN_FACTOR
                               ? ref_tick.own
                               : ref_done * TICK_OWN_SHARE_OF_DONE / TICK_OWN_FACTOR;
    EXPECT_TRUE(within_reference("the flood's longest tick in its own time", tick.own,
                                 "the reference flood's longest (or a share of its whole time)", own_reference,
                                 cost_factor(TICK_OWN_FACTOR)));
    // Idle once done: a tick that sleeps again, and no paints but those an
    // idle window makes.
    EXPECT_GE(m.idle_work.ticks, 0) << s.context();
    EXPECT_LE(m.idle_work.ticks, IDLE_PER_SECOND) << "ticks a second once done";
    EXPECT_LE(m.idle_work.frames, IDLE_PER_SECOND) << "frames a second once done";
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
  double share = -1;
  idle_before = work_and_cpu(0, &share);
  ASSERT_GE(idle_before.ticks, 0) << s.context();
  EXPECT_LE(idle_before.ticks, IDLE_PER_SECOND) << "ticks a second, idle before the floods";
  EXPECT_LE(idle_before.frames, IDLE_PER_SECOND) << "frames a second, idle before the floods";
  printf("idle before the floods: %.1f ticks/s, %.1f frames/s, CPU %.1f %%\n", idle_before.ticks,
         idle_before.frames, 100 * share);
  for (size_t i = 0; i < floods.size(); i++)
  {
    run_flood(i);
    if (HasFatalFailure())
      return;
  }
  EXPECT_EQ(0, s.quit_by_typing(session_seconds(30))) << s.context();
}

INSTANTIATE_TEST_SUITE_P(Slices, EveryTagFlood, ::testing::Range(0, SLICES));
