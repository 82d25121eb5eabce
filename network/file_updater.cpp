// The file updater: brings a destination folder up to date with a remote
// file list over HTTP. Index, by section below:
//   Construction and messages   free space, messages to the owner's events, stop
//   Paths and lists             destination, temporary file, the local list and
//                               the exclude list
//   Which files                 refused names, what needs an update
//   A run                       fetch the remote list, compare, check sizes and
//                               free space, download
//   One file                    download, install in place, progress
//   Saving the list             saved when due and at the end of a run

#include "file_updater.h"

#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>

#include "debug_log.h"
#include "file_helpers.h"
#include "http_downloader.h"
#include "threads.h"

#define UPDATER_DIRECTORY_MODE 0700

static int now_seconds() { return (int)time(nullptr); }

// ---- Construction and messages ----

long long file_updater_free_space(const char *directory)
{
  struct statvfs info;
  if (!directory || statvfs(directory, &info) != 0)
    return -1;
  return (long long)info.f_bavail * (long long)info.f_frsize;
}


zorv_file_updater::zorv_file_updater(zorv_file_updater_events *owner_events)
    : verbose(0), delay(0), port(FILE_UPDATER_PORT), list_deadline_ms(FILE_UPDATER_LIST_DEADLINE_MS),
      file_deadline_ms(FILE_UPDATER_FILE_DEADLINE_MS), max_total_bytes(FILE_UPDATER_MAX_TOTAL_BYTES),
      min_free_bytes(FILE_UPDATER_MIN_FREE_BYTES), run_max_files(FILE_UPDATER_RUN_MAX_FILES), last_save_time(0),
      events(owner_events), manifest_dirty(0), current_file_bytes(0), bytes_done(0), bytes_done_with_current(0),
      stop_code(0), failures_in_a_row(0), file_messages(0), file_messages_left_out(0)
{
  stop_text[0] = 0;
}

zorv_file_updater::~zorv_file_updater()
{
  manifest_entry_free_list(&exclude_list);
}

void zorv_file_updater::send_message(const char *text)
{
  if (events)
    events->updater_message(text);
}

void zorv_file_updater::send_format(const char *format, ...)
{
  char text[1024];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  send_message(text);
}

void zorv_file_updater::send_about_file(const char *before, const char *name, const char *after)
{
  zorv_text_buffer text;
  text.append(before);
  text.append(name);
  text.append(after);
  send_message(text.text());
}

// Messages about single files: a long list of refused or failing names
// must not become as many lines.
void zorv_file_updater::send_file_message(const char *before, const char *name, const char *after)
{
  if (file_messages >= FILE_UPDATER_FILE_MESSAGES)
  {
    file_messages_left_out++;
    return;
  }
  file_messages++;
  send_about_file(before, name, after);
}

int zorv_file_updater::stop(int code, const char *format, ...)
{
  va_list args;
  va_start(args, format);
  vsnprintf(stop_text, sizeof stop_text, format, args);
  va_end(args);
  send_message(stop_text);
  stop_code = code;
  return code;
}

void zorv_file_updater::mark_manifest_saved()
{
  manifest_dirty = 0;
  last_save_time = now_seconds();
}

// ---- Paths and lists ----

int zorv_file_updater::check_destination_path()
{
  return destination_path && zorv_create_and_check_writeable_directory(destination_path, UPDATER_DIRECTORY_MODE, nullptr);
}

int zorv_file_updater::set_destination_path(const char *directory)
{
  destination_path.set(directory);
  return check_destination_path();
}

