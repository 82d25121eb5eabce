// A save's order and what it leaves when an exit's grace runs out: the
// current record and the system file first, then the records that waited
// longest; what was not written is logged, noted and told at the next
// start, and no temporary file stays behind. The batch a save writes while
// playing, at its bound.
#include <dirent.h>
#include <fcntl.h>
#include <stdint.h>
#include <sys/stat.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <string>

#include "config_file_text.h"
#include "config_fixture.h"
#include "config_set_aside.h"
#include "display_test_support.h"
#include "exit_save_cut.h"

namespace {

std::string take_notices()
{
  zorv_text_buffer text;
  config_take_notices(&text);
  return text.text();
}

std::string named_record(const std::string &name, int input_height)
{
  return "<single_config>\n  <name>" + name + "</name>\n  <input_height>" + std::to_string(input_height) +
         "</input_height>\n</single_config>\n";
}

// The files of a folder, without the folders.
std::set<std::string> files_in(const std::string &folder)
{
  std::set<std::string> names;
  DIR *d = opendir(folder.c_str());
  if (!d)
    return names;
  while (struct dirent *e = readdir(d))
    if (e->d_type == DT_REG)
      names.insert(e->d_name);
  closedir(d);
  return names;
}

int temporaries_in(const std::string &folder)
{
  int n = 0;
  for (const std::string &name : files_in(folder))
    n += name.find(CONFIG_TEMPORARY_MARK) != std::string::npos;
  return n;
}

// The save's clock: a fixed time left, or one that lasts for a number of
// looks and then is down to the reserve.
int64_t fixed_left = 0;
int looks_left = -1;
int64_t time_left()
{
  if (looks_left < 0)
    return fixed_left;
  return looks_left-- > 0 ? CONFIG_EXIT_SAVE_RESERVE_MS + 1 : CONFIG_EXIT_SAVE_RESERVE_MS;
}

class ExitSaveCut : public ConfigTest
{
 protected:
  void TearDown() override
  {
    config_set_save_time_left(nullptr);
    ConfigTest::TearDown();
  }

  // Five characters played and changed in turn (A first), then Oriel, new,
  // who changes a setting: the exit has the five waiting, A longest even
  // though it was played again last.
  void play_five_then_oriel()
  {
    for (const char *name : {"A", "B", "C", "D", "E"})
      write_char_file(name, named_record(name, 30));
    reset_system_config();
    start_default();
    // Logged into out of order first and saved: the list of records is in
    // this order, and none waits.
    for (const char *name : {"C", "A", "E", "B", "D"})
      store.login_config_switch(name);
    store.login_config_switch("Oriel");
    config_save_in_batches(0);
    fixed_left = INT64_MAX;
    looks_left = -1;
    ASSERT_TRUE(save_system_config());
    unlink(file("brenmoor.cfg").c_str());
    unlink(file("char_configs/Oriel.cfg").c_str());
    for (const char *name : {"A", "B", "C", "D", "E"})
    {
      store.login_config_switch(name);
      store.SetInputHeight(100);
      store.login_config_switch("Oriel");  // each is left and begins to wait, A first
    }
    // A, played again and left again before a save, keeps its place.
    store.login_config_switch("A");
    store.login_config_switch("Oriel");
    store.SetInputHeight(77);
    config_save_in_batches(0);
  }

  int changed_on_disk(const char *name)
  {
    return read_file(file(std::string("char_configs/") + name + ".cfg")).find("<input_height>100<") !=
           std::string::npos;
  }
};

}  // namespace

