// The file updater against Python's http.server on 127.0.0.1.
// Index, in file order: the fixture FileUpdater; installing and refusing
// names, an unchanged list, list failures, missing set-up, a list that
// cannot be saved; the size bounds and a full disk, many tiny entries,
// repeated failures; a flooding or trickling server, oversized lists, long
// names and bad lines, a partly read list; links in the destination and
// odd things at the temporary file.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "file_helpers.h"
#include "file_updater.h"
#include "http_file_server.h"
#include "log_capture.h"
#include "test_helpers.h"

namespace
{
const std::string H = "0123456789abcdef0123456789abcdef";  // a 32-digit hash

std::string line(const std::string &hash, int size, const std::string &name)
{
  return hash + " " + std::to_string(size) + " " + name + "\n";
}

// The fixture is the updaters' events: it records messages and totals,
// keeps every file unless told to keep none, and asks the disk it is given.
class FileUpdater : public LogCapture, public zorv_file_updater_events
{
 protected:
  std::string www, dest, manifest_path, temp_path, exclude_path;
  std::vector<std::string> messages;
  std::vector<std::pair<double, double>> totals;
  int keep_none = 0;
  long long (*disk)(const char *) = file_updater_free_space;
  // Each download's reports that it had all its bytes: the list's, then each file's.
  std::vector<int> downloads_done;

  void updater_message(const char *text) override { messages.push_back(text); }
  void download_progress(int received, int expected) override
  {
    if (received == expected)
      downloads_done.push_back(received);
  }
  void total_progress(double done, double total) override { totals.push_back({done, total}); }
  int keep_file(const char *, manifest_entry *) override { return !keep_none; }
  long long free_space(const char *directory) override { return disk(directory); }

  void SetUp() override
  {
    LogCapture::SetUp();
    www = dir.file("www");
    dest = dir.file("dest");
    mkdir(www.c_str(), 0700);
    mkdir((www + "/soundpack").c_str(), 0700);
    manifest_path = dest + "/update_manifest.lst";
    temp_path = dest + "/tmp/update.tmp";
    exclude_path = dest + "/update_exclude.lst";
  }
  void serve(const std::string &name, const std::string &content)
  {
    std::string path = www + "/soundpack/" + name;
    std::string parent = path.substr(0, path.find_last_of('/'));
    system(("mkdir -p '" + parent + "'").c_str());
    write_file(path, content);
  }
  void publish(const std::string &list, const std::string &kind = "gzip")
  {
    ASSERT_TRUE(write_compressed_list(www + "/soundpack/file_manifest_audio.txt.gz", list, kind));
  }
  // A configured updater as the soundpack sets one up (made with the fixture
  // as its events).
  void prepare(zorv_file_updater *u, int port, int verbose = 0)
  {
    u->set_verbose(verbose);
    u->set_port(port);
    ASSERT_EQ(1, u->set_destination_path(dest.c_str()));
    ASSERT_EQ(1, u->set_temporary_file(temp_path.c_str()));
    u->load_manifest(manifest_path.c_str());
    u->load_exclude_manifest(exclude_path.c_str());
  }
  static int count_logged_in(const std::string &all, const std::string &text)
  {
    int n = 0;
    for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1))
      n++;
    return n;
  }
  bool said(const std::string &text) const
  {
    return std::find(messages.begin(), messages.end(), text) != messages.end();
  }
  std::string all_messages() const
  {
    std::string out;
    for (auto &m : messages)
      out += m + "\n";
    return out;
  }
};
}  // namespace

