// Configuration files the client cannot read are kept for the player: they
// are renamed aside before anything is written over them, the client goes
// on with what it could read (the defaults for the rest), and the player is
// told once. What interrupted saves left behind is cleared at start-up.
#include <dirent.h>
#include <fcntl.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <string>

#include "config_file.h"
#include "config_fixture.h"
#include "config_set_aside.h"
#include "file_helpers.h"

namespace
{
const std::string header = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n";

std::string system_file(const std::string &current)
{
  return header + "<system_config_list>\n<uuid>DFLTkeepme</uuid>\n<curr_config>" + current +
         "</curr_config>\n</system_config_list>\n";
}

std::string record(const std::string &name, int input_height)
{
  return "<single_config>\n<name>" + name + "</name>\n<input_height>" + std::to_string(input_height) +
         "</input_height>\n</single_config>\n";
}

std::string binary_junk()
{
  std::string junk;
  for (int i = 0; i < 4096; i++)
    junk += (char)((i * 7 + 3) & 0xff);
  return junk;
}

// The names in a folder that start with prefix, in order.
std::set<std::string> name_set_starting(const std::string &folder, const std::string &prefix)
{
  std::vector<std::string> names = names_starting(folder, prefix);
  return std::set<std::string>(names.begin(), names.end());
}

std::string notices()
{
  zorv_text_buffer text;
  config_take_notices(&text);
  return text.text();
}

// text with blanks after its first size_of_head bytes, to size bytes in all.
std::string padded_to(size_t size, const std::string &text, size_t size_of_head)
{
  return text.substr(0, size_of_head) + std::string(size - text.size(), ' ') + text.substr(size_of_head);
}

// The configuration files' read limit: a file of exactly this size is read.
const size_t MiB = 1024 * 1024;

struct damaged_case
{
  const char *what;
  std::string text;
  bool set_aside;
};
}  // namespace

TEST_F(ConfigTest, UnreadableSystemFileIsKeptAsideAndNotWrittenOver)
{
  const damaged_case cases[] = {
      {"damaged first line", "<?xnl version=\"1.0\"?>\n" + system_file("Tarn").substr(header.size()), true},
      {"binary junk", binary_junk(), true},
      {"junk after a good first line", header + binary_junk(), true},
      {"truncated", system_file("Tarn").substr(0, header.size() + 52), true},
      {"10 MB", header + std::string(10 * 1024 * 1024, ' ') + system_file("Tarn").substr(header.size()), true},
      {"exactly 1 MiB", padded_to(MiB, system_file("Tarn"), header.size()), false},
      {"1 MiB and a byte", padded_to(MiB + 1, system_file("Tarn"), header.size()), true},
      {"no system_config_list", header + "<something_else>1</something_else>\n", true},
      {"empty", "", false},
      {"good", system_file("Tarn"), false},
  };
  for (const damaged_case &c : cases)
  {
    SCOPED_TRACE(c.what);
    reset_system_config();
    notices();
    for (const std::string &name : name_set_starting(dir, "brenmoor.cfg"))
      unlink(file(name).c_str());
    write_file(file("brenmoor.cfg"), c.text);
    load_system_config();
    ASSERT_NE(nullptr, system_config.current_char_cfg);
    std::set<std::string> kept = name_set_starting(dir, "brenmoor.cfg.unreadable-");
    std::string told = notices();
    if (!c.set_aside)
    {
      EXPECT_TRUE(kept.empty());
      EXPECT_EQ("", told);
      if (!c.text.empty())
      {
        EXPECT_STREQ("DFLTkeepme", get_client_uuid());
      }
      continue;
    }
    ASSERT_EQ(1u, kept.size());
    std::string aside = file(*kept.begin());
    EXPECT_TRUE(read_file(aside) == c.text) << "the set-aside file is the player's file, byte for byte";
    EXPECT_NE(std::string::npos, told.find("'" + file("brenmoor.cfg") + "' could not be read")) << told;
    EXPECT_NE(std::string::npos, told.find("It was kept as '" + aside + "'")) << told;
    EXPECT_EQ("", notices()) << "told once";
    // The save writes a new file and leaves the kept one alone.
    ASSERT_TRUE(save_system_config());
    EXPECT_NE(std::string::npos, read_file(file("brenmoor.cfg")).find("<uuid>"));
    EXPECT_TRUE(read_file(aside) == c.text);
  }
}

// What could be read before the damage is used: a file cut short after its
// identifier still gives the identifier.
TEST_F(ConfigTest, TruncatedSystemFileKeepsWhatWasRead)
{
  write_file(file("brenmoor.cfg"), system_file("Tarn").substr(0, header.size() + 52));
  load_system_config();
  EXPECT_STREQ("DFLTkeepme", get_client_uuid());
}

