// The sound cache and the "sound" tag over Ogg Vorbis files that sox makes,
// and the soundpack's update round against Python's http.server.
// Index, in file order: the "sound" tag (playouts, the custom copy,
// unusable and missing files, the read limit, made-up names, the record
// cap, unsafe names); the decoder and its fades; the update round (the
// soundpack fetched, a bad last line, stopped rounds, something at the lock
// or temporary name).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "http_file_server.h"
#include "config_dir.h"
#include "file_helpers.h"
#include "mixer.h"
#include "decoded_sound.h"
#include "sound_test_support.h"
#include "soundpack.h"

namespace
{
// A configuration directory of our own (HOME/.Brenmoor) with audio "on" so
// queued sounds stay in the playing list; nothing reaches a device.
class Soundpack : public SoundLogTest
{
 protected:
  std::string config;
  void SetUp() override
  {
    SoundLogTest::SetUp();
    std::string home = dir.file("home");
    mkdir(home.c_str(), 0700);
    setenv("HOME", home.c_str(), 1);
    ASSERT_EQ(1, zorv_client_set_up_config_directory("Brenmoor"));
    config = zorv_client_get_config_directory();
    ASSERT_EQ(home + "/.Brenmoor", config);
    audio_enabled = 0;
    drain_sound_lists();
    audio_enabled = 1;
  }
  void TearDown() override
  {
    audio_enabled = 0;
    drain_sound_lists();
    SoundLogTest::TearDown();
  }
  // An Ogg Vorbis file of a sine tone made by sox.
  static void make_ogg(const std::string &path, double seconds, int rate = 44100, int channels = 1)
  {
    system(("mkdir -p \"$(dirname '" + path + "')\"").c_str());
    std::string command = "sox -q -n -r " + std::to_string(rate) + " -c " + std::to_string(channels) + " '" + path +
                          "' synth " + std::to_string(seconds) + " sine 440 vol 0.5";
    ASSERT_EQ(0, system(command.c_str())) << command;
  }
  std::string pack(const std::string &name) { return config + "/soundpack/" + name; }
  // Plays the mixer forward until nothing is playing.
  static void play_out()
  {
    std::vector<int16_t> buffer(2 * 1024);
    for (int i = 0; i < 2000 && playing_sound_count() > 0; i++)
      mixer_render(buffer.data(), 1024);
  }
};
}  // namespace

TEST_F(Soundpack, TagPlaysItsFirstWordAndAllowsThreePlayoutsAtATime)
{
  make_ogg(pack("combat/hit.ogg"), 0.2);
  zorv_soundpack::parse_audio_tag("combat/hit and more words");
  EXPECT_EQ(1, playing_sound_count()) << log();
  EXPECT_TRUE(logged("zorv_soundpack::get_sound_data() - loaded sound 'soundpack/combat/hit.ogg'.\n"));
  EXPECT_TRUE(logged("unable to open custom soundpack file 'soundpack/combat/hit.ogg'"));
  sound_record *record = zorv_soundpack::get_sound_data("combat/hit");
  ASSERT_TRUE(record != nullptr);
  EXPECT_STREQ("soundpack/combat/hit.ogg", record->key);
  EXPECT_EQ(SOUND_LOADED, record->state);
  EXPECT_EQ(1, record->channels);
  EXPECT_EQ(8820 * 2, record->byte_size);
  EXPECT_EQ(0, record->data[0]);  // faded in and out
  EXPECT_EQ(0, record->data[record->byte_size / 2 - 1]);

  zorv_soundpack::parse_audio_tag("combat/hit");
  zorv_soundpack::parse_audio_tag("combat/hit\tx");
  EXPECT_EQ(3, sound_playout_count(&record->playout_lock));
  zorv_soundpack::parse_audio_tag("combat/hit");
  EXPECT_EQ(3, playing_sound_count());
  EXPECT_TRUE(logged("zorv_soundpack::parse_audio_tag() - too many simultaneous playouts of "
                     "'soundpack/combat/hit.ogg'\n"));
  play_out();
  zorv_soundpack::parse_audio_tag("combat/hit");
  EXPECT_EQ(1, sound_playout_count(&record->playout_lock));
  EXPECT_EQ(1, playing_sound_count());
}

