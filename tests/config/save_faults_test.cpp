// Saves that meet a fault: a sync that fails, a writer of another file,
// something put at the name while the save was written, a record at the
// read bound, a folder kept elsewhere through a link, a file with other
// names, a record that could be read only in part, many records at once,
// and the log lines of what a game sends.
#include <dlfcn.h>
#include <errno.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <set>
#include <string>

#include "config_file.h"
#include "config_file_text.h"
#include "config_fixture.h"
#include "config_set_aside.h"
#include "debug_log.h"
#include "display_test_support.h"
#include "xml_writer.h"

namespace
{
// While not 0, every fsync of this test program fails with this errno: a
// disk that reports the loss of a write only when asked to sync.
int failing_sync_errno = 0;
}  // namespace

extern "C" int fsync(int fd)
{
  if (failing_sync_errno)
  {
    errno = failing_sync_errno;
    return -1;
  }
  static int (*real_fsync)(int) = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
  return real_fsync ? real_fsync(fd) : -1;
}

namespace
{
std::string take_notices()
{
  zorv_text_buffer text;
  config_take_notices(&text);
  return text.text();
}

int count_in(const std::string &text, const std::string &what)
{
  int count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    count++;
  return count;
}

std::string record(const std::string &name, int input_height)
{
  return "<single_config>\n  <name>" + name + "</name>\n  <input_height>" + std::to_string(input_height) +
         "</input_height>\n</single_config>\n";
}
}  // namespace

// A save whose sync fails is not done: the old file stays, the player is
// told with the cause, the next save is due, and it writes the change once
// the disk answers again.
TEST_F(ConfigTest, ASaveWhoseSyncFailsIsToldAndDoneLater)
{
  start_default();
  store.login_config_switch("Tarn");
  ASSERT_TRUE(save_system_config());
  EXPECT_FALSE(config_save_incomplete());
  store.SetInputHeight(99);
  failing_sync_errno = ENOSPC;
  int saved = save_system_config();
  failing_sync_errno = 0;
  EXPECT_FALSE(saved);
  EXPECT_TRUE(config_save_incomplete());
  EXPECT_EQ(std::string::npos, read_file(file("char_configs/Tarn.cfg")).find("<input_height>99<"));
  std::string told = take_notices();
  EXPECT_EQ(1, count_in(told, "'" + file("char_configs/Tarn.cfg") + "': No space left on device")) << told;
  zorv_text_buffer last;
  ASSERT_TRUE(config_last_not_saved(&last));
  EXPECT_NE(nullptr, strstr(last.text(), "No space left on device")) << last.text();
  ASSERT_TRUE(save_system_config());
  EXPECT_FALSE(config_save_incomplete());
  EXPECT_NE(std::string::npos, read_file(file("char_configs/Tarn.cfg")).find("<input_height>99<"));
}

// A save's file is finished only by the writer that wrote it: a writer of
// another file is refused, the target keeps its text and the temporary
// file is gone.
TEST_F(ConfigTest, AWriterOfAnotherFileFinishesNoSave)
{
  std::string path = file("brenmoor.cfg");
  write_file(path, "old");
  FILE *other = tmpfile();
  ASSERT_NE(nullptr, other);
  {
    zorv_xml_file_writer stranger(other);
    zorv_config_file_output output;
    ASSERT_TRUE(output.open(path.c_str()));
    std::string temporary = output.temporary_path();
    EXPECT_EQ(0, output.commit(&stranger));
    EXPECT_EQ(EINVAL, output.error());
    EXPECT_EQ("old", read_file(path));
    EXPECT_NE(0, access(temporary.c_str(), F_OK));

    config_file_text text;
    ASSERT_TRUE(text.open());
    EXPECT_EQ(0, text.finish(&stranger));
    int written = 0;
    EXPECT_EQ(0, text.save(path.c_str(), &written));
    EXPECT_EQ(0, written);
    EXPECT_EQ("old", read_file(path));
  }
  fclose(other);
}

