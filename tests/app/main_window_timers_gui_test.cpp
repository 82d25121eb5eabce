// The main window's clock built without a window: its host notes what the
// tick, the ping, the close request and the shutdown countdown ask of the
// window and the game. (The toolkit runs for the timers; no window is made.)
// Index, in file order: the first tick, queued messages, links; the status
// report; the shutdown countdown and close requests; the ping; the
// periodic save and an exit held by its save; the tick's dozing (quiet
// ticks, animations, spaced saves, text handed on); long ticks and the
// toolkit's turns.
#include <glib.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/event.h>
#include <wx/frame.h>
#include <wx/dcclient.h>
#include <wx/panel.h>
#include <wx/utils.h>

#include "deferred_effects.h"
#include "embedded_window.h"
#include "file_commands.h"
#include "socket_packet_buffer.h"
#include "remote_server.h"
#include "socket_test_fixture.h"
#include "test_game_server.h"
#include "tls_context.h"
#include "idle_wakeup.h"
#include "line_sender.h"
#include "client_output.h"
#include "clock_panels.h"
#include "config_set_aside.h"
#include "main_window_parts.h"
#include "main_window_timers.h"
#include "server_socket.h"
#include "system_config.h"
#include "test_deadline.h"
#include "time_text.h"
#include "wx_event_pump.h"

namespace
{
// The window, the game, the main output, the panels and the program's parts
// as the clock is given them.
class recording_host : public clock_window,
                       public input_focus,
                       public exit_question,
                       public clock_game,
                       public client_output,
                       public clock_panels,
                       public main_window_parts,
                       public line_sender
{
 public:
  std::vector<std::string> done;
  int ready = 1;
  int playing = 0;
  int report_pending = 0;
  int partial = 0;
  int browser_starts = 0;
  int connected_once = 0;
  std::vector<int> pings;

  void note(const std::string &what) { done.push_back(what); }
  int constructed() const override { return ready; }
  void fit_first_window() override {}
  void focus_input_line() override { note("focus"); }
  void destroy_window() override { note("destroy window"); }
  void verify_program_exit() override { note("verify exit"); }
  zorv_ansi_display *main_output() override { return nullptr; }
  void begin_system_message() override {}
  void say(const char *text) override { note(std::string("show ") + text); }
  void redraw() override {}
  void set_output_colors(int, int) override {}
  void reset_output_colors() override {}
  void clear_output() override {}
  void fill_output() override {}
  void unlock_scrollback() override {}
  void begin_received_piece() override {}
  void end_received_piece() override {}
  int has_partial_line() override { return partial; }
  void flush_line() override { note("flush line"); }
  int save_log(const char *) override { return 0; }
  // The connection's work of a tick, where a test has one.
  std::function<void()> on_connection_tick;
  void socket_tick() override
  {
    if (!connected_once)
      note("connect");
    connected_once = 1;
    if (on_connection_tick)
      on_connection_tick();
  }
  int is_playing() override { return playing; }
  int is_connected() override { return connected_once; }
  int status_report_pending() const override { return report_pending; }
  void set_status_report_pending(int value) override { report_pending = value; }
  // The game session's side: where the ping goes.
  void send_line(const char *line) override { note(std::string("game ") + line); }
  int client_line(const char *line, int) override
  {
    note("client " + std::string(line).substr(0, 9));
    return 1;
  }
  void close_for_exit() override { note("close connection"); }
  void add_ping_sample(int milliseconds) override { pings.push_back(milliseconds); }
  int start_audio() override { return 1; }
  void stop_audio() override {}
  void sound(const char *) override {}
  int start_browser(const char *url) override
  {
    note(std::string("browser ") + url);
    return browser_starts;
  }
  void release_audio() override { note("release audio"); }
  void save_popup_places() override { note("popup geometry"); }
  void destroy_popup_windows() override { note("destroy popups"); }
  // What a save does to the configuration, where a test has it fail.
  std::function<void()> on_save;
  int save_system_config() override
  {
    note("save");
    if (on_save)
      on_save();
    return 1;
  }
};

// An animation that says how many of its next steps change nothing.
class scripted_animation : public zorv_embedded_window
{
 public:
  explicit scripted_animation(wxWindow *parent)
      : zorv_embedded_window(parent, wxID_ANY, "anim", wxDefaultPosition, wxSize(10, 10), 0)
  {
  }
  int unchanged = 0;
  int steps = 0;
  void on_resize(bool) override {}
  void draw(zorv_bitmap &) override {}
  int animation_callback(int) override
  {
    steps++;
    return 1;
  }
  int animation_steps_unchanged(int, int limit) const override { return unchanged < limit ? unchanged : limit; }
};

// The gathered effects' other sides: the clock's tests ask none of them.
class quiet_host : public deferred_effects_host, public group_display_docking
{
 public:
  void apply_record() override {}
  void group_display_dock() override {}
};

class MainWindowTimers : public ::testing::Test
{
 protected:
  wxEvtHandler owner;
  recording_host host;
  quiet_host effects_host;
  // The title's frame; deleted at the end (no event loop runs here).
  std::unique_ptr<wxFrame> frame{new wxFrame(nullptr, wxID_ANY, "Brenmoor")};
  // Its saves go to the program's parts, the recording host.
  deferred_effects deferred{*frame, effects_host, effects_host, host};
  // The settings the status report tells: a store of the test's own.
  zorv_system_config settings = fresh_system_config();
  main_window_timers timers{owner, host, host, host, host, host, host, deferred, host, settings_view(settings)};

