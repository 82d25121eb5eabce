// The main window on the real toolkit: the tick's order of work with its
// own main output, session and panels and stand-ins for the program's parts
// (the system file, the browser, the audio), ping, focus, close and the
// shutdown countdown.
// Index, in file order: the window's name; the tick (the updater's notice,
// its order, partial lines, sleeping and waking); the browser; the ping;
// the save timer; close requests and the countdown; focus; resizing; two
// windows; the first window's fit.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/utils.h>

#include "client_output.h"
#include "color_scheme.h"
#include "debug_log.h"
#include "embedded_window.h"
#include "idle_wakeup.h"
#include "input_window.h"
#include "line_edit.h"
#include "line_edit_services.h"
#include "main_loop.h"
#include "test_main_hooks.h"
#include "automap_panel.h"
#include "main_output_text.h"
#include "client_assembly.h"
#include "main_window_parts.h"
#include "panel_peers.h"
#include "process_launch.h"
#include "server_socket.h"
#include "status_bar.h"
#include "soundpack.h"
#include "system_config.h"
#include "test_helpers.h"
#include "time_text.h"
#include "timed_events.h"
#include "wx_event_pump.h"
#include "zorv_bitmap.h"

namespace
{
std::vector<std::string> trace;

void note(const std::string &what) { trace.push_back(what); }

// A panel that notes each animation step.
class stand_in_panel : public zorv_embedded_window
{
 public:
  explicit stand_in_panel(wxWindow *parent)
      : zorv_embedded_window(parent, wxID_ANY, "stand-in", wxPoint(0, 0), wxSize(20, 20), 0)
  {
  }
  void on_resize(bool) override {}
  void draw(zorv_bitmap &surface) override { surface.Clear(rgb_black); }
  int animation_callback(int ms) override
  {
    note("animate " + std::to_string(ms));
    return 1;
  }
};

// Stands in for the program's own parts: notes each call.
struct stand_in_parts final : main_window_parts
{
  int log_instead = 0;  // write the shutdown's steps to the debug log
  int save_system_config() override
  {
    if (log_instead)
      zorv_client_debug_log("configuration saved\n");
    else
      note("save config");
    return 1;
  }
  int start_browser(const char *url) override { return zorv_http_fork(url); }
  int start_audio() override { return 1; }
  void stop_audio() override {}
  void release_audio() override
  {
    if (log_instead)
      zorv_client_debug_log("audio released\n");
    else
      note("release audio");
  }
  void sound(const char *data) override { note(std::string("sound ") + data); }
};

class MainWindow : public ::testing::Test
{
 protected:
  temp_dir bin;
  std::string old_path;
  stand_in_parts parts;
  client_assembly *mw = nullptr;
  // What the window's main output received since the last clear.
  output_said said{mw};

  void SetUp() override
  {
    static int booted = 0;
    if (!booted)
    {
      ASSERT_TRUE(booted = zorv_server_main_boot(&test_hooks, nullptr, 0));
    }
    const char *p = getenv("PATH");
    old_path = p ? p : "";
    // No browser here unless a test puts one in bin.
    setenv("PATH", (bin.path() + ":/usr/bin:/bin").c_str(), 1);
    reset_system_config();  // what earlier tests of this program left
    trace.clear();
    mw = &client_assembly::open(system_config, parts, "Brenmoor", wxDefaultPosition, wxSize(984, 728));
    mw->delayed_initialization();
    // The main output, without the connection start-up would make.
    mw->panels().make_main_output();
    mw->layout().layout_panels();
  }
  void TearDown() override
  {
    setenv("PATH", old_path.c_str(), 1);
    // The frame owns the assembly and takes it down with it.
    if (mw)
      delete &mw->window();
  }
  // The first tick's connection step, out of the way: with no connection
  // made it only says so.
  void first_tick()
  {
    mw->timers().tick();
    ASSERT_EQ("\n\nConnecting to server...\n", said.text());
    said.clear();
    trace.clear();
  }
  // A line without its newline yet, as a prompt leaves it.
  void prompt(client_assembly *window, const char *text) { window->panels().main_output()->add_text(text); }
  int partial_line() { return mw->panels().main_output()->has_partial_line(); }
  std::string joined()
  {
    std::string all;
    for (const std::string &t : trace)
      all += t + "\n";
    return all;
  }
};
}  // namespace

