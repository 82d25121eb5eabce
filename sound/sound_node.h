#ifndef SOUND_SOUND_NODE_H
#define SOUND_SOUND_NODE_H

#include <pthread.h>
#include <stdint.h>

#include <memory>

// One source of stereo samples for the mixer. A caller plays a sound by
// handing a new node to the sound lists (play_sound, mixer.h), which delete
// it once it has finished.
class sound_node
{
 public:
  sound_node() {}
  // Writes one stereo pair; non-zero while the node goes on, 0 when it is
  // finished (the pair written by that call is then not used).
  virtual int get_sample(int16_t *left, int16_t *right) = 0;
  virtual ~sound_node() {}

  // The rest of the sound list that holds the node.
  sound_node *following() const { return next.get(); }
  std::unique_ptr<sound_node> take_following() { return std::move(next); }
  void set_following(std::unique_ptr<sound_node> rest) { next = std::move(rest); }

 private:
  std::unique_ptr<sound_node> next;

  sound_node(const sound_node &) = delete;
  sound_node &operator=(const sound_node &) = delete;
};

// Counts the PCM nodes alive for one cached sound, so its owner can tell
// when none plays any more.
struct sound_playout_lock
{
  pthread_mutex_t mutex;
  int count;
};

void sound_playout_lock_init(sound_playout_lock *lock);
int sound_playout_count(sound_playout_lock *lock);

// The short decaying noise of a pressed button (about 8 ms).
class click_sound : public sound_node
{
 public:
  click_sound();
  int get_sample(int16_t *left, int16_t *right) override;

 private:
  int remaining;
  int total;
  int filter_state;
  uint32_t seed;
};

// The triangle-wave bump of a failed walk (about 15 ms near 99 Hz).
class bump_sound : public sound_node
{
 public:
  bump_sound();
  int get_sample(int16_t *left, int16_t *right) override;

 private:
  int remaining;
  int total;
  int limit;
  int step;
  int16_t value;
};

// White noise of a given duration in milliseconds.
class noise_sound : public sound_node
{
 public:
  explicit noise_sound(int duration_ms);
  int get_sample(int16_t *left, int16_t *right) override;

 private:
  int remaining;
};

// Plays 16-bit little-endian PCM that someone else owns and keeps alive
// longer than any node; counts itself in the playout lock (when given).
class mono_pcm_sound : public sound_node
{
 public:
  mono_pcm_sound(const int16_t *data, int size_bytes, sound_playout_lock *lock);
  ~mono_pcm_sound() override;
  int get_sample(int16_t *left, int16_t *right) override;

 protected:
  // Bytes played and held; the stereo node reads the same PCM in pairs.
  int position;
  int size;
  const int16_t *data;

 private:
  sound_playout_lock *playout_lock;
};

// The same with interleaved left, right pairs.
class stereo_pcm_sound : public mono_pcm_sound
{
 public:
  stereo_pcm_sound(const int16_t *data, int size_bytes, sound_playout_lock *lock);
  int get_sample(int16_t *left, int16_t *right) override;
};

#endif
