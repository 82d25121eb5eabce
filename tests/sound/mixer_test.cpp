// The sound nodes and the mixer, rendered into buffers without a device.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

#include "mixer.h"
#include "sound_node.h"

namespace
{
// Audio on for the test so queued nodes stay; everything drained after.
class Mixer : public ::testing::Test
{
 protected:
  void SetUp() override
  {
    audio_enabled = 0;
    drain_sound_lists();
    audio_enabled = 1;
  }
  void TearDown() override
  {
    audio_enabled = 0;
    drain_sound_lists();
  }
  // Renders n frames; returns the left channel (and the right through *right).
  static std::vector<int> render(int n, std::vector<int> *right = nullptr)
  {
    std::vector<int16_t> buffer(2 * n);
    mixer_render(buffer.data(), n);
    std::vector<int> left(n);
    if (right)
      right->assign(n, 0);
    for (int i = 0; i < n; i++)
    {
      left[i] = buffer[2 * i];
      if (right)
        (*right)[i] = buffer[2 * i + 1];
    }
    return left;
  }
  // Index one past the last non-zero value.
  static int heard_length(const std::vector<int> &v)
  {
    int n = 0;
    for (int i = 0; i < (int)v.size(); i++)
      if (v[i] != 0)
        n = i + 1;
    return n;
  }
};

// A constant PCM block of count samples (mono) or pairs (stereo).
std::vector<int16_t> constant_pcm(int count, int16_t value) { return std::vector<int16_t>(count, value); }

// A node whose destruction records the thread it happened on.
std::atomic<int> probe_deleted{0};
std::thread::id probe_deleted_on;
class probe_sound : public sound_node
{
 public:
  explicit probe_sound(int samples) : left(samples) {}
  ~probe_sound() override
  {
    probe_deleted_on = std::this_thread::get_id();
    probe_deleted++;
  }
  int get_sample(int16_t *l, int16_t *r) override
  {
    *l = 100;
    *r = -100;
    return --left > 0;
  }
  int left;
};
}  // namespace

TEST(SoftLimiter, BandsMeetAndClampAtTheEnds)
{
  struct
  {
    int in, out;
  } cases[] = {
      {0, 0},           {16383, 16383},   {-16383, -16383}, {16384, 16384},  {-16384, -16384},
      {32767, 20479},   {-32767, -20480}, {32768, 20480},   {-32768, -20480}, {65534, 24575},
      {65535, 24575},   {-65535, -24576}, {65536, 24576},   {-65536, -24576}, {131071, 28671},
      {131072, 28672},  {-131072, -28671}, {262143, 32767}, {-262143, -32767}, {262144, 32767},
      {-262144, -32767}, {2000000000, 32767}, {-2000000000, -32767},
  };
  for (auto &c : cases)
    EXPECT_EQ(c.out, soft_limit_sample(c.in)) << "input " << c.in;
  // Monotonic across every band edge.
  int previous = soft_limit_sample(-300000);
  for (int a = -300000; a <= 300000; a += 7)
  {
    int v = soft_limit_sample(a);
    ASSERT_GE(v, previous) << a;
    ASSERT_LE(v, 32767);
    ASSERT_GE(v, -32767);
    previous = v;
  }
}

TEST_F(Mixer, SilenceWithNothingPlaying)
{
  int16_t l = 5, r = 5;
  mix_playing_sounds(&l, &r);
  EXPECT_EQ(0, l);
  EXPECT_EQ(0, r);
}

TEST_F(Mixer, ClickIsAboutEightMillisecondsOfFadingNoise)
{
  play_sound<click_sound>();
  std::vector<int> right;
  std::vector<int> left = render(400, &right);
  EXPECT_EQ(left, right);
  EXPECT_EQ(351, heard_length(left));
  EXPECT_EQ(0, playing_sound_count());
  EXPECT_EQ(1, finished_sound_count());
  int early = 0, late = 0;
  for (int i = 0; i < 50; i++)
  {
    early = std::max(early, std::abs(left[i]));
    late = std::max(late, std::abs(left[300 + i]));
  }
  EXPECT_GT(early, 1000);
  EXPECT_LT(late, early / 4);
  // Every click sounds the same.
  drain_sound_lists();
  play_sound<click_sound>();
  EXPECT_EQ(left, render(400));
}