// What stands at the name is looked at again when the written file takes
// it: anything but a regular file (or nothing) put there while the save
// was being written is left as it is, the save fails and its temporary
// file is gone.
TEST_F(ConfigTest, WhatWasPutAtTheNameDuringASaveIsReplacedOnlyWhenARegularFile)
{
  std::string path = file("brenmoor.cfg");
  write_file(file("elsewhere.cfg"), "elsewhere");
  const struct
  {
    const char *name;
    void (*make)(const std::string &path, const std::string &folder);
    int saved;
  } rows[] = {
      {"nothing", [](const std::string &, const std::string &) {}, 1},
      {"a regular file", [](const std::string &p, const std::string &) { write_file(p, "other"); }, 1},
      {"a FIFO", [](const std::string &p, const std::string &) { mkfifo(p.c_str(), 0600); }, 0},
      {"a folder", [](const std::string &p, const std::string &) { mkdir(p.c_str(), 0700); }, 0},
      {"a link to a regular file",
       [](const std::string &p, const std::string &f) { symlink((f + "/elsewhere.cfg").c_str(), p.c_str()); }, 0},
  };
  for (const auto &row : rows)
  {
    SCOPED_TRACE(row.name);
    unlink(path.c_str());
    rmdir(path.c_str());
    write_file(path, "old");
    zorv_config_file_output output;
    ASSERT_TRUE(output.open(path.c_str()));
    std::string temporary = output.temporary_path();
    zorv_xml_file_writer writer(output.file());
    ASSERT_EQ(3u, fwrite("new", 1, 3, output.file()));
    unlink(path.c_str());
    row.make(path, dir);
    struct stat before = {};
    int existed = lstat(path.c_str(), &before) == 0;
    EXPECT_EQ(row.saved, output.commit(&writer));
    EXPECT_NE(0, access(temporary.c_str(), F_OK)) << "the temporary file is left behind";
    if (row.saved)
    {
      EXPECT_EQ("new", read_file(path));
      continue;
    }
    EXPECT_EQ(EINVAL, output.error());
    struct stat after = {};
    ASSERT_EQ(existed, lstat(path.c_str(), &after) == 0);
    EXPECT_EQ(before.st_mode, after.st_mode) << "what stood at the name was changed";
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_EQ("elsewhere", read_file(file("elsewhere.cfg")));
  }
}

// back); one byte more is refused.
TEST_F(ConfigTest, TheReadBoundHoldsForSavesAtTheByte)
{
  mkdir(file("char_configs").c_str(), 0700);
  const struct
  {
    size_t length;
    int saved;
  } rows[] = {
      {CONFIG_FILE_READ_LIMIT - 1, 1},
      {CONFIG_FILE_READ_LIMIT, 1},
      {CONFIG_FILE_READ_LIMIT + 1, 0},
  };
  for (const auto &row : rows)
  {
    SCOPED_TRACE(row.length);
    std::string path = file("char_configs/Big.cfg");
    unlink(path.c_str());
    config_file_text text;
    text.take(std::string(row.length, ' '));
    int written = 0;
    EXPECT_EQ(row.saved, text.save(path.c_str(), &written));
    EXPECT_EQ(row.saved, written);
    std::string told = take_notices();
    if (row.saved)
    {
      FILE *back = config_open_for_reading(path.c_str());
      EXPECT_NE(nullptr, back) << "a saved file is read back";
      if (back)
        fclose(back);
      EXPECT_EQ("", told);
    }
    else
    {
      EXPECT_NE(0, access(path.c_str(), F_OK));
      EXPECT_NE(std::string::npos, told.find("more than the 1048576 the client reads back")) << told;
    }
    config_forget_notices();
  }
}

// The character folder moved elsewhere with a link of the player's own in
// its place is read and saved through the link, as a linked configuration
// folder is; the folder it leads to passes the same checks (the player's,
// nobody else's to write), or nothing is saved there and the player is
// told.
TEST_F(ConfigTest, ALinkedCharacterFolderIsSavedThroughWhenItIsThePlayersOwn)
{
  struct folder_case
  {
    const char *name;
    mode_t mode;
    uid_t owner;
    bool saved;
  } cases[] = {
      {"own private folder", 0700, 0, true},
      {"own folder others may read", 0755, 0, true},
      {"folder the group may write", 0770, 0, false},
      {"folder anyone may write", 0777, 0, false},
      {"another user's folder", 0700, 65534, false},
  };
  int n = 0;
  for (const folder_case &c : cases)
  {
    SCOPED_TRACE(c.name);
    if (c.owner != 0 && geteuid() != 0)
      continue;
    std::string elsewhere = home.file("moved" + std::to_string(n++));
    ASSERT_EQ(0, mkdir(elsewhere.c_str(), 0700));
    write_file(elsewhere + "/Tarn.cfg", record("Tarn", 60));
    ASSERT_EQ(0, chmod(elsewhere.c_str(), c.mode));
    if (c.owner)
    {
      ASSERT_EQ(0, chown(elsewhere.c_str(), c.owner, c.owner));
    }
    std::string link = file("char_configs");
    unlink(link.c_str());
    ASSERT_EQ(0, symlink(elsewhere.c_str(), link.c_str()));
    reset_system_config();
    start_default();
    store.login_config_switch("Tarn");
    EXPECT_EQ(60, store.view().input_height()) << "read through the link";
    store.SetInputHeight(77);
    EXPECT_EQ(c.saved, save_system_config() != 0);
    std::string saved = read_file(elsewhere + "/Tarn.cfg");
    EXPECT_EQ(c.saved, saved.find("<input_height>77<") != std::string::npos) << saved;
    struct stat st;
    ASSERT_EQ(0, lstat(link.c_str(), &st));
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays a link";
    ASSERT_EQ(0, stat(elsewhere.c_str(), &st));
    EXPECT_EQ(c.mode, st.st_mode & 0777) << "the folder keeps the mode the player gave it";
    std::string told = take_notices();
    EXPECT_EQ(c.saved ? 0 : 1, count_in(told, "could not be saved to '" + file("char_configs/Tarn.cfg"))) << told;
    EXPECT_EQ(std::string::npos, told.find("its folder cannot be written")) << told;
    unlink(link.c_str());
  }
}

