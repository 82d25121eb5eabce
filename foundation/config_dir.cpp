#include "config_dir.h"

#include <errno.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "debug_log.h"
#include "string_helpers.h"
#include "text_buffer.h"

// Minimal form: the hidden directory in HOME. The full candidate list and
// its checks live with the file-system helpers.
static char *config_directory = NULL;

int zorv_client_set_up_config_directory(const char *base_name)
{
  if (!base_name)
    return 0;
  const char *home = getenv("HOME");
  if (!home)
  {
    debug_message("Error in zorv_client_set_up_config_directory(), unable to fetch home directory - please set HOME environment variable and restart.", 4, 81);
    return 0;
  }
  zorv_text_buffer path;
  path.set(home);
  path.append("/.");
  path.append(base_name);
  if (mkdir(path.text, 0700) != 0 && errno != EEXIST)
    return 0;
  free_string(&config_directory);
  config_directory = safe_strdup(path.text);
  return 1;
}

int zorv_client_cd_to_config_directory()
{
  return config_directory && chdir(config_directory) == 0;
}

const char *zorv_client_get_config_directory() { return config_directory; }
