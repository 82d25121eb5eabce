// What the main output shows, read back as text: the program writes its
// main output as the HTML log File, Save Logfile writes, when a test asks
// through its probe (program_session::screen_html). No optical reading of
// the screen and no dialog are needed.
#ifndef TESTS_SUPPORT_SAVED_SCREEN_LOG_H
#define TESTS_SUPPORT_SAVED_SCREEN_LOG_H

#include <string>

class program_session;

// The text of a saved HTML log: tags left out, the three escapes undone.
std::string saved_log_text(const std::string &html);

// Once the program has done everything asked of it, the text its main
// output holds; empty when it did not answer in time.
std::string screen_text(program_session &s);

// The main output's text once it holds wanted (notices join the output at
// a tick after the window shows); the last text read when it never does.
std::string screen_holding(program_session &s, const std::string &wanted);

// Once the program is done, opens File, Save Logfile (the File menu's
// third item) and waits until the program is done with it: the toolkit's
// file chooser, with the keyboard in its name field; 0 when a wait ran out.
unsigned long open_save_logfile_dialog(program_session &s);

#endif
