// The input line on the real toolkit: its own operations, and real key
// presses from xdotool into a test frame.
// Index, in file order: the line's own operations (the framing window,
// submit, the last command, the caret, pastes, the history list, password
// mode, the horizontal wheel); then real keys (a typed line sent and
// recalled, keypad walking and function keys, the wheel scrolling the main
// output, passwords typed, kept and never in the primary selection).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/utils.h>

#include "bitmap_probe.h"
#include "display_test_support.h"
#include "input_window.h"
#include "line_edit.h"
#include "typing_fonts.h"
#include "typing_recorder.h"
#include "wx_event_pump.h"
#include "xclip_runner.h"

namespace
{
typedef std::vector<std::string> calls;

class LineEdit : public ::testing::Test
{
 protected:
  wxFrame *frame = nullptr;
  zorv_input_window *window = nullptr;
  zorv_line_edit *line = nullptr;
  typing_recorder rec;
  std::string title;

  void SetUp() override
  {
    make_typing_fonts_and_theme();
    title = "typing test " + std::to_string(getpid()) + " " +
            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Away from the corner where the other test programs open their frames.
    frame = new wxFrame(nullptr, wxID_ANY, title, wxPoint(220, 330), wxSize(400, 120));
    window = new zorv_input_window(rec, frame, "main");
    window->set_position_and_size(0, 0, 400, 48);
    line = window->line();
    line->apply_font();
  }
  void TearDown() override
  {
    delete frame;
    if (keyboard_lock >= 0)
      close(keyboard_lock);  // releases the lock
  }

  // Tests of other programs share the X server and its one keyboard focus:
  // those that press keys take turns through a lock per display.
  int keyboard_lock = -1;
  void take_keyboard()
  {
    const char *display = getenv("DISPLAY");
    std::string path = std::string("/tmp/brenmoor-keyboard-") + std::to_string(getuid()) + "-" +
                       (display ? display : "none") + ".lock";
    keyboard_lock = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(keyboard_lock, 0);
    ASSERT_EQ(0, flock(keyboard_lock, LOCK_EX));
  }

  void pump(int ms = 50)
  {
    for (int i = 0; i < ms / 10; i++)
    {
      wxTheApp->Yield(true);
      wxMilliSleep(10);
    }
  }
  // Shows the frame and gives the X keyboard focus to it, then the line.
  void show_and_focus()
  {
    take_keyboard();
    frame->Show();
    frame->Raise();
    ASSERT_TRUE(pump_until([&] { return frame->IsShownOnScreen(); }));
    pump(100);
    // A search can trip over another program's window closing meanwhile.
    child_result r;
    for (int i = 0; i < 5; i++)
    {
      r = run_child("/usr/bin/xdotool", {"search", "--sync", "--name", title, "windowfocus", "--sync"}, {}, 20);
      if (r.exit_status == 0)
        break;
      pump(100);
    }
    ASSERT_EQ(0, r.exit_status) << r.output;
    window->SetFocus();
    ASSERT_TRUE(pump_until([&] { return wxWindow::FindFocus() == line; }));
  }
  // Runs xdotool, then lets the toolkit take the events it caused.
  void xdo(const std::vector<std::string> &args)
  {
    child_result r = run_child("/usr/bin/xdotool", args, {}, 20);
    ASSERT_EQ(0, r.exit_status) << r.output;
    pump(150);
  }
  // Waits until the recorder holds n calls.
  std::vector<std::string> wait_calls(size_t n)
  {
    pump_until([&] { return rec.calls.size() >= n; });
    return rec.take();
  }
  void type_text(const std::string &text)
  {
    line->SetValue("");
    line->WriteText(wxString::FromUTF8(text.c_str()));
    line->SetInsertionPointEnd();
  }
};
}  // namespace

