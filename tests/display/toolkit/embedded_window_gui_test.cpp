// The embedded-window base on the real toolkit: sizing, painting, and the
// animation registry, including windows destroyed while they animate.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/frame.h>
#include <wx/utils.h>

#include "bitmap_probe.h"
#include "display_test_support.h"
#include "probe_panel.h"
#include "wx_event_pump.h"

namespace
{
class EmbeddedWindow : public ::testing::Test
{
 protected:
  wxFrame *frame = nullptr;
  void SetUp() override
  {
    frame = new wxFrame(nullptr, wxID_ANY, "embedded", wxPoint(0, 0), wxSize(300, 200));
  }
  void TearDown() override
  {
    delete frame;
    zorv_embedded_window::run_animations(20);  // the registry must hold nothing freed
  }
};
}  // namespace

TEST_F(EmbeddedWindow, SizesAreAtLeastOnePixelAndBuffersFollowThem)
{
  probe_panel *p = new probe_panel(frame, wxSize(0, -1));
  EXPECT_EQ(1, p->back_buffer()->GetWidth());
  EXPECT_EQ(1, p->back_buffer()->GetHeight());
  EXPECT_EQ(ZORV_FLASH_PERIOD_MS, p->flash_period_ms());
  EXPECT_FALSE(p->is_animating());

  p->set_position_and_size(5, 6, 0, -3);
  EXPECT_EQ(wxSize(1, 1), p->GetSize());
  EXPECT_EQ(wxPoint(5, 6), p->GetPosition());
  EXPECT_EQ(1, p->back_buffer()->GetWidth());

  p->set_position_and_size(10, 12, 60, 40);
  zorv_bitmap *buffer = p->back_buffer();
  EXPECT_EQ(60, buffer->GetWidth());
  EXPECT_EQ(40, buffer->GetHeight());
  EXPECT_EQ(wxSize(60, 40), p->GetSize());

  p->set_size(60, 40);  // same size: the buffer is kept
  EXPECT_EQ(buffer, p->back_buffer());
  EXPECT_EQ(wxPoint(10, 12), p->GetPosition());
  p->set_position_and_size(20, 22, 60, 40);
  EXPECT_EQ(buffer, p->back_buffer());
  EXPECT_EQ(wxPoint(20, 22), p->GetPosition());

  p->set_size(70, 41);
  EXPECT_EQ(70, p->back_buffer()->GetWidth());
  EXPECT_EQ(41, p->back_buffer()->GetHeight());
  EXPECT_EQ(wxPoint(20, 22), p->GetPosition());
  EXPECT_EQ(255, pixel_at(*p->back_buffer(), 69, 40).a);
  p->force_resize();
  std::vector<bool> expected = {true, true, false, false, true, true};
  EXPECT_EQ(expected, p->resizes);
}

TEST_F(EmbeddedWindow, PaintDrawsTheBufferOntoTheScreen)
{
  probe_panel *p = new probe_panel(frame);
  p->set_position_and_size(30, 20, 50, 40);
  frame->Show();
  p->invalidate();
  ASSERT_TRUE(pump_until([&] { return p->draws > 0; }));
  EXPECT_EQ(opaque(p->color), pixel_at(*p->back_buffer(), 49, 39));

  // The buffer reaches the screen: read the panel's area back.
  p->color = rgb_color{200, 40, 120};
  int before = p->draws;
  p->invalidate();
  ASSERT_TRUE(pump_until([&] { return p->draws > before; }));
  auto screen_center = [&] {
    wxBitmap shot(50, 40, 24);
    {
      wxMemoryDC mem(shot);
      wxScreenDC screen;
      wxPoint at = p->GetScreenPosition();
      mem.Blit(0, 0, 50, 40, &screen, at.x, at.y);
    }
    wxImage img = shot.ConvertToImage();
    return rgba{img.GetRed(25, 20), img.GetGreen(25, 20), img.GetBlue(25, 20), 255};
  };
  // The copy reaches the X server a little after the paint handler ran.
  pump_until([&] { return screen_center() == opaque(p->color); });
  EXPECT_EQ(opaque(p->color), screen_center());
}