// The temporary file inside the destination (as the soundpack keeps it) is
// reached through real folders only, as the files it becomes are; it is
// never opened through a link, and a FIFO or device at its name is refused
// at once rather than waited on.
int zorv_file_updater::check_temporary_file()
{
  if (!temporary_file_name)
    return 0;
  size_t base = destination_path ? strlen(destination_path) : 0;
  int fd;
  if (base && strncmp(temporary_file_name, destination_path, base) == 0 && temporary_file_name[base] == '/')
  {
    const char *leaf = nullptr;
    int folder = zorv_open_folder_beneath(destination_path, temporary_file_name + base + 1, UPDATER_DIRECTORY_MODE,
                                          &leaf);
    if (folder < 0)
      return 0;
    fd = zorv_open_regular_for_writing_at(folder, leaf, O_TRUNC, 0600, nullptr);
    close(folder);
  }
  else
  {
    if (!zorv_recursive_mkdir(temporary_file_name, UPDATER_DIRECTORY_MODE, nullptr))
      return 0;
    fd = zorv_open_regular_for_writing(temporary_file_name, O_TRUNC, 0600, nullptr);
  }
  if (fd < 0)
    return 0;
  close(fd);
  return 1;
}

int zorv_file_updater::set_temporary_file(const char *path)
{
  temporary_file_name.set(path);
  return check_temporary_file();
}

// The verbose note on a list just read; the path is appended as it is.
void zorv_file_updater::report_loaded(int loaded, const char *kind, const char *path)
{
  if (!verbose)
    return;
  zorv_text_buffer text;
  text.append_format("Loaded %d entries from current %s file '", loaded, kind);
  text.append(path);
  text.append("'.");
  send_message(text.text());
}

int zorv_file_updater::load_manifest(const char *path)
{
  manifest_file_name.set(path);
  int result = manifest.load_file(path);
  // A bad line keeps the entries before it; their files are checked all the
  // same, so that a missing one is fetched again.
  int loaded = result < 0 ? manifest.count() : result;
  if (result >= 0)
  {
    report_loaded(loaded, "manifest", path);
    if (loaded > 100)
      send_format("Checking %d files for updates...", loaded);
  }
  tally.entries_loaded = loaded;
  int kept = manifest.drop_missing_files(destination_path);
  if (kept < loaded && verbose)
    send_format("Some files were deleted.  Only %d entries remain.", kept);
  tally.entries_remaining = kept;
  return result >= 0;
}

int zorv_file_updater::load_exclude_manifest(const char *path)
{
  exclude_file_name.set(path);
  int loaded = read_exclude_list(path, &exclude_list);
  if (loaded < 0)
    return 0;
  report_loaded(loaded, "exclude manifest", path);
  return 1;
}

int zorv_file_updater::is_excluded(const char *name)
{
  for (const manifest_entry *entry = exclude_list.get(); entry; entry = entry->next.get())
    if (strcmp(entry->name.c_str(), name) == 0)
      return 1;
  return 0;
}

// ---- Which files ----

// The path with every run of '/' made one, so that two spellings of one
// path compare equal.
static void squeeze_slashes(const char *path, zorv_text_buffer *out)
{
  out->clear();
  for (const char *p = path ? path : ""; *p; p++)
    if (!(p[0] == '/' && p[1] == '/'))
      out->append_char(*p);
}

static void file_path(const char *directory, const char *name, zorv_text_buffer *out)
{
  out->clear();
  if (directory && directory[0])
  {
    out->append(directory);
    out->append("/");
  }
  out->append(name);
}

// Names from the list become paths: only safe relative ones, and never one
// of the updater's own files.
int zorv_file_updater::is_refused_name(const manifest_entry *entry)
{
  const char *name = entry->name.c_str();
  if (!zorv_path_is_safe_relative(name) || !manifest_entry_fits_line(entry))
    return 1;
  zorv_text_buffer path, target, own;
  file_path(destination_path, name, &path);
  if (path.is_full())
    return 1;
  squeeze_slashes(path.text(), &target);
  const char *own_files[] = {manifest_file_name, temporary_file_name, exclude_file_name};
  for (const char *file : own_files)
  {
    if (!file)
      continue;
    squeeze_slashes(file, &own);
    if (strcmp(own.text(), target.text()) == 0)
      return 1;
  }
  return 0;
}

