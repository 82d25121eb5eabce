#include "qel_file_manifest.h"

#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <utility>

#include "debug_log.h"
#include "file_helpers.h"
#include "string_helpers.h"
#include "tagged_file.h"
#include "text_buffer.h"
#include "word_parse.h"

#define MANIFEST_HASH_CHECKED 10
#define MANIFEST_SHORT_HASH 20
#define MANIFEST_LINE_FORMAT "%s %10d %s\n"
// The saved lists hold at most a few megabytes (20000 lines); one far
// above that is not read.
#define MANIFEST_FILE_READ_LIMIT (64LL * 1024 * 1024)

static const char *const manifest_header =
    "# This is an automatically generated file - do not modify\n"
    "# It contains a list of the files currently managed by the\n"
    "# updater.  Changing or deleting it may cause your next\n"
    "# update to download far more things than it needs.\n"
    "\n";

std::unique_ptr<manifest_entry> manifest_entry_create(const char *name, const char *hash, int size)
{
  std::unique_ptr<manifest_entry> entry = std::make_unique<manifest_entry>();
  entry->name = name ? name : "";
  entry->hash = hash ? hash : "";
  entry->size = size;
  return entry;
}

void manifest_entry_free_list(std::unique_ptr<manifest_entry> *head)
{
  // One entry at a time: a long list is not destroyed by recursion.
  while (*head)
    *head = std::move((*head)->next);
}

static int is_blank(char c) { return c == ' ' || c == '\t'; }
static int is_word_end(char c) { return c == 0 || c == ' ' || c == '\t' || c == '\n'; }
static int is_hash_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

static const char *skip_blanks(const char *p)
{
  while (is_blank(*p))
    p++;
  return p;
}

int manifest_entry_fits_line(const manifest_entry *entry)
{
  int length = snprintf(nullptr, 0, MANIFEST_LINE_FORMAT, entry->hash.c_str(), entry->size, entry->name.c_str());
  // The reader keeps at most MANIFEST_LINE_SIZE - 2 characters of a line
  // (the length counts the line feed).
  return length >= 0 && length - 1 <= MANIFEST_LINE_SIZE - 2;
}

static int syntax_error(const char *source_name, const char *what, const char *line)
{
  zorv_text_buffer msg;
  msg.append("Syntax error in ");
  msg.append(source_name);
  msg.append(what);
  debug_message(msg.text(), LOG_GIVING_UP, LOG_CAT_MANIFEST);
  // The line came from outside: control bytes go to the log escaped.
  zorv_text_buffer shown;
  shown.append_escaped(line);
  debug_message(shown.text(), LOG_GIVING_UP, LOG_CAT_MANIFEST);
  return 0;
}

int parse_manifest_line(const char *source_name, const char *line, std::unique_ptr<manifest_entry> *out)
{
  out->reset();
  if (!line)
    return 1;
  const char *p = skip_blanks(line);
  if (!*p || *p == '#')
    return 1;
  for (int i = 0; i < MANIFEST_HASH_CHECKED; i++)
    if (!is_hash_digit(p[i]))
      return syntax_error(source_name, " - bad or missing hash field for line:", line);
  const char *hash = p;
  while (!is_word_end(*p))
    p++;
  int hash_length = (int)(p - hash);

  p = skip_blanks(p);
  int size;
  // A size below 0 can never match a file: it is as bad as a missing one.
  if (!parse_integer(p, &size) || size < 0)
    return syntax_error(source_name, " - bad or missing file size for line:", line);
  while (!is_word_end(*p))
    p++;
  p = skip_blanks(p);
  if (!*p)
    return syntax_error(source_name, " - missing file name for line:", line);

  std::string hash_copy(hash, (size_t)hash_length);
  *out = manifest_entry_create(p, hash_copy.c_str(), size);
  return 1;
}

// The updater's lists are the soundpack folder's files: only regular ones
// are read (a FIFO put there would block the updater for good).
static FILE *open_list(const char *path)
{
  int fd = zorv_open_regular_for_reading(path, MANIFEST_FILE_READ_LIMIT, 0, nullptr);
  FILE *file = fd >= 0 ? fdopen(fd, "rb") : nullptr;
  if (!file && fd >= 0)
    close(fd);
  return file;
}

int read_exclude_list(const char *path, std::unique_ptr<manifest_entry> *head)
{
  FILE *file = open_list(path);
  if (!file)
    return -1;
  std::unique_ptr<manifest_entry> *tail = head;
  while (*tail)
    tail = &(*tail)->next;
  int count = 0;
  char line[MANIFEST_LINE_SIZE];
  while (fget_line(file, line, sizeof line))
  {
    const char *name = skip_blanks(line);
    if (!*name || *name == '#')
      continue;
    *tail = manifest_entry_create(name, "", 0);
    tail = &(*tail)->next;
    count++;
  }
  fclose(file);
  return count;
}

static uint32_t hash_entry(const void *thing)
{
  return zorv_string_hash(((const manifest_entry *)thing)->name.c_str());
}
static uint32_t hash_name(const void *key) { return zorv_string_hash((const char *)key); }
static int entry_has_name(const void *thing, const void *key)
{
  return strcmp(((const manifest_entry *)thing)->name.c_str(), (const char *)key) == 0;
}

qel_file_manifest::qel_file_manifest() : index(hash_entry, hash_name, entry_has_name) {}

qel_file_manifest::~qel_file_manifest() { destroy(); }

void qel_file_manifest::init()
{
  destroy();
}

void qel_file_manifest::destroy()
{
  index.clear();
  manifest_entry_free_list(&entries);
}

void qel_file_manifest::add_to_index(manifest_entry *entry) { index.add(entry); }