TEST_F(Mixer, BumpTurnsPastTheLimitAndLastsFifteenMilliseconds)
{
  play_sound<bump_sound>();
  std::vector<int> v = render(700);
  EXPECT_EQ(660, heard_length(v));
  EXPECT_EQ(74, v[0]);
  EXPECT_EQ(8214, v[110]);  // first turn, after 111 samples
  EXPECT_EQ(8140, v[111]);
  EXPECT_EQ(-8214, v[332]);  // back up 222 samples later
  EXPECT_EQ(-8140, v[333]);
  EXPECT_EQ(8214, v[554]);  // a period of 444
  EXPECT_EQ(8214, *std::max_element(v.begin(), v.end()));
  EXPECT_EQ(-8214, *std::min_element(v.begin(), v.end()));
}

TEST_F(Mixer, NoiseLastsItsDurationWithinTwelveBits)
{
  play_sound<noise_sound>(10);  // 441 computed, 440 heard
  std::vector<int> right;
  std::vector<int> left = render(500, &right);
  EXPECT_LE(heard_length(left), 440);
  EXPECT_GT(heard_length(left), 430);
  EXPECT_NE(left, right);
  for (int i = 0; i < 500; i++)
  {
    EXPECT_GE(left[i], -2048);
    EXPECT_LE(left[i], 2047);
  }
  EXPECT_EQ(0, playing_sound_count());
}

TEST_F(Mixer, FullScaleSoundsAreLimited)
{
  std::vector<int16_t> high = constant_pcm(4, 32767), low = constant_pcm(4, -32768), low2 = constant_pcm(4, -32767);
  play_sound<mono_pcm_sound>(high.data(), 8, nullptr);
  play_sound<mono_pcm_sound>(high.data(), 8, nullptr);
  EXPECT_EQ(24575, render(1)[0]);  // sum 65534
  drain_sound_lists();
  audio_enabled = 0;
  drain_sound_lists();
  audio_enabled = 1;
  play_sound<mono_pcm_sound>(low.data(), 8, nullptr);
  play_sound<mono_pcm_sound>(low2.data(), 8, nullptr);
  EXPECT_EQ(-24576, render(1)[0]);  // sum -65535
  for (int i = 0; i < 7; i++)
    play_sound<mono_pcm_sound>(low.data(), 8, nullptr);
  EXPECT_EQ(-32767, render(1)[0]);  // far below -262144
}

TEST_F(Mixer, PcmIgnoresTrailingPartialSamples)
{
  // Little-endian bytes: mono 1000, 2000 and one stray byte; stereo pairs
  // (300, -300), (400, -400) and half a pair.
  static const unsigned char mono_bytes[] = {0xE8, 0x03, 0xD0, 0x07, 0x55};
  alignas(2) unsigned char mono[6] = {};
  std::copy(mono_bytes, mono_bytes + 5, mono);
  play_sound<mono_pcm_sound>((const int16_t *)mono, 5, nullptr);
  std::vector<int> right;
  std::vector<int> left = render(4, &right);
  EXPECT_EQ((std::vector<int>{1000, 2000, 0, 0}), left);
  EXPECT_EQ(left, right);

  int16_t stereo[6] = {300, -300, 400, -400, 999, 0};
  play_sound<stereo_pcm_sound>(stereo, 11, nullptr);
  left = render(4, &right);
  EXPECT_EQ((std::vector<int>{300, 400, 0, 0}), left);
  EXPECT_EQ((std::vector<int>{-300, -400, 0, 0}), right);
}

