#ifndef APP_LAUNCHER_VERSION_H
#define APP_LAUNCHER_VERSION_H

#define LAUNCHER_VERSION_SIZE 257

// The version of the launcher that started the program, or
// "(old style launcher)"; empty when none was given. The start-up sets it
// from the command line; the version report prints it.
extern char launcher_version[LAUNCHER_VERSION_SIZE];

#endif