int zorv_file_updater::needs_update(manifest_entry *remote)
{
  manifest_entry *local = manifest.find(remote->name.c_str());
  if (!local)
  {
    if (verbose)
      send_about_file("File '", remote->name.c_str(), "' missing, should update.");
  }
  else if (local->size != remote->size || strcmp(local->hash.c_str(), remote->hash.c_str()) != 0)
  {
    if (verbose)
    {
      zorv_text_buffer text;
      text.append_format("Expected %8d, ", remote->size);
      text.append(remote->hash.c_str());
      send_message(text.text());
      text.clear();
      text.append_format("Previous %8d, ", local->size);
      text.append(local->hash.c_str());
      text.append(" - file '");
      text.append(remote->name.c_str());
      text.append("'");
      send_message(text.text());
    }
  }
  else
    return 0;
  return !events || events->keep_file(remote->name.c_str(), remote);
}

// ---- A run ----

int zorv_file_updater::run_update(const char *host, const char *root_path, const char *list_name)
{
  if (!manifest_file_name)
    return send_message("No manifest filename set."), 3;
  if (!temporary_file_name)
    return send_message("No temporary download filename set."), 1;
  if (!destination_path)
    return send_message("No destination path set to store downloaded files."), 2;
  stop_code = 0;
  stop_text[0] = 0;
  failures_in_a_row = 0;
  file_messages = 0;
  file_messages_left_out = 0;
  tally.files_deferred = 0;
  int result = compare_and_download(host, root_path, list_name);
  if (file_messages_left_out > 0)
    send_format("%d more messages about single files were left out.", file_messages_left_out);
  return result;
}

int zorv_file_updater::compare_and_download(const char *host, const char *root_path, const char *list_name)
{
  zorv_text_buffer path;
  path.append(root_path);
  path.append("/");
  path.append(list_name);
  http_fetch_remote_manifest_data remote(events);
  remote.set_deadline_ms(list_deadline_ms);
  int retrieved = remote.fetch(host, port, path.text());
  if (retrieved < 0)
  {
    send_about_file("Error fetching update file '", list_name, "' from remote server, aborting update.");
    return 4;
  }
  tally.records_retrieved = retrieved;
  if (verbose)
    send_format("Retrieved %d records from remote server.", retrieved);

  zorv_pointer_array update_list;
  for (manifest_entry *entry = remote.first_entry(); entry; entry = entry->next.get())
  {
    if (is_excluded(entry->name.c_str()))
    {
      send_file_message("Skipping file '", entry->name.c_str(), "'.");
      tally.files_skipped++;
    }
    else if (is_refused_name(entry))
    {
      send_file_message("Refusing file '", entry->name.c_str(), "' - not a name the updater may write.");
      tally.files_skipped++;
    }
    else if (needs_update(entry) && !update_list.add(entry))
      break;
  }

  tally.files_to_update = update_list.count();
  if (update_list.count() == 0)
  {
    if (verbose)
      send_message("Everything appears to be up to date already.");
    return 0;
  }
  if (!check_sizes(&update_list))
    return stop_code;
  if (update_list.count() > run_max_files && run_max_files > 0)
  {
    tally.files_deferred = update_list.count() - run_max_files;
    update_list.truncate(run_max_files);
    tally.files_to_update = run_max_files;
  }
  if (update_list.count() == 1)
    send_message("One file to update.");
  else
    send_format("%d files to update.", update_list.count());
  if (tally.files_deferred > 0)
    send_format("%d more files wait for a later run.", tally.files_deferred);
  return download_files(host, root_path, &update_list);
}

