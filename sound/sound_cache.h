#ifndef SOUND_SOUND_CACHE_H
#define SOUND_SOUND_CACHE_H

#include <pthread.h>
#include <stdint.h>

#include <memory>

#include "sound_node.h"

#define SOUND_KEY_SIZE 1000
// Ten seconds of 44100 Hz 16-bit stereo.
#define SOUND_DECODE_LIMIT 1764000
#define SOUND_FADE_MS 5
#define SOUND_MAX_PLAYOUTS 3
// The cache holds at most this many records (sounds found or found
// unusable; a name whose file is found nowhere leaves no record) and this
// much decoded PCM; a sound beyond either is not played.
#define SOUND_RECORD_MAX 1024
#define SOUND_CACHE_MAX_BYTES (256LL * 1024 * 1024)

enum sound_record_state
{
  SOUND_NOT_LOADED = 0,
  SOUND_LOADED = 3,
  SOUND_LOADED_CUSTOM = 5,
  SOUND_UNUSABLE = 99
};

// One sound asked for by key ("soundpack/" + name + ".ogg"). The cache's
// list owns its records and is never destroyed: records that hold PCM live
// until exit, so playback nodes may point into them.
struct sound_record
{
  std::unique_ptr<int16_t[]> data;
  int byte_size;
  int channels;
  char key[SOUND_KEY_SIZE];
  std::unique_ptr<sound_record> next;
  int state;
  sound_playout_lock playout_lock;
};

// The record for key under the list's mutex, made (not loaded) when new;
// when the list is full an unusable record makes room. nullptr when it is
// full of usable ones or no memory is left.
sound_record *sound_record_find_or_add(const char *key);
// Unlinks and frees a record that holds no PCM (its file was not found).
void sound_record_forget(sound_record *record);
// Records in the list, for tests and diagnostics.
int sound_record_count();

#endif