TEST_F(EmbeddedWindow, RegistryCallsEachWindowOnceAndDropsThoseReturningZero)
{
  probe_panel *a = new probe_panel(frame), *b = new probe_panel(frame), *c = new probe_panel(frame);
  for (probe_panel *p : {a, c})
    p->on_tick = [](int ms) { return ms == 20; };
  b->on_tick = [](int) { return 0; };
  a->start_animation();
  b->start_animation();
  c->start_animation();
  c->start_animation();  // already in: not twice
  zorv_embedded_window::run_animations(20);
  EXPECT_EQ(1, a->ticks);
  EXPECT_EQ(1, b->ticks);
  EXPECT_EQ(1, c->ticks);
  EXPECT_FALSE(b->is_animating());
  zorv_embedded_window::run_animations(20);
  EXPECT_EQ(2, a->ticks);
  EXPECT_EQ(1, b->ticks);
  EXPECT_EQ(2, c->ticks);
  a->stop_animation();
  zorv_embedded_window::run_animations(20);
  EXPECT_EQ(2, a->ticks);
  EXPECT_EQ(3, c->ticks);
  EXPECT_FALSE(a->is_animating());
  c->stop_animation();
}

namespace
{
class plain_panel : public zorv_embedded_window
{
 public:
  explicit plain_panel(wxWindow *parent) : zorv_embedded_window(parent, 7, "plain", wxPoint(1, 2), wxSize(3, 4), 0) {}
  void on_resize(bool) override {}
  void draw(zorv_bitmap &) override {}
};
}  // namespace

TEST_F(EmbeddedWindow, BaseAnimationCallbackComplainsAndLeaves)
{
  plain_panel *p = new plain_panel(frame);
  captured_log log(1);
  p->start_animation();
  zorv_embedded_window::run_animations(20);
  EXPECT_FALSE(p->is_animating());
  EXPECT_NE(std::string::npos,
            log.text().find(
                "Error in zorv_embedded_window::animation_callback(), this handler should never be called.\n"));
}

TEST_F(EmbeddedWindow, FlashRunsSixteenHalfPeriodsOfTwoHundredMilliseconds)
{
  probe_panel *p = new probe_panel(frame);
  p->start_flash();
  EXPECT_EQ(16, p->flash_step_shown());
  EXPECT_EQ(16, p->flash_steps_left());
  EXPECT_TRUE(p->is_animating());
  for (int i = 0; i < 9; i++)
    zorv_embedded_window::run_animations(20);
  EXPECT_EQ(16, p->flash_steps_left());
  zorv_embedded_window::run_animations(20);
  EXPECT_EQ(15, p->flash_steps_left());

  // A new flash while one runs starts again at 16, still registered once.
  p->start_flash();
  p->shown_steps.clear();
  int ticks = 0;
  while (p->is_animating() && ticks < 1000)
  {
    zorv_embedded_window::run_animations(20);
    ticks++;
  }
  EXPECT_EQ(160, ticks);  // 3.2 s
  EXPECT_EQ(160, p->ticks - 10);
  std::vector<int> steps;
  for (int s = 15; s >= 0; s--)
    steps.push_back(s);
  EXPECT_EQ(steps, p->shown_steps);
  EXPECT_EQ(0, p->flash_steps_left());

  // Steps at least as long as the period drop one half-period each and
  // carry nothing over.
  p->start_flash();
  p->on_tick = [p](int ms) { return p->flash_step(ms); };
  zorv_embedded_window::run_animations(450);
  EXPECT_EQ(15, p->flash_steps_left());
  EXPECT_EQ(0, p->flash_elapsed_ms());
  zorv_embedded_window::run_animations(150);
  zorv_embedded_window::run_animations(150);
  EXPECT_EQ(14, p->flash_steps_left());
  EXPECT_EQ(100, p->flash_elapsed_ms());
  p->stop_animation();
}