TEST_F(LineEdit, InputWindowFramesTheLineAndFlashes)
{
  EXPECT_EQ(wxPoint(2, 1), line->GetPosition());
  EXPECT_EQ(wxSize(396, 46), line->GetSize());
  EXPECT_EQ("main input window", line->GetName());
  window->set_size(3, 2);
  EXPECT_EQ(wxSize(1, 1), line->GetSize());
  window->set_size(400, 48);

  zorv_bitmap &s = *window->back_buffer();
  window->draw(s);
  EXPECT_EQ(opaque(rgb_white), pixel_at(s, 0, 20));
  EXPECT_EQ(opaque(rgb_grey), pixel_at(s, 1, 20));
  EXPECT_EQ(opaque(rgb_white), pixel_at(s, 398, 20));
  EXPECT_EQ(opaque(rgb_white), pixel_at(s, 200, 47));
  EXPECT_EQ(opaque(rgb_black), pixel_at(s, 200, 20));
  window->start_flash();
  window->draw(s);
  EXPECT_EQ(opaque(rgb_black), pixel_at(s, 0, 20));  // 16 remaining: black
  window->animation_callback(200);
  window->draw(s);
  EXPECT_EQ(opaque(rgb_white), pixel_at(s, 1, 20));
  int keep = 1;
  for (int i = 0; i < 20 && keep; i++)
    keep = window->animation_callback(200);
  EXPECT_EQ(0, keep);
  EXPECT_EQ(0, window->flash_steps_left());
}

TEST_F(LineEdit, SubmitStoresTheSevenBitLineAndClears)
{
  type_text("say h\xC3\xA9llo");
  line->submit_line();
  EXPECT_EQ(1u, rec.calls.size());
  std::string sent = rec.take()[0];
  EXPECT_EQ(0u, sent.find("send:say h"));
  for (unsigned char c : sent)
    EXPECT_LT(c, 128);
  EXPECT_EQ("", line->GetValue());
  EXPECT_EQ(sent.substr(5, sent.size() - 7), line->history().entry(1));

  // Empty lines are sent but not stored.
  line->submit_line();
  EXPECT_EQ(calls{"send::1"}, rec.take());
  EXPECT_STREQ("connect", line->history().entry(2));
  EXPECT_EQ(nullptr, line->history().entry(3));
}

TEST_F(LineEdit, SelectLastCommandKeepsTheLineWhilePlaying)
{
  rec.game_state_value = 2;
  rec.cmd_pushthrough_value = 1;
  line->select_history_set(HISTORY_SET_IN_GAME);
  type_text("look");
  line->submit_line();
  type_text("kill rat");
  line->submit_line();
  EXPECT_EQ("kill rat", line->GetValue());
  long from = 0, to = 0;
  line->GetSelection(&from, &to);
  EXPECT_EQ(0, from);
  EXPECT_EQ(8, to);
  // Up shows the command before the kept one.
  line_key_input up = {};
  up.code = KEY_UP;
  up.whole_line_selected = 1;
  up.has_selection = 1;
  line->press_key(up);
  EXPECT_EQ("look", line->GetValue());
}

TEST_F(LineEdit, UpAndDownMoveTheCaretInsideMultiLineText)
{
  line->select_history_set(HISTORY_SET_IN_GAME);
  type_text("first");
  line->submit_line();
  type_text("ab\ncd");
  line->SetInsertionPoint(4);
  line->history_up();
  EXPECT_EQ(2, line->GetInsertionPoint());
  EXPECT_EQ("ab\ncd", line->GetValue());
  line->history_down();
  EXPECT_EQ(5, line->GetInsertionPoint());
  line->history_up();  // at the end: history
  EXPECT_EQ("first", line->GetValue());
  line->history_down();
  EXPECT_EQ("ab\ncd", line->GetValue());
}

TEST_F(LineEdit, PasteInsertsOrReplacesWithSevenBitText)
{
  rec.clipboard = "north\xE2\x80\x94";
  type_text("go ");
  line->manual_clipboard_paste();
  EXPECT_EQ(0, line->GetValue().Find("go north"));
  EXPECT_TRUE(line->GetValue().IsAscii());
  type_text("go west");
  line->SetSelection(3, 7);
  rec.clipboard = "east";
  line->manual_clipboard_paste();
  EXPECT_EQ("go east", line->GetValue());
  rec.clipboard_ok = 0;
  line->manual_clipboard_paste();
  EXPECT_EQ("go east", line->GetValue());
}

