#ifndef NETWORK_FILE_UPDATER_H
#define NETWORK_FILE_UPDATER_H

#include "file_updater_events.h"
#include "qel_file_manifest.h"
#include "http_fetch_remote_manifest_data.h"
#include "owned_text.h"
#include "pointer_array.h"
#include "text_buffer.h"

#define FILE_UPDATER_PORT 80
#define FILE_UPDATER_SAVE_SECONDS 10
// The inflated remote list may hold at most this many bytes and entries; a
// longer list fails the fetch. The files the updater manages (installed and
// listed together) are held to the same count.
#define FILE_UPDATER_LIST_MAX_BYTES (16 * 1024 * 1024)
#define FILE_UPDATER_LIST_MAX_ENTRIES 20000
// The managed files take at most this many bytes in all, and a run never
// leaves less than the reserve free on the destination's file system.
#define FILE_UPDATER_MAX_TOTAL_BYTES (1024LL * 1024 * 1024)
#define FILE_UPDATER_MIN_FREE_BYTES (100LL * 1000 * 1000)
// Files fetched in one run at most; the rest wait for a later run.
#define FILE_UPDATER_RUN_MAX_FILES 2000
// A run stops after this many downloads in a row failed.
#define FILE_UPDATER_FAILURES_IN_A_ROW 10
// Messages about single files sent in one run; the rest are counted and
// reported once at the end.
#define FILE_UPDATER_FILE_MESSAGES 20
// Overall time for fetching the list and for each file, connect included.
#define FILE_UPDATER_LIST_DEADLINE_MS (2 * 60 * 1000)
#define FILE_UPDATER_FILE_DEADLINE_MS (10 * 60 * 1000)

// What the updater's last load and run did, for its owner to show.
struct zorv_file_update_counts
{
  int entries_loaded = 0;
  int entries_remaining = 0;
  int records_retrieved = 0;
  int files_skipped = 0;
  int files_to_update = 0;
  int files_updated = 0;
  int download_failures = 0;
  int other_failures = 0;
  double bytes_to_fetch = 0;
  double bytes_updated = 0;
  // Files left for a later run by the per-run cap.
  int files_deferred = 0;
};

// Brings a destination directory up to date with the files a web server
// lists: new or changed files are downloaded to a temporary file and moved
// into place, and the manifest of installed files is saved as it changes.
// Names from the list are used only when they are safe relative paths that
// are none of the updater's own files.
//
// What a web server can make it do is bounded: the list's length, the bytes
// and files kept, the free disk left, the files fetched per run, the
// failures in a row and the messages per run. A manifest that cannot be
// saved stops the run; nothing here ends the process. Progress, messages,
// the veto on each file and the free disk go through the events it was made
// with.
class zorv_file_updater : private zorv_http_download_events
{
 public:
  explicit zorv_file_updater(zorv_file_updater_events *owner_events = nullptr);
  ~zorv_file_updater() override;
  zorv_file_updater(const zorv_file_updater &) = delete;
  zorv_file_updater &operator=(const zorv_file_updater &) = delete;

  int set_destination_path(const char *directory);
  int set_temporary_file(const char *path);
  int check_temporary_file();
  int check_destination_path();
  int load_manifest(const char *path);
  int load_exclude_manifest(const char *path);
  // 0 when the run completed (see counts()), 1 no temporary file, 2 no
  // destination, 3 no manifest file, 4 the remote list failed, 5 the
  // temporary file or the destination is not writable; the run stopped
  // with stop_message(): 6 the files would pass the size or free-disk bounds,
  // 7 the manifest could not be saved, 8 too many downloads failed in a row.
  int run_update(const char *host, const char *root_path, const char *list_name);

  // Settings, read at each run.
  void set_verbose(int on) { verbose = on; }
  // Of the web server, FILE_UPDATER_PORT unless changed.
  void set_port(int number) { port = number; }
  void set_list_deadline_ms(int ms) { list_deadline_ms = ms; }
  void set_file_deadline_ms(int ms) { file_deadline_ms = ms; }
  // The bounds above, changeable (tests use small ones).
  void set_max_total_bytes(long long bytes) { max_total_bytes = bytes; }
  void set_min_free_bytes(long long bytes) { min_free_bytes = bytes; }
  void set_run_max_files(int files) { run_max_files = files; }

  // What the last load and run did.
  const zorv_file_update_counts &counts() const { return tally; }
  // Why a run stopped early (results 6 to 8), for the owner to show; empty
  // otherwise. Numbers only, never a name from the list.
  const char *stop_message() const { return stop_text; }
  // For a test of the periodic save: the last save is made seconds older,
  // as though the run had lasted that much longer.
  void age_last_save(int seconds) { last_save_time -= seconds; }

  void send_message(const char *text);
  void mark_manifest_saved();

 private:
  void send_format(const char *format, ...) ZORV_PRINTF(2, 3);
  void send_about_file(const char *before, const char *name, const char *after);
  void send_file_message(const char *before, const char *name, const char *after);
  int stop(int code, const char *format, ...) ZORV_PRINTF(3, 4);
  int check_sizes(zorv_pointer_array *list);
  int check_free_space(double bytes);
  int compare_and_download(const char *host, const char *root_path, const char *list_name);
  void count_failure(int *counter);
  void report_loaded(int loaded, const char *kind, const char *path);
  int is_excluded(const char *name);
  int is_refused_name(const manifest_entry *entry);
  int needs_update(manifest_entry *remote);
  int download_files(const char *host, const char *root_path, zorv_pointer_array *list);
  void update_one_file(const char *host, const char *root_path, manifest_entry *entry);
  int install_download(manifest_entry *entry, int folder, const char *leaf);
  int download_one(const char *host, const char *root_path, manifest_entry *entry);
  void report_progress();
  void save_manifest_when_due();
  void save_manifest();
  // One file's download, passed on to the owner and counted in the run.
  void download_progress(int received, int expected) override;

  int verbose;
  int delay;  // ms after each file
  int port;
  int list_deadline_ms;
  int file_deadline_ms;
  long long max_total_bytes;
  long long min_free_bytes;
  int run_max_files;
  zorv_file_update_counts tally;
  char stop_text[256];
  // When the manifest was last saved (seconds since the epoch); it
  // is saved again once this is FILE_UPDATER_SAVE_SECONDS old.
  int last_save_time;

  zorv_file_updater_events *const events;
  std::unique_ptr<manifest_entry> exclude_list;
  qel_file_manifest manifest;
  zorv_owned_text manifest_file_name;
  zorv_owned_text temporary_file_name;
  zorv_owned_text destination_path;
  zorv_owned_text exclude_file_name;
  int manifest_dirty;
  double current_file_bytes;
  double bytes_done;
  double bytes_done_with_current;
  int stop_code;
  int failures_in_a_row;
  int file_messages;
  int file_messages_left_out;
};

#endif
