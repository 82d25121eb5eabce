// During a long update run the manifest on disk follows the installed files
// at most 10 seconds behind: it is saved from the progress reports once the
// last save is more than 10 seconds old, not after every file, and once
// more at the end. Against Python's http.server on 127.0.0.1.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "file_updater.h"
#include "http_file_server.h"
#include "test_helpers.h"

namespace
{
const std::string H = "0123456789abcdef0123456789abcdef";

// What the test saw after each installed file.
struct run_watch : zorv_file_updater_events
{
  zorv_file_updater *updater = nullptr;
  std::string manifest_path;
  std::vector<int> on_disk;  // entries in the saved manifest, per installed file
  std::vector<std::string> messages;
  int seen_updated = 0;
  // After these installed files the clock is moved on past the save
  // interval (the last save made 11 seconds older): a run that lasts
  // minutes, without the test lasting them.
  std::vector<int> age_after;

  void total_progress(double, double) override
  {
    if (updater->counts().files_updated == seen_updated)
      return;  // progress within a file
    seen_updated = updater->counts().files_updated;
    qel_file_manifest saved;
    int n = saved.load_file(manifest_path.c_str());
    on_disk.push_back(n < 0 ? 0 : n);
    if (std::find(age_after.begin(), age_after.end(), seen_updated) != age_after.end())
      updater->age_last_save(FILE_UPDATER_SAVE_SECONDS + 1);
  }
  void updater_message(const char *text) override { messages.push_back(text); }
  int count(const std::string &text) const { return (int)std::count(messages.begin(), messages.end(), text); }
};
}  // namespace

TEST(FileUpdaterPeriodicSave, ManifestIsSavedEveryTenSecondsDuringTheRunAndAtTheEnd)
{
  struct
  {
    std::vector<int> age_after;
    std::vector<int> on_disk;
    int periodic_saves;
  } cases[] = {
      // A run shorter than 10 seconds saves once, at the end.
      {{}, {0, 0, 0, 0, 0, 0, 0}, 0},
      // Once the last save is older, the next progress report (the next
      // file's first bytes) writes every file installed so far.
      {{2, 5}, {0, 0, 2, 2, 2, 5, 5}, 2},
  };
  for (auto &k : cases)
  {
    SCOPED_TRACE(k.periodic_saves);
    temp_dir dir;
    std::string www = dir.file("www"), dest = dir.file("dest");
    mkdir(www.c_str(), 0700);
    mkdir((www + "/pack").c_str(), 0700);
    mkdir(dest.c_str(), 0700);
    std::string list;
    const int files = 7;
    for (int i = 1; i <= files; i++)
    {
      std::string name = "f" + std::to_string(i) + ".ogg", content(10 + i, (char)('a' + i));
      write_file(www + "/pack/" + name, content);
      list += H + " " + std::to_string(content.size()) + " " + name + "\n";
    }
    ASSERT_TRUE(write_compressed_list(www + "/pack/list.gz", list, "gzip"));
    http_file_server server(www, dir.path());
    ASSERT_NE(0, server.port);

    run_watch w;
    zorv_file_updater u(&w);
    w.updater = &u;
    w.manifest_path = dest + "/update_manifest.lst";
    w.age_after = k.age_after;
    u.set_port(server.port);
    u.set_verbose(1);
    ASSERT_EQ(1, u.set_destination_path(dest.c_str()));
    ASSERT_EQ(1, u.set_temporary_file((dest + "/tmp/update.tmp").c_str()));
    u.load_manifest(w.manifest_path.c_str());
    ASSERT_EQ(0, u.run_update("127.0.0.1", "/pack", "list.gz"));
    ASSERT_EQ(files, u.counts().files_updated);

    EXPECT_EQ(k.on_disk, w.on_disk);
    EXPECT_EQ(k.periodic_saves, w.count("Saving file manifest."));
    EXPECT_EQ(1, w.count("Saving file manifest due to completion."));
    qel_file_manifest saved;
    EXPECT_EQ(files, saved.load_file(w.manifest_path.c_str()));
  }
}
