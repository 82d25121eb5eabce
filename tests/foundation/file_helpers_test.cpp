// Opening files the program does not trust to be plain files, and folders
// beneath a destination that must not lead outside it through a link.
#include <gtest/gtest.h>

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "file_helpers.h"
#include "signal_safe_logfile.h"
#include "test_helpers.h"
#include "text_buffer.h"

namespace
{
std::string read_fd(int fd)
{
  std::string out;
  char block[256];
  ssize_t got;
  while ((got = read(fd, block, sizeof block)) > 0)
    out.append(block, (size_t)got);
  return out;
}
}  // namespace

// Whatever stands at the name, the open returns at once: a regular file
// within the bound is read, anything else is refused with the reason in
// the player's words, and a missing file gives no reason.
TEST(FileHelpers, OpenRegularForReadingRefusesWhatIsNoPlainFile)
{
  temp_dir dir;
  write_file(dir.file("plain.cfg"), "<a>1</a>\n");
  write_file(dir.file("big.cfg"), std::string(2048, 'x'));
  mkdir(dir.file("folder.cfg").c_str(), 0700);
  ASSERT_EQ(0, mkfifo(dir.file("fifo.cfg").c_str(), 0600));
  ASSERT_EQ(0, symlink(test_device_node(dir.path(), "zero").c_str(), dir.file("zero.cfg").c_str()));
  ASSERT_EQ(0, symlink(dir.file("plain.cfg").c_str(), dir.file("link.cfg").c_str()));
  // 2000 bytes are 1 KB of 1024 bytes (and 2 of 1000): the message counts
  // in the first.
  const int limit = 2000;
  struct open_case
  {
    const char *name;
    int no_follow;
    const char *problem;  // nullptr: opened
  } cases[] = {
      {"plain.cfg", 0, nullptr},
      {"link.cfg", 0, nullptr},
      {"missing.cfg", 0, ""},
      {"folder.cfg/inner.cfg", 0, ""},
      {"plain.cfg/inner.cfg", 0, ""},
      {"big.cfg", 0, "it is larger than 1 KB"},
      {"folder.cfg", 0, "it is a folder, not a file"},
      {"fifo.cfg", 0, "it is a named pipe (FIFO), not a regular file"},
      {"zero.cfg", 0, "it is a device, not a regular file"},
      {"link.cfg", 1, "it is a symbolic link"},
  };
  for (const open_case &c : cases)
  {
    SCOPED_TRACE(std::string(c.name) + (c.no_follow ? " (no follow)" : ""));
    zorv_text_buffer problem;
    problem.set("stale");
    auto start = std::chrono::steady_clock::now();
    int fd = zorv_open_regular_for_reading(dir.file(c.name).c_str(), limit, c.no_follow, &problem);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    if (!c.problem)
    {
      ASSERT_GE(fd, 0);
      EXPECT_STREQ("", problem.text());
      EXPECT_NE(0, fcntl(fd, F_GETFD) & FD_CLOEXEC);
      EXPECT_EQ("<a>1</a>\n", read_fd(fd));
      close(fd);
    }
    else
    {
      EXPECT_EQ(-1, fd);
      EXPECT_STREQ(c.problem, problem.text());
    }
  }
  EXPECT_EQ(-1, zorv_open_regular_for_reading(nullptr, 1024, 0, nullptr));

  // The limit is the largest size read: exactly it opens, a byte more not.
  for (int size : {limit - 1, limit, limit + 1})
  {
    SCOPED_TRACE(size);
    write_file(dir.file("sized.cfg"), std::string((size_t)size, 'a'));
    zorv_text_buffer problem;
    int fd = zorv_open_regular_for_reading(dir.file("sized.cfg").c_str(), limit, 0, &problem);
    if (size <= limit)
    {
      ASSERT_GE(fd, 0) << problem.text();
      EXPECT_EQ((size_t)size, read_fd(fd).size());
      close(fd);
    }
    else
    {
      EXPECT_EQ(-1, fd);
      EXPECT_STREQ("it is larger than 1 KB", problem.text());
    }
  }
}

