// Game scripts several whole-program tests play.
#ifndef TESTS_E2E_GAME_SCRIPTS_H
#define TESTS_E2E_GAME_SCRIPTS_H

// The game logs in as Tarn and defines one popup window, "chat" titled Chat.
static const char *const popup_script =
    "send ;slogin;Tarn;elogin;\\n\n"
    "wait vclstatus\n"
    "send ;swindow_create;chat\\nChat\\n40 10\\n\\n;ewindow_create;\n"
    "wait never-sent\n";

#endif
