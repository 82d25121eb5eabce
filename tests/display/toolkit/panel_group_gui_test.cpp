// A panel group laying out and showing its windows.
#include <gtest/gtest.h>

#include <wx/frame.h>

#include "panel_group.h"
#include "probe_panel.h"

namespace
{
// Two panels side by side, splitting the group's rectangle.
class pair_group : public zorv_panel_group
{
 public:
  // The panels are children of the parent window, not of the group; the destructor deletes them
  // itself.
  explicit pair_group(wxWindow *parent_window) : zorv_panel_group(parent_window)
  {
    left = new probe_panel(parent_window);
    right = new probe_panel(parent_window);
  }
  ~pair_group() override
  {
    delete left;
    delete right;
  }
  void set_visible(bool shown) override
  {
    left->Show(shown);
    right->Show(shown);
  }
  void layout() override
  {
    layouts++;
    // The left panel takes w / 2 and the right one the rest, so an odd width gives the extra pixel
    // to the right: 101 splits into 50 and 51.
    left->set_position_and_size(x, y, w / 2, h);
    right->set_position_and_size(x + w / 2, y, w - w / 2, h);
  }
  void regenerate() override { regenerations++; }
  // What the group keeps, for the checks below.
  wxRect rect() const { return wxRect(x, y, w, h); }
  int shown() const { return visible; }
  wxWindow *created_on() const { return parent; }

  probe_panel *left;
  probe_panel *right;
  int layouts = 0;
  int regenerations = 0;
};
}  // namespace

TEST(PanelGroup, LaysOutAndShowsItsWindows)
{
  wxFrame *frame = new wxFrame(nullptr, wxID_ANY, "group", wxDefaultPosition, wxSize(300, 200));
  {
    pair_group group(frame);
    // Before any set_rect the group holds a 10x10 rectangle at the origin, is visible and has laid
    // nothing out.
    EXPECT_EQ(wxRect(0, 0, 10, 10), group.rect());
    EXPECT_EQ(1, group.shown());
    EXPECT_EQ(frame, group.created_on());
    EXPECT_EQ(0, group.layouts);

    // set_rect stores the rectangle and calls layout exactly once.
    group.set_rect(10, 20, 101, 30);
    EXPECT_EQ(1, group.layouts);
    EXPECT_EQ(wxRect(10, 20, 50, 30), group.left->GetRect());
    EXPECT_EQ(wxRect(60, 20, 51, 30), group.right->GetRect());
    // The right panel's back buffer follows its new 51-pixel width.
    EXPECT_EQ(51, group.right->back_buffer()->GetWidth());

    group.show(false);
    EXPECT_EQ(0, group.shown());
    EXPECT_FALSE(group.left->IsShown());
    EXPECT_FALSE(group.right->IsShown());
    group.show(true);
    EXPECT_EQ(1, group.shown());
    EXPECT_TRUE(group.right->IsShown());

    group.set_rect(0, 0, 0, 0);
    // A zero-sized rectangle still leaves the panels 1x1.
    EXPECT_EQ(wxSize(1, 1), group.left->GetSize());
  }
  // The group's scope ends first, so its panels are deleted before the frame that parents them.
  delete frame;
}