TEST_F(ConfigTest, UnreadableCharacterFileIsKeptAsideAndNotWrittenOver)
{
  const damaged_case cases[] = {
      {"bad name", record("Other", 70), true},
      {"no name", "<single_config>\n<input_height>70</input_height>\n</single_config>\n", true},
      {"binary junk", binary_junk(), true},
      {"truncated", record("Tarn", 70).substr(0, 40), true},
      {"10 MB", std::string(10 * 1024 * 1024, ' ') + record("Tarn", 70), true},
      {"exactly 1 MiB", padded_to(MiB, record("Tarn", 70), 0), false},
      {"1 MiB and a byte", padded_to(MiB + 1, record("Tarn", 70), 0), true},
      {"good", record("Tarn", 70), false},
  };
  for (const damaged_case &c : cases)
  {
    SCOPED_TRACE(c.what);
    reset_system_config();
    notices();
    for (const std::string &name : name_set_starting(dir + "/char_configs", "Tarn.cfg"))
      unlink(file("char_configs/" + name).c_str());
    write_file(file("brenmoor.cfg"), system_file("Tarn"));
    write_char_file("Tarn", c.text);
    load_system_config();
    std::set<std::string> kept = name_set_starting(dir + "/char_configs", "Tarn.cfg.unreadable-");
    if (!c.set_aside)
    {
      EXPECT_TRUE(kept.empty());
      EXPECT_EQ(70, store.view().input_height());
      continue;
    }
    ASSERT_EQ(1u, kept.size());
    std::string aside = file("char_configs/" + *kept.begin());
    EXPECT_TRUE(read_file(aside) == c.text);
    EXPECT_NE(std::string::npos, notices().find("could not be read")) << "told";
    // The game logs Tarn in: a record with the defaults is made and saved
    // under the name; the player's file stays aside.
    store.login_config_switch("Tarn");
    EXPECT_EQ(48, store.view().input_height());
    ASSERT_TRUE(save_system_config());
    EXPECT_NE(std::string::npos, read_file(file("char_configs/Tarn.cfg")).find("<name>Tarn</name>"));
    EXPECT_TRUE(read_file(aside) == c.text);
    EXPECT_EQ("", notices()) << "told once";
  }
}

// A file of the character's name in the folder itself (where older clients
// kept the records) that is not that character's record is the player's
// own: it stays where and as it is, and the character's file in its own
// folder is read instead.
TEST_F(ConfigTest, OlderPlaceFileThatIsNoRecordOfTheNameStaysAsItIs)
{
  const std::string others[] = {record("Other", 30), "<keybinds>\n<f1>look</f1>\n</keybinds>\n",
                                record("Tarn", 30).substr(0, 40), "not xml at all"};
  for (const std::string &other : others)
  {
    SCOPED_TRACE(other);
    reset_system_config();
    write_file(file("Tarn.cfg"), other);
    write_char_file("Tarn", record("Tarn", 70));
    start_default();
    store.login_config_switch("Tarn");
    EXPECT_EQ(70, store.view().input_height());
    ASSERT_TRUE(save_system_config());
    EXPECT_EQ(0u, name_set_starting(dir, "Tarn.cfg.unreadable-").size());
    EXPECT_EQ(other, read_file(file("Tarn.cfg")));
    EXPECT_EQ("", notices());
  }
}

TEST_F(ConfigTest, OnlyTheNewestSetAsideCopiesAreKept)
{
  std::string path = file("brenmoor.cfg");
  for (int i = 1; i <= 5; i++)
  {
    write_file(path, "copy " + std::to_string(i));
    ASSERT_TRUE(config_set_aside(path.c_str(), "test"));
  }
  std::set<std::string> kept = name_set_starting(dir, "brenmoor.cfg.unreadable-");
  ASSERT_EQ((size_t)CONFIG_SET_ASIDE_KEEP, kept.size());
  std::set<std::string> texts;
  for (const std::string &name : kept)
    texts.insert(read_file(file(name)));
  EXPECT_EQ((std::set<std::string>{"copy 3", "copy 4", "copy 5"}), texts) << testing::PrintToString(kept);
  EXPECT_FALSE(zorv_file_exists(path.c_str()));
}