  void SetUp() override
  {
    ASSERT_EQ(nullptr, socket_world_head()) << "an earlier test left a socket";
    timers.attach_exit_question(host);
  }
  void TearDown() override { timers.stop(); }
  // One tick, and what it did.
  std::vector<std::string> tick()
  {
    host.done.clear();
    timers.tick();
    return host.done;
  }
  // Ticks until done(): between ticks, while the main loop says a pass
  // would find nothing to do, waits for a byte on one of the descriptors
  // it names, as the program's own sleeping tick does. Gives up at the
  // test's own deadline (or after the seconds), naming what it waited for.
  bool ticks_until(const std::function<bool()> &done, const char *what, double seconds = 120)
  {
    double allowed = test_wait_seconds(seconds);
    double end = monotonic_seconds() + allowed;
    while (!done())
    {
      double left = end - monotonic_seconds();
      if (left <= 0)
      {
        test_wait_ran_out(what, seconds, allowed);
        return false;
      }
      timers.tick();
      int fds[TICK_SLEEP_MAX_SOURCES];
      int n = 0;
      struct pollfd watched[TICK_SLEEP_MAX_SOURCES];
      if (!done() && zorv_server_main_quiet(fds, TICK_SLEEP_MAX_SOURCES, &n) && n > 0)
      {
        for (int i = 0; i < n; i++)
          watched[i] = {fds[i], POLLIN, 0};
        poll(watched, (nfds_t)n, (int)(left * 1000) + 1);
      }
    }
    return true;
  }
  static int count(const std::vector<std::string> &v, const std::string &what)
  {
    int n = 0;
    for (const std::string &s : v)
      n += s == what;
    return n;
  }
};
}  // namespace

TEST_F(MainWindowTimers, NothingBeforeTheWindowIsReadyThenTheFirstTickConnects)
{
  host.ready = 0;
  timers.queue_message("early");
  EXPECT_TRUE(tick().empty());
  host.ready = 1;
  EXPECT_EQ((std::vector<std::string>{"connect", "show early"}), tick());
  EXPECT_TRUE(tick().empty()) << "connects once; the message was shown once";
}

TEST_F(MainWindowTimers, MessagesQueuedBetweenTicksAreOneMessage)
{
  timers.queue_message("one ");
  timers.queue_message("two");
  EXPECT_EQ(1, timers.messages_waiting());
  std::vector<std::string> first = tick();
  EXPECT_EQ(1, count(first, "show one two"));
  EXPECT_EQ(0, timers.messages_waiting());
}