TEST_F(MainWindow, WindowIsNamedAndStartsEmpty)
{
  EXPECT_EQ(1, mw->window().constructed());
  EXPECT_EQ("Brenmoor", mw->window().GetTitle());
  EXPECT_EQ("zorv frame Brenmoor", mw->window().GetName());
  EXPECT_EQ(wxSize(984, 728), mw->window().GetSize());
  EXPECT_EQ(GAME_STATE_NOT_LOGGED_IN, mw->session().game_state());
  EXPECT_EQ(RX_STATE_TEXT, mw->session().parser_state().state);
  EXPECT_TRUE(mw->timers().tick_timer().IsRunning());
  EXPECT_EQ(20, mw->timers().tick_timer().GetInterval());
  EXPECT_EQ(15000, mw->timers().ping_timer().GetInterval());
  EXPECT_EQ(300000, mw->timers().save_timer().GetInterval());
  ASSERT_NE(nullptr, mw->panels().input().window());
  EXPECT_EQ("main input window", mw->panels().input().window()->GetName());
}

// Until the session's start makes the main output, what the client writes
// there (a message, the "//" commands' colours and clears, the clock's line
// and log) does nothing, and the log is not written.
TEST_F(MainWindow, BeforeTheMainOutputIsMadeTheClientsWritingDoesNothing)
{
  client_assembly *bare = &client_assembly::open(system_config, parts, "Bare", wxDefaultPosition, wxSize(640, 480));
  bare->delayed_initialization();
  ASSERT_EQ(nullptr, bare->panels().main_output());
  client_output &output = bare->panels().output_side();
  bare->panels().output_side().say("hello");
  bare->panels().output_side().say(nullptr);
  bare->panels().output_side().begin_system_message();
  bare->panels().output_side().redraw();
  output.set_output_colors(1, ANSI_CODE_YELLOW);
  output.reset_output_colors();
  output.clear_output();
  output.fill_output();
  output.unlock_scrollback();
  output.begin_received_piece();
  output.end_received_piece();
  output.flush_line();
  EXPECT_EQ(nullptr, output.main_output());
  EXPECT_EQ(0, output.has_partial_line());
  temp_dir dir;
  EXPECT_EQ(0, output.save_log(dir.file("log.html").c_str()));
  EXPECT_NE(0, access(dir.file("log.html").c_str(), F_OK));
  bare->timers().tick_timer().Stop();
  delete &bare->window();
}

// The soundpack updater's thread leaves a stopped update for the player:
// the next tick shows it in the main output, and the same stop again is not
// shown again.
TEST_F(MainWindow, TickShowsTheSoundpackUpdatersNoticeOnce)
{
  ASSERT_NO_FATAL_FAILURE(first_tick());
  const char *text = "Soundpack update stopped: a test of the notice.\n";
  std::thread([&] { zorv_soundpack::post_notice(text); }).join();
  mw->timers().tick();
  EXPECT_EQ("\n\nSoundpack update stopped: a test of the notice.\n", said.text());
  said.clear();
  zorv_soundpack::post_notice(text);
  mw->timers().tick();
  mw->timers().tick();
  EXPECT_EQ("", said.text());
}

TEST_F(MainWindow, TickDoesItsWorkInOrder)
{
  stand_in_panel *panel = new stand_in_panel(&mw->window());
  panel->start_animation();
  zorv_server_main_add_timed_event(std::make_unique<zorv_event_null>([] { note("socket pass"); }), 0);
  mw->session().set_game_state(GAME_STATE_PLAYING);
  mw->session().set_status_report_pending(1);
  mw->timers().queue_message("hello ");
  mw->timers().queue_message(nullptr);
  mw->timers().open_url("http://first.example/");
  mw->timers().open_url("http://localhost/second");  // no browser on PATH: the apology follows
  mw->timers().tick();
  EXPECT_EQ("socket pass\nanimate 20\n", joined());
  // The connection's step (it says it connects) came before the messages.
  EXPECT_EQ("\n\nConnecting to server...\n\nhello (null)", said.text());
  EXPECT_EQ(0, mw->session().status_report_pending()) << "the status report went";
  // The failed launch came after the flush: its apology waits for the next tick.
  EXPECT_EQ(1, mw->timers().messages_waiting());

  trace.clear();
  said.clear();
  mw->timers().tick();
  EXPECT_EQ("animate 20\n", joined());
  EXPECT_EQ("\n\n\nSorry, but I can't seem invoke the FireFox browser.  This is the only browser I currently "
            "trust.\nYou can try to get to the link manually by going to:\n\nhttp://localhost/second\n\n",
            said.text());
  delete panel;
}