// The installed files with the listed ones in their place must stay within
// the count and the bytes allowed; checked before anything is fetched.
int zorv_file_updater::check_sizes(zorv_pointer_array *list)
{
  long long total = 0;
  long long files = 0;
  for (const manifest_entry *entry = manifest.first_entry(); entry; entry = entry->next.get())
  {
    total += entry->size;
    files++;
  }
  for (int i = 0; i < list->count(); i++)
  {
    const manifest_entry *entry = (const manifest_entry *)list->at(i);
    const manifest_entry *local = manifest.find(entry->name.c_str());
    if (local)
      total -= local->size;
    else
      files++;
    total += entry->size;
  }
  if (files > FILE_UPDATER_LIST_MAX_ENTRIES)
    return !stop(6, "The listed files would make %lld files in all, more than the %d allowed.  Stopping the update.",
                 files, FILE_UPDATER_LIST_MAX_ENTRIES);
  if (total > max_total_bytes)
    return !stop(6,
                 "The listed files would take %lld bytes in all, more than the %lld allowed.  Stopping the update.",
                 total, max_total_bytes);
  return 1;
}

// Writing bytes more must leave the reserve free on the destination's file
// system; a disk that cannot be asked is left to the writes to find out.
int zorv_file_updater::check_free_space(double bytes)
{
  long long available = events ? events->free_space(destination_path) : file_updater_free_space(destination_path);
  if (available < 0 || (double)available - bytes >= (double)min_free_bytes)
    return 1;
  return !stop(6,
               "Not enough free disk space: %.0f bytes to write, %lld bytes free, %lld bytes to keep free.  Stopping "
               "the update.",
               bytes, available, min_free_bytes);
}

int zorv_file_updater::download_files(const char *host, const char *root_path, zorv_pointer_array *list)
{
  if (!temporary_file_name)
    return send_message("No temporary download filename set."), 1;
  if (!check_temporary_file())
    return send_message("Temporary file unwriteable."), 5;
  if (!destination_path)
    return send_message("No destination path set to store downloaded files."), 2;
  if (!check_destination_path())
    return send_message("Download base path appears to be unwriteable."), 5;

  for (int i = 0; i < list->count(); i++)
    tally.bytes_to_fetch += ((manifest_entry *)list->at(i))->size;
  tally.files_to_update = list->count();
  mark_manifest_saved();
  if (!check_free_space(tally.bytes_to_fetch))
    return stop_code;

  for (int i = 0; i < list->count() && !stop_code; i++)
  {
    manifest_entry *entry = (manifest_entry *)list->at(i);
    if (check_free_space(entry->size))
      update_one_file(host, root_path, entry);
  }

  // What was installed before a stop is recorded all the same.
  if (manifest_dirty && stop_code != 7)
  {
    if (verbose)
      send_message("Saving file manifest due to completion.");
    save_manifest();
  }
  return stop_code;
}

// ---- One file ----

// Every failure counts towards the run's limit of failures in a row.
void zorv_file_updater::count_failure(int *counter)
{
  (*counter)++;
  if (++failures_in_a_row >= FILE_UPDATER_FAILURES_IN_A_ROW && !stop_code)
    stop(8, "%d files in a row could not be updated.  Stopping the update.", failures_in_a_row);
}

void zorv_file_updater::update_one_file(const char *host, const char *root_path, manifest_entry *entry)
{
  if (verbose)
    send_about_file("Updating file '", entry->name.c_str(), "'.");
  // Everything under the destination is reached through real folders: a
  // folder there that is a link (to the player's music elsewhere, say) is
  // never written through.
  const char *leaf = nullptr;
  int folder = zorv_open_folder_beneath(destination_path, entry->name.c_str(), UPDATER_DIRECTORY_MODE, &leaf);
  if (folder < 0)
  {
    send_file_message("Unable to update file '", entry->name.c_str(),
                      errno == ELOOP || errno == ENOTDIR ? "' - a folder on its way is a link or not a folder."
                                                         : "' - cannot create directory.");
    count_failure(&tally.other_failures);
    return;
  }
  int downloaded = download_one(host, root_path, entry);
  bytes_done += entry->size;
  current_file_bytes = 0;
  if (verbose)
    send_format("Received %10.0f / %10.0f bytes.", bytes_done, tally.bytes_to_fetch);
  if (!downloaded)
  {
    unlink(temporary_file_name);
    send_file_message("Unable to update file '", entry->name.c_str(), "' - download failed.");
    count_failure(&tally.download_failures);
  }
  else if (install_download(entry, folder, leaf))
  {
    failures_in_a_row = 0;
    manifest.add_or_replace(entry);
    tally.files_updated++;
    manifest_dirty = 1;
    tally.bytes_updated += entry->size;
    report_progress();
  }
  close(folder);
  if (delay > 0)
    zorv_sleep_ms(delay);
}

