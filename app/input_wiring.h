#ifndef APP_INPUT_WIRING_H
#define APP_INPUT_WIRING_H

class zorv_mw;

// Makes the main window's input window with its input line. Called once
// from the delayed initialization.
void attach_input_line(zorv_mw &mw);

#endif
