#include "config_set_aside.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <stdio.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <string>

#include "config_file.h"
#include "config_log.h"
#include "file_helpers.h"
#include "text_buffer.h"

#define SET_ASIDE_MARK ".unreadable-"
// A temporary file younger than this may belong to a save of another
// instance that is between its last write and its rename.
#define STALE_TEMPORARY_SECONDS 10

namespace
{
zorv_text_buffer notices;

// Splits a path into its folder ("." when it has none) and its last part.
void split_path(const char *path, zorv_text_buffer *folder, zorv_text_buffer *base)
{
  const char *slash = strrchr(path, '/');
  folder->clear();
  if (!slash)
    folder->append(".");
  else if (slash == path)
    folder->append("/");
  else
    for (const char *p = path; p < slash; p++)
      folder->append_char(*p);
  base->set(slash ? slash + 1 : path);
}

int starts_with(const char *text, const char *prefix) { return strncmp(text, prefix, strlen(prefix)) == 0; }

int is_regular_file(const char *path)
{
  struct stat st;
  return lstat(path, &st) == 0 && S_ISREG(st.st_mode);
}

// The oldest set-aside copies go until CONFIG_SET_ASIDE_KEEP are left; their
// names end in the time they were made and a count that only grows within
// one second (see config_set_aside), so the smallest name is the oldest.
void drop_old_copies(const char *path)
{
  zorv_text_buffer folder, prefix;
  split_path(path, &folder, &prefix);
  prefix.append(SET_ASIDE_MARK);
  for (;;)
  {
    DIR *dir = opendir(folder.text());
    if (!dir)
      return;
    int count = 0;
    zorv_text_buffer oldest;
    while (struct dirent *entry = readdir(dir))
    {
      if (!starts_with(entry->d_name, prefix.text()))
        continue;
      count++;
      if (oldest.length() == 0 || strcmp(entry->d_name, oldest.text()) < 0)
        oldest.set(entry->d_name);
    }
    closedir(dir);
    if (count <= CONFIG_SET_ASIDE_KEEP)
      return;
    zorv_text_buffer victim;
    victim.append(folder.text());
    victim.append("/");
    victim.append(oldest.text());
    if (victim.is_full() || !is_regular_file(victim.text()) || unlink(victim.text()) != 0)
      return;
    config_log(1, "Removed the oldest unreadable config file kept, '%s'.\n", victim.text());
  }
}

// The highest count among the copies set aside in this second ("...-STAMP"
// counts 1, "...-STAMP-NN" counts NN); 0 when there is none.
int highest_count(const char *path, const char *stamp)
{
  zorv_text_buffer folder, prefix;
  split_path(path, &folder, &prefix);
  prefix.append(SET_ASIDE_MARK);
  prefix.append(stamp);
  DIR *dir = opendir(folder.text());
  if (!dir)
    return 0;
  int highest = 0;
  while (struct dirent *entry = readdir(dir))
  {
    if (!starts_with(entry->d_name, prefix.text()))
      continue;
    const char *rest = entry->d_name + prefix.length();
    int count = 0;
    if (*rest == 0)
      count = 1;
    else if (rest[0] == '-' && rest[1] >= '0' && rest[1] <= '9' && rest[2] >= '0' && rest[2] <= '9' && !rest[3])
      count = (rest[1] - '0') * 10 + (rest[2] - '0');
    if (count > highest)
      highest = count;
  }
  closedir(dir);
  return highest;
}

// rename() that never replaces an existing file.
int rename_without_replacing(const char *from, const char *to)
{
  if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
    return 0;
  if (errno != EINVAL && errno != ENOSYS)
    return -1;
  // A file system without the flag: the folder is the player's own.
  struct stat st;
  if (lstat(to, &st) == 0)
  {
    errno = EEXIST;
    return -1;
  }
  return rename(from, to);
}

int suffix_is_temporary(const char *suffix)
{
  int length = 0;
  for (const char *p = suffix; *p; p++, length++)
  {
    char c = *p;
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
      return 0;
  }
  return length == CONFIG_TEMPORARY_SUFFIX_LENGTH;
}

// ".<stem>.cfg.saving-XXXXXX" with a stem that a save could have written:
// only names the client's own saves make carry that mark.
int is_temporary_name(const char *name, int character_file)
{
  static const char ending[] = ".cfg" CONFIG_TEMPORARY_MARK;
  if (name[0] != '.')
    return 0;
  const char *mark = strstr(name + 1, ending);
  if (!mark || !suffix_is_temporary(mark + strlen(ending)))
    return 0;
  char stem[256];
  int stem_length = (int)(mark - (name + 1));
  if (stem_length <= 0 || stem_length >= (int)sizeof(stem))
    return 0;
  memcpy(stem, name + 1, stem_length);
  stem[stem_length] = 0;
  return character_file ? config_name_is_file_safe(stem) : strcmp(stem, "brenmoor") == 0;
}

// Removes the file when no save holds its lock and it is old enough.
int remove_if_abandoned(const char *path, time_t now, int any_age)
{
  int fd = zorv_open_regular_for_reading(path, LLONG_MAX, 1, nullptr);
  if (fd < 0)
    return 0;
  struct stat st;
  int removed = 0;
  if (fstat(fd, &st) == 0 && (any_age || now - st.st_mtime >= STALE_TEMPORARY_SECONDS) &&
      flock(fd, LOCK_EX | LOCK_NB) == 0 && unlink(path) == 0)
  {
    config_log(1, "Removed '%s', left by a save that did not finish.\n", path);
    removed = 1;
  }
  close(fd);
  return removed;
}

int remove_temporaries_in(const char *folder, int character_files, time_t now, int any_age)
{
  DIR *dir = opendir(folder);
  if (!dir)
    return 0;
  int removed = 0;
  while (struct dirent *entry = readdir(dir))
  {
    if (!is_temporary_name(entry->d_name, character_files))
      continue;
    zorv_text_buffer path;
    path.append(folder);
    path.append("/");
    path.append(entry->d_name);
    if (!path.is_full())
      removed += remove_if_abandoned(path.text(), now, any_age);
  }
  closedir(dir);
  return removed;
}
}  // namespace

