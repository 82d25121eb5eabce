// An object that is no window, handed to the window whose destruction
// ends it: it goes with that window and no other, while the windows it
// works are still there.
#include <gtest/gtest.h>

#include <memory>

#include <wx/frame.h>

#include "destroy_owned.h"
#include "probe_panel.h"

namespace
{
// Works one child window of the frame; notes, when it ends, whether that
// window still existed.
struct kept_worker
{
  kept_worker(const bool *gone, int *end_count, bool *was_there)
      : child_gone(gone), ended(end_count), child_was_there(was_there)
  {
  }
  kept_worker(const kept_worker &) = delete;
  const bool *child_gone;
  int *ended;
  bool *child_was_there;
  ~kept_worker()
  {
    (*ended)++;
    *child_was_there = !*child_gone;
  }
};
}  // namespace

TEST(DestroyOwned, EndsWithItsWindowBeforeTheWindowsInside)
{
  wxFrame *frame = new wxFrame(nullptr, wxID_ANY, "kept", wxDefaultPosition, wxSize(200, 100));
  probe_panel *child = new probe_panel(frame);
  bool child_gone = false;
  child->Bind(wxEVT_DESTROY, [&child_gone, child](wxWindowDestroyEvent &event) {
    if (event.GetEventObject() == child)
      child_gone = true;
    event.Skip();
  });
  int ended = 0;
  bool child_was_there = false;
  kept_worker *kept = keep_until_destroyed(*frame, std::make_unique<kept_worker>(&child_gone, &ended, &child_was_there));
  ASSERT_NE(nullptr, kept);
  EXPECT_EQ(&ended, kept->ended);

  // Another window inside going (its destroy event passes up through the
  // frame) leaves the object alone.
  probe_panel *other = new probe_panel(frame);
  other->Destroy();
  EXPECT_EQ(0, ended);

  delete frame;
  EXPECT_EQ(1, ended);
  EXPECT_TRUE(child_gone);
  EXPECT_TRUE(child_was_there) << "the object went after the windows it works";
}
