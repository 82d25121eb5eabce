// The effects the game's tags ask for during a tick's reading, in a real
// frame: gathered, then each done once when the reading is over; outside a
// reading done at once; the game's saves spaced.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/frame.h>

#include "deferred_effects.h"
#include "main_window_parts.h"
#include "setting_effects.h"
#include "time_text.h"

namespace
{
// A real frame that notes each title it is given, in the same list as the
// other effects.
class titled_frame : public wxFrame
{
 public:
  explicit titled_frame(std::vector<std::string> &done) : wxFrame(nullptr, wxID_ANY, "Brenmoor"), done(done) {}
  void SetTitle(const wxString &title) override
  {
    done.push_back("title " + title.ToStdString());
    wxFrame::SetTitle(title);
  }

 private:
  std::vector<std::string> &done;
};

// Notes what the gathered effects do, as the parts would do it: a layout
// asked for goes through defer_layout first, and a record's menus, fonts
// and themes each ask for one.
class recording_host : public deferred_effects_host,
                       public group_display_docking,
                       public window_settings,
                       public main_window_parts
{
 public:
  std::vector<std::string> done;
  deferred_effects *effects = nullptr;
  int save_result = 1;

  void layout_and_refresh() override
  {
    if (!effects->defer_layout())
      done.push_back("layout");
  }
  void apply_record() override
  {
    done.push_back("record");
    for (int i = 0; i < 3; i++)
      layout_and_refresh();
  }
  void group_display_dock() override { done.push_back("dock"); }
  int save_system_config() override
  {
    done.push_back("save");
    return save_result;
  }
  // Asked for by nothing here.
  void layout_panels() override { done.push_back("unexpected layout without repaint"); }
  void repaint() override { done.push_back("unexpected repaint"); }
  void apply_text_font() override { done.push_back("unexpected text font"); }
  void apply_button_font() override { done.push_back("unexpected button font"); }
  void apply_scrollbar_setting() override { done.push_back("unexpected scroll bar"); }
  void apply_layout() override { done.push_back("unexpected layout setting"); }
  void apply_themes(int) override { done.push_back("unexpected themes"); }
  int start_browser(const char *) override { return 0; }
  int start_audio() override { return 0; }
  void stop_audio() override {}
  void release_audio() override {}
  void sound(const char *) override {}
};

class DeferredEffects : public ::testing::Test
{
 protected:
  recording_host host;
  // Deleted at the end: no event loop runs here to destroy it.
  titled_frame *frame = new titled_frame(host.done);
  deferred_effects effects{*frame, host, host, host};
  void SetUp() override
  {
    host.effects = &effects;
    effects.attach_layout(host);
  }
  void TearDown() override { delete frame; }

  // Every request a tag can make, twice over, as a flood of tags would.
  void ask_everything_twice()
  {
    for (int i = 0; i < 2; i++)
    {
      effects.set_title_soon(i ? "second" : "first");
      effects.apply_record_soon();
      effects.group_dock_soon();
      host.layout_and_refresh();
    }
  }
};
}  // namespace

TEST_F(DeferredEffects, RequestsDuringTheReadingRunOnceAfterIt)
{
  effects.start_gathering();
  ask_everything_twice();
  effects.stop_gathering();
  EXPECT_TRUE(host.done.empty());
  EXPECT_EQ(0, effects.layouts_done());

  effects.run();
  // The record's own three layouts and the tags' two become one, after the
  // record and the dock; the title is the last one asked for.
  EXPECT_EQ((std::vector<std::string>{"title second", "record", "dock", "layout"}), host.done);
  EXPECT_EQ("second", frame->GetTitle());
  EXPECT_EQ(1, effects.layouts_done());

  host.done.clear();
  effects.run();
  EXPECT_TRUE(host.done.empty()) << "nothing is done twice";
}

TEST_F(DeferredEffects, OutsideTheReadingEachRequestIsDoneAtOnce)
{
  ask_everything_twice();
  EXPECT_EQ((std::vector<std::string>{"title first", "record", "layout", "layout", "layout", "dock", "layout",
                                      "title second", "record", "layout", "layout", "layout", "dock", "layout"}),
            host.done);
  EXPECT_EQ(8, effects.layouts_done());
  host.done.clear();
  effects.run();
  EXPECT_TRUE(host.done.empty());
}

TEST_F(DeferredEffects, TheGamesSavesAreSpaced)
{
  effects.request_config_save();
  EXPECT_EQ(1, effects.save_waiting());
  effects.run();
  EXPECT_EQ((std::vector<std::string>{"save"}), host.done) << "the first save waits for nothing";
  EXPECT_EQ(0, effects.save_waiting());

  effects.request_config_save();
  effects.run();
  effects.run();
  EXPECT_EQ(1u, host.done.size()) << "a second save within the gap waits";
  EXPECT_EQ(1, effects.save_waiting());

  effects.set_last_save_time(zorv_monotonic_ms() - MW_SAVE_GAP_MS);
  effects.run();
  EXPECT_EQ(2u, host.done.size());
  EXPECT_EQ(0, effects.save_waiting());
  EXPECT_EQ(2, effects.saves_done());
}

// A save done for another reason (the save timer, the exit) counts as the
// last save, and carries the host's answer back.
TEST_F(DeferredEffects, ASaveNowClearsTheWaitingSaveAndStartsTheGap)
{
  effects.request_config_save();
  host.save_result = 0;
  EXPECT_EQ(0, effects.save_config_now());
  EXPECT_EQ(0, effects.save_waiting());
  int64_t now = zorv_monotonic_ms();
  EXPECT_LE(now - effects.last_save_time(), 1000);
  effects.request_config_save();
  effects.run();
  EXPECT_EQ(1u, host.done.size());
}