FILE *config_open_checked(const char *path, zorv_text_buffer *problem)
{
  problem->clear();
  return config_open_for_reading(path, problem);
}

namespace
{
#define CONFIG_TOLD_PATHS 16
zorv_text_buffer told_paths[CONFIG_TOLD_PATHS];
int told_path_count = 0;
// Every file read may be left as it is: the system file and the records
// the client ever loads (at most CHAR_RECORD_LIMIT and their older
// places).
#define CONFIG_HELD_PATHS 512
std::string held_paths[CONFIG_HELD_PATHS];
int held_path_count = 0;

void hold_path(const char *path)
{
  if (config_path_is_held(path) || held_path_count == CONFIG_HELD_PATHS)
    return;
  held_paths[held_path_count++] = path;
}
}  // namespace

int config_path_is_held(const char *path)
{
  for (int n = 0; path && n < held_path_count; n++)
    if (held_paths[n] == path)
      return 1;
  return 0;
}

namespace
{
long not_saved_count = 0;
zorv_text_buffer last_not_saved;
int not_saved_quiet = 0;
}  // namespace

void config_quiet_not_saved(int quiet) { not_saved_quiet = quiet != 0; }

long config_not_saved_count() { return not_saved_count; }

int config_last_not_saved(zorv_text_buffer *out)
{
  if (!not_saved_count)
    return 0;
  out->append(last_not_saved.text());
  return 1;
}

void config_tell_links_broken(const char *path, long other_names)
{
  if (!path)
    return;
  config_log(1, "Config file '%s' had %ld other name(s); a save writes a new file in its place, so they keep the old "
                "settings.\n",
             path, other_names);
  zorv_text_buffer key;
  key.set("links:");
  key.append(path);
  if (!config_first_notice_for(key.text()))
    return;
  notices.append("\nYour settings file '");
  notices.append(path);
  notices.append("' had other names too (hard links). A save writes a new file and puts it in the old one's place, "
                 "so the other names keep the settings as they were.\n");
}