// The middle click's paste: at the position clicked (the end when the
// click is past the text), never over a selection, 7-bit like every paste;
// nothing when the clipboard gives nothing.
TEST_F(LineEdit, PasteAtPutsSevenBitTextAtThePositionKeepingTheRest)
{
  struct
  {
    long position;
    const char *expected;
  } cases[] = {{0, "etego north"}, {3, "go etenorth"}, {-1, "go northete"}, {99, "go northete"}};
  for (const auto &c : cases)
  {
    type_text("go north");
    line->SetSelection(0, 2);
    rec.clipboard = "\xC3\xA9t\xC3\xA9";
    rec.clipboard_ok = 1;
    line->paste_at(c.position);
    EXPECT_EQ(c.expected, line->GetValue()) << c.position;
  }
  type_text("go");
  rec.clipboard_ok = 0;
  line->paste_at(1);
  EXPECT_EQ("go", line->GetValue());
}

TEST_F(LineEdit, HistoryListIsTheNewestNineteenOldestFirst)
{
  line->select_history_set(HISTORY_SET_IN_GAME);
  for (int i = 1; i <= 21; i++)
    line->history_store(("c" + std::to_string(i)).c_str());
  line->print_history();
  std::vector<std::string> out = rec.take();
  ASSERT_EQ(22u, out.size());
  EXPECT_EQ("begin_system_message", out[0]);
  EXPECT_EQ("say:\nRecent Command History:", out[1]);
  EXPECT_EQ("say:\n19 - c3", out[2]);
  EXPECT_EQ("say:\n 1 - c21", out[20]);
  EXPECT_EQ("say:\n", out[21]);
}

TEST_F(LineEdit, PasswordModeKeepsTheSecretOutOfEverything)
{
  captured_log log(3);
  rec.game_state_value = 2;
  rec.cmd_pushthrough_value = 1;
  line->select_history_set(HISTORY_SET_IN_GAME);
  line->history_store("look");
  line->enter_password_mode();
  EXPECT_FALSE(line->echo_allowed());
  EXPECT_EQ(*wxBLACK, line->GetForegroundColour());
  wxTextAttr style = line->GetDefaultStyle();
  EXPECT_EQ(*wxBLACK, style.GetTextColour());
  EXPECT_EQ(*wxBLACK, style.GetBackgroundColour());

  // Up and Down never keep the typed secret in slot 1.
  type_text("hunter2");
  line->history_up();
  EXPECT_EQ("look", line->GetValue());
  line->history_down();
  EXPECT_EQ("", line->GetValue());
  // Copy keys copy nothing.
  type_text("hunter2");
  line->SetSelection(-1, -1);
  line_key_input ctrl_c = {};
  ctrl_c.code = 'C';
  ctrl_c.ctrl = 1;
  ctrl_c.has_selection = 1;
  ctrl_c.password_mode = 1;
  line->press_key(ctrl_c);
  line->release_keys();
  EXPECT_TRUE(rec.take().empty());

  line->SetInsertionPointEnd();
  line->submit_line();
  EXPECT_EQ(calls{"send:hunter2:1"}, rec.take());
  EXPECT_EQ("", line->GetValue());  // cleared although the last command stays selected otherwise
  for (int s = 0; s < HISTORY_SETS; s++)
    for (int i = 0; i < HISTORY_SLOTS; i++)
    {
      const char *slot = line->history().slot(s, i);
      EXPECT_EQ(std::string::npos, std::string(slot ? slot : "").find("hunter2"));
    }
  line->print_history();
  for (const std::string &c : rec.take())
    EXPECT_EQ(std::string::npos, c.find("hunter2"));

  line->leave_password_mode();
  EXPECT_TRUE(line->echo_allowed());
  EXPECT_EQ(*wxWHITE, line->GetForegroundColour());
  EXPECT_EQ(std::string::npos, log.text().find("hunter2"));
}

// Every character of the line is drawn black on black.
static bool all_hidden(zorv_line_edit *line)
{
  long last = line->GetLastPosition();
  for (long i = 0; i < last; i++)
  {
    wxTextAttr attr;
    if (!line->GetStyle(i, attr) || attr.GetTextColour() != *wxBLACK)
      return false;
  }
  wxTextAttr style = line->GetDefaultStyle();
  return line->GetForegroundColour() == *wxBLACK && style.GetTextColour() == *wxBLACK;
}

