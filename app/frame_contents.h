#ifndef APP_FRAME_CONTENTS_H
#define APP_FRAME_CONTENTS_H

#include <memory>

// What a frame holds for as long as it lives and takes down with it, in two
// steps: release_windows() before the frame's child windows go (what runs is
// stopped, nothing reaches a part any more), the rest after them.
class frame_contents
{
 public:
  virtual ~frame_contents() = default;
  virtual void release_windows() = 0;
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
  // The first step; the frame's destructor calls it.
  void release_contents_windows()
  {
    if (held)
      held->release_windows();
  }

 private:
  std::unique_ptr<frame_contents> held;
};

#endif