// A clicked link waits for the tick; a browser that does not start leaves
// the apology with the address for the tick after.
TEST_F(MainWindowTimers, ALinkOpensOnTheTickAndAFailedStartApologises)
{
  tick();
  host.done.clear();
  timers.open_url("http://localhost/page");
  EXPECT_EQ(1, timers.url_waiting());
  EXPECT_TRUE(host.done.empty());
  std::vector<std::string> done = tick();
  EXPECT_EQ((std::vector<std::string>{"browser http://localhost/page"}), done);
  ASSERT_EQ(1, timers.messages_waiting());
  EXPECT_NE(std::string::npos, std::string(timers.waiting_messages().text()).find("going to:\n\nhttp://localhost/page"));

  host.browser_starts = 1;
  tick();
  timers.open_url("http://localhost/other");
  EXPECT_EQ((std::vector<std::string>{"browser http://localhost/other"}), tick());
  EXPECT_EQ(0, timers.messages_waiting());
}

TEST_F(MainWindowTimers, StatusReportGoesOutOnlyWhilePlaying)
{
  tick();
  host.report_pending = 1;
  EXPECT_TRUE(tick().empty());
  EXPECT_EQ(1, host.report_pending) << "it waits for the game";
  host.playing = 1;
  EXPECT_EQ((std::vector<std::string>{"client vclstatus"}), tick());
  EXPECT_EQ(0, host.report_pending);
  EXPECT_TRUE(tick().empty());
}

// The countdown writes the files one tick before the window goes, after the
// connection has said goodbye, and each only once.
TEST_F(MainWindowTimers, ShutdownCountdownSavesThenDestroysTheWindow)
{
  tick();
  timers.system_shutdown_handler();
  ASSERT_EQ(MW_SHUTDOWN_TICKS, timers.shutdown_countdown());
  std::vector<std::string> all;
  int save_tick = -1, destroy_tick = -1;
  for (int i = 1; timers.shutdown_countdown() > 1; i++)
  {
    std::vector<std::string> done = tick();
    if (count(done, "save"))
      save_tick = i;
    if (count(done, "destroy window"))
      destroy_tick = i;
    all.insert(all.end(), done.begin(), done.end());
  }
  EXPECT_EQ(MW_SHUTDOWN_TICKS - 2, save_tick);
  EXPECT_EQ(MW_SHUTDOWN_TICKS - 1, destroy_tick);
  EXPECT_EQ((std::vector<std::string>{"popup geometry", "save", "close connection", "release audio", "destroy popups",
                                      "destroy window"}),
            all);
  timers.set_shutdown_countdown(0);
}

TEST_F(MainWindowTimers, ACloseRequestAsksFirstUnlessItCannotBeRefused)
{
  wxCloseEvent asked(wxEVT_CLOSE_WINDOW);
  asked.SetCanVeto(true);
  timers.close_handler(asked);
  EXPECT_TRUE(asked.GetVeto());
  EXPECT_EQ((std::vector<std::string>{"verify exit"}), host.done);

  host.done.clear();
  wxCloseEvent forced(wxEVT_CLOSE_WINDOW);
  forced.SetCanVeto(false);
  timers.close_handler(forced);
  EXPECT_EQ((std::vector<std::string>{"popup geometry", "save", "close connection", "release audio", "destroy popups",
                                      "destroy window"}),
            host.done);
}

TEST_F(MainWindowTimers, APingIsSentWhilePlayingAndAReplyNeedsOne)
{
  timers.ping_reply();
  timers.send_ping();
  EXPECT_TRUE(host.done.empty());
  EXPECT_TRUE(host.pings.empty());

  host.playing = 1;
  timers.send_ping();
  EXPECT_EQ((std::vector<std::string>{"game vcping"}), host.done);
  timers.ping_reply();
  ASSERT_EQ(1u, host.pings.size());
  EXPECT_GE(host.pings[0], 0);
  timers.ping_reply();
  EXPECT_EQ(1u, host.pings.size()) << "a second reply carries no round trip";
}

