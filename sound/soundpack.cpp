#include "soundpack.h"

#include <string.h>
#include <time.h>

#include <atomic>
#include <mutex>

#include "config_dir.h"
#include "debug_log.h"
#include "file_helpers.h"
#include "file_updater.h"
#include "mixer.h"
#include "opened_paths.h"
#include "string_helpers.h"
#include "text_buffer.h"
#include "threads.h"

#define SOUNDPACK_FIRST_WAIT_MS 3000
#define SOUNDPACK_RETRY_WAIT_MS 600000
#define SOUNDPACK_SUCCESS_WAIT_MS 21600000
#define SOUNDPACK_WEB_HOST_SIZE 256
#define SOUNDPACK_NOTICE_SIZE 512
// Names the filter leaves alone that are logged one by one in a round.
#define SOUNDPACK_FILTER_MESSAGES 10

namespace
{
// Written at start-up before the updater thread starts.
char web_host[SOUNDPACK_WEB_HOST_SIZE] = "localhost";
int web_port = FILE_UPDATER_PORT;
// One update round, the updater's events: its messages, its progress once
// a second, and the names it must leave alone.
class soundpack_round : public zorv_file_updater_events
{
 public:
  explicit soundpack_round(time_t now) : last_progress_second(now), filter_refusals(0) {}
  void updater_message(const char *text) override;
  void total_progress(double done, double total) override;
  int keep_file(const char *name, manifest_entry *remote) override;
  void restart_progress(time_t now) { last_progress_second = now; }
  // What the filter left alone past the names it logged one by one.
  void report_refusals();

