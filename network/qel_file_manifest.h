#ifndef NETWORK_QEL_FILE_MANIFEST_H
#define NETWORK_QEL_FILE_MANIFEST_H

#include <memory>
#include <string>

#include "void_pointer_hash_table.h"

// One managed file: its name relative to the destination directory (may
// hold blanks and '/'), the hash text that identifies its contents and its
// size in bytes; the rest of its list.
struct manifest_entry
{
  std::string name;
  std::string hash;
  int size;
  std::unique_ptr<manifest_entry> next;
};

// nullptr texts are taken as empty.
std::unique_ptr<manifest_entry> manifest_entry_create(const char *name, const char *hash, int size);
// Frees the list one entry at a time and clears the head.
void manifest_entry_free_list(std::unique_ptr<manifest_entry> *head);

// Lines of the manifest file and of the remote list are read into buffers
// of this size.
#define MANIFEST_LINE_SIZE 1024

// 1 when the entry's saved line reads back whole into a line buffer.
int manifest_entry_fits_line(const manifest_entry *entry);

// One line "hash size name": 1 with *out nullptr for an empty or comment line,
// 1 with a new entry for a good line, 0 after a report for a bad one. The
// source name goes into the report.
int parse_manifest_line(const char *source_name, const char *line, std::unique_ptr<manifest_entry> *out);

// Reads an exclude list (one name per line) onto the end of *head, in file
// order; the count read, or -1 when the file cannot be opened.
int read_exclude_list(const char *path, std::unique_ptr<manifest_entry> *head);

// The files the updater installed in a directory, in a list and indexed by
// exact name; the index holds every entry of the list and nothing else.
class qel_file_manifest
{
 public:
  qel_file_manifest();
  ~qel_file_manifest();
  qel_file_manifest(const qel_file_manifest &) = delete;
  qel_file_manifest &operator=(const qel_file_manifest &) = delete;

  void init();
  void destroy();
  // Starts the manifest anew from the file; the count read, or -1 when the
  // file cannot be opened or a line is bad (the lines before it stay).
  int load_file(const char *path);
  manifest_entry *find(const char *name) const;
  // Takes the entry's hash and size for its name, adding a new entry at the
  // front when the name is not here yet. The entry is copied.
  void add_or_replace(const manifest_entry *entry);
  // Keeps only the entries whose file exists under directory as a regular
  // file of the listed size (and whose name is a safe relative path); the
  // count kept.
  int drop_missing_files(const char *directory);
  // Writes a temporary file beside path and renames it over path; 1, or 0
  // after a report (the old file is then untouched).
  int save_file(const char *path);
  int count() const;
  // The entries in list order (added ones first).
  const manifest_entry *first_entry() const { return entries.get(); }

 private:
  std::unique_ptr<manifest_entry> entries;
  zorv_void_pointer_hash_table index;

  void add_to_index(manifest_entry *entry);
};

#endif
