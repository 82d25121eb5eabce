/*
 * Mixes the playing sounds into one stereo stream while keeping the freeing of their nodes off the
 * audio thread. Two singly linked lists, each with its own mutex, hold the nodes. queue_sound_node
 * pushes onto the playing list. mixer_render, run from the audio callback, pulls one sample pair
 * from each node per frame and moves exhausted nodes to the finished list. drain_sound_lists, on
 * the queuing thread, frees the finished nodes. When both mutexes are held, playing_mutex is taken
 * first.
 */
#include "mixer.h"
#include "threads.h"

#include <pthread.h>

#include <memory>
#include <utility>

#include "never_destroyed.h"
#include "sound_node.h"

// Starts at 0, so until audio is started each drain deletes every queued node.
std::atomic<int> audio_enabled(0);

namespace
{
// Statically initialized and never destroyed: the audio thread may still
// run the mixer while the process exits, so the mutexes and the lists (each
// owning its nodes) must outlive it.
pthread_mutex_t playing_mutex = zorv_mutex_initializer();
pthread_mutex_t finished_mutex = zorv_mutex_initializer();
zorv_never_destroyed<std::unique_ptr<sound_node>> playing_sound_list;
zorv_never_destroyed<std::unique_ptr<sound_node>> finished_sound_list;

// Unlinks every node of the list under its mutex, then deletes them.
void delete_all(std::unique_ptr<sound_node> &list, pthread_mutex_t *mutex)
{
  // The whole chain is detached under the lock and freed after it, so the mixer waits only for a
  // pointer move.
  pthread_mutex_lock(mutex);
  std::unique_ptr<sound_node> node = std::move(list);
  pthread_mutex_unlock(mutex);
  // One node at a time: a long list is not destroyed by recursion.
  while (node)
    node = node->take_following();
}

int count_list(const std::unique_ptr<sound_node> &list, pthread_mutex_t *mutex)
{
  pthread_mutex_lock(mutex);
  int n = 0;
  for (const sound_node *node = list.get(); node; node = node->following())
    n++;
  pthread_mutex_unlock(mutex);
  return n;
}

// Called with the playing list's mutex held.
void move_to_finished(sound_node *node)
{
  std::unique_ptr<sound_node> &head = playing_sound_list.get();
  std::unique_ptr<sound_node> finished;
  // Whether the node is the head or further along, the rest of the list is relinked around it; a
  // node not found leaves both lists as they were.
  if (head.get() == node)
  {
    finished = std::move(head);
    head = finished->take_following();
  }
  else
    for (sound_node *before = head.get(); before; before = before->following())
      if (before->following() == node)
      {
        finished = before->take_following();
        before->set_following(finished->take_following());
        break;
      }
  if (!finished)
    return;
  // finished_mutex is taken while playing_mutex is held; nowhere in this file is the reverse order
  // used.
  pthread_mutex_lock(&finished_mutex);
  finished->set_following(std::move(finished_sound_list.get()));
  finished_sound_list.get() = std::move(finished);
  pthread_mutex_unlock(&finished_mutex);
}
}  // namespace

void queue_sound_node(std::unique_ptr<sound_node> node)
{
  if (!node)
    return;
  pthread_mutex_lock(&playing_mutex);
  node->set_following(std::move(playing_sound_list.get()));
  playing_sound_list.get() = std::move(node);
  pthread_mutex_unlock(&playing_mutex);
  // Draining after each queue frees nodes finished since the last call; with audio off it also
  // deletes the node just queued.
  drain_sound_lists();
}

void drain_sound_lists()
{
  // With audio off nothing consumes the playing list, so its nodes are freed rather than left to
  // pile up.
  if (audio_enabled.load() == 0)
    delete_all(playing_sound_list.get(), &playing_mutex);
  delete_all(finished_sound_list.get(), &finished_mutex);
}

void mix_playing_sounds(int16_t *left, int16_t *right)
{
  // The sums are ints because several 16-bit samples can add up beyond the 16-bit range before the
  // limiter compresses them.
  int sum_left = 0, sum_right = 0;
  pthread_mutex_lock(&playing_mutex);
  sound_node *node = playing_sound_list.get().get();
  while (node)
  {
    // The successor is read first because move_to_finished relinks this node's following pointer.
    sound_node *next = node->following();
    int16_t l = 0, r = 0;
    // A 0 from get_sample marks the node as done; its pair is not added.
    if (node->get_sample(&l, &r))
    {
      sum_left += l;
      sum_right += r;
    }
    else
      move_to_finished(node);
    node = next;
  }
  pthread_mutex_unlock(&playing_mutex);
  *left = (int16_t)soft_limit_sample(sum_left);
  *right = (int16_t)soft_limit_sample(sum_right);
}

void mixer_render(int16_t *out, int frames)
{
  // Frame i writes left to out[2i] and right to out[2i+1].
  for (int i = 0; i < frames; i++)
    mix_playing_sounds(&out[2 * i], &out[2 * i + 1]);
}

// Piecewise linear: a sum from -16384 to 16383 passes unchanged, and each doubling of range beyond
// gets half the previous slope. Example: 20000 gives (20000 >> 2) + 12288 = 17288, and 40000 gives
// 5000 + 16384 = 21384. From 262144 upward the output is pinned at 32767.
int soft_limit_sample(int a)
{
  if (a <= -262144)
    return -32767;
  if (a <= -131072)
    return (a >> 5) - 24575;
  if (a <= -65536)
    return (a >> 4) - 20480;
  if (a <= -32768)
    return (a >> 3) - 16384;
  if (a <= -16384)
    return (a >> 2) - 12288;
  if (a <= 16383)
    return a;
  if (a <= 32767)
    return (a >> 2) + 12288;
  if (a <= 65535)
    return (a >> 3) + 16384;
  if (a <= 131071)
    return (a >> 4) + 20480;
  if (a <= 262143)
    return (a >> 5) + 24576;
  return 32767;
}

// Each count walks its list under that list's own mutex.
int playing_sound_count() { return count_list(playing_sound_list.get(), &playing_mutex); }
int finished_sound_count() { return count_list(finished_sound_list.get(), &finished_mutex); }