TEST_F(MainWindowTimers, ThePeriodicSaveKeepsThePopupsPlaces)
{
  wxTimerEvent event(timers.save_timer());
  timers.on_save_timer(event);
  EXPECT_EQ((std::vector<std::string>{"popup geometry", "save"}), host.done);
  EXPECT_EQ(1, deferred.saves_done());
}

// A save that fails is tried again soon, and each time it fails again
// twice as late, up to the periodic save's interval and no further; a save
// that only left records for a later batch is tried again soon without
// doubling; one that completes goes back to the periodic interval.
TEST_F(MainWindowTimers, AFailingSaveIsTriedAgainTwiceAsLateEachTime)
{
  int fails = 1, leaves_records = 0;
  host.on_save = [&] {
    if (fails)
      config_tell_not_saved("/nowhere/brenmoor.cfg", "the disk is full");
    system_config.save_incomplete = fails || leaves_records;
  };
  std::vector<int> intervals;
  auto save_then_tick = [&] {
    deferred.save_config_now();
    tick();
    intervals.push_back(timers.save_timer().GetInterval());
  };
  for (int i = 0; i < 8; i++)
    save_then_tick();
  // The doubling meets the periodic interval between 160 s and 320 s.
  static_assert(MW_SAVE_RETRY_MS * 32 < MW_SAVE_MS && MW_SAVE_RETRY_MS * 64 > MW_SAVE_MS, "the rows below");
  EXPECT_EQ((std::vector<int>{MW_SAVE_RETRY_MS, MW_SAVE_RETRY_MS * 2, MW_SAVE_RETRY_MS * 4, MW_SAVE_RETRY_MS * 8,
                              MW_SAVE_RETRY_MS * 16, MW_SAVE_RETRY_MS * 32, MW_SAVE_MS, MW_SAVE_MS}),
            intervals);
  fails = 0;
  leaves_records = 1;
  save_then_tick();
  save_then_tick();
  EXPECT_EQ(MW_SAVE_RETRY_MS, intervals[8]);
  EXPECT_EQ(MW_SAVE_RETRY_MS, intervals[9]);
  leaves_records = 0;
  save_then_tick();
  EXPECT_EQ(MW_SAVE_MS, intervals[10]);
  reset_system_config();
}

// An exit whose save fails is held with nothing closed and says so once; a
// retry that fails again while it is held adds no word of its own; the
// retry that goes through says once that the settings are saved.
TEST_F(MainWindowTimers, AHeldExitIsToldOnceAndOnceMoreWhenARetrySaves)
{
  int fails = 1;
  host.on_save = [&] {
    // A path of this test's own: no other test has had it told already.
    if (fails)
      config_tell_not_saved("/nowhere/held-exit.cfg", "the disk is full");
    system_config.save_incomplete = fails;
  };
  tick();
  timers.system_shutdown_handler();
  std::vector<std::string> all;
  auto keep = [&](const std::vector<std::string> &done) { all.insert(all.end(), done.begin(), done.end()); };
  for (int i = 0; i < MW_SHUTDOWN_TICKS && timers.shutdown_countdown() > 0; i++)
    keep(tick());
  EXPECT_EQ(0, timers.shutdown_countdown());
  for (const char *closed : {"close connection", "release audio", "destroy popups", "destroy window"})
    EXPECT_EQ(0, count(all, closed)) << closed;
  for (int retries = 0; retries < 2; retries++)
  {
    deferred.save_config_now();
    keep(tick());
  }
  fails = 0;
  deferred.save_config_now();
  keep(tick());
  keep(tick());
  std::string shown;
  for (const std::string &d : all)
    if (d.rfind("show ", 0) == 0)
      shown += d;
  auto occurrences = [&](const std::string &what) {
    int n = 0;
    for (size_t at = shown.find(what); at != std::string::npos; at = shown.find(what, at + 1))
      n++;
    return n;
  };
  EXPECT_EQ(1, occurrences("could not be saved")) << shown;
  EXPECT_EQ(1, occurrences("held-exit.cfg")) << shown;
  EXPECT_EQ(1, occurrences("Your settings are saved now")) << shown;
  reset_system_config();
}

