#ifndef SOUND_SOUND_CACHE_H
#define SOUND_SOUND_CACHE_H

#include <pthread.h>
#include <stdint.h>

#include "sound_node.h"

#define SOUND_KEY_SIZE 1000
// Ten seconds of 44100 Hz 16-bit stereo.
#define SOUND_DECODE_LIMIT 1764000
#define SOUND_FADE_MS 5
#define SOUND_MAX_PLAYOUTS 3

enum sound_record_state
{
  SOUND_NOT_LOADED = 0,
  SOUND_LOADED = 3,
  SOUND_LOADED_CUSTOM = 5,
  SOUND_UNUSABLE = 99
};

// One sound asked for by key ("soundpack/" + name + ".ogg"). Records and
// their PCM live until exit, so playback nodes may point into them.
struct sound_record
{
  int16_t *data;
  int byte_size;
  int channels;
  char key[SOUND_KEY_SIZE];
  sound_record *next;
  int state;
  sound_playout_lock playout_lock;
};

// The record for key under the list's mutex, made (not loaded) when new;
// NULL only when no memory is left.
sound_record *sound_record_find_or_add(const char *key);
// Records in the list, for tests and diagnostics.
int sound_record_count();

#endif