// A save puts a new file in the old one's place: another name of the old
// file (a hard link) keeps the old settings. The player is told once, with
// the path and the cause; a file with one name is saved without a word.
TEST_F(ConfigTest, ASaveThatLeavesAHardLinkBehindIsToldOnce)
{
  start_default();
  store.login_config_switch("Tarn");
  ASSERT_TRUE(save_system_config());
  EXPECT_EQ("", take_notices());
  std::string other = home.file("Tarn-copy.cfg");
  ASSERT_EQ(0, link(file("char_configs/Tarn.cfg").c_str(), other.c_str()));
  store.SetInputHeight(88);
  captured_log log(1);
  ASSERT_TRUE(save_system_config());
  EXPECT_NE(std::string::npos, read_file(file("char_configs/Tarn.cfg")).find("<input_height>88<"));
  EXPECT_EQ(std::string::npos, read_file(other).find("<input_height>88<")) << "the other name keeps the old text";
  std::string told = take_notices();
  EXPECT_EQ(1, count_in(told, "'" + file("char_configs/Tarn.cfg") + "' had other names too (hard links)")) << told;
  EXPECT_NE(std::string::npos, log.text().find("had 1 other name(s)")) << log.text();
  // Linked again: the player knows already.
  unlink(other.c_str());
  ASSERT_EQ(0, link(file("char_configs/Tarn.cfg").c_str(), other.c_str()));
  store.SetInputHeight(89);
  ASSERT_TRUE(save_system_config());
  EXPECT_EQ("", take_notices());
}

// A record that could be read only in part is not used in part: the
// character starts as a new one does, from the settings in use at its
// login, and the notice says so. Switched to from Tarn, that is Tarn's.
TEST_F(ConfigTest, ARecordReadInPartIsNotUsedAndTheNoticeSaysWhatIs)
{
  std::string full = "<single_config>\n  <name>Ghost</name>\n  <status_bar>0</status_bar>\n  <sky_bar>0</sky_bar>\n"
                     "  <cmd_pushthrough>1</cmd_pushthrough>\n  <input_height>70</input_height>\n"
                     "  <popup_window_list>\n  </popup_window_list>\n</single_config>\n";
  struct part_case
  {
    const char *name;
    const char *before;  // the character current before the login
    int input_height;    // what the login shows
    int status_bar;
  } cases[] = {
      {"at start-up", nullptr, 48, 1},
      {"switched to from Tarn", "Tarn", 55, 0},
  };
  for (const part_case &c : cases)
  {
    SCOPED_TRACE(c.name);
    reset_system_config();
    for (const char *name : {"Ghost", "Tarn"})
      unlink(file(std::string("char_configs/") + name + ".cfg").c_str());
    write_char_file("Ghost", full.substr(0, full.find("</single_config>")));
    start_default();
    if (c.before)
    {
      store.login_config_switch(c.before);
      store.SetInputHeight(55);
      store.SetStatusBar(0);
    }
    take_notices();
    store.login_config_switch("Ghost");
    EXPECT_EQ(c.input_height, store.view().input_height());
    EXPECT_EQ(c.status_bar, store.view().status_bar());
    EXPECT_EQ(0, store.view().cmd_pushthrough()) << "nothing of the part that could be read";
    EXPECT_EQ(1, store.view().sky_bar());
    std::string told = take_notices();
    EXPECT_NE(std::string::npos, told.find("ends in the middle of an element")) << told;
    EXPECT_NE(std::string::npos, told.find("the character starts again from the settings in use at its login")) << told;
    EXPECT_EQ(std::string::npos, told.find("default settings")) << told;
  }
}