// Moves the temporary file into place when it has the listed size; 1 when
// it is in place.
int zorv_file_updater::install_download(manifest_entry *entry, int folder, const char *leaf)
{
  zorv_file_info info;
  if (!zorv_filename_get_file_info(temporary_file_name, &info) || info.size != (int64_t)entry->size)
  {
    unlink(temporary_file_name);
    send_file_message("Unable to update file '", entry->name.c_str(), "' - size differs from the list.");
    count_failure(&tally.download_failures);
    return 0;
  }
  // What stands at the name now is replaced only when it is a plain file
  // (a link there is the player's, and so is a folder).
  struct stat old_version;
  if (fstatat(folder, leaf, &old_version, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(old_version.st_mode))
  {
    unlink(temporary_file_name);
    send_file_message("Unable to update file '", entry->name.c_str(), "' - it is not a plain file; left alone.");
    count_failure(&tally.other_failures);
    return 0;
  }
  if (unlinkat(folder, leaf, 0) != 0 && errno != ENOENT)
  {
    send_file_message("Unable to update file '", entry->name.c_str(), "' - cannot remove old version.");
    count_failure(&tally.other_failures);
    return 0;
  }
  if (renameat(AT_FDCWD, temporary_file_name, folder, leaf) != 0)
  {
    send_file_message("Unable to update file '", entry->name.c_str(), "' - cannot write new version.");
    count_failure(&tally.other_failures);
    return 0;
  }
  return 1;
}

int zorv_file_updater::download_one(const char *host, const char *root_path, manifest_entry *entry)
{
  zorv_text_buffer remote_path;
  remote_path.append(root_path);
  if (entry->name[0] != '/')
    remote_path.append("/");
  remote_path.append(entry->name.c_str());
  if (verbose)
    send_about_file("Starting download of file '", remote_path.text(), "'.");
  if (remote_path.is_full())
    return 0;
  zorv_http_downloader downloader(static_cast<zorv_http_download_events *>(this));
  downloader.set_body_limit(entry->size);
  downloader.set_deadline_ms(file_deadline_ms);
  return downloader.set_connection(host, port, 0) &&
         downloader.download_to_file(host, remote_path.text(), temporary_file_name);
}

void zorv_file_updater::download_progress(int received, int expected)
{
  if (events)
    events->download_progress(received, expected);
  if (received != expected)
  {
    current_file_bytes = received;
    report_progress();
  }
  else
    current_file_bytes = 0;
}

void zorv_file_updater::report_progress()
{
  save_manifest_when_due();
  bytes_done_with_current = bytes_done + current_file_bytes;
  if (events)
    events->total_progress(bytes_done_with_current, tally.bytes_to_fetch);
}

// ---- Saving the list ----

void zorv_file_updater::save_manifest_when_due()
{
  int now = now_seconds();
  if (!manifest_dirty)
  {
    last_save_time = now;
    return;
  }
  if (now - last_save_time <= FILE_UPDATER_SAVE_SECONDS || stop_code == 7)
    return;
  if (verbose)
    send_message("Saving file manifest.");
  save_manifest();
}

// The manifest on disk must follow the files: a run that cannot record what
// it installs stops (a full disk, a folder in the file's place). The files
// already in place are fetched again by a later run.
void zorv_file_updater::save_manifest()
{
  if (!manifest.save_file(manifest_file_name))
  {
    stop(7, "Error - unable to save manifest file.  Stopping the update.");
    return;
  }
  mark_manifest_saved();
}