TEST_F(FileUpdater, InstallsListedFilesAndRefusesUnsafeOrOwnNames)
{
  serve("a.ogg", "alpha");
  serve("sub dir/b c.ogg", "bravo!!");
  serve("deep/er/c.ogg", "charlie");
  serve("wrong.ogg", "123");
  serve("excluded.ogg", "never");
  write_file(dir.file("x"), "outside");
  mkdir(dest.c_str(), 0700);
  write_file(exclude_path, "# mine\nexcluded.ogg\n");
  publish(line(H, 5, "a.ogg") + "# comment\n" + line(H, 7, "sub dir/b c.ogg") + line(H, 1, "../x") +
          line(H, 1, "/abs.ogg") + line(H, 9, "update_manifest.lst") + line(H, 3, "tmp/update.tmp") +
          line(H, 5, "excluded.ogg") + line(H, 3, "missing.ogg") + line(H, 4, "wrong.ogg") +
          line(H, 7, "deep/er/c.ogg"));
  http_file_server server(www, dir.path());
  ASSERT_NE(0, server.port);

  zorv_file_updater u(this);
  prepare(&u, server.port);
  ASSERT_EQ(0, u.run_update("127.0.0.1", "/soundpack", "file_manifest_audio.txt.gz")) << all_messages();

  EXPECT_EQ(10, u.counts().records_retrieved);
  EXPECT_EQ(5, u.counts().files_skipped);
  EXPECT_EQ(5, u.counts().files_to_update);
  EXPECT_EQ(3, u.counts().files_updated);
  EXPECT_EQ(2, u.counts().download_failures);
  EXPECT_EQ(0, u.counts().other_failures);
  EXPECT_EQ(5.0 + 7 + 3 + 4 + 7, u.counts().bytes_to_fetch);
  EXPECT_EQ(5.0 + 7 + 7, u.counts().bytes_updated);
  EXPECT_TRUE(said("5 files to update."));
  EXPECT_TRUE(said("Skipping file 'excluded.ogg'."));
  EXPECT_TRUE(said("Refusing file '../x' - not a name the updater may write."));
  EXPECT_TRUE(said("Refusing file '/abs.ogg' - not a name the updater may write."));
  EXPECT_TRUE(said("Refusing file 'update_manifest.lst' - not a name the updater may write."));
  EXPECT_TRUE(said("Refusing file 'tmp/update.tmp' - not a name the updater may write."));
  EXPECT_TRUE(said("Unable to update file 'missing.ogg' - download failed."));
  EXPECT_TRUE(said("Unable to update file 'wrong.ogg' - size differs from the list."));

  EXPECT_EQ("alpha", read_file(dest + "/a.ogg"));
  EXPECT_EQ("bravo!!", read_file(dest + "/sub dir/b c.ogg"));
  EXPECT_EQ("charlie", read_file(dest + "/deep/er/c.ogg"));
  EXPECT_FALSE(zorv_file_exists((dest + "/wrong.ogg").c_str()));
  EXPECT_FALSE(zorv_file_exists((dest + "/excluded.ogg").c_str()));
  EXPECT_EQ("outside", read_file(dir.file("x")));
  // Only the list and the five chosen files were asked for.
  EXPECT_EQ(6u, server.requests().size());

  qel_file_manifest saved;
  EXPECT_EQ(3, saved.load_file(manifest_path.c_str()));
  EXPECT_TRUE(saved.find("sub dir/b c.ogg") != nullptr);
  EXPECT_TRUE(saved.find("wrong.ogg") == nullptr);
  ASSERT_FALSE(totals.empty());
  for (auto &t : totals)
    EXPECT_LE(t.first, t.second);
}

// The owner hears every download's progress through its events: the remote
// list's, then each file's, in the order fetched.
TEST_F(FileUpdater, EachDownloadsProgressReachesTheOwner)
{
  serve("a.ogg", "alpha");
  serve("b.ogg", "bravo!!");
  publish(line(H, 5, "a.ogg") + line(H, 7, "b.ogg"));
  int list_size = (int)read_file(www + "/soundpack/file_manifest_audio.txt.gz").size();
  http_file_server server(www, dir.path());
  zorv_file_updater u(this);
  prepare(&u, server.port);
  ASSERT_EQ(0, u.run_update("127.0.0.1", "/soundpack", "file_manifest_audio.txt.gz")) << all_messages();
  EXPECT_EQ((std::vector<int>{list_size, 5, 7}), downloads_done);
  ASSERT_FALSE(totals.empty());
  EXPECT_EQ(12.0, totals.back().second);
}

