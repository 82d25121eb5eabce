#ifndef CONFIG_CONFIG_SET_ASIDE_H
#define CONFIG_CONFIG_SET_ASIDE_H

#include <stdio.h>

#include "config_file.h"

struct zorv_text_buffer;

// A configuration file the client cannot read is never written over: it is
// renamed beside itself ("brenmoor.cfg.unreadable-20261215-013000"), only
// the newest few of those are kept per file, and the player is told once,
// in the debug log and (through the notices) in the main output. The
// client goes on with the defaults, and its next save writes a new file.

// Set-aside copies kept per file.
#define CONFIG_SET_ASIDE_KEEP 3

// Opens a configuration file for reading. nullptr when it cannot be read:
// with problem empty when there is no such file, else with the reason
// (the file then exists and should be set aside).
FILE *config_open_checked(const char *path, zorv_text_buffer *problem);

// Queues a message for the player's main output (shown at the next tick,
// joined to the other notices).
void config_add_notice(const char *text);

// 1 the first time it is asked for a path in this run (and for at most a
// few paths), 0 afterwards: a file the client cannot use is told of once.
int config_first_notice_for(const char *path);
// A save that failed: logged at the default level and told once per file
// in the main output, naming the file and the reason. The settings stay in
// memory and the next save that can writes them.
void config_tell_not_saved(const char *path, const char *reason);
// Saves that failed so far (each config_tell_not_saved), and the last one
// as "'<path>': <reason>" appended to out (0 when none failed yet).
long config_not_saved_count();
int config_last_not_saved(zorv_text_buffer *out);
// While quiet is 1, a failed save is counted and logged as ever but queues
// no notice, nor counts as told: its caller tells the player in its own
// words (an exit held back by its save says it once, itself).
void config_quiet_not_saved(int quiet);
// A save that replaced a file which had other names too (hard links): a
// save writes a new file and renames it into place, so the other names
// keep the old settings. Told once per file, with the path and the cause.
void config_tell_links_broken(const char *path, long other_names);

// A file left as it is (anything at its name but a regular file, or a link
// the client does not save through) is never written over in this run,
// so that what the player was told stays true. 1 when path is one.
int config_path_is_held(const char *path);

// Forgets the notices not yet shown and the paths told of (a fresh start).
void config_forget_notices();

// Renames the file at path aside, drops the oldest set-aside copies beyond
// CONFIG_SET_ASIDE_KEEP and queues a notice; 1 when it was renamed. An
// empty file is left alone (0), and so is anything but a regular file (a
// folder, a FIFO, any link): the player is told that it could not be read
// and was left as it is, and no save of the run writes over it
// (config_path_is_held). A file that could not be renamed aside is held
// the same way: it is never written over without a copy kept. The notice
// ends with what the client goes on with: instead (a sentence without its
// full stop), or "the default settings are used".
int config_set_aside(const char *path, const char *reason, const char *instead = nullptr);

// The notices not yet shown, appended to out; the list is emptied. 1 when
// there were any.
int config_take_notices(zorv_text_buffer *out);

// Removes what interrupted saves left: the hidden temporary files of
// brenmoor.cfg and of the character files, named with the save's own mark
// (see CONFIG_TEMPORARY_MARK), so that a copy the player named by hand
// ("Tarn.cfg.Backup", "brenmoor.cfg.OLD123") is never taken for one. A file
// is taken only when no save holds it open and it has not changed for a
// while (any_age: whatever its age, when the last exit is known to have
// cut a save short). The number of files removed.
int config_remove_stale_temporaries(int any_age = 0);

#endif
