/*
 * Keeps a process-wide cache of decoded soundpack sounds, keyed by their resolved file names, and
 * finds, loads and fades each sound on first request. get_sound_data checks the name, builds the
 * key from the opened sound-file prefix and suffix, and gets or adds a record under the list's
 * mutex. The record's state then decides whether to return it, refuse it, or try the player's
 * custom folder, then the start directory, then the configuration directory. load_from_file
 * decodes the file, checks its rate and channels, and counts its PCM against a byte cap before the
 * record keeps it. Records left with nothing are removed again.
 */
#include "sound_cache.h"
#include "threads.h"

#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <utility>

#include "config_dir.h"
#include "debug_log.h"
#include "file_helpers.h"
#include "decoded_sound.h"
#include "never_destroyed.h"
#include "opened_paths.h"
#include "soundpack.h"
#include "string_helpers.h"
#include "text_buffer.h"

namespace
{
// The cache's singly linked record list, newest first; count and pcm_bytes change only while mutex
// is held.
struct sound_record_list
{
  std::unique_ptr<sound_record> head;
  pthread_mutex_t mutex = zorv_mutex_initializer();
  int count = 0;
  // Records are unlinked only when they hold no data, so nothing in this file subtracts from
  // pcm_bytes.
  long long pcm_bytes = 0;  // PCM held by the records
  int full_logged = 0;      // a full cache is reported once; the game may ask for many more sounds
};

// Made on first use (on the GUI thread) and kept until exit.
sound_record_list &record_list()
{
  static zorv_never_destroyed<sound_record_list> list;
  return list.get();
}

int log_at_least(int level) { return zorv_get_log_level() >= level; }

void cache_full(const char *what)
{
  int &logged = record_list().full_logged;
  if (!logged && log_at_least(1))
    zorv_client_debug_log("Warning in zorv_soundpack::get_sound_data() - sound cache full (%s), further new sounds "
                          "are not played.\n",
                          what);
  // Set even when the log level hides the message, so a later fullness is not reported after all.
  logged = 1;
}

// Under the list's mutex: unlinks the record and hands it back (nullptr
// when it was not there).
std::unique_ptr<sound_record> unlink_record(sound_record_list &list, const sound_record *record)
{
  // link points at the owning pointer itself (head or some next), so unlinking the first record
  // and a later one is the same move.
  for (std::unique_ptr<sound_record> *link = &list.head; *link; link = &(*link)->next)
    if (link->get() == record)
    {
      std::unique_ptr<sound_record> gone = std::move(*link);
      *link = std::move(gone->next);
      list.count--;
      return gone;
    }
  return nullptr;
}

// Under the list's mutex: frees the first unusable record; 1 when one went.
int drop_unusable_record(sound_record_list &list)
{
  for (sound_record *record = list.head.get(); record; record = record->next.get())
    if (record->state == SOUND_UNUSABLE && !record->data)
    {
      std::unique_ptr<sound_record> gone = unlink_record(list, record);
      // The record's playout mutex is destroyed by hand; the record itself is freed when gone
      // leaves scope.
      pthread_mutex_destroy(&gone->playout_lock.mutex);
      return 1;
    }
  return 0;
}
}  // namespace

sound_record *sound_record_find_or_add(const char *key)
{
  sound_record_list &list = record_list();
  pthread_mutex_lock(&list.mutex);
  sound_record *record = list.head.get();
  while (record && strcmp(record->key, key) != 0)
    record = record->next.get();
  // At SOUND_RECORD_MAX records a new key is added only if an unusable empty record can be
  // dropped; otherwise record stays nullptr.
  if (!record && (list.count < SOUND_RECORD_MAX || drop_unusable_record(list)))
  {
    std::unique_ptr<sound_record> made = std::make_unique<sound_record>();  // every field zero
    record = made.get();
    safe_strcpy(record->key, key, SOUND_KEY_SIZE);
    sound_playout_lock_init(&record->playout_lock);
    // New records go at the head of the list.
    record->next = std::move(list.head);
    list.head = std::move(made);
    list.count++;
  }
  pthread_mutex_unlock(&list.mutex);
  // The pointer outlives the lock; in this file records are freed only by sound_record_forget and
  // drop_unusable_record, and both skip records with data.
  return record;
}

void sound_record_forget(sound_record *record)
{
  // A record that holds samples is never forgotten, and nullptr is ignored.
  if (!record || record->data)
    return;
  sound_record_list &list = record_list();
  pthread_mutex_lock(&list.mutex);
  std::unique_ptr<sound_record> gone = unlink_record(list, record);
  pthread_mutex_unlock(&list.mutex);
  // gone is nullptr when the record was already unlinked, and then no mutex is destroyed.
  if (gone)
    pthread_mutex_destroy(&gone->playout_lock.mutex);
}