TEST_F(FileUpdater, UnchangedListFetchesNothingAndAHashChangeAfterTenCharactersCounts)
{
  serve("a.ogg", "alpha");
  serve("b.ogg", "bravo");
  std::string changed = H.substr(0, 20) + "ABCDEF" + H.substr(26);
  publish(line(H, 5, "a.ogg") + line(H, 5, "b.ogg"), "zlib");
  http_file_server server(www, dir.path());
  {
    zorv_file_updater u(this);
    prepare(&u, server.port);
    ASSERT_EQ(0, u.run_update("127.0.0.1", "/soundpack", "file_manifest_audio.txt.gz")) << all_messages();
    EXPECT_EQ(2, u.counts().files_updated);
  }
  size_t after_first = server.requests().size();
  {
    zorv_file_updater u(this);
    prepare(&u, server.port, 1);
    EXPECT_EQ(2, u.counts().entries_remaining);
    ASSERT_EQ(0, u.run_update("127.0.0.1", "/soundpack", "file_manifest_audio.txt.gz"));
    EXPECT_EQ(0, u.counts().files_to_update);
    EXPECT_TRUE(said("Everything appears to be up to date already."));
  }
  EXPECT_EQ(after_first + 1, server.requests().size());

  publish(line(H, 5, "a.ogg") + line(changed, 5, "b.ogg"), "zlib");
  messages.clear();
  zorv_file_updater u(this);
  prepare(&u, server.port, 1);
  ASSERT_EQ(0, u.run_update("127.0.0.1", "/soundpack", "file_manifest_audio.txt.gz"));
  EXPECT_EQ(1, u.counts().files_updated);
  EXPECT_TRUE(said("One file to update."));
  EXPECT_TRUE(said("Expected        5, " + changed)) << all_messages();
  EXPECT_TRUE(said("Previous        5, " + H + " - file 'b.ogg'"));
  EXPECT_EQ(server.requests().back(), "/soundpack/b.ogg");
}

TEST_F(FileUpdater, ListFailuresEndTheRunWithFour)
{
  http_file_server server(www, dir.path());
  struct
  {
    std::string list;
    int result;
    int entries;
  } cases[] = {
      {line(H, 5, "a.ogg") + "not a hash line\n" + line(H, 5, "b.ogg"), 4, 0},
      // The last line has no line feed: the content length still brings it.
      {line(H, 5, "a.ogg") + H + " 5 b.ogg", 0, 2},
      // A bad last line without a line feed is as bad as any other.
      {line(H, 5, "a.ogg") + H + " 5", 4, 0},
      {line(H, 5, "a.ogg") + "not a hash", 4, 0},
      // CR LF line ends: the names keep no CR.
      {line(H, 5, "a.ogg").insert(H.size() + 8, "\r") + line(H, 5, "b.ogg").insert(H.size() + 8, "\r"), 0, 2},
  };
  for (auto &c : cases)
  {
    publish(c.list);
    messages.clear();
    zorv_file_updater u(this);
    prepare(&u, server.port);
    keep_none = 1;  // fetch nothing
    EXPECT_EQ(c.result, u.run_update("127.0.0.1", "/soundpack", "file_manifest_audio.txt.gz")) << c.list;
    EXPECT_EQ(c.entries, u.counts().records_retrieved);
  }

  keep_none = 0;
  // Nothing listening, and a list that is not compressed.
  zorv_file_updater u(this);
  prepare(&u, 1);
  messages.clear();
  EXPECT_EQ(4, u.run_update("127.0.0.1", "/soundpack", "file_manifest_audio.txt.gz"));
  EXPECT_TRUE(said("Error fetching update file 'file_manifest_audio.txt.gz' from remote server, aborting update."));
  serve("plain.txt", line(H, 5, "a.ogg"));
  zorv_file_updater plain(this);
  prepare(&plain, server.port);
  EXPECT_EQ(4, plain.run_update("127.0.0.1", "/soundpack", "plain.txt"));
}

TEST_F(FileUpdater, MissingSetupGivesItsCode)
{
  zorv_file_updater u(this);
  EXPECT_EQ(3, u.run_update("127.0.0.1", "/soundpack", "x"));
  u.load_manifest(manifest_path.c_str());
  EXPECT_EQ(1, u.run_update("127.0.0.1", "/soundpack", "x"));
  u.set_temporary_file(temp_path.c_str());
  EXPECT_EQ(2, u.run_update("127.0.0.1", "/soundpack", "x"));
  EXPECT_EQ((std::vector<std::string>{"No manifest filename set.", "No temporary download filename set.",
                                      "No destination path set to store downloaded files."}),
            messages);
  EXPECT_EQ(0, u.set_destination_path(nullptr));
}

