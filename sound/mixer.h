#ifndef SOUND_MIXER_H
#define SOUND_MIXER_H

#include <stdint.h>

#include <atomic>
#include <memory>
#include <utility>

#include "sound_node.h"

// 1 while the audio output is switched on. The audio output sets it; the
// sound lists read it to decide whether queued sounds can ever be heard.
extern std::atomic<int> audio_enabled;

// Puts a new node at the head of the playing list, then drains the lists.
// The lists own it from then on.
void queue_sound_node(std::unique_ptr<sound_node> node);
// Makes a node and queues it: playing a sound is this one call.
template <class Node, class... Arguments>
void play_sound(Arguments &&...arguments)
{
  queue_sound_node(std::make_unique<Node>(std::forward<Arguments>(arguments)...));
}
// Deletes every finished node, and every playing one too while audio is
// off. Runs on the thread that queues sounds (the GUI thread), never in the
// audio callback.
void drain_sound_lists();

// One mixed stereo pair: the sum of every playing node through the soft
// limiter. Finished nodes move to the finished list, never freed here.
void mix_playing_sounds(int16_t *left, int16_t *right);
// Fills frames interleaved pairs (left first): what the audio callback
// calls once per buffer. Allocates nothing.
void mixer_render(int16_t *out, int frames);
// A sum of samples compressed into -32767..32767 with halving slopes.
int soft_limit_sample(int sum);

// Counts of the two lists, for tests and diagnostics (each under its mutex).
int playing_sound_count();
int finished_sound_count();

#endif