// A file that could not be read and cannot be set aside either is never
// written over: the player is told it stays as it is.
TEST_F(ConfigTest, AnUnreadableFileThatCannotBeSetAsideIsNeverWrittenOver)
{
  std::string junk = "<single_config>\n  <name>Ghost</name>\n  <input_height>7";
  write_char_file("Ghost", junk);
  // Every name a set-aside copy of this second and the next could take is
  // taken already.
  time_t now = time(nullptr);
  for (time_t t = now; t <= now + 2; t++)
  {
    char stamp[32];
    struct tm local;
    localtime_r(&t, &local);
    strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", &local);
    write_file(file("char_configs/Ghost.cfg.unreadable-") + stamp + "-99", "x");
  }
  start_default();
  store.login_config_switch("Ghost");
  store.SetInputHeight(66);
  save_system_config();
  EXPECT_EQ(junk, read_file(file("char_configs/Ghost.cfg")));
  std::string told = take_notices();
  EXPECT_NE(std::string::npos, told.find("could not be kept aside either")) << told;
  EXPECT_NE(std::string::npos, told.find("not saved there while it stays")) << told;
}

// A save writes the current record and those not saved since they changed,
// at most a batch of them while playing: thousands of characters loaded
// cost a save no more than a few files, and the waiting ones are written
// by the saves after it.
TEST_F(ConfigTest, ASaveWritesABoundedBatchWhateverTheFolderHolds)
{
  const int characters = 3000;
  for (int i = 0; i < characters; i++)
    write_char_file("Old" + std::to_string(i), record("Old" + std::to_string(i), 30));
  start_default();
  config_save_in_batches(1);
  for (int i = 0; i < characters; i++)
  {
    store.login_config_switch(("Old" + std::to_string(i)).c_str());
    store.SetInputHeight(31 + i % 50);
  }
  long written = config_files_written();
  EXPECT_FALSE(save_system_config());
  EXPECT_TRUE(config_save_incomplete()) << "the rest wait for the next save";
  EXPECT_LE(config_files_written() - written, CHAR_SAVE_BATCH + 2);
  EXPECT_GE(config_files_written() - written, CHAR_SAVE_BATCH);
  int saves = 1;
  while (config_save_incomplete() && saves < characters)
  {
    long before = config_files_written();
    save_system_config();
    EXPECT_LE(config_files_written() - before, CHAR_SAVE_BATCH + 1);
    saves++;
  }
  EXPECT_FALSE(config_save_incomplete());
  EXPECT_LE(saves, characters / CHAR_SAVE_BATCH + 2);
  for (int i : {0, 1, characters / 2, characters - 1})
    EXPECT_NE(std::string::npos, read_file(file("char_configs/Old" + std::to_string(i) + ".cfg"))
                                     .find("<input_height>" + std::to_string(31 + i % 50) + "<"));
  // Nothing changed since: the current record alone is looked at.
  long compared = config_files_compared();
  written = config_files_written();
  EXPECT_TRUE(save_system_config());
  EXPECT_EQ(written, config_files_written());
  EXPECT_LE(config_files_compared() - compared, 2) << "the system file and the current record";
  // The exit writes every record waiting, whatever their number.
  for (int i = 0; i < 100; i++)
  {
    store.login_config_switch(("Old" + std::to_string(i)).c_str());
    store.SetInputHeight(90);
  }
  config_save_in_batches(0);
  EXPECT_TRUE(save_system_config());
  EXPECT_FALSE(config_save_incomplete());
  EXPECT_NE(std::string::npos, read_file(file("char_configs/Old0.cfg")).find("<input_height>90<"));
}

// The log keeps what a game's identifiers were refused for, each text the
// first time in its burst and a count of the repeats at its end; every
// older file moved into the character folder is logged.
TEST_F(ConfigTest, RefusedUuidsAndMigrationsAreLoggedInFull)
{
  captured_log log(1);
  for (const char *uuid : {"bad uuid one", "bad/uuid/two", "bad uuid three", "bad uuid three", "bad uuid three"})
    EXPECT_FALSE(set_uuid(uuid));
  zorv_repeat_limiters_flush(1);
  std::string text = log.text();
  for (const char *uuid : {"bad uuid one", "bad/uuid/two", "bad uuid three"})
    EXPECT_EQ(1, count_in(text, std::string("refused uuid '") + uuid + "'")) << text;
  EXPECT_NE(std::string::npos, text.find("2 more like")) << text;

  for (const char *name : {"Anna", "Bern"})
    write_file(file(std::string(name) + ".cfg"), record(name, 40));
  start_default();
  captured_log moves(1);
  store.login_config_switch("Anna");
  store.login_config_switch("Bern");
  for (const char *name : {"Anna", "Bern"})
  {
    EXPECT_EQ(1, count_in(moves.text(), "got old style per-char config file '" + file(std::string(name) + ".cfg")))
        << moves.text();
    EXPECT_NE(0, access(file(std::string(name) + ".cfg").c_str(), F_OK));
  }
}
