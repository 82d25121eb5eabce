#ifndef CONFIG_CONFIG_FILE_H
#define CONFIG_CONFIG_FILE_H

#include <stdio.h>

#include "text_buffer.h"

class zorv_xml_file_writer;

// A configuration file being replaced: everything goes to a temporary file
// beside the target, which takes the target's name only once it was written
// completely. Until then (and after any failure) the old file stays as it was.
class zorv_config_file_output
{
 public:
  zorv_config_file_output();
  ~zorv_config_file_output();
  zorv_config_file_output(const zorv_config_file_output &) = delete;
  zorv_config_file_output &operator=(const zorv_config_file_output &) = delete;

  // 1 and file open for writing, or 0 (errno kept) when no temporary file
  // could be made.
  int open(const char *path);
  // The errno of the last failure of open or commit (0 when none).
  int error() const { return last_error; }
  // A write its user made to file failed with this errno (the writer is
  // marked too): commit tells it rather than a later one.
  void note_write_error(int error_number) { last_error = error_number; }
  // Flushes, syncs and closes the writer's file, then renames it over the
  // target: 1 on success; 0 after a report, with the temporary file removed.
  int commit(zorv_xml_file_writer *writer);
  // Drops the temporary file (nothing happens to the target).
  void abandon();
  // The temporary file being written, until commit or abandon; nullptr
  // when none is open.
  FILE *file() const { return out; }
  // Its name ("" when none).
  const char *temporary_path() const { return temporary.text(); }

 private:
  FILE *out;
  zorv_text_buffer target;
  zorv_text_buffer temporary;
  int last_error;
};

// A save's temporary file is hidden and carries a mark no player would
// type: "<folder>/.<name>.saving-" and six letters or digits
// (".brenmoor.cfg.saving-Ab3dEf"), so that a start-up clearing away what
// killed saves left never takes a copy the player made.
#define CONFIG_TEMPORARY_MARK ".saving-"
#define CONFIG_TEMPORARY_SUFFIX_LENGTH 6
// The temporary name of a save of path without its six characters.
void config_temporary_name(const char *path, zorv_text_buffer *out);

// 1 when a character name may become a file name: 1 to 63 characters of
// A-Z a-z 0-9 _ and -.
int config_name_is_file_safe(const char *name);

// Where a save of path writes: 1 with target set to path itself (no file
// there yet, or a regular file), or to the file a link at path leads to
// when that is a regular file the player owns and may read and write (a
// player keeping settings in a folder of their own keeps them there; the
// new file is still written beside it and renamed over it). 0 for
// anything else at path (a folder, a FIFO, a device, any other link), with
// why in refusal: it is left as it is and nothing is saved there.
int config_save_target(const char *path, zorv_text_buffer *target, zorv_text_buffer *refusal);

// The configuration directory followed by the parts given (any of them
// nullptr for none); 0 when there is no configuration directory or the path
// does not fit.
int config_path(zorv_text_buffer *out, const char *part1, const char *part2 = nullptr, const char *part3 = nullptr);
// The path of the character's record, from the table of opened files.
int character_record_path(zorv_text_buffer *out, const char *name);

// A configuration file is a few kilobytes; one above this is not read.
#define CONFIG_FILE_READ_LIMIT (1024 * 1024)

// Opens a configuration file for reading (close-on-exec): only a regular
// file of at most CONFIG_FILE_READ_LIMIT bytes, and never waiting on a FIFO
// or device put at its name. nullptr otherwise, with the reason in problem
// (when given; empty when there is no such file).
FILE *config_open_for_reading(const char *path, zorv_text_buffer *problem = nullptr);

#endif