// A manifest that cannot be saved (here a folder in its place, as good as a
// full disk) stops the run with a message; the process goes on.
TEST_F(FileUpdater, ManifestThatCannotBeSavedStopsTheRunAndTheProcessGoesOn)
{
  serve("a.ogg", "alpha");
  publish(line(H, 5, "a.ogg"));
  http_file_server server(www, dir.path());
  zorv_file_updater u(this);
  prepare(&u, server.port);
  mkdir(manifest_path.c_str(), 0700);
  write_file(manifest_path + "/keep", "");
  EXPECT_EQ(7, u.run_update("127.0.0.1", "/soundpack", "file_manifest_audio.txt.gz"));
  EXPECT_TRUE(said("Error - unable to save manifest file.  Stopping the update.")) << all_messages();
  EXPECT_STREQ("Error - unable to save manifest file.  Stopping the update.", u.stop_message());
  EXPECT_TRUE(logged("Error in qel_file_manifest::save_file() - unable to save file '" + manifest_path + "'."));
  EXPECT_EQ(1, u.counts().files_updated);
  EXPECT_EQ("", read_file(manifest_path + "/keep"));
}

namespace
{
// Free space as another program fills the disk: plenty for the first
// calls, then nothing.
int free_space_calls = 0;
long long filling_disk(const char *)
{
  return ++free_space_calls <= 3 ? 1000LL * 1000 * 1000 * 1000 : 1000;
}
long long half_reserve(const char *) { return FILE_UPDATER_MIN_FREE_BYTES / 2; }
}  // namespace

// Entries each within their own cap that add up to more than the bytes
// allowed, or than the free disk minus the reserve, are refused before a
// byte is written; a disk that fills during the run stops it at the next
// file, with what came before recorded.
TEST_F(FileUpdater, SizeBoundsStopTheRunBeforeTheDiskFills)
{
  std::string files;
  for (int i = 0; i < 5; i++)
  {
    serve("f" + std::to_string(i) + ".ogg", std::string(300, 'a' + i));
    files += line(H, 300, "f" + std::to_string(i) + ".ogg");
  }
  http_file_server server(www, dir.path());

  // Two installed files count: 600 + 500 passes 1000.
  publish(line(H, 300, "f0.ogg") + line(H, 300, "f1.ogg"));
  {
    zorv_file_updater u(this);
    prepare(&u, server.port);
    u.set_max_total_bytes(1000);
    ASSERT_EQ(0, u.run_update("127.0.0.1", "/soundpack", "file_manifest_audio.txt.gz")) << all_messages();
    EXPECT_EQ(2, u.counts().files_updated);
  }
  struct
  {
    const char *what;
    std::string list;
    long long max_total;
    long long min_free;
    long long (*free_space)(const char *);
    const char *message;
  } cases[] = {
      {"total", files, 1000, FILE_UPDATER_MIN_FREE_BYTES, file_updater_free_space,
       "The listed files would take 1500 bytes in all, more than the 1000 allowed.  Stopping the update."},
      {"total with installed", line(H, 300, "f0.ogg") + line(H, 300, "f1.ogg") + line(H, 500, "f9.ogg"), 1000,
       FILE_UPDATER_MIN_FREE_BYTES, file_updater_free_space,
       "The listed files would take 1100 bytes in all, more than the 1000 allowed.  Stopping the update."},
      {"reserve (statvfs)", files, FILE_UPDATER_MAX_TOTAL_BYTES, 1LL << 62, file_updater_free_space,
       "Not enough free disk space: 900 bytes to write, "},
      {"reserve", files, FILE_UPDATER_MAX_TOTAL_BYTES, FILE_UPDATER_MIN_FREE_BYTES, half_reserve,
       "Not enough free disk space: 900 bytes to write, 50000000 bytes free, 100000000 bytes to keep free.  "
       "Stopping the update."},
  };
  publish(files);
  for (auto &c : cases)
  {
    if (c.list != files)
      publish(c.list);
    size_t requests = server.requests().size();
    messages.clear();
    zorv_file_updater u(this);
    prepare(&u, server.port);
    u.set_max_total_bytes(c.max_total);
    u.set_min_free_bytes(c.min_free);
    disk = c.free_space;
    EXPECT_EQ(6, u.run_update("127.0.0.1", "/soundpack", "file_manifest_audio.txt.gz")) << c.what;
    EXPECT_EQ(0, std::string(u.stop_message()).find(c.message)) << c.what << ": " << u.stop_message();
    EXPECT_TRUE(said(u.stop_message())) << c.what;
    // The list only: no file was asked for or written.
    EXPECT_EQ(requests + 1, server.requests().size()) << c.what;
    EXPECT_EQ(0, u.counts().files_updated) << c.what;
    EXPECT_FALSE(zorv_file_exists((dest + "/f2.ogg").c_str())) << c.what;
    if (c.list != files)
      publish(files);
  }

  // The disk fills after the first file of this run.
  free_space_calls = 0;
  zorv_file_updater u(this);
  prepare(&u, server.port);
  disk = filling_disk;
  messages.clear();
  EXPECT_EQ(6, u.run_update("127.0.0.1", "/soundpack", "file_manifest_audio.txt.gz"));
  EXPECT_EQ(2, u.counts().files_updated) << all_messages();
  EXPECT_TRUE(said("Not enough free disk space: 300 bytes to write, 1000 bytes free, 100000000 bytes to keep free.  "
                   "Stopping the update."))
      << all_messages();
  EXPECT_EQ(4, free_space_calls);  // before the run, then before each file
  qel_file_manifest saved;
  EXPECT_EQ(4, saved.load_file(manifest_path.c_str()));
  EXPECT_FALSE(zorv_file_exists((dest + "/f4.ogg").c_str()));
  EXPECT_FALSE(zorv_file_exists(temp_path.c_str()));
}

