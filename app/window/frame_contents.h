#ifndef APP_FRAME_CONTENTS_H
#define APP_FRAME_CONTENTS_H

#include <memory>

class wxCloseEvent;
class wxCommandEvent;
class wxFocusEvent;
class wxMouseEvent;
class wxSizeEvent;
class wxTimerEvent;

// What a frame holds for as long as it lives: the parts its events go to
// (the frame's event table names its own handlers, which hand each event
// here), taken down with it in two steps: release_windows() before the
// frame's child windows go (what runs is stopped, nothing reaches a part
// any more), the rest after them.
class frame_contents
{
 public:
  virtual ~frame_contents() = default;
  virtual void release_windows() = 0;
  virtual void menu_event(wxCommandEvent &event) = 0;
  virtual void tick_event(wxTimerEvent &event) = 0;
  virtual void ping_event(wxTimerEvent &event) = 0;
  virtual void save_event(wxTimerEvent &event) = 0;
  virtual void size_event(wxSizeEvent &event) = 0;
  virtual void focus_event(wxFocusEvent &event) = 0;
  virtual void close_event(wxCloseEvent &event) = 0;
  virtual void mouse_event(wxMouseEvent &event) = 0;
};

// Holds a frame's contents. A base of the frame ahead of the toolkit's
// frame, so that the contents outlive the frame's child windows: they are
// destroyed after the toolkit has destroyed those.
class frame_contents_holder
{
 public:
  frame_contents_holder() = default;
  frame_contents_holder(const frame_contents_holder &) = delete;
  frame_contents_holder &operator=(const frame_contents_holder &) = delete;
  void keep_contents(std::unique_ptr<frame_contents> contents) { held = std::move(contents); }

 protected:
  // Where the frame's events go: nullptr before the contents are kept and
  // from their release on.
  frame_contents *contents() { return released ? nullptr : held.get(); }
  // The first step; the frame's destructor calls it.
  void release_contents_windows()
  {
    if (held && !released)
      held->release_windows();
    released = 1;
  }

 private:
  std::unique_ptr<frame_contents> held;
  int released = 0;
};

#endif