TEST_F(MainWindow, PartialLineWaitsThreeConsecutiveTicks)
{
  ASSERT_NO_FATAL_FAILURE(first_tick());
  prompt(mw, "prompt> ");
  mw->timers().tick();
  mw->timers().tick();
  prompt(mw, "\n");  // a newline arrived
  mw->timers().tick();
  prompt(mw, "prompt> ");
  mw->timers().tick();
  mw->timers().tick();
  EXPECT_EQ(1, partial_line()) << "two ticks since the newline";
  mw->timers().tick();
  EXPECT_EQ(0, partial_line()) << "the third tick hands the line on";
}

// With nothing to do the tick falls asleep to the slow pace; work waiting
// for the next tick keeps it awake, an event wakes it, and a byte on a
// watched socket wakes it and runs a tick at once.
TEST_F(MainWindow, QuietTicksSleepAndSocketsOrEventsWakeThem)
{
  ASSERT_EQ(nullptr, socket_world_head()) << "an earlier test left a socket";
  ASSERT_NO_FATAL_FAILURE(first_tick());
  mw->timers().wake_ticks();  // the count of quiet ticks is the program's, not this window's
  for (int i = 0; i < IDLE_TICKS_BEFORE_SLEEP - 1; i++)
    mw->timers().tick();
  EXPECT_FALSE(mw->timers().pacing().asleep());
  mw->timers().tick();
  EXPECT_TRUE(mw->timers().pacing().asleep());
  EXPECT_EQ(IDLE_SLEEP_TICK_MS, mw->timers().tick_timer().GetInterval());
  mw->timers().tick();  // a slow tick that finds nothing stays asleep
  EXPECT_TRUE(mw->timers().pacing().asleep());
  prompt(mw, "prompt> ");  // a prompt waits for its third tick
  mw->timers().tick();
  EXPECT_FALSE(mw->timers().pacing().asleep());
  EXPECT_EQ(MW_TICK_MS, mw->timers().tick_timer().GetInterval());
  prompt(mw, "\n");
  for (int i = 0; i < IDLE_TICKS_BEFORE_SLEEP; i++)
    mw->timers().tick();
  ASSERT_TRUE(mw->timers().pacing().asleep());
  mw->timers().wake_ticks();  // what the application does for a key or a click
  EXPECT_FALSE(mw->timers().pacing().asleep());

  int pair[2];
  ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM, 0, pair));
  mw->timers().pacing().sleep(&pair[0], 1);
  ASSERT_TRUE(mw->timers().pacing().asleep());
  trace.clear();
  zorv_server_main_add_timed_event(std::make_unique<zorv_event_null>([] { note("socket pass"); }), 0);
  ASSERT_EQ(1, write(pair[1], "x", 1));
  EXPECT_TRUE(pump_until([&] { return !mw->timers().pacing().asleep(); }));
  EXPECT_EQ("socket pass", trace.empty() ? "" : trace[0]) << "the woken tick ran at once";
  EXPECT_EQ(MW_TICK_MS, mw->timers().tick_timer().GetInterval());
  close(pair[0]);
  close(pair[1]);
}