 private:
  time_t last_progress_second;
  int filter_refusals;
};

// A stop the player should know about, handed from the updater thread to
// the window's tick. The same text is shown once, not every round.
struct updater_notice
{
  std::mutex lock;
  std::atomic<int> waiting{0};
  char text[SOUNDPACK_NOTICE_SIZE] = "";
  char last[SOUNDPACK_NOTICE_SIZE] = "";
};
updater_notice notice;

// A round that went through: the next stop is news again.
void forget_notice()
{
  std::lock_guard<std::mutex> guard(notice.lock);
  notice.last[0] = 0;
}

int log_at_least(int level) { return zorv_get_log_level() >= level; }

void soundpack_path(zorv_text_buffer *path, const char *file)
{
  path->clear();
  path->append(zorv_client_get_config_directory());
  path->append("/soundpack/");
  path->append(file);
}

void opened_path(zorv_text_buffer *path, zorv_opened_path_id id)
{
  path->clear();
  path->append(zorv_client_get_config_directory());
  path->append("/");
  path->append(zorv_opened_path_name(id));
}

// Messages carry names from the downloaded list: control bytes go escaped.
void soundpack_round::updater_message(const char *text)
{
  if (!log_at_least(3))
    return;
  zorv_text_buffer shown;
  shown.append_escaped(text);
  zorv_client_debug_log("%s\n", shown.text());
}

void soundpack_round::total_progress(double done, double total)
{
  time_t now = time(nullptr);
  if (now == last_progress_second)
    return;
  last_progress_second = now;
  if (total <= 0)
    total = 1;
  if (log_at_least(3))
    zorv_client_debug_log("Soundpack %5.1f%% complete.\n", done * 100 / total);
}

// The lock file and the player's own sounds are never the list's to write.
int soundpack_round::keep_file(const char *name, manifest_entry *)
{
  if (strcmp(name, "download.lck") != 0 && strncmp(name, "custom/", 7) != 0)
    return 1;
  if (filter_refusals++ < SOUNDPACK_FILTER_MESSAGES && log_at_least(2))
  {
    zorv_text_buffer shown;
    shown.append_escaped(name);
    zorv_client_debug_log("Soundpack update leaves '%s' alone.\n", shown.text());
  }
  return 0;
}

void soundpack_round::report_refusals()
{
  if (filter_refusals > SOUNDPACK_FILTER_MESSAGES && log_at_least(2))
    zorv_client_debug_log("Soundpack update leaves %d more names alone.\n", filter_refusals - SOUNDPACK_FILTER_MESSAGES);
}

// A file the updater needs that something else stands at: every round
// fails the same way until the player removes it, so it is told (once for
// the same text) on screen as well as in the log.
void tell_unusable(const char *path, const char *problem)
{
  char text[SOUNDPACK_NOTICE_SIZE];
  snprintf(text, sizeof text, "Soundpack updates cannot run: '%s' cannot be used: %s.\n", path, problem);
  if (log_at_least(1))
    zorv_client_debug_log("%s", text);
  zorv_soundpack::post_notice(text);
}

// A run the updater stopped early: always in the log, and on screen when
// the player can do something about it (the disk, the manifest file).
void report_stop(const zorv_file_updater &updater, int result)
{
  if (log_at_least(1))
    zorv_client_debug_log("Soundpack update stopped: %s\n", updater.stop_message());
  if (result != 6 && result != 7)
    return;
  char text[SOUNDPACK_NOTICE_SIZE];
  snprintf(text, sizeof text, "Soundpack update stopped: %s  The game goes on without the missing sounds.\n",
           updater.stop_message());
  zorv_soundpack::post_notice(text);
}

// Steps of one round with the lock held; the wait before the next round,
// 0 when the update failed.
int update_with_lock(const char *directory)
{
  zorv_text_buffer manifest, exclude, temporary;
  opened_path(&manifest, OPENED_SOUNDPACK_MANIFEST);
  opened_path(&exclude, OPENED_SOUNDPACK_EXCLUDE);
  opened_path(&temporary, OPENED_SOUNDPACK_TEMPORARY);
  soundpack_round round(time(nullptr));
  zorv_file_updater updater(&round);
  updater.set_verbose(0);
  updater.set_port(web_port);
  if (!updater.set_destination_path(directory))
  {
    if (log_at_least(3))
      zorv_client_debug_log("Unable to access destination directory '%s', aborting update.\n", directory);
    return 0;
  }
  if (!updater.set_temporary_file(temporary.text()))
  {
    // Something put at its name (a FIFO, a device, a link) stays there
    // round after round: the player is the one who can remove it.
    zorv_text_buffer problem;
    if (zorv_path_refusal(temporary.text(), 0, &problem))
      tell_unusable(temporary.text(), problem.text());
    if (log_at_least(3))
      zorv_client_debug_log("Unable to access temporary download file '%s', aborting update.\n", temporary.text());
    return 0;
  }
  if (!updater.load_manifest(manifest.text()) && log_at_least(3))
    zorv_client_debug_log("Error loading manifest file '%s', creating new.\n", manifest.text());
  updater.load_exclude_manifest(exclude.text());
  round.restart_progress(time(nullptr));
  int result = updater.run_update(web_host, "/soundpack", "file_manifest_audio.txt.gz");
  round.report_refusals();
  if (result >= 6 && result <= 8)
    report_stop(updater, result);
  if (result != 0)
    return 0;
  forget_notice();
  const zorv_file_update_counts &counts = updater.counts();
  if (counts.files_to_update > 0 && log_at_least(3))
    zorv_client_debug_log("%d/%d files successfully updated.\n", counts.files_updated, counts.files_to_update);
  // Files beyond one round's share come in the next round, soon.
  if (counts.files_deferred > 0)
  {
    if (log_at_least(3))
      zorv_client_debug_log("%d more soundpack files wait for the next round in ten minutes.\n",
                            counts.files_deferred);
    return SOUNDPACK_RETRY_WAIT_MS;
  }
  return SOUNDPACK_SUCCESS_WAIT_MS;
}

void soundpack_updater_thread(int)
{
  for (;;)
  {
    zorv_sleep_ms(SOUNDPACK_FIRST_WAIT_MS);
    zorv_sleep_ms(zorv_soundpack::run_update_round());
  }
}
}  // namespace

void zorv_soundpack::set_web_server(const char *host, int port)
{
  if (host && host[0])
    safe_strcpy(web_host, host, SOUNDPACK_WEB_HOST_SIZE);
  if (port > 0 && port < 65536)
    web_port = port;
}