// A border flash changes what it shows every 200 ms: the steps between say
// so, for steps of any length, and the step after them shows the next
// half-period or ends the flash. The registry answers for its fewest.
TEST_F(EmbeddedWindow, AFlashSaysWhichOfItsNextStepsChangeNothing)
{
  probe_panel *p = new probe_panel(frame);
  for (int ms : {20, 15, 70, 200, 450})
    for (int limit : {1, 7, 24})
    {
      p->start_flash();
      p->shown_steps.clear();
      int steps = 0, skipped = 0, keep = 1;
      while (keep && steps < 1000)
      {
        int k = p->flash_steps_unchanged(ms, limit);
        ASSERT_LE(k, limit);
        for (int i = 0; i < k; i++, steps++, skipped++)
        {
          int changed = 1;
          ASSERT_EQ(1, p->flash_step(ms, &changed)) << ms << " ms, step " << steps;
          ASSERT_EQ(0, changed) << ms << " ms, step " << steps;
        }
        if (k == limit)
          continue;
        int changed = 0;
        keep = p->flash_step(ms, &changed);
        steps++;
        EXPECT_TRUE(changed || !keep) << ms << " ms, step " << steps;
      }
      EXPECT_EQ(0, p->flash_steps_left());
      int most = ms >= 200 ? 16 : (16 * 200 + ms - 1) / ms + 1;
      EXPECT_EQ(ms >= 200 ? steps : 16, steps - skipped) << ms;
      EXPECT_LE(steps, most) << ms;
    }

  probe_panel *q = new probe_panel(frame);
  p->start_flash();
  q->start_flash();
  EXPECT_EQ(9, zorv_embedded_window::animation_steps_unchanged_all(20, 24));
  zorv_embedded_window::run_animations(20);
  q->on_tick = [](int) { return 1; };  // an animation that cannot tell
  EXPECT_EQ(0, zorv_embedded_window::animation_steps_unchanged_all(20, 24));
  q->stop_animation();
  EXPECT_EQ(8, zorv_embedded_window::animation_steps_unchanged_all(20, 24));
  p->stop_animation();
  EXPECT_EQ(24, zorv_embedded_window::animation_steps_unchanged_all(20, 24));
}

TEST_F(EmbeddedWindow, DestroyedWindowsLeaveTheRegistry)
{
  // Flashing windows destroyed outside a pass.
  probe_panel *gone = new probe_panel(frame), *stays = new probe_panel(frame);
  gone->start_flash();
  stays->start_flash();
  delete gone;
  zorv_embedded_window::run_animations(20);
  EXPECT_EQ(1, stays->ticks);

  // Inside a pass: a callback that destroys the window visited next, one
  // that destroys itself and one that destroys a window already visited.
  probe_panel *first = new probe_panel(frame), *second = new probe_panel(frame), *third = new probe_panel(frame);
  probe_panel *fourth = new probe_panel(frame);
  // Registered last to first, so the pass visits fourth, third, second, first.
  first->start_animation();
  second->start_animation();
  third->start_animation();
  fourth->start_animation();
  int first_ticks = 0;
  first->on_tick = [&](int) {
    first_ticks++;
    return 1;
  };
  fourth->on_tick = [&](int) {
    delete third;  // the next in this pass
    third = nullptr;
    return 1;
  };
  second->on_tick = [&](int) {
    // Itself: this closure goes with it, so nothing of it is touched after.
    probe_panel *self = second;
    second = nullptr;
    delete self;
    return 1;
  };
  zorv_embedded_window::run_animations(20);
  EXPECT_EQ(1, first_ticks);
  EXPECT_EQ(2, stays->ticks);
  first->on_tick = [&](int) {
    delete fourth;  // visited earlier in this pass
    fourth = nullptr;
    return 0;
  };
  zorv_embedded_window::run_animations(20);
  zorv_embedded_window::run_animations(20);
  EXPECT_EQ(nullptr, fourth);
  EXPECT_FALSE(first->is_animating());
  EXPECT_EQ(4, stays->ticks);

  // Destroying the parent takes its flashing children with it.
  wxFrame *other = new wxFrame(nullptr, wxID_ANY, "other");
  probe_panel *child = new probe_panel(other);
  child->start_flash();
  delete other;
  zorv_embedded_window::run_animations(20);
  EXPECT_EQ(5, stays->ticks);
  stays->stop_animation();
}