TEST_F(MainWindow, BrowserStartsWithoutWaiting)
{
  temp_dir out;
  write_file(bin.file("firefox"), "#!/bin/sh\nprintf '%s' \"$1\" > '" + out.file("args.tmp") + "'\nmv '" +
                                      out.file("args.tmp") + "' '" + out.file("args") +
                                      "'\n# Off the test's output, so nothing waits for it to end.\n"
                                      "exec sleep 30 </dev/null >/dev/null 2>&1\n");
  chmod(bin.file("firefox").c_str(), 0755);
  EXPECT_EQ(1, mw->timers().launch_pending_url("http://localhost/a;$x'q"));
  ASSERT_TRUE(pump_until([&] { return read_file(out.file("args")).size() > 0; }));
  EXPECT_EQ("http://localhost/a;$x'q", read_file(out.file("args")));
  EXPECT_EQ(0, mw->timers().messages_waiting());
  // An address the browser must not get is a failed launch.
  EXPECT_EQ(0, mw->timers().launch_pending_url("-remote evil"));
  EXPECT_NE(std::string::npos, std::string(mw->timers().waiting_messages().text()).find("-remote evil"));
  EXPECT_EQ(0, mw->timers().launch_pending_url(nullptr));
  EXPECT_NE(std::string::npos, std::string(mw->timers().waiting_messages().text()).find("going to:\n\n(null)\n\n"));
}

TEST_F(MainWindow, PingOnlyWhilePlayingAndRepliesNeedAPing)
{
  zorv_status_bar *bar = mw->panels().status().status_bar();
  ASSERT_NE(nullptr, bar);
  mw->timers().ping_reply();  // nothing in flight since start-up
  mw->timers().send_ping();
  mw->session().set_game_state(GAME_STATE_LOGGING_OFF);
  mw->timers().send_ping();
  EXPECT_EQ(0, bar->pings().count);
  EXPECT_EQ(0, mw->timers().last_ping_time()) << "no ping leaves while not playing";

  // The line itself goes to the game session (the clock's own test sees it).
  mw->session().set_game_state(GAME_STATE_PLAYING);
  int64_t before = zorv_gettimeofday_useconds();
  mw->timers().send_ping();
  EXPECT_GE(mw->timers().last_ping_time(), before);
  mw->timers().last_ping_time() -= 1234567;  // as if sent 1.23 s ago
  mw->timers().ping_reply();
  ASSERT_EQ(1, bar->pings().count) << "the round trip is on the status bar";
  EXPECT_GE(bar->pings().samples[0], 1234);
  EXPECT_LT(bar->pings().samples[0], 1234 + 5000);
  mw->timers().ping_reply();  // a second reply to the same ping
  EXPECT_EQ(1, bar->pings().count);
}

TEST_F(MainWindow, SaveTimerSavesPopupsThenConfiguration)
{
  wxTimer timer;
  wxTimerEvent event(timer);
  mw->timers().on_save_timer(event);
  EXPECT_EQ("save config\n", joined());
}

TEST_F(MainWindow, CloseRequestAsksFirstAndForcedCloseReleasesAudio)
{
  // A close request goes to the File menu's exit question, which, with no
  // game to leave, starts the countdown without asking; the window stays
  // until the countdown ends.
  EXPECT_FALSE(mw->window().Close(false));
  EXPECT_EQ(MW_SHUTDOWN_TICKS, mw->timers().shutdown_countdown());
  EXPECT_TRUE(trace.empty()) << joined();
  mw->timers().set_shutdown_countdown(0);

  // A close that cannot be refused runs the orderly exit, audio included:
  // the save first, while everything stands.
  trace.clear();
  EXPECT_TRUE(mw->window().Close(true));
  EXPECT_EQ("save config\nrelease audio\n", joined());
}

TEST_F(MainWindow, SecondShutdownRequestRestartsTheCount)
{
  mw->timers().system_shutdown_handler();
  for (int i = 0; i < 5; i++)
    mw->timers().tick();
  mw->timers().system_shutdown_handler();
  for (int i = 0; i < 7; i++)
    mw->timers().tick();
  EXPECT_EQ(3, mw->timers().shutdown_countdown());
  EXPECT_TRUE(trace.empty()) << joined();
  // The next tick writes the files, then releases what the exit closes;
  // the one after lets the window go.
  mw->timers().tick();
  EXPECT_EQ("save config\nrelease audio\n", joined());
  mw->timers().set_shutdown_countdown(0);
}

