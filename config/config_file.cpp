#include "config_file.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <unistd.h>

#include "config_dir.h"
#include "config_log.h"
#include "xml_writer.h"

zorv_config_file_output::zorv_config_file_output() : file(NULL) {}

zorv_config_file_output::~zorv_config_file_output() { abandon(); }

int zorv_config_file_output::open(const char *path)
{
  abandon();
  target.set(path);
  temporary.set(path);
  temporary.append(".XXXXXX");
  if (!path || target.is_full() || temporary.is_full())
  {
    errno = ENAMETOOLONG;
    temporary.clear();
    return 0;
  }
  int fd = mkostemp(temporary.text, O_CLOEXEC);
  if (fd < 0)
  {
    temporary.clear();
    return 0;
  }
  // Held until the file is closed: a start-up that clears away what
  // interrupted saves left never takes a temporary file being written.
  flock(fd, LOCK_EX | LOCK_NB);
  file = fdopen(fd, "wb");
  if (!file)
  {
    int saved = errno;
    ::close(fd);
    unlink(temporary.text);
    temporary.clear();
    errno = saved;
    return 0;
  }
  return 1;
}

int zorv_config_file_output::commit(zorv_xml_file_writer *writer)
{
  if (!file || !writer || writer->file != file)
  {
    abandon();
    return 0;
  }
  // The data must be on disk before the name moves over the old file.
  int synced = fflush(file) == 0 && fsync(fileno(file)) == 0;
  file = NULL;
  int ok = writer->close_file() && synced;
  if (ok && rename(temporary.text, target.text) != 0)
  {
    config_log(1, "Unable to replace config file '%s': %s.\n", target.text, strerror(errno));
    ok = 0;
  }
  if (!ok)
  {
    config_log(1, "Config file '%s' was not written; the previous file is kept.\n", target.text);
    unlink(temporary.text);
  }
  temporary.clear();
  return ok;
}

void zorv_config_file_output::abandon()
{
  if (file)
  {
    fclose(file);
    file = NULL;
  }
  if (temporary.length > 0)
  {
    unlink(temporary.text);
    temporary.clear();
  }
}

int config_name_is_file_safe(const char *name)
{
  if (!name)
    return 0;
  int length = 0;
  for (const char *p = name; *p; p++, length++)
  {
    char c = *p;
    int ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok || length >= 63)
      return 0;
  }
  return length >= 1;
}

int config_path(zorv_text_buffer *out, const char *part1, const char *part2, const char *part3)
{
  out->clear();
  const char *directory = zorv_client_get_config_directory();
  if (!directory)
    return 0;
  out->append(directory);
  const char *parts[3] = {part1, part2, part3};
  for (const char *part : parts)
    if (part)
      out->append(part);
  return !out->is_full();
}

FILE *config_open_for_reading(const char *path) { return fopen(path, "rbe"); }
