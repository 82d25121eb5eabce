/*
 * Stereo sample sources that the mixer pulls one pair at a time through get_sample: three
 * synthesized sounds that count down a fixed number of samples, and PCM nodes that walk a byte
 * position through borrowed little-endian data. Each PCM node raises its sound's playout count
 * when built and lowers it when destroyed, so the count equals the nodes alive.
 */
#include "sound_node.h"

#include "mixer.h"
#include "random.h"

#define SAMPLE_RATE 44100

void sound_playout_lock_init(sound_playout_lock *lock)
{
  pthread_mutex_init(&lock->mutex, nullptr);
  lock->count = 0;
}

int sound_playout_count(sound_playout_lock *lock)
{
  pthread_mutex_lock(&lock->mutex);
  int count = lock->count;
  pthread_mutex_unlock(&lock->mutex);
  return count;
}

static void playout_add(sound_playout_lock *lock, int delta)
{
  // A node made without a lock counts nowhere.
  if (!lock)
    return;
  pthread_mutex_lock(&lock->mutex);
  lock->count += delta;
  pthread_mutex_unlock(&lock->mutex);
}

click_sound::click_sound() : remaining(352), total(352), filter_state(0), seed(689052) {}

// Linearly fading noise through a one-pole low-pass.
int click_sound::get_sample(int16_t *left, int16_t *right)
{
  // Falls linearly from 2048 on the first call to 5 on the last (1 * 2048 / 352).
  int amplitude = (remaining * 2048) / total;
  seed = seed * 1103515245u + 12345u;
  int noise = (int)(seed & 4095) - 2048;
  // The state settles near sixteen times its input, so dividing by 4096 keeps the peak near 2048 *
  // 2048 * 16 / 4096 = 16384.
  filter_state = amplitude * noise + filter_state - (filter_state >> 4);
  int16_t sample = (int16_t)(filter_state / 4096);
  *left = sample;
  *right = sample;
  remaining--;
  // 352 calls, the last of which returns 0.
  return remaining > 0;
}

bump_sound::bump_sound() : remaining(661), total(661), limit(8192), step(74), value(0) {}

// A triangle wave that overshoots the limit by less than one step before it turns.
int bump_sound::get_sample(int16_t *left, int16_t *right)
{
  value = (int16_t)(value + step);
  if (value >= limit)
    step = -step;
  if (value <= -limit)
    step = -step;
  *left = value;
  *right = value;
  remaining--;
  return remaining > 0;
}

// 10 ms gives 441 samples.
noise_sound::noise_sound(int duration_ms) : remaining((int)(duration_ms * (double)SAMPLE_RATE / 1000.0)) {}

int noise_sound::get_sample(int16_t *left, int16_t *right)
{
  *left = (int16_t)((int)(zorv_random_u32() & 4095) - 2048);
  *right = (int16_t)((int)(zorv_random_u32() & 4095) - 2048);
  remaining--;
  return remaining > 0;
}

// The sample at a byte position, read as little-endian whatever the host.
static int16_t sample_at(const int16_t *data, int byte_position)
{
  const unsigned char *bytes = (const unsigned char *)data + byte_position;
  return (int16_t)(uint16_t)(bytes[0] | (bytes[1] << 8));
}

mono_pcm_sound::mono_pcm_sound(const int16_t *pcm, int size_bytes, sound_playout_lock *lock)
    : position(0), size(size_bytes), data(pcm), playout_lock(lock)
{
  playout_add(playout_lock, 1);
}

// The stereo node inherits this constructor and destructor pair, so it is counted too.
mono_pcm_sound::~mono_pcm_sound() { playout_add(playout_lock, -1); }

int mono_pcm_sound::get_sample(int16_t *left, int16_t *right)
{
  // Both bytes must be present, so an odd trailing byte is never played: size 5 plays offsets 0
  // and 2.
  if (!data || position + 1 >= size)
    return 0;
  *left = sample_at(data, position);
  *right = *left;
  position += 2;
  return 1;
}

stereo_pcm_sound::stereo_pcm_sound(const int16_t *pcm, int size_bytes, sound_playout_lock *lock)
    : mono_pcm_sound(pcm, size_bytes, lock)
{
}

int stereo_pcm_sound::get_sample(int16_t *left, int16_t *right)
{
  // A whole 4-byte frame must fit: size 10 plays offsets 0 and 4, then stops at 8.
  if (!data || position + 3 >= size)
    return 0;
  *left = sample_at(data, position);
  *right = sample_at(data, position + 2);
  position += 4;
  return 1;
}