// Thousands of tiny entries: a list past the entry cap costs one request,
// and a long list is fetched a share per run, the manifest saved once per
// run (not per file) with one short-hash line per save.
TEST_F(FileUpdater, ManyTinyEntriesCostABoundedShareEachRun)
{
  const std::string short_hash = "0123456789";
  http_file_server server(www, dir.path());
  std::string huge;
  huge.reserve(99999 * 32);
  for (int i = 0; i < 99999; i++)
    huge += short_hash + " 1 one-byte-" + std::to_string(i) + "\n";
  publish(huge);
  {
    zorv_file_updater u(this);
    prepare(&u, server.port);
    EXPECT_EQ(4, u.run_update("127.0.0.1", "/soundpack", "file_manifest_audio.txt.gz"));
    EXPECT_EQ(1u, server.requests().size());
    EXPECT_LT(log().size(), 4096u) << log();
  }

  std::string list;
  for (int i = 0; i < 120; i++)
    list += short_hash + " 1 one-byte-" + std::to_string(i) + "\n";
  publish(list);
  int shares[] = {50, 50, 20, 0};
  for (int run = 0; run < 4; run++)
  {
    size_t requests = server.requests().size();
    size_t log_before = log().size();
    zorv_file_updater u(this);
    prepare(&u, server.port);
    u.set_run_max_files(50);
    ASSERT_EQ(0, u.run_update("127.0.0.1", "/soundpack", "file_manifest_audio.txt.gz")) << all_messages();
    EXPECT_EQ(shares[run], u.counts().files_updated) << run;
    EXPECT_EQ(120 - 50 * (run + 1) > 0 ? 120 - 50 * (run + 1) : 0, u.counts().files_deferred) << run;
    EXPECT_EQ(requests + 1 + shares[run], server.requests().size()) << run;
    std::string added = log().substr(log_before);
    if (shares[run] > 0)
    {
      // One save at the end (two if the run passed the save interval),
      // each with one line for the first short hash and one count.
      int saves = count_logged_in(added, "more files had short hashes.");
      EXPECT_GE(saves, 1) << run;
      EXPECT_LE(saves, 2) << run;
      EXPECT_EQ(saves, count_logged_in(added, "had short hash len of 10")) << run;
    }
    EXPECT_LT(added.size(), 1024u) << added;
  }
  qel_file_manifest saved;
  EXPECT_EQ(120, saved.load_file(manifest_path.c_str()));
}

