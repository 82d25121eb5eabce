#ifndef DISPLAY_TOOLKIT_CHANNEL_PANE_H
#define DISPLAY_TOOLKIT_CHANNEL_PANE_H

// The channel window's current pane, as the input line's keys act on it.
// In the window the chat side answers.
class channel_pane
{
 public:
  virtual ~channel_pane() = default;
  virtual int channel_is_following() = 0;
  virtual void channel_set_following(int on) = 0;
  virtual void channel_clear_selection() = 0;
};

#endif