// Quiet ticks put the clock to sleep at the slow pace; a prompt waiting for
// its third tick keeps it at the fast one until it is handed on.
TEST_F(MainWindowTimers, QuietTicksSleepAndWaitingWorkWakes)
{
  timers.start();
  tick();
  timers.wake_ticks();
  for (int i = 0; i < IDLE_TICKS_BEFORE_SLEEP - 1; i++)
    tick();
  EXPECT_FALSE(timers.pacing().asleep());
  tick();
  ASSERT_TRUE(timers.pacing().asleep());
  EXPECT_EQ(IDLE_SLEEP_TICK_MS, timers.tick_timer().GetInterval());

  host.partial = 1;
  EXPECT_TRUE(tick().empty());
  EXPECT_FALSE(timers.pacing().asleep());
  EXPECT_EQ(MW_TICK_MS, timers.tick_timer().GetInterval());
  tick();
  EXPECT_EQ((std::vector<std::string>{"flush line"}), tick());
}

// While only an animation plays, the tick sleeps through the steps that
// change nothing on the screen and runs them when it wakes: all of them
// when its timer fires, those that passed when an event wakes it sooner.
TEST_F(MainWindowTimers, AnAnimationThatChangesNothingForAWhileLetsTheTickDoze)
{
  wxFrame *frame = new wxFrame(nullptr, wxID_ANY, "doze");
  scripted_animation *anim = new scripted_animation(frame);
  timers.start();
  tick();
  anim->start_animation();
  struct
  {
    int unchanged;
    int interval;  // the timer's, after the tick
  } cases[] = {{4, 5 * MW_TICK_MS}, {0, MW_TICK_MS}, {1000, IDLE_SLEEP_TICK_MS}, {1, 2 * MW_TICK_MS}};
  for (const auto &c : cases)
  {
    anim->unchanged = c.unchanged;
    tick();
    EXPECT_EQ(c.interval, timers.tick_timer().GetInterval()) << c.unchanged;
    EXPECT_EQ(c.unchanged > 0, timers.pacing().asleep()) << c.unchanged;
  }

  // The timer fires (late, as on a busy machine): the two steps, no more.
  wxMilliSleep(3 * MW_TICK_MS);
  anim->steps = 0;
  anim->unchanged = 9;
  tick();
  EXPECT_EQ(2, anim->steps);
  ASSERT_EQ(10 * MW_TICK_MS, timers.tick_timer().GetInterval());

  // A key wakes it at once: the next tick runs only the steps that passed.
  timers.wake_ticks();
  EXPECT_FALSE(timers.pacing().asleep());
  EXPECT_EQ(MW_TICK_MS, timers.tick_timer().GetInterval());
  anim->steps = 0;
  anim->unchanged = 0;
  tick();
  EXPECT_EQ(1, anim->steps);

  // The animation ends: the quiet ticks before the sleep run at the fast pace.
  anim->unchanged = 5;
  tick();
  ASSERT_TRUE(timers.pacing().asleep());
  anim->stop_animation();
  tick();
  EXPECT_FALSE(timers.pacing().asleep());
  EXPECT_EQ(MW_TICK_MS, timers.tick_timer().GetInterval());
  for (int i = 0; i < IDLE_TICKS_BEFORE_SLEEP; i++)
    tick();
  EXPECT_TRUE(timers.pacing().asleep());
  EXPECT_EQ(IDLE_SLEEP_TICK_MS, timers.tick_timer().GetInterval());
  delete frame;
}

