#ifndef APP_GAME_SESSION_H
#define APP_GAME_SESSION_H

class zorv_mw;
class remote_server;

// Connects the main window to the game: reads the program settings, makes
// the main output when no one else has, and the game connection, which
// reports to this window. Called once, by the start-up, after the window's
// delayed initialization.
void game_session_attach(zorv_mw &mw);
// Makes the game connection (named "brenmoor", outgoing, no reconnect),
// which reports its text, status and closing to mw.
remote_server *remote_server_create(zorv_mw &mw);

#endif