TEST_F(MainWindow, CountdownRunsToExitStatusZero)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The death-test child runs this body again from the start in a fresh
  // process: it finds the parent's log path in the environment.
  temp_dir dir;
  const char *inherited = getenv("MW_COUNTDOWN_LOG");
  std::string log_path = inherited ? inherited : dir.file("log.txt");
  setenv("MW_COUNTDOWN_LOG", log_path.c_str(), 1);
  // The framework's child handler would collect the death-test child.
  signal(SIGCHLD, SIG_DFL);
  EXPECT_EXIT(
      {
        if (zorv_client_debug_logfile_is_open())
          zorv_client_debug_logfile_close();
        zorv_client_set_debug_logfile_name(log_path.c_str());
        zorv_set_log_level(2);
        parts.log_instead = 1;
        mw->timers().system_shutdown_handler();
        // No event loop runs here, so the destroyed window lingers and the
        // tenth tick forces the exit.
        for (int i = 0; i < 12; i++)
          mw->timers().tick();
        exit(3);
      },
      ::testing::ExitedWithCode(0), "");
  main_loop_install_signal_handlers();
  unsetenv("MW_COUNTDOWN_LOG");
  std::string log = read_file(log_path);
  const char *lines[] = {"main_window_timers::system_shutdown_handler.\n",
                         "main_window_timers::shutdown_step - requested exit\n", "configuration saved\n",
                         "audio released\n", "main_window_timers::shutdown_step - exit forced.\n"};
  size_t at = 0;
  for (const char *line : lines)
  {
    size_t found = log.find(line, at);
    ASSERT_NE(std::string::npos, found) << line << "\nlog:\n" << log;
    at = found + 1;
  }
}

namespace
{
// What a panel of the window got from its peers while the base window
// destroyed it, after the window's own members were gone.
struct teardown_answers
{
  int asked = 0;
  int game_state = -1;
  int output_following = -1;
  int channel_following = -1;
  int focus_moved = -1;
  int layout = -1;
};
teardown_answers answers_at_teardown;

// A panel that asks every peer from its destructor, as a panel's own
// focus or size handler may while the toolkit takes the window down.
class asking_panel final : public wxWindow
{
 public:
  asking_panel(panel_peers &peers, wxWindow *parent) : wxWindow(parent, wxID_ANY), peers(peers) {}
  ~asking_panel() override
  {
    teardown_answers &a = answers_at_teardown;
    a.asked = 1;
    a.game_state = peers.commands->game_state();
    peers.commands->send_typed_line("look", 1);
    a.output_following = peers.output->output_is_following();
    peers.output->say("gone");
    peers.output->page_up();
    a.channel_following = peers.channel->channel_is_following();
    peers.channel->channel_set_following(0);
    a.focus_moved = peers.window->transfer_focus_main(this);
    peers.input->paste_into_input();
    peers.status_bar->redraw_status_bar();
    peers.window->run_key_action(TYPING_FONT_BIGGER, 0);
    a.layout = peers.settings->current_layout();
  }

 private:
  panel_peers &peers;
};
}  // namespace

// The panels outlive the window's members: from the window's destructor on
// every peer but the settings answers as for a panel on its own, and no
// call reaches a part already gone (the sanitizer build would stop at it).
// The settings stay readable.
TEST_F(MainWindow, PanelsAskingDuringTeardownReachOnlyStandIns)
{
  mw->session().set_game_state(GAME_STATE_PLAYING);
  mw->panels().main_output()->lock_scrollback();
  ASSERT_EQ(0, mw->panels_peers().output->output_is_following());
  new asking_panel(mw->panels_peers(), &mw->window());
  answers_at_teardown = teardown_answers();
  delete &mw->window();
  mw = nullptr;
  const teardown_answers &a = answers_at_teardown;
  EXPECT_EQ(1, a.asked);
  EXPECT_EQ(0, a.game_state);
  EXPECT_EQ(1, a.output_following);
  EXPECT_EQ(1, a.channel_following);
  EXPECT_EQ(0, a.focus_moved);
  EXPECT_GE(a.layout, 0);
  EXPECT_LE(a.layout, 2);
}