int sound_record_count()
{
  sound_record_list &list = record_list();
  pthread_mutex_lock(&list.mutex);
  int n = list.count;
  pthread_mutex_unlock(&list.mutex);
  return n;
}

// Counts the PCM a record is about to hold; 0 when it would pass the cap.
static int take_pcm_bytes(int byte_size)
{
  sound_record_list &list = record_list();
  pthread_mutex_lock(&list.mutex);
  // The check and the addition share one lock, so two loads cannot both pass when there is room
  // for only one.
  int fits = list.pcm_bytes + byte_size <= SOUND_CACHE_MAX_BYTES;
  if (fits)
    list.pcm_bytes += byte_size;
  pthread_mutex_unlock(&list.mutex);
  return fits;
}

// Frees any decoded samples and marks the record unusable. It returns 1 because the file did open,
// and callers then read the state to tell success from failure.
static int unusable(sound_record *record, zorv_decoded_sound *decoded)
{
  decoded->data.reset();
  record->state = SOUND_UNUSABLE;
  return 1;
}

int zorv_soundpack::load_from_file(sound_record *record, const char *path)
{
  // Only a regular file is a sound; a FIFO there would block the window.
  int probe = zorv_open_regular_for_reading(path, SOUND_FILE_READ_LIMIT, 0, nullptr);
  // A missing or non-regular path returns 0 with the record untouched, so the search goes on to
  // the next place.
  if (probe < 0)
    return 0;
  close(probe);
  int verbose = log_at_least(2);
  zorv_decoded_sound decoded = {nullptr, 0, 0, 0};
  int result = zorv_ogg_decode_from_file_to_memory(path, SOUND_DECODE_LIMIT, &decoded);
  if (result == OGG_DECODE_CANNOT_OPEN)
  {
    if (verbose)
      zorv_client_debug_log("Error in zorv_soundpack::load_from_file() - cannot open '%s'.\n", path);
    // A file that cannot be opened also leaves the state alone, since another place may hold the
    // sound.
    return 0;
  }
  if (result != OGG_DECODE_OK)
  {
    if (verbose && result == OGG_DECODE_BAD_STREAM)
      zorv_client_debug_log("Error in zorv_soundpack::load_from_file() - bad file format for '%s'.\n", path);
    else if (verbose)
      zorv_client_debug_log(
          "Error in zorv_soundpack::load_from_file() - file '%s' exceeds available decode space.\n", path);
    return unusable(record, &decoded);
  }
  // Only 44100 Hz mono or stereo is kept; any other rate or channel count makes the record
  // unusable.
  if (decoded.sample_rate != 44100)
  {
    if (verbose)
      zorv_client_debug_log("Error in zorv_soundpack::load_from_file() - file '%s' had unusable sample rate %d.\n",
                            path, decoded.sample_rate);
    return unusable(record, &decoded);
  }
  if (decoded.channels != 1 && decoded.channels != 2)
  {
    if (verbose)
      zorv_client_debug_log(
          "Error in zorv_soundpack::load_from_file() - file '%s' had unusable channel count %d.\n", path,
          decoded.channels);
    return unusable(record, &decoded);
  }
  // The bytes are reserved before the record takes the samples; a refusal reports the full cache
  // once and discards this sound.
  if (!take_pcm_bytes(decoded.byte_size))
  {
    cache_full("decoded sounds");
    return unusable(record, &decoded);
  }
  // The fades are applied to the decoded copy before the record takes ownership of it.
  zorv_sound_fade_in(&decoded, SOUND_FADE_MS);
  zorv_sound_fade_out(&decoded, SOUND_FADE_MS);
  record->data = std::move(decoded.data);
  record->byte_size = decoded.byte_size;
  record->channels = decoded.channels;
  record->state = SOUND_LOADED;
  return 1;
}

// The part of the name after its first '/', or the whole name.
static const char *custom_name(const char *name)
{
  // Example: "weather/rain" gives "rain"; a name without a slash is used whole.
  const char *slash = strchr(name, '/');
  return slash ? slash + 1 : name;
}

static void build_path(zorv_text_buffer *path, const char *first, const char *second, const char *third)
{
  path->clear();
  path->append(first);
  path->append(second);
  path->append(third);
}