void config_tell_not_saved(const char *path, const char *reason)
{
  not_saved_count++;
  last_not_saved.clear();
  last_not_saved.append_format("'%.2000s': %.1000s", path ? path : "", reason ? reason : "");
  config_log(1, "Unable to save config file '%s': %s.\n", path ? path : "", reason ? reason : "");
  if (not_saved_quiet || !config_first_notice_for(path))
    return;
  notices.append("\nYour settings could not be saved to '");
  notices.append(path);
  notices.append("': ");
  notices.append(reason ? reason : "");
  notices.append(".\nThey are kept for this session and saved as soon as that can be done.\n");
}

int config_first_notice_for(const char *path)
{
  if (!path)
    return 0;
  for (int n = 0; n < told_path_count; n++)
    if (strcmp(told_paths[n].text(), path) == 0)
      return 0;
  if (told_path_count == CONFIG_TOLD_PATHS)
    return 0;
  told_paths[told_path_count++].set(path);
  return 1;
}

void config_forget_notices()
{
  notices.clear();
  told_path_count = 0;
  while (held_path_count > 0)
    held_paths[--held_path_count].clear();
}

void config_add_notice(const char *text)
{
  if (text)
    notices.append(text);
}

int config_set_aside(const char *path, const char *reason, const char *instead)
{
  if (!instead)
    instead = "the default settings are used";
  struct stat st;
  if (!path || lstat(path, &st) != 0)
    return 0;
  if (!S_ISREG(st.st_mode))
  {
    // Not something a save ever made: it stays where and as it is, and no
    // save of this run writes over it (nor through a link there).
    hold_path(path);
    config_log(1, "Config file '%s' could not be read (%s); it was left as it is and nothing is saved there.\n",
               path, reason ? reason : "");
    if (!config_first_notice_for(path))
      return 0;
    notices.append("\nYour settings file '");
    notices.append(path);
    notices.append("' could not be read (");
    notices.append(reason ? reason : "");
    notices.append(").\nIt was left as it is, and ");
    notices.append(instead);
    notices.append("; they are not saved there while it stays.\n");
    return 0;
  }
  if (st.st_size == 0)
  {
    config_log(1, "Config file '%s' is empty; it holds nothing to keep.\n", path);
    return 0;
  }
  char stamp[32];
  time_t now = time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", &local);
  zorv_text_buffer aside;
  int error = EEXIST;
  // More in the same second get a growing count after the time, so that
  // the names keep their order after the oldest ones went.
  for (int n = highest_count(path, stamp) + 1; n <= 99 && error == EEXIST; n++)
  {
    aside.set(path);
    aside.append(SET_ASIDE_MARK);
    aside.append(stamp);
    if (n > 1)
      aside.append_format("-%02d", n);
    if (aside.is_full())
      error = ENAMETOOLONG;
    else
      error = rename_without_replacing(path, aside.text()) == 0 ? 0 : errno;
  }
  if (error)
  {
    // Left where it is, and never written over: a save would lose it.
    hold_path(path);
    config_log(1, "Config file '%s' could not be read (%s), and could not be set aside: %s.\n", path,
               reason ? reason : "", strerror(error));
    notices.append("\nYour settings file '");
    notices.append(path);
    notices.append("' could not be read, and could not be kept aside either.\nIt was left as it is, and ");
    notices.append(instead);
    notices.append("; they are not saved there while it stays.\n");
    return 0;
  }
  drop_old_copies(path);
  config_log(1, "Config file '%s' could not be read (%s); it was kept as '%s'.\n", path, reason ? reason : "",
             aside.text());
  notices.append("\nYour settings file '");
  notices.append(path);
  notices.append("' could not be read (");
  notices.append(reason ? reason : "");
  notices.append(").\nIt was kept as '");
  notices.append(aside.text());
  notices.append("', and ");
  notices.append(instead);
  notices.append(".\n");
  return 1;
}

int config_take_notices(zorv_text_buffer *out)
{
  if (notices.length() == 0)
    return 0;
  out->append(notices.text());
  notices.clear();
  return 1;
}

int config_remove_stale_temporaries(int any_age)
{
  zorv_text_buffer folder;
  time_t now = time(nullptr);
  int removed = 0;
  if (config_path(&folder, nullptr))
    removed += remove_temporaries_in(folder.text(), 0, now, any_age);
  if (config_path(&folder, "/char_configs"))
    removed += remove_temporaries_in(folder.text(), 1, now, any_age);
  return removed;
}