// The game asks again after a wrong password without turning echo on: the
// second password, a recalled line and a pasted one stay hidden too, and a
// font change does not show them.
TEST_F(LineEdit, PasswordModeHidesEverythingUntilEchoReturns)
{
  rec.game_state_value = 1;
  line->history_store("look");
  type_text("visible");
  line->enter_password_mode();
  EXPECT_TRUE(all_hidden(line)) << "text already in the line is hidden";
  line->Clear();
  line->WriteText("first");
  line->submit_line();
  EXPECT_EQ(calls{"send:first:1"}, rec.take());
  line->WriteText("second");
  EXPECT_TRUE(all_hidden(line)) << "typed after a submitted password";
  line->submit_line();
  rec.take();
  line->history_up();
  EXPECT_EQ("look", line->GetValue());
  EXPECT_TRUE(all_hidden(line)) << "recalled";
  line->history_down();
  line->WriteText("x");
  EXPECT_TRUE(all_hidden(line)) << "typed after Down";
  rec.clipboard = "pasted";
  line->manual_clipboard_paste();
  line->SetSelection(0, 1);
  line->manual_clipboard_paste();
  EXPECT_EQ("pastedpasted", line->GetValue());
  EXPECT_TRUE(all_hidden(line)) << "pasted";
  line->apply_font();
  EXPECT_TRUE(all_hidden(line)) << "after a font change";

  line->leave_password_mode();
  line->Clear();
  line->WriteText("shown");
  wxTextAttr attr;
  ASSERT_TRUE(line->GetStyle(1, attr));
  EXPECT_EQ(*wxWHITE, attr.GetTextColour());
}

// The horizontal wheel (a tilt, X buttons 6 and 7) scrolls nothing.
TEST_F(LineEdit, HorizontalWheelOverTheLineDoesNothing)
{
  wxMouseEvent tilt(wxEVT_MOUSEWHEEL);
  tilt.m_wheelAxis = wxMOUSE_WHEEL_HORIZONTAL;
  tilt.m_wheelDelta = 120;
  for (int rotation : {120, -120, 360})
  {
    tilt.m_wheelRotation = rotation;
    line->mouse_wheel_handler(tilt);
  }
  EXPECT_TRUE(rec.take().empty());
  EXPECT_EQ(0, line->wheel_accumulated());
  wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
  wheel.m_wheelDelta = 120;
  wheel.m_wheelRotation = 120;
  rec.output_following = 1;
  line->mouse_wheel_handler(wheel);
  EXPECT_EQ((calls{"lock", "scroll_up:3"}), rec.take());
}

// Real key presses through the X server.
TEST_F(LineEdit, TypedLineIsSentAndRecalled)
{
  show_and_focus();
  rec.game_state_value = 2;
  line->select_history_set(HISTORY_SET_IN_GAME);
  xdo({"type", "--delay", "30", "look at sign"});
  EXPECT_EQ("look at sign", line->GetValue());
  EXPECT_TRUE(rec.take().empty());
  xdo({"key", "Return"});
  EXPECT_EQ(calls{"send:look at sign:1"}, wait_calls(1));
  EXPECT_EQ("", line->GetValue());
  xdo({"key", "Up"});
  EXPECT_EQ("look at sign", line->GetValue());
  xdo({"key", "Down"});
  EXPECT_EQ("", line->GetValue());
}

TEST_F(LineEdit, KeypadWalksAndFunctionKeysSend)
{
  show_and_focus();
  rec.game_state_value = 2;
  xdo({"key", "KP_Up"});
  EXPECT_EQ(calls{"send:north:1"}, wait_calls(1));
  xdo({"key", "KP_Add"});
  EXPECT_EQ(calls{"send:up:1"}, wait_calls(1));
  xdo({"key", "shift+F5"});
  EXPECT_EQ((calls{"send:sf05:0", "unlock"}), wait_calls(2));
  xdo({"key", "ctrl+F1"});
  EXPECT_EQ((calls{"send:cf01:0", "unlock"}), wait_calls(2));
  xdo({"key", "Prior"});
  EXPECT_EQ(calls{"page_up"}, wait_calls(1));
  EXPECT_EQ("", line->GetValue());
  // Ctrl+Enter is the text control's: no line is sent.
  xdo({"type", "a"});
  xdo({"key", "ctrl+Return"});
  pump(100);
  EXPECT_TRUE(rec.take().empty());
}

