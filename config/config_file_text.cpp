#include "config_file_text.h"

#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include "config_file.h"
#include "config_set_aside.h"
#include "xml_writer.h"

namespace
{
long files_written = 0;
long files_compared = 0;
}  // namespace

long config_files_written() { return files_written; }
long config_files_compared() { return files_compared; }

config_file_text::config_file_text() : sink(nullptr), complete(0) {}

config_file_text::~config_file_text()
{
  if (sink)
    fclose(sink);
}

namespace
{
// The writer's file appends to the text.
ssize_t gather(void *cookie, const char *buffer, size_t size)
{
  static_cast<std::string *>(cookie)->append(buffer, size);
  return (ssize_t)size;
}
}  // namespace

int config_file_text::open()
{
  if (sink)
    return 1;
  text.clear();
  complete = 0;
  cookie_io_functions_t io = {nullptr, gather, nullptr, nullptr};
  sink = fopencookie(&text, "w", io);
  return sink != nullptr;
}

int config_file_text::finish(zorv_xml_file_writer *writer)
{
  if (!sink || !writer || !writer->writes_to(sink))
    return 0;
  sink = nullptr;
  complete = writer->close_file() ? 1 : 0;
  return complete;
}

void config_file_text::take(const std::string &whole)
{
  if (sink)
    fclose(sink);
  sink = nullptr;
  text = whole;
  complete = 1;
}

int config_file_text::matches(const char *path) const
{
  FILE *in = complete ? config_open_for_reading(path) : nullptr;
  if (!in)
    return 0;
  files_compared++;
  // Compared a block at a time; one byte more than the text must not be there.
  char block[4096];
  size_t at = 0;
  int same = 1;
  while (same)
  {
    size_t got = fread(block, 1, sizeof(block), in);
    if (got == 0)
      break;
    if (got > text.size() - at || memcmp(block, text.data() + at, got) != 0)
      same = 0;
    at += got;
  }
  same = same && !ferror(in) && at == text.size();
  fclose(in);
  return same;
}

int config_file_text::save(const char *path, int *written) const
{
  *written = 0;
  if (!complete || config_path_is_held(path))
    return 0;
  // Never a file the next start would refuse to read.
  if (text.size() > CONFIG_FILE_READ_LIMIT)
  {
    char reason[128];
    snprintf(reason, sizeof(reason), "it would be %zu bytes, more than the %d the client reads back", text.size(),
             CONFIG_FILE_READ_LIMIT);
    config_tell_not_saved(path, reason);
    return 0;
  }
  zorv_text_buffer target, refusal;
  if (!config_save_target(path, &target, &refusal))
  {
    config_tell_not_saved(path, refusal.length() ? refusal.text() : strerror(ENAMETOOLONG));
    return 0;
  }
  if (matches(target.text()))
    return 1;
  // Rename-into-place leaves any other name of the old file (a hard link)
  // with the old text: the player is told once, after the save.
  struct stat before;
  long other_names = stat(target.text(), &before) == 0 && S_ISREG(before.st_mode) ? (long)before.st_nlink - 1 : 0;
  zorv_config_file_output output;
  if (!output.open(target.text()))
  {
    config_tell_not_saved(path, strerror(output.error()));
    return -1;
  }
  zorv_xml_file_writer writer(output.file());
  if (!text.empty() && fwrite(text.data(), 1, text.size(), output.file()) != text.size())
  {
    writer.mark_write_failed();
    output.note_write_error(errno);
  }
  if (!output.commit(&writer))
  {
    config_tell_not_saved(path, strerror(output.error()));
    return 0;
  }
  files_written++;
  *written = 1;
  if (other_names > 0)
    config_tell_links_broken(path, other_names);
  return 1;
}
