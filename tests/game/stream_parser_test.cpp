// The game-stream parser without a window: a recorder takes its text runs,
// tags, bells and echo switches.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "stream_parser.h"

namespace
{
// Implements every sink callback and keeps what each one received in several forms: all text
// joined, each run on its own so its size can be checked, tags as "name=data", and all callbacks
// in the order they came.
struct recorder : zorv_stream_sink
{
  std::string text;
  std::vector<std::string> runs;
  std::vector<std::string> tags;  // "name=data"
  std::vector<std::string> events;  // text, bell and password switches in order
  zorv_rx_state state;

  recorder()
  {
    // Zeroing first leaves every name and count in the state empty; the parse must start in the
    // text state.
    memset(&state, 0, sizeof(state));
    state.state = RX_STATE_TEXT;
  }
  void stream_text(const char *run, int length) override
  {
    // Every delivered run is checked against the run limit, not just the runs of the test that is
    // about that limit.
    EXPECT_LE(length, RX_TEXT_RUN_SIZE);
    runs.push_back(std::string(run, (size_t)length));
    text.append(run, (size_t)length);
    events.push_back("text:" + std::string(run, (size_t)length));
  }
  void stream_tag(const char *name, const char *data, int length) override
  {
    // The data must arrive ending in a terminator with no earlier nul byte, because its strlen has
    // to equal the given length.
    EXPECT_EQ(strlen(data), (size_t)length);
    tags.push_back(std::string(name) + "=" + std::string(data, (size_t)length));
    events.push_back("tag:" + std::string(name));
  }
  void stream_bell() override { events.push_back("bell"); }
  void stream_password_mode(int on) override { events.push_back(on ? "password" : "echo"); }
  // Set: the parse stops after every tag.
  int pause_after_tags = 0;
  int stream_pause() override { return pause_after_tags; }
  // The count that stream_parse returns is dropped here, so feed suits only recorders that never
  // pause; the test of stopping after tags calls stream_parse itself.
  void feed(const std::string &bytes) { stream_parse(&state, bytes.data(), (int)bytes.size(), *this); }
};

// One table row: the bytes fed in, and the joined text and the tags expected from them.
struct parse_case
{
  const char *name;
  std::string input;
  std::string text;
  std::vector<std::string> tags;
};
}  // namespace

TEST(StreamParser, TableOfConstructs)
{
  // 0xff is the telnet IAC byte that opens each command sequence in the cases below.
  const std::string iac = "\xff";
  const parse_case cases[] = {
      {"double semicolon", "a;;b", "a;b", {}},
      {"tag with data", ";shp;10 20 30 40 50 60;ehp;", "", {"hp=10 20 30 40 50 60"}},
      {"tag without data", ";tbclear;", "", {"bclear="}},
      {"text around tags", "x;tbclear;y;sgroup;a b;egroup;z", "xyz", {"bclear=", "group=a b"}},
      {"cr dropped in data only", "a\r\n;sx;1\r2;ex;", "a\r\n", {"x=12"}},
      {"stray semicolon kept", "a;xb", "a;xb", {}},
      {"iac iac yields nothing", "a" + iac + iac + "b", "ab", {}},
      {"iac ga dropped", "a" + iac + "\xf9" + "b", "ab", {}},
      {"iac sb then text", "a" + iac + "\xfa" + "\x18" + "b", "a\x18" "b", {}},
      {"will echo ignored", "a" + iac + "\xfb\x01" + "b", "ab", {}},
      {"other option dropped", "a" + iac + "\xfd\x03" + "b", "ab", {}},
      {"mismatched end still dispatched once", ";sa;1;eb;t", "t", {"a=1"}},
      {"end without start", ";ex;t", "t", {}},
      {"high bytes pass", "\x80\xfe", "\x80\xfe", {}},
  };
  // Each case gets a new recorder so that no state carries over; the state must be back in text at
  // the end, so no construct may be left half read.
  for (const parse_case &c : cases)
  {
    recorder r;
    r.feed(c.input);
    EXPECT_EQ(c.text, r.text) << c.name;
    EXPECT_EQ(c.tags, r.tags) << c.name;
    EXPECT_EQ(RX_STATE_TEXT, r.state.state) << c.name;
  }
}

TEST(StreamParser, EverySplitPointGivesTheSameResult)
{
  // The stream mixes doubled semicolons, telnet echo switches, tags with and without data, a bell
  // and a carriage return inside data, so a cut can fall inside any of them.
  const std::string stream = "He;;llo\xff\xfe\x01pw;shp;1 2 3;ehp;mid;tbclear;\x07" "end\xff\xfd\x01;sgroup;a\r;egroup;!";
  recorder whole;
  whole.feed(stream);
  ASSERT_EQ((std::vector<std::string>{"hp=1 2 3", "bclear=", "group=a"}), whole.tags);
  // Every first cut is paired with second cuts 7 bytes apart, which keeps the count of three-part
  // feeds far below one for each pair of bytes.
  for (size_t cut = 0; cut <= stream.size(); cut++)
    for (size_t cut2 = cut; cut2 <= stream.size(); cut2 += 7)
    {
      recorder r;
      r.feed(stream.substr(0, cut));
      r.feed(stream.substr(cut, cut2 - cut));
      r.feed(stream.substr(cut2));
      EXPECT_EQ(whole.text, r.text) << cut << "," << cut2;
      EXPECT_EQ(whole.tags, r.tags) << cut << "," << cut2;
    }
}

