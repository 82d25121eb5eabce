#include "config_dir.h"

#include <errno.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "debug_log.h"
#include "file_helpers.h"
#include "string_helpers.h"
#include "text_buffer.h"

static char *config_directory = NULL;
static char *start_directory = NULL;

static void config_message(const char *text, int bits) { debug_message(text, bits, LOG_CAT_CONFIG_DIR); }

// A directory counts only when nobody else can have planted or can change
// it: not a symlink, ours, and without group or other write permission.
static int is_private_directory(const char *path)
{
  struct stat st;
  return lstat(path, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 022) == 0;
}

static int missing(const char *path)
{
  struct stat st;
  return lstat(path, &st) != 0 && errno == ENOENT;
}

int zorv_client_check_config_directory(const char *path)
{
  int ok = path && (missing(path) || is_private_directory(path)) &&
           zorv_create_and_check_writeable_directory(path, 0700, NULL) && is_private_directory(path);
  zorv_text_buffer line;
  line.set("Checking config directory: ");
  line.append(path);
  if (!ok)
    line.append(" [FAIL]");
  config_message(line.text, LOG_INFO);
  return ok;
}

int zorv_client_set_up_config_directory(const char *base_name)
{
  if (!base_name)
    return 0;
  if (config_directory)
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
    config_message(line.text, LOG_INFO);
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
    if (!candidate.is_full() && zorv_client_check_config_directory(candidate.text))
    {
      free_string(&config_directory);
      config_directory = safe_strdup(candidate.text);
      zorv_text_buffer line;
      line.set("zorv_client_set_up_config_directory() - got final config directory '");
      line.append(config_directory);
      line.append("'");
      config_message(line.text, LOG_INFO);
      return 1;
    }
  }
  config_message("zorv_client_set_up_config_directory() - Giving up.  Cannot create config directory.",
                 LOG_GIVING_UP);
  return 0;
}

const char *zorv_client_get_start_directory()
{
  if (!start_directory)
  {
    char path[4096];
    if (getcwd(path, sizeof(path)))
      start_directory = safe_strdup(path);
  }
  return start_directory;
}

int zorv_client_cd_to_config_directory()
{
  if (!config_directory)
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

const char *zorv_client_get_config_directory() { return config_directory; }
