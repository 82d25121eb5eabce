// What the server sends right before it closes reaches the screen and the
// saved log, in order, before "Connection to server closed.": with the TLS
// close alert, with a bare TCP close, with the last frame cut in two
// across the close, and after a 200 KB burst.
#include <gtest/gtest.h>

#include <stdio.h>

#include <string>
#include <vector>

#include "program_session.h"
#include "saved_screen_log.h"

namespace
{
const std::string login = "send Hello.\\n;slogin;Tarn;elogin;\nwait goclose\n";
const std::string closed_line = "Connection to server closed.";

// Logs in, types "goclose", waits for the disconnect and reads the main
// output back through a saved log.
std::string session_text(const std::string &script)
{
  program_session s;
  if (!s.start_server(login + script) || !s.start_program())
  {
    ADD_FAILURE() << "no session: " << s.context();
    return "";
  }
  const std::string playing = "Brenmoor - Player Tarn";
  if (!wait_until([&] { return s.title() == playing; }, session_seconds(30)))
  {
    ADD_FAILURE() << "no login: " << s.context();
    return "";
  }
  if (!s.type("goclose") || !s.key("Return") ||
      !wait_until([&] { return s.title() == "Brenmoor"; }, session_seconds(30)))
  {
    ADD_FAILURE() << "no disconnect: " << s.context();
    return "";
  }
  std::string text = screen_text(s);
  EXPECT_NE("", text) << "no saved log: " << s.context();
  return text;
}

// Each line appears, in order, and all of them before the close message.
void expect_in_order_before_close(const std::string &text, const std::vector<std::string> &lines)
{
  size_t at = 0;
  for (const std::string &line : lines)
  {
    size_t found = text.find(line + "\n", at);
    ASSERT_NE(std::string::npos, found) << "missing or out of order: " << line << "\n--- screen:\n"
                                        << text.substr(text.size() > 3000 ? text.size() - 3000 : 0);
    at = found + line.size();
  }
  size_t closed = text.find(closed_line);
  ASSERT_NE(std::string::npos, closed) << text.substr(text.size() > 3000 ? text.size() - 3000 : 0);
  EXPECT_GT(closed, at) << "the close message came before the last line";
  EXPECT_EQ(closed, text.rfind(closed_line)) << "the close was reported twice";
}
}  // namespace

TEST(LastWordsBeforeCloseEndToEnd, TextSentWithTheCloseIsShownBeforeTheDisconnect)
{
  const struct
  {
    const char *name;
    std::string script;
    std::vector<std::string> lines;
  } cases[] = {
      {"TLS close alert", "send FINAL LINE BEFORE CLOSE\\n\nclose\n", {"Hello.", "FINAL LINE BEFORE CLOSE"}},
      {"bare TCP close", "send FINAL LINE BEFORE DROP\\n\ndrop\n", {"Hello.", "FINAL LINE BEFORE DROP"}},
      {"last frame cut in two", "send NEXT TO LAST\\n\nsplit LAST FRAME, CUT ACROSS THE CLOSE\\n\npause 300\nclose\n",
       {"NEXT TO LAST", "LAST FRAME, CUT ACROSS THE CLOSE"}},
  };
  for (const auto &c : cases)
  {
    SCOPED_TRACE(c.name);
    std::string text = session_text(c.script);
    expect_in_order_before_close(text, c.lines);
  }
}

TEST(LastWordsBeforeCloseEndToEnd, EveryLineOfABurstThenCloseIsShown)
{
  // 4000 numbered lines of 50 bytes in four packets: 200 KB.
  std::string script;
  std::vector<std::string> lines;
  for (int packet = 0; packet < 4; packet++)
  {
    script += "send ";
    for (int i = 0; i < 1000; i++)
    {
      char line[64];
      snprintf(line, sizeof(line), "burst line %04d %-33s", packet * 1000 + i, "..........");
      lines.push_back(line);
      script += std::string(line) + "\\n";
    }
    script += "\n";
  }
  script += "send END OF BURST\\n\nclose\n";
  lines.push_back("END OF BURST");
  std::string text = session_text(script);
  expect_in_order_before_close(text, lines);
}