TEST_F(Soundpack, CustomCopyTakesPrecedenceByTheNameAfterTheFirstSlash)
{
  make_ogg(pack("combat/kick.ogg"), 0.1);
  make_ogg(pack("custom/kick.ogg"), 0.1, 44100, 2);
  make_ogg(pack("custom/b/c.ogg"), 0.1);
  sound_record *kick = zorv_soundpack::get_sound_data("combat/kick");
  ASSERT_TRUE(kick != nullptr);
  EXPECT_EQ(SOUND_LOADED_CUSTOM, kick->state);
  EXPECT_EQ(2, kick->channels);
  EXPECT_TRUE(logged("zorv_soundpack::get_sound_data() - got custom sound 'combat/kick'.\n"));
  sound_record *abc = zorv_soundpack::get_sound_data("a/b/c");
  ASSERT_TRUE(abc != nullptr);
  EXPECT_EQ(SOUND_LOADED_CUSTOM, abc->state);
  zorv_soundpack::parse_audio_tag("combat/kick");
  EXPECT_EQ(1, playing_sound_count());

  // A broken custom file falls back to the soundpack's copy.
  write_file(pack("custom/bell.ogg"), "not an ogg file");
  make_ogg(pack("misc/bell.ogg"), 0.1);
  sound_record *bell = zorv_soundpack::get_sound_data("misc/bell");
  ASSERT_TRUE(bell != nullptr);
  EXPECT_EQ(SOUND_LOADED, bell->state);
}

TEST_F(Soundpack, UnusableFilesAreTriedOnceAndMissingOnesEveryTime)
{
  make_ogg(pack("slow.ogg"), 0.1, 22050);
  make_ogg(pack("surround.ogg"), 0.1, 44100, 6);
  make_ogg(pack("long.ogg"), 11, 44100, 2);
  write_file(pack("text.ogg"), "plain text, not Ogg");
  struct
  {
    const char *name, *message;
  } cases[] = {
      {"slow", "had unusable sample rate 22050.\n"},
      {"surround", "had unusable channel count 6.\n"},
      {"long", "exceeds available decode space.\n"},
      {"text", "bad file format for '"},
  };
  for (auto &c : cases)
  {
    EXPECT_TRUE(zorv_soundpack::get_sound_data(c.name) == nullptr) << c.name;
    EXPECT_TRUE(zorv_soundpack::get_sound_data(c.name) == nullptr) << c.name;
    EXPECT_EQ(1, count_logged(c.message)) << c.name << "\n" << log();
    zorv_soundpack::parse_audio_tag(c.name);
  }
  EXPECT_EQ(0, playing_sound_count());
  EXPECT_EQ(4, count_logged("failed decode.\n"));

  EXPECT_TRUE(zorv_soundpack::get_sound_data("nowhere") == nullptr);
  EXPECT_TRUE(zorv_soundpack::get_sound_data("nowhere") == nullptr);
  EXPECT_EQ(2, count_logged("zorv_soundpack::get_sound_data() - file 'soundpack/nowhere.ogg' not found.\n"));
  make_ogg(pack("nowhere.ogg"), 0.1);  // arrives later: found at the next request
  EXPECT_TRUE(zorv_soundpack::get_sound_data("nowhere") != nullptr);
}

