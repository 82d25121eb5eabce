/*
 * Helpers for the file system: creating nested folders, proving a folder writable with a throwaway
 * file, advisory lock files, status queries, and opening paths only when they turn out to be
 * regular files. The open functions share is_regular_descriptor and describe_kind, so each refusal
 * leaves a reason in words for the player in the caller's problem buffer, which is cleared on
 * entry. zorv_create_and_check_writeable_directory builds on zorv_recursive_mkdir, and
 * zorv_open_regular_for_writing is zorv_open_regular_for_writing_at relative to the working
 * directory. zorv_open_folder_beneath and zorv_replace_file check what stands at a name before
 * they use it.
 */
#include "file_helpers.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "debug_log.h"
#include "random.h"
#include "text_buffer.h"

static int is_separator(char c) { return c == '/' || c == '\\'; }

static int mkdir_failed(zorv_text_buffer *error, const zorv_text_buffer &built)
{
  if (error)
    error->append(built.text());
  return 0;
}

// Creates every folder named before the last separator: "a/b/c" creates "a" and "a/b" but not "c",
// while "a/b/" creates both. Backslashes count as separators, but the path built uses '/', and
// runs of separators collapse into one. A folder that already exists (EEXIST) is passed over. On
// failure, error gets the path built up to the failing component.
int zorv_recursive_mkdir(const char *path, int mode, zorv_text_buffer *error)
{
  if (!path)
  {
    debug_message("Error in zorv_recursive_mkdir(), NULL path.", LOG_MISUSE, LOG_CAT_UTIL);
    return 0;
  }
  zorv_text_buffer built;
  if (is_separator(path[0]))
    built.append_char('/');
  const char *p = path;
  for (;;)
  {
    while (is_separator(*p))
      p++;
    const char *start = p;
    while (*p && !is_separator(*p))
      p++;
    if (!*p)
      return 1;  // the text after the last separator is not created
    int length = (int)(p - start);
    // The component and the '/' behind it must fit whole.
    if (length > ZORV_TEXT_BUFFER_SIZE - 2 || built.length() + length + 1 > ZORV_TEXT_BUFFER_SIZE - 1)
    {
      debug_message("Error in zorv_recursive_mkdir(), path too long.", LOG_MISUSE, LOG_CAT_UTIL);
      return mkdir_failed(error, built);
    }
    for (const char *c = start; c < p; c++)
      built.append_char(*c);
    if (mkdir(built.text(), (mode_t)mode) != 0 && errno != EEXIST)
      return mkdir_failed(error, built);
    built.append_char('/');
  }
}

