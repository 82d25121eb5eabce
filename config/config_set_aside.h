#ifndef CONFIG_CONFIG_SET_ASIDE_H
#define CONFIG_CONFIG_SET_ASIDE_H

#include <stdio.h>

struct zorv_text_buffer;

// A configuration file the client cannot read is never written over: it is
// renamed beside itself ("brenmoor.cfg.unreadable-20261215-013000"), only
// the newest few of those are kept per file, and the player is told once,
// in the debug log and (through the notices) in the main output. The
// client goes on with the defaults, and its next save writes a new file.

// A configuration file is a few kilobytes; one above this is not read.
#define CONFIG_FILE_READ_LIMIT (1024 * 1024)
// Set-aside copies kept per file.
#define CONFIG_SET_ASIDE_KEEP 3

// Opens a configuration file for reading. NULL when it cannot be read:
// with problem empty when there is no such file, else with the reason
// (the file then exists and should be set aside).
FILE *config_open_checked(const char *path, zorv_text_buffer *problem);

// Renames the file at path aside, drops the oldest set-aside copies beyond
// CONFIG_SET_ASIDE_KEEP and queues a notice; 1 when it was renamed. An
// empty file or anything but a regular file is left alone (0).
int config_set_aside(const char *path, const char *reason);

// The notices not yet shown, appended to out; the list is emptied. 1 when
// there were any.
int config_take_notices(zorv_text_buffer *out);

// Removes what interrupted saves left: the temporary files of brenmoor.cfg
// and of the character files (the target's name, a dot and six letters or
// digits, as the safe writer makes them). A file is taken only when no
// save holds it open and it has not changed for a while, and only when its
// suffix holds a digit or a capital letter, so that a copy the player named
// by hand ("brenmoor.cfg.backup") is never taken for one. The number of
// files removed.
int config_remove_stale_temporaries();

#endif
