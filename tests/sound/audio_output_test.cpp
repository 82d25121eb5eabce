// The audio output against ALSA: a HOME whose .asoundrc makes the default
// device a file over the null device, so the mixed stream can be measured;
// a HOME without one has no output device at all.
#include <alsa/asoundlib.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "audio_output.h"
#include "mixer.h"
#include "sound_node.h"
#include "sound_test_support.h"

namespace
{
class AudioOutput : public SoundLogTest
{
 protected:
  std::string raw_path;
  void SetUp() override
  {
    SoundLogTest::SetUp();
    audio_enabled = 0;
    audio_startup_pending = 0;
    drain_sound_lists();
  }
  void TearDown() override
  {
    if (audio_enabled.load())
      stop_audio();
    release_audio();
    audio_startup_pending = 0;
    // The next test starts the audio library afresh, so it reads the device
    // configuration of its own HOME instead of this test's cached one.
    while (Pa_Terminate() == paNoError)
    {
    }
    snd_config_update_free_global();
    SoundLogTest::TearDown();
  }
  // HOME with a default device that writes the raw stream into raw_path.
  void use_file_device()
  {
    std::string home = dir.file("home");
    mkdir(home.c_str(), 0700);
    raw_path = dir.file("out.raw");
    write_file(home + "/.asoundrc", "pcm.!default {\n  type file\n  slave.pcm \"null\"\n  file \"" + raw_path +
                                        "\"\n  format \"raw\"\n}\n");
    setenv("HOME", home.c_str(), 1);
  }
  void use_no_device()
  {
    std::string home = dir.file("empty_home");
    mkdir(home.c_str(), 0700);
    setenv("HOME", home.c_str(), 1);
  }
  static void wait_for_first_callback()
  {
    for (int i = 0; i < 400 && audio_startup_pending.load(); i++)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
};

// One channel's peak of a raw 44100 Hz 16-bit stereo file, as sox sees it.
double sox_maximum_amplitude(const std::string &raw)
{
  std::string out = shell_output("sox -t raw -r 44100 -e signed -b 16 -c 2 '" + raw + "' -n stat");
  size_t at = out.find("Maximum amplitude:");
  if (at == std::string::npos)
    return -1;
  return atof(out.c_str() + at + 18);
}
}  // namespace

TEST_F(AudioOutput, CallbackMixesInterleavedPairsAndEndsOnceAudioIsOff)
{
  std::vector<int16_t> pcm = {1000, -2000, 3000, -4000};  // two stereo pairs
  audio_enabled = 1;
  audio_startup_pending = 1;
  play_sound<stereo_pcm_sound>(pcm.data(), (int)(pcm.size() * 2), nullptr);
  std::vector<int16_t> out(2 * 1024, 77);
  EXPECT_EQ(paContinue, audio_stream_callback(nullptr, out.data(), 1024, nullptr, 0, nullptr));
  EXPECT_EQ(0, audio_startup_pending.load());
  EXPECT_EQ((std::vector<int16_t>{1000, -2000, 3000, -4000, 0, 0}), std::vector<int16_t>(out.begin(), out.begin() + 6));
  EXPECT_EQ(0, out[2047]);

  audio_enabled = 0;
  EXPECT_EQ(paComplete, audio_stream_callback(nullptr, out.data(), 1024, nullptr, 0, nullptr));
  drain_sound_lists();
}

TEST_F(AudioOutput, NoDeviceLeavesAudioOffWithTheShortReport)
{
  use_no_device();
  play_sound<click_sound>();  // deleted at once: audio is off
  EXPECT_EQ(0, start_audio());
  EXPECT_EQ(0, audio_enabled.load());
  EXPECT_EQ(0, audio_startup_pending.load());
  EXPECT_TRUE(audio_stream == nullptr);
  EXPECT_TRUE(logged("Error in start_audio_internal() - no device available.\n")) << log();
  EXPECT_EQ(0, playing_sound_count());
}

TEST_F(AudioOutput, StopWhileOffOnlyLogs)
{
  stop_audio();
  EXPECT_TRUE(logged("Error in stop_audio(), audio not enabled.\n"));
  EXPECT_EQ(0, audio_enabled.load());
}

TEST_F(AudioOutput, StartTwiceIsRefusedAndTheStreamKeepsRunning)
{
  use_file_device();
  ASSERT_EQ(1, start_audio()) << log();
  ASSERT_TRUE(audio_stream != nullptr);
  EXPECT_TRUE(logged("Requested output latency = "));
  EXPECT_TRUE(logged("1024 frames per buffer.\n."));
  // Before the first callback the start is "in progress"; a fast audio
  // thread may already have run it, which makes it "already enabled".
  EXPECT_EQ(0, start_audio());
  EXPECT_TRUE(logged("Error in start_audio(), startup already in progress.\n") ||
              logged("Error in start_audio(), audio already enabled.\n"));
  wait_for_first_callback();
  EXPECT_EQ(0, audio_startup_pending.load());
  EXPECT_EQ(0, start_audio());
  EXPECT_TRUE(logged("Error in start_audio(), audio already enabled.\n"));
  EXPECT_EQ(1, Pa_IsStreamActive(audio_stream));
}

TEST_F(AudioOutput, PlayedSoundReachesTheDeviceAndStopSilencesTheRest)
{
  use_file_device();
  ASSERT_EQ(1, start_audio()) << log();
  // A quarter of full scale for a fifth of a second.
  static std::vector<int16_t> pcm(2 * 8820, 8192);
  play_sound<stereo_pcm_sound>(pcm.data(), (int)(pcm.size() * 2), nullptr);
  for (int i = 0; i < 400 && playing_sound_count() > 0; i++)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(0, playing_sound_count());
  stop_audio();
  EXPECT_EQ(0, audio_enabled.load());
  EXPECT_TRUE(audio_stream == nullptr);
  EXPECT_EQ(0, finished_sound_count());

  double peak = sox_maximum_amplitude(raw_path);
  EXPECT_NEAR(8192.0 / 32768.0, peak, 0.001) << read_file(raw_path).size();

  // Off again: a new sound is deleted unplayed and the callback says complete.
  play_sound<stereo_pcm_sound>(pcm.data(), (int)(pcm.size() * 2), nullptr);
  EXPECT_EQ(0, playing_sound_count());
  std::vector<int16_t> out(2 * 16);
  EXPECT_EQ(paComplete, audio_stream_callback(nullptr, out.data(), 16, nullptr, 0, nullptr));
}

// Switched off before the device ever asked for a buffer: the next start
// is not taken for one still under way.
TEST_F(AudioOutput, StopBeforeTheFirstCallbackLetsAudioStartAgain)
{
  use_file_device();
  ASSERT_EQ(1, start_audio()) << log();
  audio_startup_pending = 1;  // as when no callback has run yet
  stop_audio();
  EXPECT_EQ(0, audio_startup_pending.load());
  EXPECT_EQ(1, start_audio()) << log();
  EXPECT_FALSE(logged("startup already in progress"));
}

TEST_F(AudioOutput, ReleaseClosesTheStreamButLeavesAudioEnabled)
{
  use_file_device();
  ASSERT_EQ(1, start_audio());
  release_audio();
  EXPECT_TRUE(audio_stream == nullptr);
  EXPECT_EQ(1, audio_enabled.load());
  release_audio();  // nothing left to release
  audio_enabled = 0;
}