// A sound file is read up to 64 MiB: a few seconds of noise (far over
// 64 KB, as most of a real soundpack is) play, and so does a file of
// exactly 64 MiB (a short sound followed by zeros); a byte more is not read.
TEST_F(Soundpack, SoundFilesUpToTheirReadLimitPlay)
{
  std::string noise = pack("weather/storm.ogg");
  system(("mkdir -p '" + config + "/soundpack/weather'").c_str());
  std::string command = "sox -q -n -r 44100 -c 2 -C 10 '" + noise + "' synth 9 whitenoise vol 0.5";
  ASSERT_EQ(0, system(command.c_str())) << command;
  struct stat info;
  ASSERT_EQ(0, stat(noise.c_str(), &info));
  ASSERT_GT(info.st_size, 2 * 64 * 1024);
  zorv_soundpack::parse_audio_tag("weather/storm");
  EXPECT_EQ(1, playing_sound_count()) << log();
  sound_record *storm = zorv_soundpack::get_sound_data("weather/storm");
  ASSERT_TRUE(storm != nullptr);
  EXPECT_EQ(SOUND_LOADED, storm->state);
  EXPECT_EQ(9 * 44100 * 2 * 2, storm->byte_size);

  const long long limit = 64LL * 1024 * 1024;
  struct size_case
  {
    const char *name;
    long long size;
    bool played;
  } cases[] = {{"exact", limit, true}, {"over", limit + 1, false}};
  for (const size_case &c : cases)
  {
    SCOPED_TRACE(c.name);
    std::string path = pack(std::string("padded/") + c.name + ".ogg");
    make_ogg(path, 0.1);
    ASSERT_EQ(0, truncate(path.c_str(), c.size));
    sound_record *record = zorv_soundpack::get_sound_data((std::string("padded/") + c.name).c_str());
    EXPECT_EQ(c.played, record != nullptr) << log();
    if (record)
    {
      EXPECT_EQ(SOUND_LOADED, record->state);
      EXPECT_EQ(4410 * 2, record->byte_size);
    }
  }
}

TEST_F(Soundpack, NamesTheGameMakesUpLeaveNoRecords)
{
  make_ogg(pack("real.ogg"), 0.1);
  ASSERT_TRUE(zorv_soundpack::get_sound_data("real") != nullptr);
  int records = sound_record_count();
  zorv_set_log_level(0);  // each miss is a log line of its own at level 1
  long before = resident_memory_kib();
  for (int i = 0; i < 20000; i++)
    zorv_soundpack::parse_audio_tag(("made-up/name" + std::to_string(i) + " x").c_str());
  long grown = resident_memory_kib() - before;
  zorv_set_log_level(3);
  // None is added. A cache an earlier test filled with unusable records
  // may give one up to a look-up, so the count can only fall.
  EXPECT_LE(sound_record_count(), records);
  EXPECT_NE(nullptr, zorv_soundpack::get_sound_data("real"));
  if (TEST_MEMORY_FIGURES_HOLD)
  {
    EXPECT_LT(grown, 4 * 1024) << "KiB grown";
  }
  // The sound that exists still plays, found in the short list.
  zorv_soundpack::parse_audio_tag("real");
  EXPECT_EQ(1, playing_sound_count());
}

TEST_F(Soundpack, UnusableRecordsMakeRoomWithinTheCap)
{
  ASSERT_EQ(0, system(("mkdir -p '" + pack("broken") + "'").c_str()));
  for (int i = 0; i < SOUND_RECORD_MAX + 50; i++)
    write_file(pack("broken/" + std::to_string(i) + ".ogg"), "not an ogg file");
  zorv_set_log_level(0);
  for (int i = 0; i < SOUND_RECORD_MAX + 50; i++)
    EXPECT_TRUE(zorv_soundpack::get_sound_data(("broken/" + std::to_string(i)).c_str()) == nullptr);
  zorv_set_log_level(3);
  EXPECT_LE(sound_record_count(), SOUND_RECORD_MAX);
  make_ogg(pack("after.ogg"), 0.1);
  sound_record *after = zorv_soundpack::get_sound_data("after");
  ASSERT_TRUE(after != nullptr);
  EXPECT_EQ(SOUND_LOADED, after->state);
  EXPECT_LE(sound_record_count(), SOUND_RECORD_MAX);
  EXPECT_FALSE(logged("sound cache full"));
}