TEST_F(MainWindow, FocusReturnsToTheInputLinesPlace)
{
  mw->window().Show();
  stand_in_panel *panel = new stand_in_panel(&mw->window());
  ASSERT_TRUE(pump_until([&] { return mw->window().IsShownOnScreen(); }));
  panel->SetFocus();
  pump_until([&] { return wxWindow::FindFocus() == panel; });

  EXPECT_EQ(0, mw->panels_peers().window->transfer_focus_main(nullptr));
  EXPECT_EQ(1, mw->panels_peers().window->transfer_focus_main(panel));
  EXPECT_EQ(1, mw->timers().refocus_pending());
  panel->SetFocus();  // the toolkit gives the clicked panel focus afterwards
  mw->timers().tick();
  EXPECT_EQ(0, mw->timers().refocus_pending());
  EXPECT_TRUE(pump_until([&] { return wxWindow::FindFocus() == (wxWindow *)mw->panels().input().line(); }));

  // A floating frame (a popup window) keeps its own focus.
  wxFrame *popup = new wxFrame(&mw->window(), wxID_ANY, "popup", wxDefaultPosition, wxSize(50, 50),
                               wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT);
  wxWindow *inside = new wxWindow(popup, wxID_ANY);
  mw->timers().set_refocus_pending(0);
  EXPECT_EQ(0, mw->panels_peers().window->transfer_focus_main(inside));
  EXPECT_EQ(0, mw->timers().refocus_pending());
  // A window outside the main window: its parent takes the focus.
  wxFrame *other = new wxFrame(nullptr, wxID_ANY, "other");
  wxWindow *child = new wxWindow(other, wxID_ANY);
  EXPECT_EQ(1, mw->panels_peers().window->transfer_focus_main(child));
  EXPECT_EQ(0, mw->timers().refocus_pending());
  EXPECT_EQ(0, mw->panels_peers().window->transfer_focus_main(other));
  delete other;
  delete popup;
}

TEST_F(MainWindow, ResizeLaysOutOnceAndBeforeConstructionOnlyLogs)
{
  mw->window().SetClientSize(800, 500);
  wxSizeEvent event;
  mw->layout().on_resize(event);
  EXPECT_EQ(800, mw->layout().saved_client_size().GetWidth());
  // Default settings: the input window sits right of the docked map's
  // column (its width and a 4-pixel gap), left of the hint column, above
  // the status bar and the bottom row.
  ASSERT_TRUE(mw->panels().automap().panel());
  int left = mw->panels().automap().panel()->GetSize().x + 4;
  EXPECT_EQ(wxRect(left, 500 - 46 - 21 - 48, 800 - 101 - left, 48), mw->panels().input().window()->GetRect());
  mw->window().set_constructed(0);
  mw->window().SetClientSize(700, 400);
  mw->layout().on_resize(event);
  mw->window().set_constructed(1);
  EXPECT_EQ(800, mw->layout().saved_client_size().GetWidth());
}

// Each window keeps its own deferred work: a link, a refocus, a partial
// line or a shutdown in one never reaches the other.
TEST_F(MainWindow, TwoWindowsKeepTheirOwnDeferredWork)
{
  client_assembly *other = &client_assembly::open(system_config, parts, "Other", wxDefaultPosition, wxSize(640, 480));
  other->delayed_initialization();
  other->panels().make_main_output();
  // Each window's first tick (its connection step) done; then a prompt in both.
  ASSERT_NO_FATAL_FAILURE(first_tick());
  other->timers().tick();
  prompt(mw, "prompt> ");
  prompt(other, "prompt> ");
  mw->timers().open_url("http://localhost/first-only");  // no browser on PATH: the apology follows
  mw->timers().set_refocus_pending(1);
  other->timers().system_shutdown_handler();
  other->timers().tick();
  EXPECT_EQ(1, mw->timers().url_waiting());
  EXPECT_EQ(1, mw->timers().refocus_pending());
  EXPECT_EQ(0, mw->timers().partial_line_ticks());
  EXPECT_EQ(0, mw->timers().shutdown_countdown());
  EXPECT_EQ(0, other->timers().messages_waiting());
  EXPECT_EQ(MW_SHUTDOWN_TICKS - 1, other->timers().shutdown_countdown());
  mw->timers().tick();
  EXPECT_EQ(0, mw->timers().url_waiting());
  EXPECT_EQ(0, mw->timers().refocus_pending());
  EXPECT_EQ(1, mw->timers().messages_waiting());
  EXPECT_EQ(1, mw->timers().partial_line_ticks());
  EXPECT_EQ(1, other->timers().partial_line_ticks());
  other->timers().set_shutdown_countdown(0);
  delete &other->window();
}