// Names the updater refuses and downloads that keep failing: the messages
// stop after a fixed number with one count, and ten failures in a row end
// the run.
TEST_F(FileUpdater, RepeatedFailuresAreCountedNotRepeated)
{
  std::string list;
  for (int i = 0; i < 50; i++)
    list += line(H, 1, "../refused" + std::to_string(i));
  for (int i = 0; i < 30; i++)
    list += line(H, 1, "missing" + std::to_string(i) + ".ogg");
  publish(list);
  http_file_server server(www, dir.path());
  zorv_file_updater u(this);
  prepare(&u, server.port);
  EXPECT_EQ(8, u.run_update("127.0.0.1", "/soundpack", "file_manifest_audio.txt.gz"));
  EXPECT_EQ(10, u.counts().download_failures);
  EXPECT_EQ(11u, server.requests().size());
  EXPECT_STREQ("10 files in a row could not be updated.  Stopping the update.", u.stop_message());
  int refusals = 0;
  for (auto &m : messages)
    refusals += m.find("Refusing file") == 0;
  EXPECT_EQ(FILE_UPDATER_FILE_MESSAGES, refusals);
  EXPECT_TRUE(said("40 more messages about single files were left out.")) << all_messages();
  EXPECT_LT(messages.size(), 30u);
}

