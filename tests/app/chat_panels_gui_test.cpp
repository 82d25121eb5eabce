// The channel window, function keys and hint buttons in a real main
// window: the tags reach them, and hint-button commands from the game
// never run a client command.
#include <gtest/gtest.h>

#include <string.h>
#include <sys/stat.h>

#include <string>

#include <wx/event.h>

#include "channel_window.h"
#include "chat_panels.h"
#include "fkey_manager.h"
#include "hint_buttons.h"
#include "main_window_fixture.h"
#include "main_output_side.h"
#include "test_helpers.h"

namespace
{
// Reaches the three chat panels of the fixture's main window, cast from what the chat panel set
// returns to their concrete types so the tests can read their buttons and channels.
class ChatPanelsInMainWindow : public MainWindowTest
{
 protected:
  zorv_hint_buttons *hints() { return static_cast<zorv_hint_buttons *>(mw->panels().chat().hints()); }
  zorv_fkey_manager *fkeys() { return static_cast<zorv_fkey_manager *>(mw->panels().chat().fkeys()); }
  zorv_channel_window *channels() { return static_cast<zorv_channel_window *>(mw->panels().chat().channels()); }
  // Hands a button event straight to the window's own handler, as a press would, without pumping
  // the event loop; the event carries the window's id and object, so a handler that checks either
  // finds this button.
  static void click(wxWindow *w)
  {
    wxCommandEvent event(wxEVT_BUTTON, w->GetId());
    event.SetEventObject(w);
    w->GetEventHandler()->ProcessEvent(event);
  }
};
}  // namespace

TEST_F(ChatPanelsInMainWindow, PanelsArePlacedAndDisconnectedDefaultsShown)
{
  ASSERT_NE(nullptr, hints());
  ASSERT_NE(nullptr, fkeys());
  ASSERT_NE(nullptr, channels());
  EXPECT_EQ(zorv_fkey_manager::get_width(46), fkeys()->width());
  EXPECT_STREQ("Connect", hints()->button(0)->label());
  EXPECT_STREQ("Quit", hints()->button(11)->label());
  // Once disconnected, the first hint button carries the connect command and the sixth is
  // disabled.
  mw->session().on_disconnected("Connection closed.");
  EXPECT_STREQ("connect", hints()->button(0)->command());
  EXPECT_EQ(BUTTON_STATE_DISABLED, hints()->button(5)->state());
}

TEST_F(ChatPanelsInMainWindow, HintCommandsFromTheGameNeverRunClientCommands)
{
  temp_dir dir;
  std::string path = dir.file("game_chosen.log");
  // The button's label comes first, then after the newline the command it sends; this command
  // names a file, so the file's absence after the click shows the command never ran.
  std::string payload = "Save log\n//debugfilename " + path;
  tag("b3", payload.c_str());
  tag("b4", "Leave\n//quit");
  EXPECT_STREQ("Save log", hints()->button(2)->label());
  click(hints()->button(2));
  click(hints()->button(3));
  struct stat st;
  // No file, no shutdown countdown and nothing queued on the connection: neither clicked command
  // was run or sent.
  EXPECT_NE(0, stat(path.c_str(), &st));
  EXPECT_EQ(0, mw->timers().shutdown_countdown());
  EXPECT_EQ(0, mw->session().connection()->outgoing_length());
  tag("bclear", "");
  EXPECT_EQ(BUTTON_STATE_DISABLED, hints()->button(2)->state());
}

TEST_F(ChatPanelsInMainWindow, FunctionKeyAndChannelTagsReachTheirPanels)
{
  // "bf2" fills the second button, index 1; with nothing after the newline its command reads
  // "f02".
  tag("bf2", "Kick\n");
  EXPECT_STREQ("Kick", fkeys()->button(1)->label());
  EXPECT_STREQ("f02", fkeys()->button(1)->command());
  mw->panels().chat().fkey_manager_set_active(0);
  EXPECT_EQ(0, fkeys()->button(1)->active());

  // Between "chdiv" and "chudiv" received text is diverted, so the line routed in between should
  // land in the gossip channel's pane, whose render list is joined and searched below.
  tag("chdiv", "gossip");
  EXPECT_EQ(1, mw->session().channel_divert_active());
  const char run[] = "Tarn gossips 'well met'\n";
  mw->session().tags().route_received_text(run, (int)strlen(run));
  tag("chudiv", "");
  EXPECT_EQ(0, mw->session().channel_divert_active());
  channel_entry *gossip = channels()->find_channel("gossip");
  ASSERT_NE(nullptr, gossip);
  std::string shown;
  gossip->pane->text().render_list().for_each([&](const zorv_render_entry &e) { shown += e.text; });
  EXPECT_NE(std::string::npos, shown.find("well met"));

  // Run as the player, "//chanclear" leaves no channel behind.
  mw->session().commands().process("//chanclear", 0, LINE_FROM_PLAYER);
  EXPECT_EQ(0, channels()->count_channels());
  // No display: the flash is dropped, not a crash.
  textctrl_parse_colorflash(nullptr, "ff0000 000000 5");
}
