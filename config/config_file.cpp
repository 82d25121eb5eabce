#include "config_file.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "config_dir.h"
#include "config_set_aside.h"
#include "exit_save_cut.h"
#include "file_helpers.h"
#include "opened_paths.h"
#include "config_log.h"
#include "xml_writer.h"

zorv_config_file_output::zorv_config_file_output() : out(nullptr), last_error(0) {}

zorv_config_file_output::~zorv_config_file_output() { abandon(); }

int zorv_config_file_output::open(const char *path)
{
  abandon();
  last_error = 0;
  target.set(path);
  config_temporary_name(path, &temporary);
  temporary.append("XXXXXX");
  if (!path || target.is_full() || temporary.is_full())
  {
    errno = last_error = ENAMETOOLONG;
    temporary.clear();
    return 0;
  }
  int fd = mkostemp(temporary.writable_text(), O_CLOEXEC);
  if (fd < 0)
  {
    last_error = errno;
    temporary.clear();
    return 0;
  }
  // Held until the file is closed: a start-up that clears away what
  // interrupted saves left never takes a temporary file being written.
  flock(fd, LOCK_EX | LOCK_NB);
  // A process ended in the middle of this save removes it on its way out.
  config_cut_in_flight(temporary.text());
  out = fdopen(fd, "wb");
  if (!out)
  {
    last_error = errno;
    ::close(fd);
    unlink(temporary.text());
    config_cut_in_flight(nullptr);
    temporary.clear();
    errno = last_error;
    return 0;
  }
  return 1;
}

int zorv_config_file_output::commit(zorv_xml_file_writer *writer)
{
  if (!out || !writer || !writer->writes_to(out))
  {
    abandon();
    last_error = EINVAL;
    return 0;
  }
  // The data must be on disk before the name moves over the old file. A
  // full disk shows at a write, the flush or the sync; the first error is
  // the one told (a failed write before this left its errno in error).
  last_error = writer->write_failed() ? (last_error ? last_error : EIO) : 0;
  if (last_error == 0 && (fflush(out) != 0 || fsync(fileno(out)) != 0))
    last_error = errno ? errno : EIO;
  out = nullptr;
  if (!writer->close_file() && last_error == 0)
    last_error = errno ? errno : EIO;
  int ok = last_error == 0;
  zorv_text_buffer why;
  if (ok && (last_error = zorv_replace_file(temporary.text(), target.text(), &why)) != 0)
  {
    config_log(1, "Unable to replace config file '%s': %s.\n", target.text(), why.text());
    ok = 0;
  }
  if (!ok)
  {
    config_log(1, "Config file '%s' was not written; the previous file is kept.\n", target.text());
    unlink(temporary.text());
  }
  config_cut_in_flight(nullptr);
  temporary.clear();
  return ok;
}

void zorv_config_file_output::abandon()
{
  if (out)
  {
    fclose(out);
    out = nullptr;
  }
  if (temporary.length() > 0)
  {
    unlink(temporary.text());
    config_cut_in_flight(nullptr);
    temporary.clear();
  }
}

void config_temporary_name(const char *path, zorv_text_buffer *out)
{
  out->clear();
  if (!path)
    return;
  const char *slash = strrchr(path, '/');
  const char *base = slash ? slash + 1 : path;
  for (const char *p = path; p < base; p++)
    out->append_char(*p);
  out->append(".");
  out->append(base);
  out->append(CONFIG_TEMPORARY_MARK);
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

int config_save_target(const char *path, zorv_text_buffer *target, zorv_text_buffer *refusal)
{
  target->clear();
  refusal->clear();
  struct stat st;
  if (!path)
  {
    refusal->append("it has no name");
    return 0;
  }
  if (lstat(path, &st) != 0 || S_ISREG(st.st_mode))
  {
    target->set(path);
    return !target->is_full();
  }
  if (!S_ISLNK(st.st_mode))
  {
    refusal->append(S_ISDIR(st.st_mode) ? "it is a folder, not a file" : "it is not a regular file");
    return 0;
  }
  char resolved[PATH_MAX];
  struct stat to;
  if (!realpath(path, resolved) || stat(resolved, &to) != 0)
  {
    refusal->append("it is a link that leads nowhere");
    return 0;
  }
  if (!S_ISREG(to.st_mode) || to.st_uid != geteuid() || access(resolved, R_OK | W_OK) != 0)
  {
    refusal->append("it is a link to something other than a file of yours the client may read and write");
    return 0;
  }
  target->set(resolved);
  return !target->is_full();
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

int character_record_path(zorv_text_buffer *out, const char *name)
{
  const zorv_opened_path &record = zorv_opened_paths()[OPENED_CHARACTER_RECORD];
  if (!config_path(out, "/", record.prefix, name))
    return 0;
  out->append(record.suffix);
  return !out->is_full();
}

namespace
{
// A file being read stops at the bound even when it grows meanwhile: the
// readers read to the end of what this gives.
struct bounded_input
{
  int fd;
  long long left;
};

ssize_t bounded_read(void *cookie, char *buffer, size_t size)
{
  bounded_input *in = (bounded_input *)cookie;
  if (in->left <= 0)
    return 0;
  if ((long long)size > in->left)
    size = (size_t)in->left;
  ssize_t got = read(in->fd, buffer, size);
  if (got > 0)
    in->left -= got;
  return got;
}

// The file owns its cookie from the open on: it goes with the close.
int bounded_close(void *cookie)
{
  std::unique_ptr<bounded_input> in(static_cast<bounded_input *>(cookie));
  return close(in->fd);
}
}  // namespace

FILE *config_open_for_reading(const char *path, zorv_text_buffer *problem)
{
  int fd = zorv_open_regular_for_reading(path, CONFIG_FILE_READ_LIMIT, 0, problem);
  if (fd < 0)
    return nullptr;
  auto in = std::make_unique<bounded_input>(bounded_input{fd, CONFIG_FILE_READ_LIMIT});
  cookie_io_functions_t io = {bounded_read, nullptr, nullptr, bounded_close};
  FILE *file = fopencookie(in.get(), "rb", io);
  if (!file)
  {
    if (problem)
      problem->append_format("it cannot be read: %s", strerror(errno));
    close(fd);
    return nullptr;
  }
  (void)in.release();  // the file's close frees it
  return file;
}
