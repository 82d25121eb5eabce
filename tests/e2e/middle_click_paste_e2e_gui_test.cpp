// The real program logged in to the loopback test game server: text that
// another program offers as the primary selection ("été", as xclip serves
// it) pasted into the input line with the middle mouse button goes into
// the line as 7-bit text ("ete"), as Ctrl+V and Shift+Insert put it there,
// where the click put it (behind the text already typed), and leaves so.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "program_session.h"
#include "screen_measure.h"

namespace
{
// xclip serving a file as the primary selection until it is stopped.
struct primary_offer
{
  pid_t pid = -1;
  explicit primary_offer(const std::string &file)
  {
    pid = fork();
    if (pid == 0)
    {
      int null_fd = open("/dev/null", O_WRONLY);
      dup2(null_fd, 1);
      dup2(null_fd, 2);
      execl("/usr/bin/xclip", "xclip", "-quiet", "-i", "-selection", "primary", file.c_str(), (char *)nullptr);
      _exit(127);
    }
  }
  ~primary_offer()
  {
    if (pid > 0)
    {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
};

// The framed panel under the main output that gained at least two light
// glyphs between the two shots (the input line, once three letters were
// typed into it: its blinking caret may count in the first picture and
// not in the second); not found when none did.
output_box typed_into_panel(const screen_shot &before, const screen_shot &after)
{
  for (const output_box &b : find_panels_below(after, find_output_box(after, 300)))
    if (measure_text(after, b, is_light_ink).glyphs >= measure_text(before, b, is_light_ink).glyphs + 2)
      return b;
  return output_box();
}
}  // namespace

TEST(MiddleClickPasteEndToEnd, PrimarySelectionArrivesAsSevenBitText)
{
  program_session s;
  ASSERT_TRUE(s.start_server("send ;slogin;Tarn;elogin;\\n\nwait never-sent\n"));
  ASSERT_TRUE(s.start_program()) << s.context();
  // Logged in and everything painted; then "say " goes into the input
  // line, the panel that gains the letters.
  ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 1, session_seconds(30))) << s.context();
  ASSERT_TRUE(s.wait_idle(session_seconds(30))) << s.context();
  screen_shot before = s.shot();
  ASSERT_TRUE(s.type("say "));
  output_box box;
  screen_shot typed;
  ASSERT_TRUE(s.wait_shot([&](const screen_shot &now) { return (box = typed_into_panel(before, now)).found(); },
                          session_seconds(20), &typed))
      << s.context();
  int typed_glyphs = measure_text(typed, box, is_light_ink).glyphs;

  write_file(s.dir() + "/offer.txt", "\xC3\xA9t\xC3\xA9");
  primary_offer offer(s.dir() + "/offer.txt");
  ASSERT_TRUE(wait_until([] { return run_child("/usr/bin/xclip", {"-o", "-selection", "primary"}, {}, 5).output ==
                                     "\xC3\xA9t\xC3\xA9"; },
                         session_seconds(10)));
  // Right of the typed text, in the middle of the line.
  int x = box.left + (box.right - box.left) * 3 / 4, y = (box.top + box.bottom) / 2;
  ASSERT_EQ(0, run_child("/usr/bin/xdotool",
                         {"mousemove", "--window", std::to_string(s.window()), std::to_string(x), std::to_string(y),
                          "click", "2"},
                         {}, 20)
                   .exit_status);
  // The pasted letters are in the line before anything else is pressed:
  // reading the selection runs the toolkit's event loop, where a key
  // pressed meanwhile would be handled first. Three letters more, the
  // blinking caret counted in one picture and not in the other at worst.
  ASSERT_TRUE(s.wait_shot(
      [&](const screen_shot &now) { return measure_text(now, box, is_light_ink).glyphs >= typed_glyphs + 2; },
      session_seconds(20)))
      << s.context();
  // The line as it stands now (not only as it leaves, which is always
  // 7-bit): selected whole, the program offers it to other programs.
  ASSERT_TRUE(s.key("ctrl+a"));
  std::string line;
  EXPECT_TRUE(wait_until(
      [&] {
        line = run_child("/usr/bin/xclip", {"-o", "-selection", "primary"}, {}, 5).output;
        return line.rfind("say ", 0) == 0;
      },
      session_seconds(10)))
      << line;
  EXPECT_EQ("say ete", line);
  ASSERT_TRUE(s.key("End Return"));
  ASSERT_TRUE(s.wait_sent_starting("say ", 1, session_seconds(20))) << s.context();
  std::vector<std::string> said;
  for (const std::string &line : s.sent_lines())
    if (line.rfind("say ", 0) == 0)
      said.push_back(line);
  ASSERT_EQ(1u, said.size());
  EXPECT_EQ("say ete", said[0]) << box.text();
  EXPECT_EQ(0, s.quit_by_typing(session_seconds(30))) << s.context();
}
