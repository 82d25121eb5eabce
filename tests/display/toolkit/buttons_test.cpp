// The buttons' mouse rules as a table of events; no display needed.
#include <gtest/gtest.h>

#include "buttons.h"

namespace
{
// One row of the table: a name for failure messages, the toggle flag, and the events fed in order.
// It also holds the expected state, hover and total clicks at the end.
struct mouse_case
{
  const char *name;
  int toggle;
  std::vector<button_mouse_kind> events;
  int state, hover;  // after the events, from normal without the pointer
  int clicks;
};
}  // namespace

TEST(ButtonMouse, StatesFollowTheEvents)
{
  // In "toggle off again", two left presses without an enter give state 1 and then 0, two clicks
  // and hover 0.
  const mouse_case cases[] = {
      {"enter", 0, {BUTTON_MOUSE_ENTER}, 0, 1, 0},
      {"press clicks at once", 0, {BUTTON_MOUSE_ENTER, BUTTON_MOUSE_LEFT_DOWN}, 1, 1, 1},
      {"release", 0, {BUTTON_MOUSE_ENTER, BUTTON_MOUSE_LEFT_DOWN, BUTTON_MOUSE_LEFT_UP}, 0, 1, 1},
      {"drag off", 0, {BUTTON_MOUSE_ENTER, BUTTON_MOUSE_LEFT_DOWN, BUTTON_MOUSE_LEAVE}, 0, 0, 1},
      {"right press on a plain button", 0, {BUTTON_MOUSE_ENTER, BUTTON_MOUSE_OTHER_DOWN}, 0, 1, 0},
      {"motion", 0, {BUTTON_MOUSE_ENTER, BUTTON_MOUSE_OTHER, BUTTON_MOUSE_OTHER}, 0, 1, 0},
      {"toggle on", 1, {BUTTON_MOUSE_ENTER, BUTTON_MOUSE_LEFT_DOWN, BUTTON_MOUSE_LEFT_UP}, 1, 1, 1},
      {"toggle off again", 1, {BUTTON_MOUSE_LEFT_DOWN, BUTTON_MOUSE_LEFT_DOWN}, 0, 0, 2},
      {"toggle by any button", 1, {BUTTON_MOUSE_OTHER_DOWN}, 1, 0, 1},
      {"toggle stays down when left", 1, {BUTTON_MOUSE_ENTER, BUTTON_MOUSE_LEFT_DOWN, BUTTON_MOUSE_LEAVE}, 1, 0,
       1},
  };
  for (const mouse_case &c : cases)
  {
    // Each case starts normal, unhovered and with no clicks, and state and hover carry from one
    // step to the next.
    int state = BUTTON_STATE_NORMAL, hover = 0, clicks = 0;
    for (button_mouse_kind kind : c.events)
    {
      button_mouse_result r = button_mouse_step(state, hover, c.toggle, kind);
      // changed must be 1 exactly when the step altered state or hover.
      EXPECT_EQ(r.changed, r.state != state || r.hover != hover) << c.name;
      state = r.state;
      hover = r.hover;
      clicks += r.clicked;
    }
    EXPECT_EQ(c.state, state) << c.name;
    EXPECT_EQ(c.hover, hover) << c.name;
    EXPECT_EQ(c.clicks, clicks) << c.name;
  }
}

// For both toggle settings and every kind of event, a disabled button stays disabled, with hover
// 0, no click and changed 0.
TEST(ButtonMouse, DisabledIgnoresEverything)
{
  for (int toggle = 0; toggle < 2; toggle++)
    for (button_mouse_kind kind : {BUTTON_MOUSE_ENTER, BUTTON_MOUSE_LEAVE, BUTTON_MOUSE_LEFT_DOWN,
                                   BUTTON_MOUSE_LEFT_UP, BUTTON_MOUSE_OTHER_DOWN, BUTTON_MOUSE_OTHER})
    {
      button_mouse_result r = button_mouse_step(BUTTON_STATE_DISABLED, 0, toggle, kind);
      EXPECT_EQ(BUTTON_STATE_DISABLED, r.state);
      EXPECT_EQ(0, r.hover);
      EXPECT_EQ(0, r.clicked);
      EXPECT_EQ(0, r.changed);
    }
}