TEST_F(LineEdit, WheelOverTheLineScrollsTheMainOutput)
{
  show_and_focus();
  frame->Raise();
  pump(50);
  wxPoint p = line->ClientToScreen(wxPoint(20, 10));
  xdo({"mousemove", "--sync", std::to_string(p.x), std::to_string(p.y)});
  // The toolkit may take the first wheel step after the pointer arrives as
  // its starting point for smooth scrolling: turn until a step arrives.
  auto turn = [&](const char *button) {
    for (int i = 0; i < 4 && rec.calls.empty(); i++)
      xdo({"click", button});
    return rec.take();
  };
  EXPECT_EQ((calls{"lock", "scroll_up:3"}), turn("4"));
  EXPECT_EQ((calls{"scroll_down:3"}), turn("5"));  // already locked
}

TEST_F(LineEdit, PasswordTypedInPasswordModeIsSentButNotShownOrKept)
{
  captured_log log(3);
  show_and_focus();
  rec.game_state_value = 2;
  line->select_history_set(HISTORY_SET_IN_GAME);
  line->enter_password_mode();
  xdo({"type", "--delay", "30", "s3cret"});
  xdo({"key", "ctrl+a"});
  xdo({"key", "ctrl+c"});
  xdo({"key", "ctrl+x"});
  EXPECT_TRUE(rec.take().empty());  // nothing copied, nothing cut
  EXPECT_EQ("s3cret", line->GetValue());
  xdo({"key", "End"});
  xdo({"key", "Return"});
  EXPECT_EQ(calls{"send:s3cret:1"}, wait_calls(1));
  EXPECT_EQ("", line->GetValue());
  xdo({"key", "Up"});
  EXPECT_EQ("", line->GetValue());
  EXPECT_EQ(nullptr, line->history().entry(1));
  EXPECT_EQ(std::string::npos, log.text().find("s3cret"));
}

// With "Select Last Command" the name stays in the line, selected, when the
// game turns echo off for the password: what is typed next replaces it, and
// the line sent is the password alone.
TEST_F(LineEdit, PasswordAfterAKeptLineIsSentAsTyped)
{
  show_and_focus();
  rec.game_state_value = 2;
  rec.cmd_pushthrough_value = 1;
  line->select_history_set(HISTORY_SET_IN_GAME);
  xdo({"type", "--delay", "30", "Bob"});
  xdo({"key", "Return"});
  EXPECT_EQ(calls{"send:Bob:1"}, wait_calls(1));
  line->enter_password_mode();
  xdo({"type", "--delay", "30", "secret"});
  xdo({"key", "Return"});
  EXPECT_EQ(calls{"send:secret:1"}, wait_calls(1));
  EXPECT_EQ("", line->GetValue());
  line->leave_password_mode();
}

// The toolkit offers a selection to other programs by itself (no copy
// command needed): a selected password must never be offered, and the
// offer comes back with visible text.
TEST_F(LineEdit, SelectedPasswordNeverReachesThePrimarySelection)
{
  frame->Show();
  ASSERT_TRUE(pump_until([&] { return frame->IsShownOnScreen(); }));
  pump(100);
  type_text("visible1");
  line->SetSelection(-1, -1);
  pump(100);
  EXPECT_EQ("visible1", xclip_read_primary());

  line->enter_password_mode();
  EXPECT_EQ(std::string::npos, xclip_read_primary().find("visible1"));  // the old offer is withdrawn
  type_text("hunter2");
  line->SetSelection(-1, -1);
  pump(100);
  line->SetSelection(2, 5);
  pump(100);
  std::string offered = xclip_read_primary();
  EXPECT_EQ(std::string::npos, offered.find("hunter2")) << offered;
  EXPECT_EQ(std::string::npos, offered.find("nte")) << offered;

  line->leave_password_mode();
  type_text("visible2");
  line->SetSelection(-1, -1);
  pump(100);
  EXPECT_EQ("visible2", xclip_read_primary());
  // Destroyed while hiding text: the toolkit's own clean-up finds its offer.
  line->enter_password_mode();
}
