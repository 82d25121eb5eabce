// The real program against the loopback test game server while a new
// character is being created (the game's "newcreate" event): the help items
// explain that in-game help comes after the login and send nothing; File >
// Disconnect asks with the newbie warning (the short one) and its
// Disconnect ends the connection without logging anything off; File > Save
// and Quit and the window's close button ask "Quit Brenmoor?", whose Save
// and Quit ends the program without a line to the game.
#include <gtest/gtest.h>

#include <string>

#include "program_session.h"
#include "saved_screen_log.h"
#include "test_helpers.h"

namespace
{
// The game starts a new character, then shows a red line: once it shows,
// the event before it in the same text has been handled.
const char *const creation_script =
    "send ;sevent;newcreate;eevent;\\e[1m\\e[31m##################################################\\e[0m\\n\n"
    "wait never-sent\n";

int creation_shown(program_session &s)
{
  return s.wait_shot([](const screen_shot &shot) { return ppm_red_pixels(shot.ppm()) > 500; }, session_seconds(30));
}

// Waits for the dialog, then until the program has handled everything
// before (keys sent while the dialog still draws itself may be lost); its
// id, or 0.
unsigned long settled_dialog(program_session &s, const char *title)
{
  unsigned long dialog = s.wait_window(title, session_seconds(15));
  if (!dialog || !s.wait_idle(session_seconds(15)))
    return 0;
  return dialog;
}

// Opens a dialog with the keys (with the window's close button when keys is
// nullptr) and waits until it has settled; its id, or 0.
unsigned long open_dialog(program_session &s, const char *keys, const char *title)
{
  if (keys ? !s.key(keys) : !s.close_request())
    return 0;
  return settled_dialog(s, title);
}

// Its Cancel, and the dialog gone.
int cancel_dialog(program_session &s, unsigned long dialog, const char *title)
{
  return s.key("alt+c", dialog) && s.wait_window_gone(title, session_seconds(15));
}

int height_of(program_session &s, unsigned long window)
{
  int x = 0, y = 0, w = 0, h = 0;
  return s.window_place(window, &x, &y, &w, &h) ? h : -1;
}

// Lines a logging off or a help item would have sent.
const char *const never_sent[] = {"help", "help me", "recall", "quit", "quit -f", "quit -check"};
}  // namespace

TEST(CharacterCreationEndToEnd, HelpItemsExplainAndQuitAsksWithTheNewbieDialogs)
{
  program_session s;
  ASSERT_TRUE(s.start_server(creation_script)) << s.context();
  ASSERT_TRUE(s.start_program()) << s.context();
  ASSERT_TRUE(creation_shown(s)) << s.context();

  // Help > Basic Commands, then Help > More Commands.
  ASSERT_TRUE(s.key("alt+h b"));
  ASSERT_TRUE(s.key("alt+h m"));

  // File > Disconnect: the newbie warning, whose three lines make it
  // shorter than the four of "Quit Brenmoor?" (the other warning has nine).
  unsigned long dialog = open_dialog(s, "alt+f d", "Disconnect Warning");
  ASSERT_NE(0ul, dialog) << s.context();
  int disconnect_height = height_of(s, dialog);
  ASSERT_TRUE(cancel_dialog(s, dialog, "Disconnect Warning")) << s.context();

  // File > Save and Quit and the close button: "Quit Brenmoor?", not the
  // save-and-leave question nor the logoff warning.
  dialog = open_dialog(s, "alt+f q", "Quit Brenmoor?");
  ASSERT_NE(0ul, dialog) << s.context();
  EXPECT_EQ(0ul, s.find_window("Save and Leave Brenmoor?"));
  int quit_height = height_of(s, dialog);
  EXPECT_GT(disconnect_height, 0);
  EXPECT_LT(disconnect_height, quit_height);
  ASSERT_TRUE(cancel_dialog(s, dialog, "Quit Brenmoor?")) << s.context();
  dialog = open_dialog(s, nullptr, "Quit Brenmoor?");
  ASSERT_NE(0ul, dialog) << s.context();
  EXPECT_EQ(0ul, s.find_window("Logoff Warning"));
  ASSERT_TRUE(cancel_dialog(s, dialog, "Quit Brenmoor?")) << s.context();

  // Both help items explained themselves; the program is still connected.
  std::string text = screen_text(s);
  const std::string explained = "Sorry, but in-game help isn't available until after you have logged in.";
  EXPECT_EQ(2u, count_of(text, explained)) << text;
  EXPECT_EQ(2u, count_of(text, "(The on-line help is the same, you could try there instead.)")) << text;
  EXPECT_EQ(0u, count_of(text, "You must be connected to the server")) << text;
  EXPECT_EQ(0u, count_of(text, "To log in again")) << text;

  // Save and Quit in the newbie question ends the program at once.
  dialog = open_dialog(s, "alt+f q", "Quit Brenmoor?");
  ASSERT_NE(0ul, dialog) << s.context();
  ASSERT_TRUE(s.key("alt+q", dialog));
  EXPECT_EQ(0, s.wait_exit(session_seconds(20))) << s.context();
  for (const char *line : never_sent)
    EXPECT_EQ(0, s.count_sent(line)) << line << "\n" << s.context();
}

TEST(CharacterCreationEndToEnd, NewbieDisconnectEndsTheConnectionWithoutLoggingOff)
{
  program_session s;
  ASSERT_TRUE(s.start_server(creation_script)) << s.context();
  ASSERT_TRUE(s.start_program({"BRENMOOR_DEBUG_LEVEL=2"})) << s.context();
  ASSERT_TRUE(creation_shown(s)) << s.context();
  double wait = session_seconds(15);

  // The newbie warning (shorter than "Quit Brenmoor?"), and its Disconnect.
  unsigned long dialog = open_dialog(s, "alt+f q", "Quit Brenmoor?");
  ASSERT_NE(0ul, dialog) << s.context();
  int quit_height = height_of(s, dialog);
  ASSERT_TRUE(cancel_dialog(s, dialog, "Quit Brenmoor?")) << s.context();
  dialog = open_dialog(s, "alt+f d", "Disconnect Warning");
  ASSERT_NE(0ul, dialog) << s.context();
  EXPECT_LT(height_of(s, dialog), quit_height);
  ASSERT_TRUE(s.key("alt+d", dialog));
  std::string log_path = s.config_file("vclient_log.txt");
  ASSERT_TRUE(wait_until(
      [&] { return read_file(log_path).find("notify_connection_closed(), reason 'Disconnecting.'") != std::string::npos; },
      wait))
      << read_file(log_path) << s.context();
  EXPECT_TRUE(s.wait_window_gone("Disconnect Warning", wait));
  for (const char *line : never_sent)
    EXPECT_EQ(0, s.count_sent(line)) << line << "\n" << s.context();
  // Disconnected, the close button ends the program without asking.
  ASSERT_TRUE(s.close_request());
  EXPECT_EQ(0, s.wait_exit(session_seconds(20))) << s.context();
}
