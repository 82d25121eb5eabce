#ifndef APP_CHAT_TAGS_H
#define APP_CHAT_TAGS_H

// What the tags ask of the channel window, the hint buttons and the
// function keys; chat_panels does it, each entry nothing while its panel is
// not built.
class chat_tags
{
 public:
  virtual ~chat_tags() = default;
  // The channel window's share of a diverted run.
  virtual void channel_text(const char *run, int length) = 0;
  virtual void start_channel_divert(const char *channel) = 0;
  virtual void stop_channel_divert() = 0;
  virtual void clear_hint_buttons() = 0;
  virtual void hint_button(const char *name, const char *data) = 0;
  virtual void fkey_button(const char *name, const char *data) = 0;
};

#endif
