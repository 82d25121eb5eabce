/* Preloaded (LD_PRELOAD) into the real program by whole-program tests: a
 * disk that stops answering in the middle of a save. While the file named by
 * BRENMOOR_TEST_STALL_FILE exists, an fsync of a file in the configuration
 * folder (a path holding "/.Brenmoor/") first creates that name followed by
 * ".seen", so that the test knows a save is stuck, and then waits until the
 * file is removed (a minute at most) before it does its work; once the wait
 * is over it creates the name followed by ".answered", so that a test knows
 * whether the program waited for the disk. While the file named by
 * BRENMOOR_TEST_FULL_FILE exists, such an fsync fails as a full disk does
 * (ENOSPC), and the save it ends must not be taken for done. With
 * BRENMOOR_TEST_SLOW_FSYNC_MS set, every such fsync takes at least that many
 * milliseconds: a slow disk, on which a test knows how few files a given
 * time can write however fast the machine is. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static int config_folder_file(int fd)
{
  char link[64], path[4096];
  snprintf(link, sizeof(link), "/proc/self/fd/%d", fd);
  ssize_t n = readlink(link, path, sizeof(path) - 1);
  if (n <= 0)
    return 0;
  path[n] = 0;
  return strstr(path, "/.Brenmoor/") != NULL;
}

int fsync(int fd)
{
  static int (*real_fsync)(int);
  if (!real_fsync)
    real_fsync = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
  const char *full = getenv("BRENMOOR_TEST_FULL_FILE");
  if (full && access(full, F_OK) == 0 && config_folder_file(fd))
  {
    errno = ENOSPC;
    return -1;
  }
  const char *slow = getenv("BRENMOOR_TEST_SLOW_FSYNC_MS");
  if (slow && atoi(slow) > 0 && config_folder_file(fd))
    usleep((useconds_t)atoi(slow) * 1000);
  const char *gate = getenv("BRENMOOR_TEST_STALL_FILE");
  if (gate && access(gate, F_OK) == 0 && config_folder_file(fd))
  {
    char seen[4096];
    snprintf(seen, sizeof(seen), "%s.seen", gate);
    int marker = open(seen, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (marker >= 0)
      close(marker);
    for (int i = 0; i < 600 && access(gate, F_OK) == 0; i++)
      usleep(100000);
    snprintf(seen, sizeof(seen), "%s.answered", gate);
    marker = open(seen, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (marker >= 0)
      close(marker);
  }
  return real_fsync ? real_fsync(fd) : -1;
}
