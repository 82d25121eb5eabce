#ifndef CONFIG_EXIT_SAVE_CUT_H
#define CONFIG_EXIT_SAVE_CUT_H

#include <stdint.h>

struct zorv_text_buffer;

// A save at an exit that had to end before every file was written (the
// grace a termination signal leaves ran out): what it left is written to
// the debug log and to a small note in the configuration folder, which the
// next start reads, tells in the main output and removes. The save itself
// writes the current record and the system file first, so that what a cut
// costs is records that were not played last.

// The note's name in the configuration folder.
#define CONFIG_CUT_NOTE_NAME "/unsaved_at_exit.txt"
// Names of unwritten records the note keeps (the count is always whole).
#define CONFIG_CUT_NOTE_NAMES 8
// Time kept back from the grace: the save writes another record only while
// more than this is left, enough for one record and the note.
#define CONFIG_EXIT_SAVE_RESERVE_MS 1000

// Milliseconds left before the process ends on its own (the main loop's
// termination deadline), or INT64_MAX while none is set. Tests give a
// clock of their own (nullptr restores this one).
int64_t config_save_time_left();
void config_set_save_time_left(int64_t (*ms_left)());

// A save begins that is to write files in all: the note's path is made
// now, so that a signal handler can write it.
void config_cut_begin(int files);
// One of them is done (written or failed: it is not left for the grace).
void config_cut_file_done();
// The save ended; nothing of it is left.
void config_cut_end();
// The save stopped before count records (the first names of them given)
// were written: the debug log and the note say so.
void config_cut_note(int count, const char *const *names, int name_count);
// The file a save is writing now (its temporary name), or nullptr once it
// was renamed into place or dropped.
void config_cut_in_flight(const char *temporary_path);

// Called from the signal-shutdown hook as the process ends: a save still
// under way is cut here. Its temporary file is removed, and the files it
// had yet to write are logged and noted. Async-signal-safe.
void config_cut_by_signal();

// Start-up: when the last exit left a note, it is logged, told in the main
// output (config_add_notice) and removed; 1 when there was one.
int config_tell_cut_save();

#endif
