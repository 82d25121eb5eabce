#ifndef CLIENT_GAME_SESSION_H
#define CLIENT_GAME_SESSION_H

class zorv_mw;
class remote_server;
class zorv_ansi_display;

// Connects the main window to the game: reads the program settings, makes
// the main output when no one else has, the game connection, and plugs the
// connection step, the line sender and the command entry into the main
// window's hooks. Called once after the window's delayed initialization.
void game_session_attach(zorv_mw *mw);
// Makes the game connection (named "brenmoor", outgoing, no reconnect).
remote_server *remote_server_create();
// The main output as a text display (NULL before it exists).
zorv_ansi_display *game_main_display();
// 1 while the input line is in password mode (the game turned echo off).
int game_password_mode();

#endif