TEST_F(ExitSaveCut, TheGraceKeepsThePlayedRecordAndTheSystemFileAndTellsTheRest)
{
  struct row
  {
    const char *name;
    int64_t left;  // time left at every look, or
    int looks;     // looks with time to spare (-1: the fixed time)
    const char *written;  // the waiting records written
  } rows[] = {
      {"one under the reserve", CONFIG_EXIT_SAVE_RESERVE_MS - 1, -1, ""},
      {"at the reserve", CONFIG_EXIT_SAVE_RESERVE_MS, -1, ""},
      {"one over the reserve", CONFIG_EXIT_SAVE_RESERVE_MS + 1, -1, "ABCDE"},
      {"no deadline", INT64_MAX, -1, "ABCDE"},
      {"long enough for two", 0, 2, "AB"},
      {"long enough for all but one", 0, 4, "ABCD"},
  };
  config_set_save_time_left(time_left);
  for (const row &r : rows)
  {
    SCOPED_TRACE(r.name);
    play_five_then_oriel();
    fixed_left = r.left;
    looks_left = r.looks;
    captured_log log(1);
    std::string left_out;
    for (const char *name : {"A", "B", "C", "D", "E"})
      if (!strchr(r.written, name[0]))
        left_out += name;
    EXPECT_EQ(left_out.empty(), save_system_config());
    // The played character and the system file, whatever the time.
    EXPECT_NE(std::string::npos, read_file(file("char_configs/Oriel.cfg")).find("<input_height>77<"));
    EXPECT_NE(std::string::npos, read_file(file("brenmoor.cfg")).find("<curr_config>Oriel</curr_config>"));
    for (const char *name : {"A", "B", "C", "D", "E"})
      EXPECT_EQ(strchr(r.written, name[0]) != nullptr, changed_on_disk(name)) << name;
    EXPECT_EQ(0, temporaries_in(dir) + temporaries_in(dir + "/char_configs"));
    std::string note = read_file(file("unsaved_at_exit.txt"));
    if (left_out.empty())
    {
      EXPECT_EQ("", note);
      EXPECT_EQ(std::string::npos, log.text().find("grace ran out")) << log.text();
      continue;
    }
    // Logged now, noted for the next start with the names, the longest
    // waiting first.
    std::string expected_note = "not_written " + std::to_string(left_out.size()) + "\n";
    for (char c : left_out)
      expected_note += std::string("name ") + c + "\n";
    EXPECT_EQ(expected_note, note);
    std::string listed;
    for (char c : left_out)
      listed += std::string(listed.empty() ? "" : ", ") + c;
    EXPECT_NE(std::string::npos, log.text().find("the exit's grace ran out: " + std::to_string(left_out.size()) +
                                                 " character records were not written (" + listed + "); "))
        << log.text();
    // The next start tells it and removes the note.
    reset_system_config();
    captured_log next_log(1);
    load_system_config();
    std::string told = take_notices();
    std::string kept =
        left_out.size() == 1 ? " file kept what it held before: " : " files kept what they held before: ";
    EXPECT_NE(std::string::npos, told.find("The last exit ended before all of your settings were saved: " +
                                           std::to_string(left_out.size()) + kept + "the records of " + listed +
                                           ".\n"))
        << told;
    EXPECT_NE(std::string::npos, next_log.text().find("the last exit ended before")) << next_log.text();
    EXPECT_NE(0, access(file("unsaved_at_exit.txt").c_str(), F_OK));
    EXPECT_STREQ("Oriel", current_name().c_str());
    EXPECT_EQ(77, store.view().input_height());
    reset_system_config();
    load_system_config();
    EXPECT_EQ("", take_notices()) << "told once";
  }
}

// A signal that ends the process while the exit's save goes: the handler
// notes how many of the save's files were not written yet, whichever
// waiting record it comes before (the played record and the system file
// are written by then).
namespace {
int signal_at_look = 0;
int looks_seen = 0;
std::string folder_at_signal;
std::string noted_by_signal;
std::string played_at_signal;
std::string system_file_at_signal;
int64_t signal_at_a_look()
{
  if (++looks_seen == signal_at_look)
  {
    config_cut_by_signal();
    noted_by_signal = read_file(folder_at_signal + "/unsaved_at_exit.txt");
    played_at_signal = read_file(folder_at_signal + "/char_configs/Oriel.cfg");
    system_file_at_signal = read_file(folder_at_signal + "/brenmoor.cfg");
  }
  return INT64_MAX;
}
}  // namespace

TEST_F(ExitSaveCut, ASignalAsTheSaveGoesNotesTheFilesNotWrittenYet)
{
  struct row
  {
    int look;  // the waiting record the signal comes before, from 1
    const char *noted;
  } rows[] = {
      {1, "not_written 5\n"},
      {3, "not_written 3\n"},
      {5, "not_written 1\n"},
  };
  folder_at_signal = dir;
  for (const row &r : rows)
  {
    SCOPED_TRACE(r.look);
    config_set_save_time_left(nullptr);
    play_five_then_oriel();
    config_set_save_time_left(signal_at_a_look);
    signal_at_look = r.look;
    looks_seen = 0;
    noted_by_signal.clear();
    save_system_config();
    EXPECT_EQ(r.noted, noted_by_signal);
    EXPECT_NE(std::string::npos, played_at_signal.find("<input_height>77<")) << played_at_signal;
    EXPECT_NE(std::string::npos, system_file_at_signal.find("<curr_config>Oriel</curr_config>"));
    unlink(file("unsaved_at_exit.txt").c_str());
  }
}

