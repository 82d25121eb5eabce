// The real program against a game server that repeats ordinary tags by the
// hundred thousand: map blocks during a slide, logins under new names,
// client identifiers and "config" switches. While each flood is read, and
// after it, a line the player types reaches the server within a few times
// the same kind of line typed just before the flood (a reference taken on
// the same machine in the same run, so a busy machine slows both alike),
// and what the flood leaves behind stays small: the program's memory, the
// character files written at "//quit", the system file's identifier.
#include <gtest/gtest.h>
#include <dirent.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

#include <string>

#include "program_session.h"
#include "relative_bound.h"

namespace
{
// A typed line during or after the flood takes at most this many times
// the slowest of the lines typed just before it. A program that reads the
// flood without coming back to the player's keys, or stalls for seconds,
// is far beyond. The sanitizer build gets four times as much
// (cost_factor): there the logins' slowest line took 14 times its
// reference.
const double LINE_FACTOR = 5;
const int REFERENCE_LINES = 3;

int count_files(const std::string &dir, const char *suffix)
{
  int n = 0;
  DIR *d = opendir(dir.c_str());
  if (!d)
    return 0;
  size_t sl = strlen(suffix);
  while (struct dirent *e = readdir(d))
  {
    size_t l = strlen(e->d_name);
    n += l > sl && strcmp(e->d_name + l - sl, suffix) == 0;
  }
  closedir(d);
  return n;
}

// Logs in as Tarn; once the player has typed "go-flood" the game sends the
// flood, and after it a login as Mira, which marks its end in the title.
class TagFlood : public ::testing::Test
{
 protected:
  program_session s;

  void start(const std::string &flood)
  {
    ASSERT_TRUE(s.start_server("send ;slogin;Tarn;elogin;\\n\n"
                               "wait vclstatus\n"
                               "wait go-flood\n" +
                               flood + "send ;slogin;Mira;elogin;\n" + "wait never-sent\n"))
        << s.context();
    ASSERT_TRUE(s.start_program()) << s.context();
    ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 1, session_seconds(30))) << s.context();
  }


  // Types the reference lines, starts the flood and types line after line
  // while it is read, until the marker login shows in the title; then one
  // more line.
  void flood_then_type()
  {
    double reference = 0;
    for (int i = 1; i <= REFERENCE_LINES; i++)
    {
      double took = s.typed_line_seconds("look" + std::to_string(-i), session_seconds(10));
      ASSERT_LT(took, 1e8) << s.context();
      reference = took > reference ? took : reference;
    }
    ASSERT_TRUE(s.wait_idle(session_seconds(30))) << s.context();
    ASSERT_LT(s.typed_line_seconds("go-flood", session_seconds(10)), 1e8) << s.context();
    double longest = 0, end = monotonic_seconds() + session_seconds(90);
    int lines = 0;
    do
    {
      double took = s.typed_line_seconds("look" + std::to_string(++lines), session_seconds(10));
      longest = took > longest ? took : longest;
      if (took > 1e8)
        break;
    } while (s.title() != "Brenmoor - Player Mira" && monotonic_seconds() < end);
    printf("%d typed lines during the flood, the slowest reached the server after %.2f s (before the flood "
           "%.2f s)\n", lines, longest, reference);
    EXPECT_TRUE(within_reference("the slowest line typed during the flood", longest,
                                 "the slowest line typed just before it", reference, cost_factor(LINE_FACTOR)))
        << s.context();
    ASSERT_TRUE(wait_until([&] { return s.title() == "Brenmoor - Player Mira"; }, session_seconds(60),
                           "the login that ends the flood"))
        << s.context();
    double after = s.typed_line_seconds("after", session_seconds(10));
    EXPECT_TRUE(within_reference("the line typed after the flood", after, "the slowest line typed before it",
                                 reference, cost_factor(LINE_FACTOR)))
        << s.context();
  }
};
}  // namespace

TEST_F(TagFlood, MapBlocksDuringASlideKeepMemorySmall)
{
  // Each block starts a slide, so all but the first wait for it.
  start("sendmany 300000 ;smap;A;emap;\n");
  long before = process_resident_kb(s.program_pid());
  flood_then_type();
  long after = process_resident_kb(s.program_pid());
  printf("resident memory %ld kB before the flood, %ld kB after\n", before, after);
  // Unbounded it was over a gigabyte. The sanitizer build keeps freed
  // memory in its quarantine (256 MB at most) before reusing it.
#if defined(__SANITIZE_ADDRESS__)
  const long limit_kb = 320 * 1024;
#else
  const long limit_kb = 64 * 1024;
#endif
  EXPECT_LT(after - before, limit_kb);
  EXPECT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();
}

TEST_F(TagFlood, LoginsUnderNewNamesWriteFewFiles)
{
  std::string flood;
  for (int batch = 0; batch < 10; batch++)
  {
    flood += "send ";
    for (int i = 0; i < 500; i++)
    {
      char name[16];
      snprintf(name, sizeof(name), "C%05d", batch * 500 + i + 1);
      flood += std::string(";slogin;") + name + ";elogin;";
    }
    flood += "\n";
  }
  start(flood);
  flood_then_type();
  EXPECT_EQ(0, s.quit_by_typing(session_seconds(30))) << s.context();
  int files = count_files(s.config_file("char_configs"), ".cfg");
  printf("character files after 5000 logins under new names: %d\n", files);
  // The cap's 200, and the character in force at the exit, which is
  // written whatever the caps counted.
  EXPECT_LE(files, 201);
  EXPECT_NE("", read_file(s.config_file("char_configs/Mira.cfg"))) << "the character played at the exit";
  // Tarn's record was written before the flood began.
  EXPECT_NE("", read_file(s.config_file("char_configs/Tarn.cfg")));
}

TEST_F(TagFlood, IdentifierTagsAreSavedOnceInAWhile)
{
  start("sendmany 10000 ;suuid;3f2a9c41-77b0;euuid;\n"
        "send ;suuid;5e5e-last;euuid;\n");
  flood_then_type();
  // The newest identifier is on disk soon, before the player leaves.
  EXPECT_TRUE(wait_until([&] { return config_value(read_file(s.config_file("brenmoor.cfg")), "uuid") == "5e5e-last"; },
                         session_seconds(15)))
      << s.context();
  EXPECT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();
  EXPECT_EQ("5e5e-last", config_value(read_file(s.config_file("brenmoor.cfg")), "uuid"));
}

TEST_F(TagFlood, ConfigSwitchesTakeEffectWithoutFreezing)
{
  start("sendmany 50000 ;sconfig;hint_buttons disable;econfig;;sconfig;hint_buttons enable;econfig;\n"
        "send ;sconfig;hint_buttons disable;econfig;\n");
  flood_then_type();
  EXPECT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();
  // The last switch holds, in the record it was made in.
  EXPECT_EQ("0", config_value(read_file(s.config_file("char_configs/Tarn.cfg")), "hint_button_enable"));
}
