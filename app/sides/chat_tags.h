#ifndef APP_CHAT_TAGS_H
#define APP_CHAT_TAGS_H

#include "panel_tags.h"

// What the tags ask of the channel window, the hint buttons and the
// function keys beyond the chat side's own rows (panel_tags.h): the
// diverted text and the numbered button families the dispatcher works out.
// chat_panels does it, each entry nothing while its panel is not built.
class chat_tags : public panel_tags
{
 public:
  // The channel window's share of a diverted run.
  virtual void channel_text(const char *run, int length) = 0;
  virtual void start_channel_divert(const char *channel) = 0;
  virtual void stop_channel_divert() = 0;
  virtual void hint_button(const char *name, const char *data) = 0;
  virtual void fkey_button(const char *name, const char *data) = 0;
};

#endif