// A save the game caused waits for its time: the tick dozes until then
// (never past it, nor longer than a sleep) and the save is done on waking.
TEST_F(MainWindowTimers, ASpacedSaveLetsTheTickDozeUntilItsTime)
{
  timers.start();
  tick();
  // The time passes while the test runs: a doze may come out shorter,
  // never longer.
  struct
  {
    int64_t due_in;
    int longest;  // the timer's interval, after the tick
  } cases[] = {{4000, IDLE_SLEEP_TICK_MS}, {60, 3 * MW_TICK_MS}, {10, MW_TICK_MS}};
  for (const auto &c : cases)
  {
    deferred.set_last_save_time(zorv_monotonic_ms() + c.due_in - MW_SAVE_GAP_MS);
    deferred.request_config_save();
    EXPECT_EQ(0, count(tick(), "save")) << c.due_in;
    EXPECT_LE(timers.tick_timer().GetInterval(), c.longest) << c.due_in;
  }
  EXPECT_FALSE(timers.pacing().asleep());
  EXPECT_EQ(MW_TICK_MS, timers.tick_timer().GetInterval());
  deferred.set_last_save_time(zorv_monotonic_ms() + 4000 - MW_SAVE_GAP_MS);
  tick();
  EXPECT_EQ(IDLE_SLEEP_TICK_MS, timers.tick_timer().GetInterval());
  EXPECT_TRUE(timers.pacing().asleep());
  deferred.set_last_save_time(zorv_monotonic_ms() - MW_SAVE_GAP_MS + 2 * MW_TICK_MS);
  wxMilliSleep(2 * MW_TICK_MS);
  EXPECT_EQ(1, count(tick(), "save"));
  EXPECT_FALSE(deferred.save_waiting());
}

namespace
{
// The game's side of a connection the tick drives: what came in.
struct text_sink : remote_server_listener
{
  remote_server rs;
  std::string text;
  text_sink() : rs(*this)
  {
    rs.set_name("brenmoor");
    rs.set_outgoing(0);
  }
  int received_text(const char *bytes, int length) override
  {
    text.append(bytes, (size_t)length);
    return length;
  }
  void connection_status(int status, const char *) override
  {
    // Queued at once: a line left in the connection's own buffer would
    // wait for a tick that, the socket world being quiet, waits for it.
    if (status == CONNECTION_STATUS_CONFIRMED)
    {
      rs.write_line("_vClient TESTUUID 1.097-gtk-rc4");
      rs.flush_outgoing();
    }
  }
  std::string closed;  // why the connection closed, once it has
  void connection_closed(const char *reason) override { closed = reason ? reason : "(no reason)"; }
};
}  // namespace

// While the game's text streams in, a packet a tick, every tick hands it on
// and none is quiet: the tick never sleeps. Once the stream stops, the
// quiet ticks put it to sleep as usual.
// The connection is the network library's own, driven by the ticks' main
// loop passes: the framework is booted first, as the program's start-up
// does (a pass before the boot finds a clock that reads 0, and a connect
// started then takes its deadline from it: long past at the first pass).
TEST_F(MainWindowTimers, TicksThatHandOnTheGamesTextAreNotQuiet)
{
  ensure_booted();
  if (!test_certificates().made)
    GTEST_SKIP() << "openssl could not make the test certificates";
  ssl_use_test_certificates(test_certificates().dir.path());
  ASSERT_EQ(1, init_ssl());
  test_game_server server;
  ASSERT_EQ(1, server.start(0, "abcdefg"));
  text_sink game;
  host.on_connection_tick = [&] {
    server.pass_work();
    game.rs.flush_outgoing();
  };
  timers.start();
  ASSERT_GT(game.rs.start_packet_connect("127.0.0.1", server.listener.port, "abcdefg"), 0);
  ASSERT_TRUE(ticks_until([&] { return !server.entry.lines.empty() || !game.closed.empty(); },
                          "the login's identification line"));
  ASSERT_FALSE(server.entry.lines.empty()) << "no login: the connection closed: " << game.closed;

  timers.wake_ticks();
  const int lines = 6 * IDLE_TICKS_BEFORE_SLEEP;
  std::string sent;
  for (int i = 0; i < lines; i++)
  {
    std::string line = "line " + std::to_string(i) + "\n";
    sent += line;
    ASSERT_EQ(1, server.entry.send_packet(PACKET_TYPE_GAME_TEXT, line));
    tick();
    EXPECT_FALSE(timers.pacing().asleep()) << "asleep after " << i + 1 << " ticks of text, having "
                                           << game.text.size() << " bytes";
  }
  // The last line is handed on by a tick to come.
  EXPECT_TRUE(ticks_until([&] { return game.text.size() >= sent.size(); }, "the last line"));
  EXPECT_EQ(sent, game.text);
  for (int i = 0; i <= IDLE_TICKS_BEFORE_SLEEP && !timers.pacing().asleep(); i++)
    tick();
  EXPECT_TRUE(timers.pacing().asleep());

  host.on_connection_tick = nullptr;
  game.rs.close_connection("test over");
  EXPECT_TRUE(ticks_until([&] {
    server.pass_work();
    return socket_world_head() == nullptr;
  }, "both ends closed"));
}