// The player's own copy in the custom folder; 1 when it loaded.
static int load_custom_copy(sound_record *record, const char *name)
{
  zorv_text_buffer path;
  // Example: "weather/rain" is looked for as rain.ogg in the soundpack/custom folder of the
  // configuration directory.
  build_path(&path, zorv_client_get_config_directory(), "/soundpack/custom/", custom_name(name));
  path.append(".ogg");
  int opened = !path.is_full() && zorv_soundpack::load_from_file(record, path.text());
  if (opened)
  {
    // A broken custom file falls back to the soundpack.
    record->state = record->state == SOUND_LOADED ? SOUND_LOADED_CUSTOM : SOUND_NOT_LOADED;
    // A custom file that opened but failed a check is set back to not loaded, so this returns 0
    // and the soundpack copies are tried.
    return record->state == SOUND_LOADED_CUSTOM;
  }
  if (log_at_least(3))
    zorv_client_debug_log("zorv_soundpack::get_sound_data() - unable to open custom soundpack file '%s'.  Falling "
                          "back to normal locations.\n",
                          record->key);
  return 0;
}

// The copy beside the program's start directory, then the soundpack's;
// 1 when one of them could be opened.
static int load_soundpack_copy(sound_record *record)
{
  zorv_text_buffer path;
  // The key already carries the sound-file prefix and suffix, so it is appended to the directory
  // as a relative path.
  build_path(&path, zorv_client_get_start_directory(), "/", record->key);
  if (!path.is_full() && zorv_soundpack::load_from_file(record, path.text()))
  {
    if (log_at_least(2))
      zorv_client_debug_log("zorv_soundpack::get_sound_data() - got SVN soundpack file '%s'.\n", path.text());
    return 1;
  }
  if (log_at_least(2))
    zorv_client_debug_log("zorv_soundpack::get_sound_data() - unable to open SVN soundpack file '%s'.  Falling "
                          "back to normal locations.\n",
                          record->key);
  // Second place: the same key under the configuration directory.
  build_path(&path, zorv_client_get_config_directory(), "/", record->key);
  if (!path.is_full() && zorv_soundpack::load_from_file(record, path.text()))
    return 1;
  if (log_at_least(3))
    zorv_client_debug_log("zorv_soundpack::get_sound_data() - file '%s' not found.\n", record->key);
  return 0;
}

static sound_record *custom_record(sound_record *record, const char *name)
{
  if (log_at_least(3))
    zorv_client_debug_log("zorv_soundpack::get_sound_data() - got custom sound '%s'.\n", name);
  return record;
}

// A sound name becomes a path: only a safe relative one whose key fits.
static int sound_name_is_usable(const char *name)
{
  // Besides the name, the key must have room in SOUND_KEY_SIZE for the characters of
  // "soundpack/.ogg" and their terminator.
  return zorv_path_is_safe_relative(name) && strlen(name) < SOUND_KEY_SIZE - sizeof("soundpack/.ogg");
}

sound_record *zorv_soundpack::get_sound_data(const char *name)
{
  if (!sound_name_is_usable(name))
  {
    // Static, so the limiter's state persists across every refused name.
    static zorv_repeat_limiter limiter;
    if (log_at_least(2))
      zorv_client_debug_log_limited(&limiter, "zorv_soundpack::get_sound_data() - refusing sound name '%.200s'.\n",
                                    name ? name : "(null)");
    return nullptr;
  }
  zorv_text_buffer key;
  const zorv_opened_path &sound_file = zorv_opened_paths()[OPENED_SOUND_FILE];
  // The key is prefix + name + suffix, the same string each later request builds for this name.
  build_path(&key, sound_file.prefix, name, sound_file.suffix);
  sound_record *record = sound_record_find_or_add(key.text());
  if (!record)
  {
    cache_full("records");
    return nullptr;
  }
  // Earlier failures are remembered: an unusable record returns nullptr without going back to
  // disk.
  if (record->state == SOUND_UNUSABLE)
    return nullptr;
  if (record->state == SOUND_LOADED)
    return record;
  if (record->state == SOUND_LOADED_CUSTOM)
    return custom_record(record, name);

  // The custom copy is tried first whenever a record is not loaded yet.
  if (load_custom_copy(record, name))
    return custom_record(record, name);
  if (!load_soundpack_copy(record))
  {
    // Nothing to keep: the next request searches again, and names the game
    // makes up leave no trace.
    sound_record_forget(record);
    return nullptr;
  }
  // The soundpack step also returns 1 for a file that opened but proved unusable, so the state
  // decides between loaded and failed.
  if (record->state == SOUND_LOADED)
  {
    if (log_at_least(3))
      zorv_client_debug_log("zorv_soundpack::get_sound_data() - loaded sound '%s'.\n", record->key);
    return record;
  }
  if (log_at_least(3))
    zorv_client_debug_log("zorv_soundpack::get_sound_data() - file '%s' failed decode.\n", record->key);
  // The unusable record stays in the list, so later requests for this name stop at the state
  // check.
  return nullptr;
}