TEST_F(Soundpack, UnsafeNamesNeverBecomePaths)
{
  make_ogg(config + "/escape.ogg", 0.1);  // where soundpack/../escape.ogg would lead
  make_ogg("/tmp/brenmoor-abs-" + std::to_string(getpid()) + ".ogg", 0.1);
  int records = sound_record_count();
  std::string absolute = "/tmp/brenmoor-abs-" + std::to_string(getpid());
  const char *names[] = {"../escape", absolute.c_str(), "a//b", "./x", "x/..", "back\\slash", "", nullptr};
  for (const char *name : names)
  {
    EXPECT_TRUE(zorv_soundpack::get_sound_data(name) == nullptr) << (name ? name : "(null)");
    zorv_soundpack::parse_audio_tag(name);
  }
  zorv_soundpack::parse_audio_tag(" leading-blank");
  unlink((absolute + ".ogg").c_str());
  EXPECT_EQ(records, sound_record_count());
  EXPECT_EQ(0, playing_sound_count());
  // Each tag's data is named once (a tag the game repeats is counted).
  EXPECT_EQ(9, count_logged("zorv_soundpack::parse_audio_tag - no sound available for")) << log();
  EXPECT_TRUE(logged("zorv_soundpack::parse_audio_tag - no sound available for ' leading-blank'\n")) << log();
}

TEST_F(Soundpack, DecoderResultsAndFades)
{
  make_ogg(pack("one.ogg"), 1.0);
  zorv_decoded_sound s = {nullptr, 0, 0, 0};
  EXPECT_EQ(OGG_DECODE_TOO_LARGE, zorv_ogg_decode_from_file_to_memory(pack("one.ogg").c_str(), 1023, &s));
  EXPECT_EQ(OGG_DECODE_CANNOT_OPEN, zorv_ogg_decode_from_file_to_memory(pack("none.ogg").c_str(), 100000, &s));
  write_file(pack("bad.ogg"), std::string(5000, 'x'));
  EXPECT_EQ(OGG_DECODE_BAD_STREAM, zorv_ogg_decode_from_file_to_memory(pack("bad.ogg").c_str(), 100000, &s));
  EXPECT_EQ(OGG_DECODE_TOO_LARGE, zorv_ogg_decode_from_file_to_memory(pack("one.ogg").c_str(), 88199, &s));
  ASSERT_EQ(OGG_DECODE_OK, zorv_ogg_decode_from_file_to_memory(pack("one.ogg").c_str(), 88200, &s));
  EXPECT_EQ(88200, s.byte_size);
  EXPECT_EQ(44100, s.sample_rate);
  EXPECT_EQ(1, s.channels);

  // 1 ms at 4000 Hz stereo: n = 8 interleaved samples.
  zorv_decoded_sound f = {std::make_unique<int16_t[]>(40), 80, 4000, 2};
  std::fill(f.data.get(), f.data.get() + 40, (int16_t)1000);
  zorv_sound_fade_in(&f, 1);
  zorv_sound_fade_out(&f, 1);
  std::vector<int16_t> pcm(f.data.get(), f.data.get() + 40);
  std::vector<int16_t> expected = {0, 125, 250, 375, 500, 625, 750, 875};
  EXPECT_EQ(expected, std::vector<int16_t>(pcm.begin(), pcm.begin() + 8));
  EXPECT_EQ(1000, pcm[8]);
  EXPECT_EQ(1000, pcm[31]);
  EXPECT_EQ((std::vector<int16_t>{875, 750, 625, 500, 375, 250, 125, 0}),
            std::vector<int16_t>(pcm.begin() + 32, pcm.end()));
  // A fade longer than the sound (11 ms > 20 frames) does nothing.
  zorv_sound_fade_in(&f, 11);
  EXPECT_EQ(pcm, std::vector<int16_t>(f.data.get(), f.data.get() + 40));
}

