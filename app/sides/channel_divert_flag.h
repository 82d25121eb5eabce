#ifndef APP_CHANNEL_DIVERT_FLAG_H
#define APP_CHANNEL_DIVERT_FLAG_H

#include "channel_divert.h"

// Whether a channel diverts received text: the tags set it, the chat side
// clears it when its last channel goes, the session clears it on a new
// connection. The assembly (client_assembly.h) owns it and makes it before
// the panels and the session, which are each given it.
class channel_divert_flag final : public channel_divert
{
 public:
  int channel_divert_active() const override { return active; }
  void set_channel_divert_active(int value) override { active = value; }

 private:
  int active = 0;
};

#endif