// The folders on the way are made, and are real folders: a link or a file
// on the way stops the walk, so nothing is reached outside the base.
TEST(FileHelpers, OpenFolderBeneathWalksRealFoldersOnly)
{
  temp_dir dir, elsewhere;
  std::string base = dir.file("base");
  mkdir(base.c_str(), 0700);
  const char *leaf = nullptr;
  int fd = zorv_open_folder_beneath(base.c_str(), "a/b c/d.ogg", 0700, &leaf);
  ASSERT_GE(fd, 0);
  EXPECT_STREQ("d.ogg", leaf);
  int made = openat(fd, leaf, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(made, 0);
  close(made);
  close(fd);
  EXPECT_TRUE(zorv_is_regular_file((base + "/a/b c/d.ogg").c_str()));

  fd = zorv_open_folder_beneath(base.c_str(), "top.ogg", 0700, &leaf);
  ASSERT_GE(fd, 0);
  EXPECT_STREQ("top.ogg", leaf);
  close(fd);

  ASSERT_EQ(0, symlink(elsewhere.path().c_str(), (base + "/music").c_str()));
  write_file(base + "/file", "x");
  struct refused
  {
    const char *relative;
    int error;
  } cases[] = {
      {"music/track.ogg", ELOOP},  {"music/new/track.ogg", ELOOP}, {"file/track.ogg", ENOTDIR},
      {"../escape.ogg", EINVAL},   {"/abs.ogg", EINVAL},           {"a//b.ogg", EINVAL},
  };
  for (const refused &c : cases)
  {
    SCOPED_TRACE(c.relative);
    errno = 0;
    EXPECT_EQ(-1, zorv_open_folder_beneath(base.c_str(), c.relative, 0700, &leaf));
    EXPECT_EQ(c.error, errno);
  }
  EXPECT_FALSE(zorv_file_exists(elsewhere.file("new").c_str()));
}

// Every file the program writes is opened through one check: whatever
// stands at the name, the open returns at once; only a regular file (made
// when missing) is opened, never through a link, never a FIFO or device,
// and a log opened this way behaves the same.
TEST(FileHelpers, OpenRegularForWritingNeverWaitsAndNeverFollows)
{
  temp_dir dir;
  write_file(dir.file("plain"), "old");
  write_file(dir.file("target"), "kept");
  mkdir(dir.file("folder").c_str(), 0700);
  ASSERT_EQ(0, mkfifo(dir.file("fifo").c_str(), 0600));
  ASSERT_EQ(0, mkfifo(dir.file("read-fifo").c_str(), 0600));
  // A FIFO someone reads: the open itself would succeed without the check.
  int reader = open(dir.file("read-fifo").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  ASSERT_EQ(0, symlink(test_device_node(dir.path(), "null").c_str(), dir.file("device").c_str()));
  ASSERT_EQ(0, symlink(dir.file("target").c_str(), dir.file("link").c_str()));
  ASSERT_EQ(0, symlink(dir.file("nowhere").c_str(), dir.file("dangling").c_str()));
  struct open_case
  {
    const char *name;
    const char *problem;  // nullptr: opened
  } cases[] = {
      {"plain", nullptr},
      {"missing", nullptr},
      {"folder", "it cannot be opened: Is a directory"},
      {"fifo", "it is a named pipe (FIFO), not a regular file"},
      {"read-fifo", "it is a named pipe (FIFO), not a regular file"},
      {"device", "it is a symbolic link"},
      {"link", "it is a symbolic link"},
      {"dangling", "it is a symbolic link"},
  };
  for (const open_case &c : cases)
  {
    SCOPED_TRACE(c.name);
    zorv_text_buffer problem;
    problem.set("stale");
    int fd = zorv_open_regular_for_writing(dir.file(c.name).c_str(), O_TRUNC, 0600, &problem);
    if (!c.problem)
    {
      ASSERT_GE(fd, 0);
      EXPECT_STREQ("", problem.text());
      EXPECT_NE(0, fcntl(fd, F_GETFD) & FD_CLOEXEC);
      EXPECT_EQ(0, fcntl(fd, F_GETFL) & O_NONBLOCK);
      ASSERT_EQ(3, write(fd, "new", 3));
      close(fd);
      EXPECT_EQ("new", read_file(dir.file(c.name)));
    }
    else
    {
      EXPECT_EQ(-1, fd);
      EXPECT_STREQ(c.problem, problem.text());
    }
  }
  EXPECT_EQ("kept", read_file(dir.file("target")));
  EXPECT_FALSE(zorv_file_exists(dir.file("nowhere").c_str()));
  // A device reached without a link is refused by its kind.
  zorv_text_buffer problem;
  EXPECT_EQ(-1, zorv_open_regular_for_writing(test_device_node(dir.path(), "null").c_str(), O_APPEND, 0600, &problem));
  EXPECT_STREQ("it is a device, not a regular file", problem.text());
  close(reader);
  // The logs open through the same check: a FIFO at the log's name is
  // refused at once rather than held open.
  zorv_signal_safe_logfile log;
  EXPECT_EQ(0, log.open(dir.file("fifo").c_str()));
  EXPECT_EQ(0, log.open_private(dir.file("link").c_str()));
  EXPECT_EQ(1, log.open_private(dir.file("log").c_str()));
  log.close();
  // The lock file too.
  EXPECT_EQ(-1, zorv_lock_file_open(dir.file("fifo").c_str()));
}

// The last step of every whole-file replacement: only a regular file or
// nothing at the name is replaced; anything else stays as it was, and the
// temporary file is left for its writer to remove.
TEST(FileHelpers, ReplaceFileRenamesOnlyOverARegularFileOrNothing)
{
  temp_dir dir;
  write_file(dir.file("plain"), "old");
  ASSERT_EQ(0, mkfifo(dir.file("fifo").c_str(), 0600));
  ASSERT_EQ(0, mkdir(dir.file("folder").c_str(), 0700));
  ASSERT_EQ(0, symlink(dir.file("plain").c_str(), dir.file("link").c_str()));
  std::string device = test_device_node(dir.path(), "full");
  const struct
  {
    std::string target;
    int replaced;
    const char *why;
  } rows[] = {
      {dir.file("missing"), 1, ""},
      {dir.file("plain"), 1, ""},
      {dir.file("link"), 0, "it is a symbolic link, not a regular file"},
      {dir.file("fifo"), 0, "it is a named pipe (FIFO), not a regular file"},
      {device, 0, "it is a device, not a regular file"},
      {dir.file("folder"), 0, "it is a folder, not a file"},
      {dir.file("plain/below"), 0, "it cannot be reached: Not a directory"},
      // Nothing stands at the name, but the rename itself fails.
      {dir.file("no-folder/target"), 0, "No such file or directory"},
  };
  for (const auto &row : rows)
  {
    SCOPED_TRACE(row.target);
    write_file(dir.file("temporary"), "new");
    write_file(dir.file("plain"), "old");
    struct stat before = {};
    int existed = lstat(row.target.c_str(), &before) == 0;
    zorv_text_buffer problem;
    problem.set("stale");
    int error = zorv_replace_file(dir.file("temporary").c_str(), row.target.c_str(), &problem);
    EXPECT_EQ(row.replaced, error == 0);
    EXPECT_STREQ(row.why, problem.text());
    if (row.replaced)
    {
      EXPECT_EQ("new", read_file(row.target));
      EXPECT_FALSE(zorv_file_exists(dir.file("temporary").c_str()));
      continue;
    }
    EXPECT_NE(0, error);
    EXPECT_EQ("new", read_file(dir.file("temporary"))) << "the temporary file is the writer's to remove";
    struct stat after = {};
    ASSERT_EQ(existed, lstat(row.target.c_str(), &after) == 0);
    if (existed)
    {
      EXPECT_EQ(before.st_mode, after.st_mode) << "what stood at the name was changed";
      EXPECT_EQ(before.st_ino, after.st_ino);
    }
    EXPECT_EQ("old", read_file(dir.file("plain")));
  }
  zorv_text_buffer problem;
  EXPECT_EQ(EINVAL, zorv_replace_file(nullptr, dir.file("plain").c_str(), &problem));
  EXPECT_STREQ("no file name was given", problem.text());
}