TEST_F(Soundpack, UpdateRoundFetchesTheSoundpackAndLeavesCustomAndLockAlone)
{
  std::string www = dir.file("www");
  make_ogg(www + "/soundpack/combat/slash.ogg", 0.1);
  write_file(www + "/soundpack/custom/mine.ogg", "theirs");
  write_file(www + "/soundpack/download.lck", "x");
  std::string slash = read_file(www + "/soundpack/combat/slash.ogg");
  std::string h = "00112233445566778899aabbccddeeff";
  std::string list = h + " " + std::to_string(slash.size()) + " combat/slash.ogg\n" + h + " 6 custom/mine.ogg\n" +
                     h + " 1 download.lck\n" + h + " 6 ../escape.ogg\n";
  ASSERT_TRUE(write_compressed_list(www + "/soundpack/file_manifest_audio.txt.gz", list, "gzip"));
  system(("mkdir -p '" + pack("custom") + "'").c_str());
  write_file(pack("custom/mine.ogg"), "mine!!");
  http_file_server server(www, dir.path());
  ASSERT_NE(0, server.port);
  zorv_soundpack::set_web_server("127.0.0.1", server.port);

  EXPECT_EQ(21600000, zorv_soundpack::run_update_round()) << log();
  EXPECT_TRUE(logged("Soundpack update success, sleeping six hours.\n"));
  EXPECT_TRUE(logged("1/1 files successfully updated.\n")) << log();
  EXPECT_EQ(slash, read_file(pack("combat/slash.ogg")));
  EXPECT_EQ("mine!!", read_file(pack("custom/mine.ogg")));
  EXPECT_EQ("", read_file(pack("download.lck")));
  EXPECT_FALSE(zorv_file_exists((config + "/escape.ogg").c_str()));
  EXPECT_TRUE(zorv_file_exists(pack("update_manifest.lst").c_str()));
  zorv_soundpack::parse_audio_tag("combat/slash");
  EXPECT_EQ(1, playing_sound_count());

  // Another process holds the lock: the round waits ten minutes.
  std::string held = dir.file("held");
  std::string command = "python3 -c \"import fcntl,os,sys,time; f=open(sys.argv[1],'a'); "
                        "fcntl.lockf(f, fcntl.LOCK_EX); open(sys.argv[2],'w').write('1'); time.sleep(120)\" '" +
                        pack("download.lck") + "' '" + held + "' >/dev/null 2>&1 & echo $!";
  std::string pid = shell_output(command);
  for (int i = 0; i < 3000 && read_file(held).empty(); i++)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_FALSE(read_file(held).empty()) << "the lock holder never started";
  EXPECT_EQ(600000, zorv_soundpack::run_update_round());
  EXPECT_TRUE(logged("Soundpack update already in progress, doing nothing.\n"));
  pid_t holder = atoi(pid.c_str());
  ASSERT_GT(holder, 0);
  kill(holder, SIGTERM);
  for (int i = 0; i < 500 && kill(holder, 0) == 0; i++)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));

  // Nothing listening: the round fails and retries in ten minutes.
  zorv_soundpack::set_web_server("127.0.0.1", 1);
  EXPECT_EQ(600000, zorv_soundpack::run_update_round());
  EXPECT_TRUE(logged("Soundpack update failed?  Trying again in ten minutes.\n"));
}

// A list whose last line is bad and has no line feed fails the round; the
// bad line reaches the log with its control bytes escaped.
TEST_F(Soundpack, BadLastLineFailsTheRound)
{
  std::string www = dir.file("www");
  std::string h = "00112233445566778899aabbccddeeff";
  system(("mkdir -p '" + www + "/soundpack'").c_str());
  ASSERT_TRUE(write_compressed_list(www + "/soundpack/file_manifest_audio.txt.gz",
                                    h + " 6 combat/a.ogg\n" + h + " \x1b[31m", "gzip"));
  http_file_server server(www, dir.path());
  ASSERT_NE(0, server.port);
  zorv_soundpack::set_web_server("127.0.0.1", server.port);
  EXPECT_EQ(600000, zorv_soundpack::run_update_round()) << log();
  EXPECT_TRUE(logged("Soundpack update failed?  Trying again in ten minutes.\n"));
  EXPECT_FALSE(logged("Soundpack update success"));
  EXPECT_TRUE(logged(h + " \\x1b[31m\n")) << log();
  EXPECT_EQ(std::string::npos, log().find('\x1b'));
  EXPECT_EQ(1u, server.requests().size());
}