// mode is not used. The path gets a trailing '/' so that zorv_recursive_mkdir creates the folder
// itself with 0700. Writability is then proved by creating and deleting "xx", six random
// characters and ".qqq" inside it. An empty path probes the working directory, and error gets the
// probe's name when the probe cannot be made.
int zorv_create_and_check_writeable_directory(const char *path, int mode, zorv_text_buffer *error)
{
  (void)mode;
  if (!path)
  {
    debug_message("Error in zorv_create_and_check_writeable_directory(), NULL path.", LOG_MISUSE, LOG_CAT_UTIL);
    return 0;
  }
  zorv_text_buffer probe;
  if (path[0])
  {
    probe.set(path);
    probe.append_char('/');
    if (probe.is_full())
      return mkdir_failed(error, probe);
    if (!zorv_recursive_mkdir(probe.text(), 0700, error))
      return 0;
  }
  probe.append("xx");
  if (!zorv_random_base32_string(&probe, 6))
    return mkdir_failed(error, probe);
  probe.append(".qqq");
  // O_EXCL with O_NOFOLLOW makes an existing file or link at the probe name fail instead of being
  // written through.
  int fd = probe.is_full() ? -1 : open(probe.text(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0)
    return mkdir_failed(error, probe);
  close(fd);
  unlink(probe.text());
  return 1;
}

int zorv_lock_file_open(const char *path, zorv_text_buffer *problem)
{
  if (problem)
    problem->clear();
  if (!path)
    return -1;
  int fd = zorv_open_regular_for_writing(path, 0, 0600, problem);
  if (fd < 0)
    return -1;
  // F_TLOCK does not wait: when another process holds the lock this returns -1 at once, and
  // problem stays empty because only an open failure fills it. The lock lasts until
  // zorv_lock_file_close or until the descriptor is closed.
  if (lockf(fd, F_TLOCK, 0) != 0)
  {
    close(fd);
    return -1;
  }
  return fd;
}

int zorv_lock_file_close(int fd)
{
  if (fd < 0)
    return 0;
  int ok = lockf(fd, F_ULOCK, 0) == 0;
  close(fd);
  return ok;
}

// stat follows links, so these queries report on a link's target, and a null path counts as
// absent.
static int get_status(const char *path, struct stat *st) { return path && stat(path, st) == 0; }

int zorv_file_exists(const char *path)
{
  struct stat st;
  return get_status(path, &st);
}

int zorv_is_directory(const char *path)
{
  struct stat st;
  return get_status(path, &st) && S_ISDIR(st.st_mode);
}

int zorv_is_regular_file(const char *path)
{
  struct stat st;
  return get_status(path, &st) && S_ISREG(st.st_mode);
}

int zorv_filename_get_file_info(const char *path, zorv_file_info *info)
{
  if (!info)
  {
    debug_message("Error in zorv_filename_get_file_info(), NULL dest.", LOG_MISUSE, LOG_CAT_UTIL);
    return 0;
  }
  struct stat st;
  if (!get_status(path, &st))
    return 0;
  info->is_directory = S_ISDIR(st.st_mode) ? 1 : 0;
  info->is_regular_file = S_ISREG(st.st_mode) ? 1 : 0;
  info->size = (int64_t)st.st_size;
  // The modification time is narrowed to int.
  info->mtime = (int)st.st_mtime;
  return 1;
}

static int is_bad_component(const char *start, size_t length)
{
  return length == 0 || (length == 1 && start[0] == '.') || (length == 2 && start[0] == '.' && start[1] == '.');
}

// Accepts a relative name only when every component is non-empty and neither "." nor "..", with no
// control character, DEL or backslash. So "sounds/x.ogg" gives 1, while "sounds/../x", "a//b" and
// "a/" give 0.
int zorv_path_is_safe_relative(const char *name)
{
  if (!name || !name[0] || name[0] == '/')
    return 0;
  const char *component = name;
  for (const char *p = name;; p++)
  {
    unsigned char c = (unsigned char)*p;
    if (c == '/' || c == 0)
    {
      if (is_bad_component(component, (size_t)(p - component)))
        return 0;
      if (!c)
        return 1;
      component = p + 1;
    }
    else if (c < 0x20 || c == 0x7f || c == '\\')
      return 0;
  }
}

// Walks relative one folder at a time from base, creating each missing folder and opening it
// without following links. It returns the deepest folder's descriptor, which the caller must
// close, and points *leaf at the final name. For "a/b/c.ogg" that is base/a/b with leaf "c.ogg". A
// link in the way ends the walk with ELOOP.
int zorv_open_folder_beneath(const char *base, const char *relative, int mode, const char **leaf)
{
  if (!base || !relative || !leaf || !zorv_path_is_safe_relative(relative))
  {
    errno = EINVAL;
    return -1;
  }
  int fd = open(base, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const char *part = relative;
  for (const char *slash = strchr(part, '/'); fd >= 0 && slash; slash = strchr(part, '/'))
  {
    char name[256];
    size_t length = (size_t)(slash - part);
    if (length >= sizeof(name))
    {
      close(fd);
      errno = ENAMETOOLONG;
      return -1;
    }
    memcpy(name, part, length);
    name[length] = 0;
    // The result is not checked: any failure shows up in the openat just after.
    mkdirat(fd, name, (mode_t)mode);
    int next = openat(fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // errno is saved before fstatat and close can overwrite it, so the caller sees the openat
    // failure.
    int saved = errno;
    // With O_DIRECTORY a link gives ENOTDIR: told apart here.
    struct stat st;
    if (next < 0 && saved == ENOTDIR && fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
      saved = ELOOP;
    // Each step closes the folder above, so only the deepest descriptor stays open.
    close(fd);
    errno = saved;
    fd = next;
    part = slash + 1;
  }
  if (fd >= 0)
    *leaf = part;
  return fd;
}

static void describe_kind(mode_t mode, zorv_text_buffer *problem)
{
  if (S_ISDIR(mode))
    problem->append("it is a folder, not a file");
  else if (S_ISFIFO(mode))
    problem->append("it is a named pipe (FIFO), not a regular file");
  else if (S_ISCHR(mode) || S_ISBLK(mode))
    problem->append("it is a device, not a regular file");
  else if (S_ISSOCK(mode))
    problem->append("it is a socket, not a regular file");
  else
    problem->append("it is not a regular file");
}

// 1 when the open file is a regular one; otherwise 0, with the reason.
static int is_regular_descriptor(int fd, struct stat *st, zorv_text_buffer *problem)
{
  if (fstat(fd, st) != 0)
  {
    problem->append_format("its kind cannot be read: %s", strerror(errno));
    return 0;
  }
  if (!S_ISREG(st->st_mode))
  {
    describe_kind(st->st_mode, problem);
    return 0;
  }
  return 1;
}

int zorv_open_regular_for_reading(const char *path, long long limit, int no_follow, zorv_text_buffer *problem)
{
  zorv_text_buffer ignored;
  if (!problem)
    problem = &ignored;
  problem->clear();
  if (!path)
    return -1;
  // Non-blocking: opening a FIFO with no writer, or a device, returns at
  // once instead of waiting, and the kind check below refuses it.
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (no_follow ? O_NOFOLLOW : 0));
  if (fd < 0)
  {
    int error = errno;
    // A missing file (ENOENT or ENOTDIR) leaves problem empty, so callers can tell an absent file
    // from a refused one.
    if (error == ELOOP && no_follow)
      problem->append("it is a symbolic link");
    else if (error != ENOENT && error != ENOTDIR)
      problem->append_format("it cannot be opened: %s", strerror(error));
    errno = error;
    return -1;
  }
  struct stat st;
  if (is_regular_descriptor(fd, &st, problem))
  {
    if ((long long)st.st_size <= limit)
      return fd;
    // limit is in bytes, and the message rounds it down to KB: a limit of 65536 reads "64 KB".
    problem->append_format("it is larger than %lld KB", limit / 1024);
  }
  close(fd);
  // Refusals of kind or size report EINVAL, not the errno of the fstat.
  errno = EINVAL;
  return -1;
}

// flags adds the caller's O_APPEND, O_TRUNC or O_EXCL to a create that never follows a link. Once
// the descriptor is known to be regular, O_NONBLOCK is cleared so later writes block normally.
int zorv_open_regular_for_writing_at(int dir, const char *name, int flags, int mode, zorv_text_buffer *problem)
{
  zorv_text_buffer ignored;
  if (!problem)
    problem = &ignored;
  problem->clear();
  if (!name)
  {
    errno = EINVAL;
    return -1;
  }
  // Non-blocking: a FIFO with no reader fails at once (ENXIO), one with a
  // reader or a device opens and is refused below, before anything is
  // written to it; O_TRUNC has no effect on either.
  int fd = openat(dir, name, O_WRONLY | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC | flags, mode);
  if (fd < 0)
  {
    int error = errno;
    if (error == ELOOP)
      problem->append("it is a symbolic link");
    else if (error == ENXIO)
      problem->append("it is a named pipe (FIFO), not a regular file");
    else
      problem->append_format("it cannot be opened: %s", strerror(error));
    errno = error;
    return -1;
  }
  struct stat st;
  if (is_regular_descriptor(fd, &st, problem))
  {
    int status = fcntl(fd, F_GETFL);
    if (status != -1 && fcntl(fd, F_SETFL, status & ~O_NONBLOCK) == 0)
      return fd;
    problem->append_format("it cannot be set up for writing: %s", strerror(errno));
  }
  close(fd);
  errno = EINVAL;
  return -1;
}

int zorv_open_regular_for_writing(const char *path, int flags, int mode, zorv_text_buffer *problem)
{
  return zorv_open_regular_for_writing_at(AT_FDCWD, path, flags, mode, problem);
}

// Returns 0 when nothing stands at path or it is a regular file, and 1 with the reason otherwise.
// With follow_link a link is judged by its target, and a dangling one is refused.
int zorv_path_refusal(const char *path, int follow_link, zorv_text_buffer *problem)
{
  zorv_text_buffer ignored;
  if (!problem)
    problem = &ignored;
  problem->clear();
  if (!path)
    return 0;
  struct stat st;
  if (lstat(path, &st) != 0)
  {
    if (errno == ENOENT)
      return 0;
    problem->append_format("it cannot be reached: %s", strerror(errno));
    return 1;
  }
  if (S_ISLNK(st.st_mode))
  {
    if (!follow_link)
    {
      problem->append("it is a symbolic link");
      return 1;
    }
    if (stat(path, &st) != 0)
    {
      if (errno == ENOENT)
        problem->append("it is a symbolic link that leads nowhere");
      else
        problem->append_format("it cannot be reached: %s", strerror(errno));
      return 1;
    }
  }
  if (S_ISREG(st.st_mode))
    return 0;
  describe_kind(st.st_mode, problem);
  return 1;
}

// Returns 0 or an errno value, never -1. The target must be missing or a regular file before the
// temporary is renamed over it, and rename replaces it in one step.
int zorv_replace_file(const char *temporary, const char *target, zorv_text_buffer *problem)
{
  zorv_text_buffer ignored;
  if (!problem)
    problem = &ignored;
  problem->clear();
  if (!temporary || !target)
  {
    problem->append("no file name was given");
    return EINVAL;
  }
  struct stat st;
  if (lstat(target, &st) == 0)
  {
    if (S_ISLNK(st.st_mode))
    {
      problem->append("it is a symbolic link, not a regular file");
      return EINVAL;
    }
    if (!S_ISREG(st.st_mode))
    {
      describe_kind(st.st_mode, problem);
      return EINVAL;
    }
  }
  else if (errno != ENOENT)
  {
    int error = errno;
    problem->append_format("it cannot be reached: %s", strerror(error));
    return error;
  }
  if (rename(temporary, target) == 0)
    return 0;
  int error = errno;
  problem->append(strerror(error));
  return error;
}
