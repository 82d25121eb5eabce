// What the main output shows, read back as text through the program's own
// File, Save Logfile: no optical reading of the screen is needed.
#ifndef TESTS_SUPPORT_SAVED_SCREEN_LOG_H
#define TESTS_SUPPORT_SAVED_SCREEN_LOG_H

#include <string>

class program_session;

// The text of a saved HTML log: tags left out, the three escapes undone.
std::string saved_log_text(const std::string &html);

// Opens File, Save Logfile in the running program, saves the HTML log as
// name in its configuration folder and returns its text; empty when the
// dialog did not come or nothing was written in time.
std::string save_screen_log(program_session &s, const std::string &name);

#endif
