// Keys, text and clicks given to the test's X display from inside the test
// process, through XTest, as a player's keyboard and mouse give them: the
// events go to whichever window has the focus, as xdotool's do, but with no
// program started for each press. Key names are xdotool's
// ("ctrl+shift+bracketright", "alt+f Down Return", "KP_Up").
#ifndef TESTS_SUPPORT_X_INPUT_H
#define TESTS_SUPPORT_X_INPUT_H

#include <string>

typedef struct _XDisplay Display;

class x_input
{
 public:
  x_input() {}
  ~x_input();
  x_input(const x_input &) = delete;
  x_input &operator=(const x_input &) = delete;

  // Gives the window the input focus and waits until it has it; 1 then, 0
  // when the window is gone or the focus did not come within the seconds.
  int focus(unsigned long window, double seconds);
  // Presses each space-separated chord in turn, its modifiers held down
  // while its key goes down and up, delay_ms between one key and the next;
  // 1 when every name was known and every event sent.
  int keys(const std::string &chords, int delay_ms);
  // Types the text a character at a time (Shift where the character needs
  // it); 1 when every character has a key on the display's keyboard.
  int type(const std::string &text, int delay_ms);
  // Moves the pointer to a point of the window and clicks the button
  // there; 1 when done.
  int click(unsigned long window, int x, int y, int button);

  // Why the last call returned 0, for failure messages.
  const std::string &error() const { return failure; }

 private:
  Display *display = 0;
  std::string failure;

  int connect();
  int fail(const std::string &why);
  int press_chord(const std::string &chord, int delay_ms);
  int press_keysym(unsigned long sym, const unsigned char *held, int held_count, int delay_ms);
};

#endif
