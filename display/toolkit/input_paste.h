#ifndef DISPLAY_TOOLKIT_INPUT_PASTE_H
#define DISPLAY_TOOLKIT_INPUT_PASTE_H

// The input line, for a paste the text displays pass on to it (a middle
// click or Shift+Insert over the output goes where the player types). In
// the window the input side answers.
class input_paste
{
 public:
  virtual ~input_paste() = default;
  virtual void paste_into_input() = 0;
};

#endif