// A tick longer than its interval (a flood on a slow machine) finds its
// timer due again at once. The toolkit still gets its turn between ticks,
// every TOOLKIT_TURN_EVERY_MS: what a tick asked to be painted is painted
// after a few more ticks at most, and with the painting the keys the
// toolkit holds back meanwhile.
TEST_F(MainWindowTimers, TicksLongerThanTheirIntervalLeaveTheToolkitATurnBetweenThem)
{
  wxFrame *frame = new wxFrame(nullptr, wxID_ANY, "long ticks", wxDefaultPosition, wxSize(200, 150));
  wxPanel *panel = new wxPanel(frame);
  int paints = 0, ticks = 0, unpainted_run = 0, longest_unpainted_run = 0;
  auto paint_counter = [&](wxPaintEvent &) {
    wxPaintDC dc(panel);
    paints++;
    unpainted_run = 0;
  };
  panel->Bind(wxEVT_PAINT, paint_counter);
  frame->Show();
  ASSERT_TRUE(pump_until([&] { return paints > 0; }, "the first paint"));
  owner.Bind(wxEVT_TIMER, [&](wxTimerEvent &event) { timers.on_tick_timer(event); }, MW_TICK_TIMER_ID);
  const int TICK_MS = 2 * MW_TICK_MS;
  int64_t widest_spacing = 0;
  host.on_connection_tick = [&] {
    int64_t spacing = timers.toolkit_turns().spacing_ms();
    widest_spacing = spacing > widest_spacing ? spacing : widest_spacing;
    ticks++;
    unpainted_run++;
    longest_unpainted_run = unpainted_run > longest_unpainted_run ? unpainted_run : longest_unpainted_run;
    panel->Refresh();
    // Longer than the interval, and awake for the next tick.
    double until = monotonic_seconds() + TICK_MS / 1000.0;
    while (monotonic_seconds() < until)
    {
    }
    timers.set_refocus_pending(1);
  };
  timers.start();
  const int TICKS = 30;
  double allowed = test_wait_seconds(60), end = monotonic_seconds() + allowed;
  while (ticks < TICKS && monotonic_seconds() < end)
    g_main_context_iteration(nullptr, TRUE);
  timers.stop();
  host.on_connection_tick = nullptr;
  ASSERT_EQ(TICKS, ticks) << "the ticks stopped";
  // A turn comes once the last is as old as the spacing (at least
  // TOOLKIT_TURN_EVERY_MS, more when the toolkit's turns take long): a
  // tick ends at most that long plus a tick after it, and the next tick
  // waits for it.
  EXPECT_LE(longest_unpainted_run, widest_spacing / TICK_MS + 2)
      << paints << " paints in " << ticks << " ticks, turns up to " << widest_spacing << " ms apart";
  EXPECT_LE(widest_spacing, TOOLKIT_TURN_LONGEST_MS);
  // Its handler counts into this test's locals: it goes with them.
  panel->Unbind(wxEVT_PAINT, paint_counter);
  delete frame;
}

