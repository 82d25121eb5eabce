#ifndef FOUNDATION_OPENED_PATHS_H
#define FOUNDATION_OPENED_PATHS_H

// Every file the client opens in its configuration folder, for reading or
// writing, named relative to that folder. The code that opens one takes
// its name from here, so the list cannot drift from what is opened; each
// is opened through zorv_open_regular_for_reading or
// zorv_open_regular_for_writing (or made anew beside it and renamed over
// it), never waiting on a FIFO or device and never through a link out of
// its place. A row whose suffix is not empty names a family: prefix, a
// name (a character's, a sound's), then suffix.
enum zorv_opened_path_id
{
  OPENED_DEBUG_LOG,
  OPENED_SYSTEM_CONFIG,
  OPENED_CLIENT_SETTINGS,
  OPENED_CHARACTER_RECORD,
  OPENED_SOUNDPACK_LOCK,
  OPENED_SOUNDPACK_MANIFEST,
  OPENED_SOUNDPACK_EXCLUDE,
  OPENED_SOUNDPACK_TEMPORARY,
  OPENED_SOUND_FILE,
  OPENED_PATH_COUNT
};

struct zorv_opened_path
{
  const char *prefix;
  const char *suffix;  // "" for a single file
};

const zorv_opened_path *zorv_opened_paths();
// The name of a single file (the prefix); "" for an id out of range.
const char *zorv_opened_path_name(zorv_opened_path_id id);

#endif