TEST(StreamParser, TelnetEchoAndBellInOrder)
{
  recorder r;
  r.feed("Password: \xff\xfe\x01" "after\x07more\xff\xfd\x01");
  // The bell rings at once; the text around it leaves as one run.
  EXPECT_EQ((std::vector<std::string>{"text:Password: ", "text:\n", "password", "bell", "text:aftermore", "echo"}),
            std::vector<std::string>(r.events.begin(), r.events.begin() + 6));
  EXPECT_EQ("Password: \nafter" "more", r.text);
}

TEST(StreamParser, NameAndDataLimits)
{
  std::string name63(63, 'n'), name64(64, 'n');
  recorder ok;
  ok.feed(";t" + name63 + ";;s" + name63 + ";d;e" + name63 + ";");
  EXPECT_EQ((std::vector<std::string>{name63 + "=", name63 + "=d"}), ok.tags);

  // Too long: the rest of the name becomes text again.
  recorder longer;
  // With 64 'n' characters the name is one too long: the name is dropped and "x;after" comes out
  // as text.
  longer.feed(";t" + name64 + "x;after");
  EXPECT_TRUE(longer.tags.empty());
  EXPECT_EQ("x;after", longer.text);

  recorder data_ok, data_long;
  data_ok.feed(";sx;" + std::string(14999, 'd') + ";ex;");
  ASSERT_EQ(1u, data_ok.tags.size());
  // The tag reads "x=" followed by 14999 'd' characters: 2 + 14999 bytes.
  EXPECT_EQ(2u + 14999u, data_ok.tags[0].size());
  data_long.feed(";sx;" + std::string(15000, 'd') + ";ex;tail");
  EXPECT_TRUE(data_long.tags.empty());
  EXPECT_EQ(RX_STATE_TEXT, data_long.state.state);
  EXPECT_NE(std::string::npos, data_long.text.find("tail"));
}

TEST(StreamParser, RunsNeverExceedTheLimit)
{
  recorder r;
  // The semicolon is the last byte that fits in the first run and its 'x' is the first byte past
  // it, so the stray semicolon must be held back or sent without making a run too long.
  std::string big(RX_TEXT_RUN_SIZE * 2 + 5, 'a');
  big[RX_TEXT_RUN_SIZE - 1] = ';';
  big[RX_TEXT_RUN_SIZE] = 'x';  // a stray semicolon right at the run's end
  r.feed(big);
  EXPECT_EQ(big, r.text);
  for (const std::string &run : r.runs)
    EXPECT_LE(run.size(), (size_t)RX_TEXT_RUN_SIZE);
}

TEST(StreamParser, ResetKeepsOrClearsNames)
{
  recorder r;
  r.feed(";shp;12");
  // Passing 0 keeps the name of the tag that was opened, and passing 1 clears it; either way the
  // next bytes are read as plain text.
  stream_parser_reset(&r.state, 0);
  EXPECT_STREQ("hp", r.state.start_tag);
  stream_parser_reset(&r.state, 1);
  EXPECT_STREQ("", r.state.start_tag);
  r.feed("text");
  EXPECT_EQ("text", r.text);
}

TEST(StreamParser, StoppedAfterEachTagItGoesOnWhereItStoppedInTheSameOrder)
{
  const std::string iac = "\xff";
  const std::string input = "look;shp;1 2 3 4 5 6;ehp; a;;b;tbclear;" + iac + "\xfe\x01" + "pw\x07;sgroup;x;egroup;" +
                            "end;tcombat;";
  recorder whole;
  whole.feed(input);
  recorder stopped;
  stopped.pause_after_tags = 1;
  std::vector<int> stops;
  int at = 0, calls = 0;
  // The cap of 100 calls ends the loop even if stopping kept it from ever reaching the end.
  while (at < (int)input.size() && calls++ < 100)
  {
    int taken = stream_parse(&stopped.state, input.data() + at, (int)input.size() - at, stopped);
    ASSERT_GE(taken, 1);
    at += taken;
    stops.push_back(at);
  }
  EXPECT_EQ(whole.events, stopped.events);
  EXPECT_EQ(whole.tags, stopped.tags);
  EXPECT_EQ(whole.text, stopped.text);
  // It stopped right after each of the first three tags (a tag with data
  // is handed on at the end of its data); the last tag ends the input, so
  // that call took it all.
  std::vector<int> expected = {(int)input.find(";ehp;") + 1, (int)input.find(";tbclear;") + 9,
                               (int)input.find(";egroup;") + 1, (int)input.size()};
  EXPECT_EQ(expected, stops);
}