// The same long ticks with a slow paint: the turns are spaced by what they
// cost, TOOLKIT_TURN_SHARE times the last turn, so the flood is read between
// paints most of the time. A turn holds its paint, and lasts from its asking
// to its end: from the start of one paint to the start of the next there
// are at least TOOLKIT_TURN_SHARE times the first paint's own time, as this
// test clocks it (less the clock's millisecond steps).
TEST_F(MainWindowTimers, ToolkitTurnsAreSpacedByWhatTheyCost)
{
  wxFrame *frame = new wxFrame(nullptr, wxID_ANY, "slow paints", wxDefaultPosition, wxSize(200, 150));
  wxPanel *panel = new wxPanel(frame);
  const double PAINT_SECONDS = 0.08;
  int ticking = 0;
  std::vector<double> starts, lengths;  // of the paints while the ticks run
  int early_paints = 0;
  auto slow_paint = [&](wxPaintEvent &) {
    wxPaintDC dc(panel);
    if (!ticking)
    {
      early_paints++;
      return;
    }
    double start = monotonic_seconds();
    while (monotonic_seconds() < start + PAINT_SECONDS)
    {
    }
    starts.push_back(start);
    lengths.push_back(monotonic_seconds() - start);
  };
  panel->Bind(wxEVT_PAINT, slow_paint);
  frame->Show();
  ASSERT_TRUE(pump_until([&] { return early_paints > 0; }, "the first paint"));
  owner.Bind(wxEVT_TIMER, [&](wxTimerEvent &event) { timers.on_tick_timer(event); }, MW_TICK_TIMER_ID);
  const int TICK_MS = 2 * MW_TICK_MS;
  int ticks = 0;
  host.on_connection_tick = [&] {
    ticking = 1;
    ticks++;
    panel->Refresh();
    double until = monotonic_seconds() + TICK_MS / 1000.0;
    while (monotonic_seconds() < until)
    {
    }
    timers.set_refocus_pending(1);
  };
  timers.start();
  const int TICKS = 60;
  double end = monotonic_seconds() + test_wait_seconds(60);
  while (ticks < TICKS && monotonic_seconds() < end)
    g_main_context_iteration(nullptr, TRUE);
  timers.stop();
  ticking = 0;
  host.on_connection_tick = nullptr;
  ASSERT_EQ(TICKS, ticks) << "the ticks stopped";
  // Painted now and then, as the spacing allows (the spacing's upper bound
  // is the test above's).
  ASSERT_GE(starts.size(), 3u) << starts.size() << " paints in " << ticks << " ticks";
  int closest = 0;
  double closest_share = 1e9;
  for (size_t i = 0; i + 1 < starts.size(); i++)
  {
    double gap_ms = (starts[i + 1] - starts[i]) * 1000, paint_ms = lengths[i] * 1000;
    double wanted = TOOLKIT_TURN_SHARE * paint_ms;
    if (wanted > TOOLKIT_TURN_LONGEST_MS)
      wanted = TOOLKIT_TURN_LONGEST_MS;
    // The turn counts whole milliseconds: it may read a millisecond short
    // at either end of its cost and of the spacing.
    EXPECT_GE(gap_ms, wanted - (TOOLKIT_TURN_SHARE + 1))
        << "paint " << i + 1 << " of " << starts.size() << " took " << paint_ms << " ms, the next began " << gap_ms
        << " ms after it began (" << ticks << " ticks)";
    if (gap_ms / paint_ms < closest_share)
    {
      closest_share = gap_ms / paint_ms;
      closest = (int)i;
    }
  }
  printf("%zu paints in %d ticks; closest turns %.1f paints apart (paint %d)\n", starts.size(), ticks, closest_share,
         closest + 1);
  panel->Unbind(wxEVT_PAINT, slow_paint);
  delete frame;
}
