#include "config_dir.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "debug_log.h"
#include "file_helpers.h"
#include "string_helpers.h"
#include "text_buffer.h"

// Empty until found; a text buffer holds any path the folder search makes.
static char config_directory[ZORV_TEXT_BUFFER_SIZE];
static char start_directory[ZORV_TEXT_BUFFER_SIZE];

static void config_message(const char *text, int bits) { debug_message(text, bits, LOG_CAT_CONFIG_DIR); }

// A directory counts only when nobody else can have planted or can change
// it: ours and without group or other write permission. A real directory
// of ours that others may read or enter is closed to them (0700). A
// symbolic link counts only where the caller allows it (the player's own
// HOME), and only when it is ours and points at such a directory; its
// target keeps the mode the player gave it.
static int make_private_directory(const char *path, int follow_link, zorv_text_buffer *problem)
{
  struct stat link_st;
  if (lstat(path, &link_st) != 0)
  {
    problem->append_format("it cannot be reached: %s", strerror(errno));
    return 0;
  }
  int is_link = S_ISLNK(link_st.st_mode);
  if (is_link && !follow_link)
  {
    problem->append("it is a symbolic link");
    return 0;
  }
  if (is_link && link_st.st_uid != geteuid())
  {
    problem->append("it is a symbolic link of another user");
    return 0;
  }
  // Checked and changed through one descriptor, so the name cannot be
  // swapped between the two.
  int fd = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC | (is_link ? 0 : O_NOFOLLOW));
  if (fd < 0)
  {
    if (errno == ENOTDIR)
      problem->append("it is not a folder");
    else
      problem->append_format("it cannot be opened: %s", strerror(errno));
    return 0;
  }
  struct stat st;
  int ok = 0;
  if (fstat(fd, &st) != 0)
    problem->append_format("it cannot be read: %s", strerror(errno));
  else if (!S_ISDIR(st.st_mode))
    problem->append("it is not a folder");
  else if (st.st_uid != geteuid())
    problem->append("it belongs to another user");
  else if ((st.st_mode & 022) != 0)
    problem->append_format("other users may change what is in it (mode %04o)", (unsigned)(st.st_mode & 07777));
  else
    ok = 1;
  if (ok && !is_link && (st.st_mode & 077) != 0 && fchmod(fd, 0700) != 0)
  {
    problem->append_format("it cannot be made private: %s", strerror(errno));
    ok = 0;
  }
  close(fd);
  return ok;
}

static int missing(const char *path)
{
  struct stat st;
  return lstat(path, &st) != 0 && errno == ENOENT;
}

int zorv_client_check_config_directory(const char *path, int follow_link, zorv_text_buffer *problem)
{
  zorv_text_buffer ignored;
  if (!problem)
    problem = &ignored;
  problem->clear();
  int ok = 0;
  if (path && (missing(path) || make_private_directory(path, follow_link, problem)))
  {
    int was_missing = missing(path);
    if (!zorv_create_and_check_writeable_directory(path, 0700, nullptr))
      problem->append_format(was_missing ? "it cannot be created: %s" : "it cannot be written to: %s",
                             strerror(errno));
    else
      ok = make_private_directory(path, follow_link, problem);
  }
  zorv_text_buffer line;
  line.set("Checking config directory: ");
  line.append(path);
  if (!ok)
  {
    line.append(" [FAIL]");
    if (problem->length())
    {
      line.append(": ");
      line.append(problem->text());
    }
  }
  config_message(line.text(), LOG_INFO);
  return ok;
}

// The kept path is absolute: files are named by joining it with their
// names after the working directory has changed into it.
static void absolute_copy(const char *path, char *out, int size)
{
  char cwd[4096];
  if (path[0] == '/' || !getcwd(cwd, sizeof(cwd)))
  {
    safe_strcpy(out, path, size);
    return;
  }
  zorv_text_buffer full;
  full.set(cwd);
  full.append_char('/');
  full.append(path);
  safe_strcpy(out, full.is_full() ? path : full.text(), size);
}

int zorv_client_set_up_config_directory(const char *base_name, zorv_text_buffer *skipped)
{
  if (skipped)
    skipped->clear();
  if (!base_name)
    return 0;
  if (config_directory[0])
  {
    config_message("Error in zorv_client_set_up_config_directory(), attempt to change config directory path after "
                   "initial configuration.",
                   LOG_MISUSE);
    zorv_text_buffer line;
    line.set("Old path '");
    line.append(config_directory);
    line.append("', new base name '");
    line.append(base_name);
    line.append("'");
    config_message(line.text(), LOG_INFO);
  }
  const char *home = getenv("HOME");
  if (!home)
  {
    config_message("Error in zorv_client_set_up_config_directory(), unable to fetch home directory - please set HOME "
                   "environment variable and restart.",
                   LOG_MISUSE);
    return 0;
  }
  zorv_text_buffer candidates[4];
  candidates[0].set(home);
  candidates[0].append("/.");
  candidates[1].set(".");
  candidates[2].set("/tmp/");
  for (zorv_text_buffer &candidate : candidates)
  {
    candidate.append(base_name);
    // Only the player's HOME may hold the directory as a link; in the
    // shared /tmp or the working directory a link may have been planted.
    int follow_link = &candidate == &candidates[0];
    zorv_text_buffer problem;
    if (candidate.is_full())
      continue;
    if (!zorv_client_check_config_directory(candidate.text(), follow_link, &problem))
    {
      if (skipped)
        skipped->append_format("The folder '%s' could not be used: %s.\n", candidate.text(),
                               problem.length() ? problem.text() : "it did not prove writable");
      continue;
    }
    absolute_copy(candidate.text(), config_directory, sizeof(config_directory));
    zorv_text_buffer line;
    line.set("zorv_client_set_up_config_directory() - got final config directory '");
    line.append(config_directory);
    line.append("'");
    config_message(line.text(), LOG_INFO);
    return 1;
  }
  config_message("zorv_client_set_up_config_directory() - Giving up.  Cannot create config directory.",
                 LOG_GIVING_UP);
  return 0;
}

const char *zorv_client_get_start_directory()
{
  if (!start_directory[0])
  {
    char path[4096];
    if (getcwd(path, sizeof(path)))
      safe_strcpy(start_directory, path, sizeof(start_directory));
  }
  return start_directory[0] ? start_directory : nullptr;
}

int zorv_client_cd_to_config_directory()
{
  if (!config_directory[0])
    return 0;
  zorv_client_get_start_directory();
  if (chdir(config_directory) == 0)
    return 1;
  if (errno == EACCES)
    config_message("Error in zorv_client_cd_to_config_directory(), failed due to access permissions.", LOG_MISUSE);
  else if (errno == ENOTDIR)
    config_message("Error in zorv_client_cd_to_config_directory(), target path is not a directory.", LOG_MISUSE);
  else if (errno == ENOENT)
    config_message("Error in zorv_client_cd_to_config_directory(), target path does not exist.", LOG_MISUSE);
  return 0;
}

const char *zorv_client_get_config_directory() { return config_directory[0] ? config_directory : nullptr; }
