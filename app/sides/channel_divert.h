#ifndef APP_CHANNEL_DIVERT_H
#define APP_CHANNEL_DIVERT_H

// Whether a "divert" tag sends the game's text to the channel window. The
// game session holds it; the channel panels are given only this, to switch
// it off when the channels are gone.
class channel_divert
{
 public:
  virtual ~channel_divert() = default;
  virtual int channel_divert_active() const = 0;
  virtual void set_channel_divert_active(int value) = 0;
};

#endif