int zorv_soundpack::run_update_round()
{
  zorv_text_buffer directory, lock;
  soundpack_path(&directory, "");
  if (!zorv_create_and_check_writeable_directory(directory.text(), 0700, nullptr))
  {
    if (log_at_least(1))
      zorv_client_debug_log("Unable to create soundpack directory '%s'.\n", directory.text());
    return SOUNDPACK_RETRY_WAIT_MS;
  }
  opened_path(&lock, OPENED_SOUNDPACK_LOCK);
  zorv_text_buffer problem;
  int lock_fd = zorv_lock_file_open(lock.text(), &problem);
  if (lock_fd < 0 && problem.length())
  {
    tell_unusable(lock.text(), problem.text());
    return SOUNDPACK_RETRY_WAIT_MS;
  }
  if (lock_fd < 0)
  {
    if (log_at_least(2))
      zorv_client_debug_log("Soundpack update already in progress, doing nothing.\n");
    return SOUNDPACK_RETRY_WAIT_MS;
  }
  int wait = update_with_lock(directory.text());
  if (wait == SOUNDPACK_SUCCESS_WAIT_MS)
  {
    if (log_at_least(3))
      zorv_client_debug_log("Soundpack update success, sleeping six hours.\n");
  }
  else if (wait == 0)
  {
    if (log_at_least(1))
      zorv_client_debug_log("Soundpack update failed?  Trying again in ten minutes.\n");
    wait = SOUNDPACK_RETRY_WAIT_MS;
  }
  zorv_lock_file_close(lock_fd);
  return wait;
}

void zorv_soundpack::post_notice(const char *text)
{
  if (!text)
    return;
  std::lock_guard<std::mutex> guard(notice.lock);
  if (strcmp(text, notice.last) == 0)
    return;
  safe_strcpy(notice.last, text, SOUNDPACK_NOTICE_SIZE);
  safe_strcpy(notice.text, text, SOUNDPACK_NOTICE_SIZE);
  notice.waiting = 1;
}

int zorv_soundpack::take_notice(char *out, int size)
{
  if (!notice.waiting || !out || size <= 0)
    return 0;
  std::lock_guard<std::mutex> guard(notice.lock);
  safe_strcpy(out, notice.text, size);
  notice.text[0] = 0;
  notice.waiting = 0;
  return 1;
}

int zorv_soundpack::start_updater()
{
  if (zorv_thread_create("soundpack updater", soundpack_updater_thread, 0))
    return 1;
  if (log_at_least(1))
    zorv_client_debug_log("Error in zorv_soundpack::start_updater(), unable to create downloader thread.\n");
  return 0;
}

void zorv_soundpack::parse_audio_tag(const char *data)
{
  zorv_text_buffer name;
  if (data)
    name.append_word(data);
  sound_record *record = get_sound_data(name.text());
  if (!record)
  {
    // Once per tag the game sends: each distinct tag is logged, a flood
    // of them counted.
    static zorv_repeat_limiter limiter;
    if (log_at_least(1))
      zorv_client_debug_log_limited(&limiter, "zorv_soundpack::parse_audio_tag - no sound available for '%s'\n",
                                    data ? data : "(null)");
    return;
  }
  // Finished playouts of this sound must no longer count.
  drain_sound_lists();
  if (sound_playout_count(&record->playout_lock) >= SOUND_MAX_PLAYOUTS)
  {
    if (log_at_least(3))
      zorv_client_debug_log("zorv_soundpack::parse_audio_tag() - too many simultaneous playouts of '%s'\n",
                            record->key);
    return;
  }
  if (record->channels == 1)
    play_sound<mono_pcm_sound>(record->data.get(), record->byte_size, &record->playout_lock);
  else if (record->channels == 2)
    play_sound<stereo_pcm_sound>(record->data.get(), record->byte_size, &record->playout_lock);
  else if (log_at_least(1))
    zorv_client_debug_log("zorv_soundpack::parse_audio_tag() - data for '%s' has %d channel format?\n",
                          record->key, record->channels);
}

void soundpack_parse_audio_tag(const char *data) { zorv_soundpack::parse_audio_tag(data); }