int qel_file_manifest::load_file(const char *path)
{
  init();
  FILE *file = open_list(path);
  if (!file)
    return -1;
  std::unique_ptr<manifest_entry> *tail = &entries;
  int count = 0;
  char line[MANIFEST_LINE_SIZE];
  while (fget_line(file, line, sizeof line))
  {
    std::unique_ptr<manifest_entry> entry;
    if (!parse_manifest_line("file manifest", line, &entry))
    {
      count = -1;
      break;
    }
    if (!entry)
      continue;
    *tail = std::move(entry);
    add_to_index(tail->get());
    tail = &(*tail)->next;
    count++;
  }
  fclose(file);
  return count;
}

manifest_entry *qel_file_manifest::find(const char *name) const
{
  return name ? (manifest_entry *)index.find(name) : nullptr;
}

void qel_file_manifest::add_or_replace(const manifest_entry *entry)
{
  if (!entry)
    return;
  manifest_entry *old = find(entry->name.c_str());
  if (old)
  {
    old->hash = entry->hash;
    old->size = entry->size;
    return;
  }
  std::unique_ptr<manifest_entry> copy =
      manifest_entry_create(entry->name.c_str(), entry->hash.c_str(), entry->size);
  copy->next = std::move(entries);
  entries = std::move(copy);
  add_to_index(entries.get());
}

static int file_matches_entry(const char *directory, const manifest_entry *entry)
{
  if (!zorv_path_is_safe_relative(entry->name.c_str()))
    return 0;
  zorv_text_buffer path;
  if (directory && directory[0])
  {
    path.append(directory);
    path.append("/");
  }
  path.append(entry->name.c_str());
  zorv_file_info info;
  return !path.is_full() && zorv_filename_get_file_info(path.text(), &info) && info.is_regular_file &&
         info.size == (int64_t)entry->size;
}

int qel_file_manifest::drop_missing_files(const char *directory)
{
  int kept = 0;
  std::unique_ptr<manifest_entry> *link = &entries;
  while (*link)
  {
    if (file_matches_entry(directory, link->get()))
    {
      kept++;
      link = &(*link)->next;
      continue;
    }
    index.remove(link->get());
    *link = std::move((*link)->next);
  }
  return kept;
}

int qel_file_manifest::count() const
{
  int n = 0;
  for (const manifest_entry *entry = entries.get(); entry; entry = entry->next.get())
    n++;
  return n;
}

static void report_short_hash(const manifest_entry *entry, int length)
{
  zorv_text_buffer msg;
  msg.append("Error in qel_file_manifest::save_file(), file '");
  msg.append(entry->name.c_str());
  msg.append_format("' had short hash len of %d.\n", length);
  debug_message(msg.text(), LOG_MANIFEST_HASH, LOG_CAT_MANIFEST);
}

// Writes the whole file; 1 only when every byte reached the file. Every
// save writes every entry, so a short hash is reported for the first entry
// only and the others are counted in one line.
static int write_manifest(FILE *file, const manifest_entry *entries)
{
  int ok = fputs(manifest_header, file) >= 0;
  int short_hashes = 0;
  for (const manifest_entry *entry = entries; entry && ok; entry = entry->next.get())
  {
    int length = (int)entry->hash.size();
    if (length < MANIFEST_SHORT_HASH && short_hashes++ == 0)
      report_short_hash(entry, length);
    ok = fprintf(file, MANIFEST_LINE_FORMAT, entry->hash.c_str(), entry->size, entry->name.c_str()) > 0;
  }
  if (short_hashes > 1)
    debug_message_format(LOG_MANIFEST_HASH, LOG_CAT_MANIFEST,
                         "Error in qel_file_manifest::save_file(), %d more files had short hashes.", short_hashes - 1);
  if (fflush(file) != 0 || fsync(fileno(file)) != 0)
    ok = 0;
  return ok;
}

// Only a regular file (or none) is replaced by the saved list: a FIFO, a
// device or a link put at its name is left as it is, and the save fails.
static int save_target_is_usable(const char *path)
{
  zorv_text_buffer problem;
  int fd = zorv_open_regular_for_reading(path, LLONG_MAX, 1, &problem);
  if (fd >= 0)
  {
    close(fd);
    return 1;
  }
  if (!problem.text()[0])
    return 1;
  debug_message_format(LOG_GIVING_UP, LOG_CAT_MANIFEST,
                       "Error in qel_file_manifest::save_file(), '%s' is left as it is: %s.", path, problem.text());
  return 0;
}

int qel_file_manifest::save_file(const char *path)
{
  // A target left as it is fails as any other save does, with the same
  // report after the reason.
  int usable = path && save_target_is_usable(path);
  zorv_text_buffer temporary;
  temporary.append(path);
  temporary.append(".XXXXXX");
  int ok = 0;
  int fd = (!usable || temporary.is_full()) ? -1 : mkostemp(temporary.writable_text(), O_CLOEXEC);
  if (fd >= 0)
  {
    FILE *file = fdopen(fd, "wb");
    if (!file)
      close(fd);
    else
    {
      ok = write_manifest(file, entries.get());
      if (fclose(file) != 0)
        ok = 0;
      if (ok && zorv_replace_file(temporary.text(), path, nullptr) != 0)
        ok = 0;
    }
    if (!ok)
      unlink(temporary.text());
  }
  if (ok)
    return 1;
  zorv_text_buffer msg;
  msg.append("Error in qel_file_manifest::save_file() - unable to save file '");
  msg.append(path);
  msg.append("'.");
  debug_message(msg.text(), LOG_GIVING_UP, LOG_CAT_MANIFEST);
  return 0;
}