// A signal's grace that ends in the middle of a save (a disk that stalls):
// the handler removes the file being written and notes how many were left;
// the next start tells it and clears away any other temporary file of the
// cut save, however young.
TEST_F(ExitSaveCut, ASaveCutInTheMiddleLeavesNoTemporaryFile)
{
  start_default();
  store.login_config_switch("Tarn");
  ASSERT_TRUE(save_system_config());
  std::string in_flight = file("char_configs/.Tarn.cfg.saving-Ab12Cd");
  std::string other = file(".brenmoor.cfg.saving-Zz99Yy");
  write_file(in_flight, "<single_config>\n  <na");
  write_file(other, "<?xml");
  config_cut_begin(7);
  config_cut_file_done();
  config_cut_in_flight(in_flight.c_str());
  config_cut_by_signal();
  EXPECT_NE(0, access(in_flight.c_str(), F_OK));
  EXPECT_EQ("not_written 6\n", read_file(file("unsaved_at_exit.txt")));
  // Once the process is on its way out nothing more is noted.
  config_cut_by_signal();
  EXPECT_EQ("not_written 6\n", read_file(file("unsaved_at_exit.txt")));
  reset_system_config();
  load_system_config();
  EXPECT_NE(std::string::npos, take_notices().find("6 files kept what they held before.\n"));
  EXPECT_NE(0, access(other.c_str(), F_OK)) << "young, but left by the cut save";
  EXPECT_NE(0, access(file("unsaved_at_exit.txt").c_str(), F_OK));
  // Without a note a young one stays: it may be a save under way.
  write_file(other, "<?xml");
  reset_system_config();
  load_system_config();
  EXPECT_EQ(0, access(other.c_str(), F_OK));
  // A save that ended leaves nothing for a late signal to note.
  config_cut_begin(3);
  config_cut_end();
  config_cut_by_signal();
  EXPECT_NE(0, access(file("unsaved_at_exit.txt").c_str(), F_OK));
}

// While playing a save writes the current record and at most
// CHAR_SAVE_BATCH of the others, those that waited longest; the current
// record is never one of the batch.
TEST_F(ExitSaveCut, TheBatchWhilePlayingLeavesTheCurrentRecordOutOfItsCount)
{
  for (int waiting : {CHAR_SAVE_BATCH - 1, CHAR_SAVE_BATCH, CHAR_SAVE_BATCH + 1})
  {
    SCOPED_TRACE(waiting);
    reset_system_config();
    start_default();
    for (int i = 0; i < waiting; i++)
    {
      store.login_config_switch(("W" + std::to_string(i)).c_str());
      store.SetInputHeight(60 + i % 40);
    }
    store.login_config_switch("Oriel");
    store.SetInputHeight(77);
    config_save_in_batches(1);
    long written = config_files_written();
    EXPECT_EQ(waiting <= CHAR_SAVE_BATCH, save_system_config());
    EXPECT_EQ(waiting > CHAR_SAVE_BATCH, config_save_incomplete());
    // The waiting ones written, the current one and the system file.
    EXPECT_EQ(std::min(waiting, CHAR_SAVE_BATCH) + 2, config_files_written() - written);
    EXPECT_NE(std::string::npos, read_file(file("char_configs/Oriel.cfg")).find("<input_height>77<"));
    EXPECT_EQ(waiting <= CHAR_SAVE_BATCH, access(file("char_configs/W" + std::to_string(waiting - 1) + ".cfg").c_str(),
                                                 F_OK) == 0)
        << "the newest waits";
    EXPECT_EQ(0, access(file("char_configs/W0.cfg").c_str(), F_OK));
    save_system_config();
    EXPECT_FALSE(config_save_incomplete());
    for (int i = 0; i < waiting; i++)
      unlink(file("char_configs/W" + std::to_string(i) + ".cfg").c_str());
    unlink(file("char_configs/Oriel.cfg").c_str());
    unlink(file("brenmoor.cfg").c_str());
  }
}