TEST_F(ConfigTest, StartUpRemovesOnlyAbandonedTemporaryFiles)
{
  mkdir(file("char_configs").c_str(), 0700);
  struct planted
  {
    const char *name;
    bool old;
    bool removed;
  } files[] = {
      {".brenmoor.cfg.saving-Ab3dEf", true, true},
      {"char_configs/.Tarn.cfg.saving-q1W2e3", true, true},
      {"char_configs/.Tarn.cfg.saving-000000", true, true},
      {"char_configs/.Tarn.cfg.saving-abcdef", true, true},
      {".brenmoor.cfg.saving-Zz9yY8", false, false},  // may be another instance's save, now
      // Copies the player made by hand, whatever their suffix looks like.
      {"brenmoor.cfg.backup", true, false},
      {"brenmoor.cfg.Backup", true, false},
      {"brenmoor.cfg.Ab3dEf", true, false},
      {"char_configs/Tarn.cfg.OLD123", true, false},
      {"char_configs/Tarn.cfg.2024v1", true, false},
      {"char_configs/Tarn.cfg.q1W2e3", true, false},
      {".brenmoor.cfg.saving-Ab3dE", true, false},  // not the writer's pattern
      {"char_configs/.Tarn.cfg.saving-Q1w2E3x", true, false},
      {".notes.cfg.saving-Ab3dEf", true, false},  // not a file the client saves there
      {"char_configs/.a b.cfg.saving-Q1w2E3", true, false},
      {"char_configs/.Tarn.cfg.saving-Locked", true, false},  // a save is writing it
  };
  for (const planted &f : files)
  {
    write_file(file(f.name), "<single_config>");
    if (f.old)
    {
      struct timespec times[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
      ASSERT_EQ(0, utimensat(AT_FDCWD, file(f.name).c_str(), times, 0));
    }
  }
  int writer = open(file("char_configs/.Tarn.cfg.saving-Locked").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(0, flock(writer, LOCK_EX | LOCK_NB));
  load_system_config();
  close(writer);
  for (const planted &f : files)
    EXPECT_EQ(!f.removed, zorv_file_exists(file(f.name).c_str())) << f.name;
}

// A save holds the lock on its temporary file, so the clean-up above can
// tell it from one a killed save left.
TEST_F(ConfigTest, SaveHoldsALockOnItsTemporaryFile)
{
  zorv_config_file_output output;
  ASSERT_TRUE(output.open(file("brenmoor.cfg").c_str()));
  // Hidden, with the mark the clean-up looks for.
  EXPECT_EQ(0u, std::string(output.temporary_path()).find(file(".brenmoor.cfg.saving-"))) << output.temporary_path();
  int other = open(output.temporary_path(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(other, 0);
  EXPECT_NE(0, flock(other, LOCK_EX | LOCK_NB));
  close(other);
  output.abandon();
}

// A folder, a FIFO or a link to a device where a settings file is read is
// never read from (nor waited on): the defaults are used, the player is
// told once which file and why, and it stays where and as it is. A folder
// there also keeps the settings from being saved; that is not told again.
TEST_F(ConfigTest, OddThingsAtASettingsFileAreToldOnceAndLeftAsTheyAre)
{
  struct odd
  {
    const char *name;
    void (*make)(const std::string &path);
    const char *reason;
  } cases[] = {
      {"a folder", [](const std::string &p) { mkdir(p.c_str(), 0700); }, "it is a folder, not a file"},
      {"a FIFO", [](const std::string &p) { mkfifo(p.c_str(), 0600); },
       "it is a named pipe (FIFO), not a regular file"},
      {"a link to a device", [](const std::string &p) { symlink(test_device_node(p.substr(0, p.rfind('/')), "zero").c_str(), p.c_str()); },
       "it is a device, not a regular file"},
  };
  for (const odd &c : cases)
  {
    SCOPED_TRACE(c.name);
    reset_system_config();
    unlink(file("brenmoor.cfg").c_str());
    rmdir(file("brenmoor.cfg").c_str());
    c.make(file("brenmoor.cfg"));
    load_system_config();
    std::string told = notices();
    EXPECT_NE(std::string::npos, told.find("'" + file("brenmoor.cfg") + "' could not be read (" + c.reason + ")"))
        << told;
    EXPECT_EQ(0u, name_set_starting(dir, "brenmoor.cfg.unreadable-").size());
    struct stat before, after;
    ASSERT_EQ(0, lstat(file("brenmoor.cfg").c_str(), &before));
    // Left as it is means by every save too: none writes over it.
    EXPECT_FALSE(save_system_config());
    EXPECT_FALSE(save_system_config());
    ASSERT_EQ(0, lstat(file("brenmoor.cfg").c_str(), &after));
    EXPECT_EQ(before.st_mode & S_IFMT, after.st_mode & S_IFMT);
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_EQ("", notices()) << "told once";
  }
}
