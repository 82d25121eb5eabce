#ifndef DISPLAY_TOOLKIT_MAIN_OUTPUT_CONTROL_H
#define DISPLAY_TOOLKIT_MAIN_OUTPUT_CONTROL_H

// The main output as the other panels and the input line act on it:
// following the newest text, its selection, its scroll lock, scrolling and
// paging, and the client's messages. In the window the main output side
// answers.
class main_output_control
{
 public:
  virtual ~main_output_control() = default;
  virtual int output_is_following() = 0;
  virtual int output_has_selection() = 0;
  virtual void output_clear_selection() = 0;
  virtual void lock_scrollback() = 0;
  virtual void unlock_scrollback() = 0;
  // Scrolling from the keyboard or the wheel first leaves the newest text.
  virtual void scroll_up(int lines) = 0;
  virtual void scroll_down(int lines) = 0;
  virtual void page_up() = 0;
  virtual void page_down() = 0;
  virtual void begin_system_message() = 0;
  virtual void say(const char *text) = 0;

  // Ends the scroll lock only when it is locked.
  void unlock_if_locked()
  {
    if (!output_is_following())
      unlock_scrollback();
  }
};

#endif