TEST_F(Mixer, ClickWhileAudioIsOffIsDeletedAtOnce)
{
  audio_enabled = 0;
  play_sound<click_sound>();
  play_sound<bump_sound>();
  EXPECT_EQ(0, playing_sound_count());
  EXPECT_EQ(0, finished_sound_count());
  EXPECT_EQ(0, heard_length(render(10)));
}

TEST_F(Mixer, FinishedNodesMoveOnTheAudioThreadAndDieOnTheQueueingThread)
{
  probe_deleted = 0;
  play_sound<probe_sound>(3);
  std::thread audio([] {
    std::vector<int16_t> buffer(2 * 16);
    mixer_render(buffer.data(), 16);
    EXPECT_EQ(100, buffer[0]);
    EXPECT_EQ(-100, buffer[1]);
    EXPECT_EQ(0, buffer[4]);  // the call that reports the end is not heard
  });
  audio.join();
  EXPECT_EQ(0, probe_deleted.load());
  EXPECT_EQ(0, playing_sound_count());
  EXPECT_EQ(1, finished_sound_count());
  play_sound<click_sound>();  // queueing the next sound drains the finished list
  EXPECT_EQ(1, probe_deleted.load());
  EXPECT_EQ(std::this_thread::get_id(), probe_deleted_on);
  EXPECT_EQ(0, finished_sound_count());
  EXPECT_EQ(1, playing_sound_count());
}

// The playing list is newest first: the node that ends sits at its head,
// in the middle or at its tail, and only that node leaves it.
TEST_F(Mixer, AnEndingNodeLeavesTheOthersAroundItPlaying)
{
  for (int short_one = 0; short_one < 3; short_one++)
  {
    probe_deleted = 0;
    for (int i = 0; i < 3; i++)
      play_sound<probe_sound>(i == short_one ? 2 : 100);
    render(8);
    EXPECT_EQ(2, playing_sound_count()) << "short node queued " << short_one;
    EXPECT_EQ(1, finished_sound_count()) << "short node queued " << short_one;
    EXPECT_EQ(0, probe_deleted.load()) << "short node queued " << short_one;
    // Both left still play: each adds its 100.
    EXPECT_EQ(200, render(1)[0]) << "short node queued " << short_one;
    audio_enabled = 0;
    drain_sound_lists();
    audio_enabled = 1;
  }
}

TEST_F(Mixer, PlayoutCountReturnsToZeroAfterTheDrain)
{
  sound_playout_lock lock;
  sound_playout_lock_init(&lock);
  std::vector<int16_t> pcm = constant_pcm(8, 10);
  play_sound<mono_pcm_sound>(pcm.data(), 16, &lock);
  play_sound<stereo_pcm_sound>(pcm.data(), 16, &lock);
  EXPECT_EQ(2, sound_playout_count(&lock));
  EXPECT_EQ(20, render(1)[0]);
  render(10);
  EXPECT_EQ(2, finished_sound_count());
  EXPECT_EQ(2, sound_playout_count(&lock));  // finished but not yet deleted
  drain_sound_lists();
  EXPECT_EQ(0, sound_playout_count(&lock));
  pthread_mutex_destroy(&lock.mutex);
}

// Queueing and draining on this thread while another mixes: the lists stay
// consistent and every node is deleted exactly once (the sanitizers watch).
TEST_F(Mixer, QueueingWhileTheAudioThreadMixes)
{
  std::atomic<int> stop{0};
  std::thread audio([&] {
    std::vector<int16_t> buffer(2 * 64);
    while (!stop)
      mixer_render(buffer.data(), 64);
  });
  for (int i = 0; i < 2000; i++)
  {
    if (i % 3 == 0)
      play_sound<bump_sound>();
    else
      play_sound<click_sound>();
  }
  stop = 1;
  audio.join();
  audio_enabled = 0;
  drain_sound_lists();
  EXPECT_EQ(0, playing_sound_count());
  EXPECT_EQ(0, finished_sound_count());
}