namespace
{
long peak_rss_kib()
{
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

double seconds_since(std::chrono::steady_clock::time_point start)
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

// A server that floods a file or trickles its head costs one deadline per
// file (or list), leaves no temporary file and never gets a file into place.
TEST_F(FileUpdater, FloodingOrTricklingServerIsCutOffAndLeavesNoFile)
{
  serve("big.ogg", std::string(100, 'b'));
  serve("crlf.ogg", "crlf!");
  publish(line(H, 10, "hostile-flood.ogg") + line(H, 10, "hostile-trickle.ogg") + line(H, 10, "big.ogg") +
          line(H, 5, "crlf.ogg").insert(H.size() + 11, "\r"));
  http_file_server server(www, dir.path());
  zorv_file_updater u(this);
  prepare(&u, server.port);
  u.set_file_deadline_ms(1500);
  auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(0, u.run_update("127.0.0.1", "/soundpack", "file_manifest_audio.txt.gz")) << all_messages();
  EXPECT_LT(seconds_since(start), 6.0);
  EXPECT_EQ(4, u.counts().files_to_update);
  EXPECT_EQ(1, u.counts().files_updated);
  EXPECT_EQ(3, u.counts().download_failures);
  EXPECT_EQ("crlf!", read_file(dest + "/crlf.ogg"));
  for (const char *name : {"hostile-flood.ogg", "hostile-trickle.ogg", "big.ogg"})
  {
    EXPECT_TRUE(said(std::string("Unable to update file '") + name + "' - download failed.")) << all_messages();
    EXPECT_FALSE(zorv_file_exists((dest + "/" + name).c_str())) << name;
  }
  EXPECT_FALSE(zorv_file_exists(temp_path.c_str()));
  EXPECT_TRUE(logged("download took too long"));
  EXPECT_TRUE(logged("more data than allowed"));
  EXPECT_TRUE(logged("response longer than allowed"));

  // The list itself has its own deadline.
  zorv_file_updater list(this);
  prepare(&list, server.port);
  list.set_list_deadline_ms(1000);
  start = std::chrono::steady_clock::now();
  EXPECT_EQ(4, list.run_update("127.0.0.1", "/soundpack", "hostile-trickle.gz"));
  EXPECT_LT(seconds_since(start), 5.0);
}

// Lists that inflate past the caps fail the fetch before they take memory.
TEST_F(FileUpdater, OversizedListsFailTheFetch)
{
  http_file_server server(www, dir.path());
  std::string many;
  for (int i = 0; i <= FILE_UPDATER_LIST_MAX_ENTRIES; i++)
    many += H + " 1 n" + std::to_string(i) + "\n";
  std::string comments;
  comments.reserve(FILE_UPDATER_LIST_MAX_BYTES + 4096);
  while (comments.size() <= (size_t)FILE_UPDATER_LIST_MAX_BYTES)
    comments += "#\n";
  for (const std::string *list : {&many, &comments})
  {
    publish(*list);
    long before = peak_rss_kib();
    zorv_file_updater u(this);
    prepare(&u, server.port);
    EXPECT_EQ(4, u.run_update("127.0.0.1", "/soundpack", "file_manifest_audio.txt.gz"));
    EXPECT_EQ(0, u.counts().records_retrieved);
    // The entries are freed as soon as the cap is passed; the peak stays
    // far below what a list of millions of lines would take.
    EXPECT_LT(peak_rss_kib() - before, 64 * 1024);
  }
  EXPECT_TRUE(logged("The downloaded list holds more than " + std::to_string(FILE_UPDATER_LIST_MAX_ENTRIES) +
                     " entries."));
  EXPECT_TRUE(logged("The downloaded list is longer than 16777216 bytes."));
}

// A name whose manifest line would be cut on reading is refused, so it is
// not fetched again on every run; bad lines reach the log escaped.
TEST_F(FileUpdater, LongNamesAreRefusedAndBadLinesAreLoggedEscaped)
{
  std::string long_name = std::string(1033, 'n') + ".ogg";
  // The longest name that fits: 1022 characters of line in all, in folders
  // so that no part passes the file system's limit.
  std::string fits;
  for (int i = 0; i < 4; i++)
    fits += std::string(199, 'd') + "/";
  fits += std::string(1022 - H.size() - 12 - fits.size(), 'f');
  serve(fits, "fit");
  publish(line(H, 3, fits) + line(H, 5, long_name));
  http_file_server server(www, dir.path());
  {
    zorv_file_updater u(this);
    prepare(&u, server.port);
    ASSERT_EQ(0, u.run_update("127.0.0.1", "/soundpack", "file_manifest_audio.txt.gz")) << all_messages();
    EXPECT_EQ(1, u.counts().files_updated);
    EXPECT_TRUE(said("Refusing file '" + long_name + "' - not a name the updater may write."));
  }
  zorv_file_updater again(this);
  prepare(&again, server.port);
  EXPECT_EQ(1, again.counts().entries_remaining);
  ASSERT_EQ(0, again.run_update("127.0.0.1", "/soundpack", "file_manifest_audio.txt.gz"));
  EXPECT_EQ(0, again.counts().files_to_update);

  publish(std::string("bad\x1b[2J\rline\n"));
  zorv_file_updater bad(this);
  prepare(&bad, server.port);
  EXPECT_EQ(4, bad.run_update("127.0.0.1", "/soundpack", "file_manifest_audio.txt.gz"));
  EXPECT_TRUE(logged("bad\\x1b[2J\\x0dline\n"));
  EXPECT_EQ(std::string::npos, log().find('\x1b'));
}

// After a bad line in the local manifest, the entries read before it are
// still checked against the disk: a missing file is fetched again.
TEST_F(FileUpdater, PartlyReadManifestStillFetchesMissingFiles)
{
  serve("a.ogg", "alpha");
  publish(line(H, 5, "a.ogg"));
  mkdir(dest.c_str(), 0700);
  write_file(manifest_path, line(H, 5, "a.ogg") + "bad line\n");
  http_file_server server(www, dir.path());
  zorv_file_updater u(this);
  prepare(&u, server.port);
  EXPECT_EQ(1, u.counts().entries_loaded);
  EXPECT_EQ(0, u.counts().entries_remaining);
  ASSERT_EQ(0, u.run_update("127.0.0.1", "/soundpack", "file_manifest_audio.txt.gz"));
  EXPECT_EQ(1, u.counts().files_updated);
  EXPECT_EQ("alpha", read_file(dest + "/a.ogg"));
}

// Links the player made inside the destination (a folder of music kept
// elsewhere, a file linked in) are never written through, and the temporary
// file is never reached through one: nothing outside the destination is
// written or created, the linked names are left alone, and the rest of the
// list is installed.
TEST_F(FileUpdater, NeverWritesThroughALinkInTheDestination)
{
  serve("music/track.ogg", "from the web");
  serve("music/new.ogg", "a new one");
  serve("linked.ogg", "web copy");
  serve("a.ogg", "alpha");
  std::string elsewhere = dir.file("elsewhere");
  mkdir(elsewhere.c_str(), 0700);
  write_file(elsewhere + "/track.ogg", "the player's music");
  write_file(elsewhere + "/mine.ogg", "the player's sound");
  mkdir(dest.c_str(), 0700);
  ASSERT_EQ(0, symlink(elsewhere.c_str(), (dest + "/music").c_str()));
  ASSERT_EQ(0, symlink((elsewhere + "/mine.ogg").c_str(), (dest + "/linked.ogg").c_str()));
  publish(line(H, 12, "music/track.ogg") + line(H, 9, "music/new.ogg") + line(H, 8, "linked.ogg") +
          line(H, 5, "a.ogg"));
  http_file_server server(www, dir.path());
  ASSERT_NE(0, server.port);

  zorv_file_updater u(this);
  prepare(&u, server.port);
  ASSERT_EQ(0, u.run_update("127.0.0.1", "/soundpack", "file_manifest_audio.txt.gz")) << all_messages();
  EXPECT_EQ(1, u.counts().files_updated) << all_messages();
  EXPECT_EQ("the player's music", read_file(elsewhere + "/track.ogg"));
  EXPECT_EQ("the player's sound", read_file(elsewhere + "/mine.ogg"));
  EXPECT_FALSE(zorv_file_exists((elsewhere + "/new.ogg").c_str()));
  EXPECT_TRUE(said("Unable to update file 'music/track.ogg' - a folder on its way is a link or not a folder."))
      << all_messages();
  EXPECT_TRUE(said("Unable to update file 'linked.ogg' - it is not a plain file; left alone.")) << all_messages();
  struct stat info;
  ASSERT_EQ(0, lstat((dest + "/linked.ogg").c_str(), &info));
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_EQ("alpha", read_file(dest + "/a.ogg"));

  // The temporary file's folder a link too: the run does not start.
  std::string tmp = dest + "/tmp";
  system(("rm -rf '" + tmp + "'").c_str());
  ASSERT_EQ(0, symlink(elsewhere.c_str(), tmp.c_str()));
  zorv_file_updater again;
  again.set_port(server.port);
  ASSERT_EQ(1, again.set_destination_path(dest.c_str()));
  EXPECT_EQ(0, again.set_temporary_file(temp_path.c_str()));
  EXPECT_FALSE(zorv_file_exists((elsewhere + "/update.tmp").c_str()));
}

// A FIFO, a device or a dangling link at the temporary file's name: the
// updater refuses it at once and says so, rather than wait on it forever.
// Each run is a child process, so a run that waits fails at the test's
// own deadline instead of holding the test.
TEST_F(FileUpdater, OddThingsAtTheTemporaryFileAreRefusedAtOnce)
{
  serve("a.ogg", "alpha");
  publish(line(H, 5, "a.ogg"));
  http_file_server server(www, dir.path());
  ASSERT_NE(0, server.port);
  const std::pair<const char *, std::function<void(const std::string &)>> cases[] = {
      {"a FIFO", [](const std::string &p) { mkfifo(p.c_str(), 0600); }},
      {"a link to a device", [&](const std::string &p) { symlink(test_device_node(dir.path(), "null").c_str(), p.c_str()); }},
      {"a dangling link", [](const std::string &p) { symlink("/nonexistent/x", p.c_str()); }},
  };
  for (const auto &c : cases)
  {
    SCOPED_TRACE(c.first);
    system(("rm -rf '" + dest + "'").c_str());
    mkdir(dest.c_str(), 0700);
    mkdir((dest + "/tmp").c_str(), 0700);
    c.second(temp_path);
    std::string said_file = dir.file("said.txt");
    pid_t child = fork();
    if (child == 0)
    {
      zorv_file_updater u(this);
      u.set_port(server.port);
      u.set_destination_path(dest.c_str());
      int refused = u.set_temporary_file(temp_path.c_str()) == 0;
      u.load_manifest(manifest_path.c_str());
      int code = u.run_update("127.0.0.1", "/soundpack", "file_manifest_audio.txt.gz");
      write_file(said_file, all_messages());
      _exit(refused && code == 5 ? 0 : 1);
    }
    int status = -1;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (waitpid(child, &status, WNOHANG) == 0)
    {
      if (std::chrono::steady_clock::now() > deadline)
      {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        FAIL() << "the updater still waits on the temporary file after 30 s";
      }
      usleep(10000);
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << read_file(said_file);
    EXPECT_NE(std::string::npos, read_file(said_file).find("Temporary file unwriteable.")) << read_file(said_file);
    struct stat st;
    ASSERT_EQ(0, lstat(temp_path.c_str(), &st));
    EXPECT_FALSE(S_ISREG(st.st_mode)) << "left as it is";
    EXPECT_FALSE(zorv_file_exists((dest + "/a.ogg").c_str()));
  }
}