// A list whose entries (each within its own cap) add up to more than the
// soundpack may keep, and a manifest that cannot be saved: each round stops
// with a line in the log and one notice for the screen, fetches nothing but
// the list, and the next round comes in ten minutes.
TEST_F(Soundpack, StoppedRoundsLeaveOneNoticeForTheScreen)
{
  std::string www = dir.file("www");
  std::string h = "00112233445566778899aabbccddeeff";
  system(("mkdir -p '" + www + "/soundpack'").c_str());
  ASSERT_TRUE(write_compressed_list(www + "/soundpack/file_manifest_audio.txt.gz",
                                    h + " 600000000 a.ogg\n" + h + " 600000000 b.ogg\n", "gzip"));
  http_file_server server(www, dir.path());
  ASSERT_NE(0, server.port);
  zorv_soundpack::set_web_server("127.0.0.1", server.port);
  zorv_set_log_level(1);
  const std::string stop =
      "The listed files would take 1200000000 bytes in all, more than the 1073741824 allowed.  Stopping the update.";
  char text[512];
  EXPECT_EQ(0, zorv_soundpack::take_notice(text, sizeof text));
  for (int round = 0; round < 2; round++)
  {
    EXPECT_EQ(600000, zorv_soundpack::run_update_round()) << log();
    EXPECT_EQ(round + 1, count_logged("Soundpack update stopped: " + stop + "\n")) << log();
    // The same stop again is not shown again.
    EXPECT_EQ(round == 0, zorv_soundpack::take_notice(text, sizeof text));
    if (round == 0)
    {
      EXPECT_EQ("Soundpack update stopped: " + stop + "  The game goes on without the missing sounds.\n",
                std::string(text));
    }
    EXPECT_EQ(0, zorv_soundpack::take_notice(text, sizeof text));
  }
  EXPECT_EQ(2u, server.requests().size());
  EXPECT_FALSE(zorv_file_exists(pack("a.ogg").c_str()));

  // A manifest that cannot be written: the sound is in place, the round
  // stops with its notice, and the process is still here to say so.
  make_ogg(www + "/soundpack/a.ogg", 0.1);
  std::string a = read_file(www + "/soundpack/a.ogg");
  ASSERT_TRUE(write_compressed_list(www + "/soundpack/file_manifest_audio.txt.gz",
                                    h + " " + std::to_string(a.size()) + " a.ogg\n", "gzip"));
  ASSERT_EQ(0, mkdir(pack("update_manifest.lst").c_str(), 0700));
  write_file(pack("update_manifest.lst/keep"), "");
  EXPECT_EQ(600000, zorv_soundpack::run_update_round()) << log();
  EXPECT_TRUE(logged("Soundpack update stopped: Error - unable to save manifest file.  Stopping the update.\n"));
  ASSERT_EQ(1, zorv_soundpack::take_notice(text, sizeof text));
  EXPECT_EQ(0u, std::string(text).find("Soundpack update stopped: Error - unable to save manifest file."));
  EXPECT_EQ(a, read_file(pack("a.ogg")));
  zorv_set_log_level(3);
}

// A FIFO (or anything but a file) at the lock's or the temporary file's
// name stops every round the same way: the round never waits on it, leaves
// it as it is, and the player is told once which file and why.
TEST_F(Soundpack, SomethingAtTheLockOrTemporaryNameIsToldOnce)
{
  zorv_soundpack::set_web_server("127.0.0.1", 1);
  ASSERT_EQ(0, system(("mkdir -p '" + pack("tmp") + "'").c_str()));
  char text[512];
  while (zorv_soundpack::take_notice(text, sizeof text))
  {
  }
  for (const std::string &name : {std::string("download.lck"), std::string("tmp/update.tmp")})
  {
    SCOPED_TRACE(name);
    ASSERT_EQ(0, mkfifo(pack(name).c_str(), 0600));
    for (int round = 0; round < 2; round++)
    {
      EXPECT_EQ(600000, zorv_soundpack::run_update_round()) << log();
      EXPECT_EQ(round == 0, zorv_soundpack::take_notice(text, sizeof text));
      if (round == 0)
      {
        EXPECT_EQ("Soundpack updates cannot run: '" + pack(name) +
                      "' cannot be used: it is a named pipe (FIFO), not a regular file.\n",
                  std::string(text));
      }
    }
    struct stat info;
    ASSERT_EQ(0, lstat(pack(name).c_str(), &info));
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    ASSERT_EQ(0, unlink(pack(name).c_str()));
  }
}
