#ifndef NETWORK_FILE_UPDATER_EVENTS_H
#define NETWORK_FILE_UPDATER_EVENTS_H

#include "http_download_events.h"

struct manifest_entry;

// statvfs: bytes available to the user on the file system of directory, or -1.
long long file_updater_free_space(const char *directory);

// What a file updater tells its owner and asks of it, given when the
// updater is made. download_progress reports each file, the remote list
// too. An owner that leaves a call alone hears nothing, keeps every file
// and has the disk asked through statvfs.
class zorv_file_updater_events : public zorv_http_download_events
{
 public:
  // Whole-run progress: bytes done and bytes to fetch.
  virtual void total_progress(double done, double total)
  {
    (void)done;
    (void)total;
  }
  virtual void updater_message(const char *text) { (void)text; }
  // Veto for a new or changed file: 0 leaves it out of the run.
  virtual int keep_file(const char *name, manifest_entry *remote)
  {
    (void)name;
    (void)remote;
    return 1;
  }
  // Bytes free to the user on the file system that holds directory, or -1
  // when that cannot be told.
  virtual long long free_space(const char *directory) { return file_updater_free_space(directory); }
};

#endif
