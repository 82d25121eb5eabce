#ifndef APP_MENU_OUTPUT_H
#define APP_MENU_OUTPUT_H

// The client's own messages in the main output, as the menu commands and
// the confirmation dialogs write them: a message begun, its text, the
// output drawn. The main output's side does it, as it does all the
// client's writing there (client_output.h).
class menu_output
{
 public:
  virtual ~menu_output() = default;
  virtual void begin_system_message() = 0;
  virtual void say(const char *text) = 0;
  virtual void redraw_output() = 0;
};

#endif
