// The manifest in memory, its file and the shared line format.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "qel_file_manifest.h"
#include "log_capture.h"

namespace
{
// While set, the close of a file whose name begins with this target's name
// and a dot (a save's temporary file) is followed by put_there(target):
// something else takes the name after the check before the save and
// before the written file is renamed over it.
std::string put_at_target;
// Receives the armed target path. It is called at most once per arming, because fclose disarms
// before calling it.
void (*put_there)(const std::string &target) = nullptr;
}  // namespace

// Defined in the test program, this replaces the C library's fclose. Every close is forwarded to
// the next definition that dlsym(RTLD_NEXT) finds.
extern "C" int fclose(FILE *file)
{
  // The lookup runs once, at the first close.
  static int (*real_fclose)(FILE *) = (int (*)(FILE *))dlsym(RTLD_NEXT, "fclose");
  std::string closed;
  // The name must be read before the real close, since the descriptor no longer exists afterwards.
  // readlink does not terminate its output, so one byte is kept for the zero.
  if (!put_at_target.empty() && file)
  {
    char link[64], name[4096] = {0};
    snprintf(link, sizeof(link), "/proc/self/fd/%d", fileno(file));
    if (readlink(link, name, sizeof(name) - 1) > 0)
      closed = name;
  }
  int result = real_fclose ? real_fclose(file) : EOF;
  // Compares the first size+1 characters with target + ".". For example, target ".../m.lst"
  // matches ".../m.lst.tmp1" but not ".../m.lst" itself.
  if (!put_at_target.empty() && closed.compare(0, put_at_target.size() + 1, put_at_target + ".") == 0)
  {
    std::string target = put_at_target;
    // Disarming before the call keeps closes made inside put_there from firing it again. It also
    // lets the test see, through the now-empty string, that the hook ran.
    put_at_target.clear();
    put_there(target);
  }
  return result;
}

namespace
{
// Returns what the command wrote to standard output, or an empty string if popen fails.
std::string shell(const std::string &command)
{
  std::string out;
  FILE *p = popen(command.c_str(), "r");
  char chunk[1024];
  size_t n;
  while (p && (n = fread(chunk, 1, sizeof chunk, p)) > 0)
    out.append(chunk, n);
  if (p)
    pclose(p);
  return out;
}

// Sixty-four characters long. The saved line expected in the save tests puts "1234" at the end of
// an 11-character, right-aligned size field after it.
const std::string hash64 = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
// Every saved file is expected to begin with exactly these lines.
const std::string header =
    "# This is an automatically generated file - do not modify\n"
    "# It contains a list of the files currently managed by the\n"
    "# updater.  Changing or deleting it may cause your next\n"
    "# update to download far more things than it needs.\n"
    "\n";

// Flattens the list in its stored order to "name|hash|size", so both content and order can be
// compared.
std::vector<std::string> names_of(const qel_file_manifest &m)
{
  std::vector<std::string> out;
  for (const manifest_entry *e = m.first_entry(); e; e = e->next.get())
    out.push_back(e->name + "|" + e->hash + "|" + std::to_string(e->size));
  return out;
}

// The fixture supplies the dir, logged() and log() helpers used by every test below.
class FileManifest : public LogCapture
{
};
}  // namespace

TEST_F(FileManifest, LineFormatCases)
{
  struct
  {
    const char *line;
    int ok;          // parse result
    const char *name;  // nullptr: no entry
    const char *hash;
    int size;
    const char *error;  // the report for a bad line
  } cases[] = {
      {"", 1, nullptr, nullptr, 0, nullptr},
      {"   \t", 1, nullptr, nullptr, 0, nullptr},
      {"  # a comment", 1, nullptr, nullptr, 0, nullptr},
      {"0123456789 12 a.ogg", 1, "a.ogg", "0123456789", 12, nullptr},
      {" \t0123456789abcdefXYZ   +  combat/big hit.ogg  ", 1, "combat/big hit.ogg  ", "0123456789abcdefXYZ", 0,
       nullptr},
      {"0123456789 +7 x", 1, "x", "0123456789", 7, nullptr},
      {"0123456789 99999999999 x", 1, "x", "0123456789", 2147483647, nullptr},
      {"A123456789 12 a.ogg", 0, nullptr, nullptr, 0, " - bad or missing hash field for line:"},
      {"012345678 12 a.ogg", 0, nullptr, nullptr, 0, " - bad or missing hash field for line:"},
      {"0123456789", 0, nullptr, nullptr, 0, " - bad or missing file size for line:"},
      {"0123456789 size a.ogg", 0, nullptr, nullptr, 0, " - bad or missing file size for line:"},
      {"0123456789 -5 a.ogg", 0, nullptr, nullptr, 0, " - bad or missing file size for line:"},
      {"0123456789 12", 0, nullptr, nullptr, 0, " - missing file name for line:"},
      {"0123456789 12   ", 0, nullptr, nullptr, 0, " - missing file name for line:"},
  };
  for (auto &c : cases)
  {
    // Starting from a dummy entry shows that every parse replaces or clears the pointer.
    std::unique_ptr<manifest_entry> e = manifest_entry_create("left", "over", 1);  // replaced by every parse
    EXPECT_EQ(c.ok, parse_manifest_line("downloaded data", c.line, &e)) << c.line;
    if (!c.name)
    {
      EXPECT_TRUE(e == nullptr) << c.line;
      if (c.error)
      {
        // The report names the given source, then the reason, then the bad line on its own line.
        EXPECT_TRUE(logged(std::string("Syntax error in downloaded data") + c.error + "\n" + c.line + "\n"))
            << c.line << "\n" << log();
      }
      continue;
    }
    ASSERT_TRUE(e != nullptr) << c.line;
    EXPECT_EQ(c.name, e->name);
    EXPECT_EQ(c.hash, e->hash);
    EXPECT_EQ(c.size, e->size);
  }
}

TEST_F(FileManifest, SavedFileReadsBackInTheSameOrder)
{
  qel_file_manifest m;
  manifest_entry a = {(char *)"weather/light rain.ogg", (char *)hash64.c_str(), 1234, nullptr};
  manifest_entry b = {(char *)"hit.ogg", (char *)"abcdef0123short", 5, nullptr};
  m.add_or_replace(&a);
  m.add_or_replace(&b);  // added entries go to the front
  std::string path = dir.file("update_manifest.lst");
  // A 15-character hash still saves and reports success; it is only logged.
  ASSERT_EQ(1, m.save_file(path.c_str()));
  // b comes first because it was added last. Each hash is followed by an 11-character,
  // right-aligned size field and the name.
  EXPECT_EQ(header + "abcdef0123short          5 hit.ogg\n" + hash64 + "       1234 weather/light rain.ogg\n",
            read_file(path));
  EXPECT_TRUE(logged("Error in qel_file_manifest::save_file(), file 'hit.ogg' had short hash len of 15.\n"));

  qel_file_manifest back;
  // load_file returns the number of entries read.
  EXPECT_EQ(2, back.load_file(path.c_str()));
  EXPECT_EQ(names_of(m), names_of(back));
  ASSERT_TRUE(back.find("weather/light rain.ogg") != nullptr);
  EXPECT_EQ(1234, back.find("weather/light rain.ogg")->size);
  // The lookup is case-sensitive.
  EXPECT_TRUE(back.find("Hit.ogg") == nullptr);

  // Replacing keeps the place; a second load starts anew.
  manifest_entry b2 = {(char *)"hit.ogg", (char *)"ffffffffff", 9, nullptr};
  // Replacing an existing name keeps its place at the front instead of moving it.
  back.add_or_replace(&b2);
  EXPECT_EQ((std::vector<std::string>{"hit.ogg|ffffffffff|9", "weather/light rain.ogg|" + hash64 + "|1234"}),
            names_of(back));
  // The result is 2, not 4, because loading empties the list first.
  EXPECT_EQ(2, back.load_file(path.c_str()));
  EXPECT_EQ(2, back.count());
}

TEST_F(FileManifest, BadLineEndsTheLoadKeepingWhatCameBefore)
{
  std::string path = dir.file("m.lst");
  // The CRLF line and the blank line are accepted. Loading stops at "BAD", so "four" is never
  // read.
  write_file(path, header + "0123456789 1 one\n\n0123456789 2 two\r\nBAD 3 three\n0123456789 4 four\n");
  qel_file_manifest m;
  EXPECT_EQ(-1, m.load_file(path.c_str()));
  EXPECT_EQ((std::vector<std::string>{"one|0123456789|1", "two|0123456789|2"}), names_of(m));
  EXPECT_TRUE(logged("Syntax error in file manifest - bad or missing hash field for line:\nBAD 3 three\n"));
  // A missing file also returns -1 and leaves the list empty.
  EXPECT_EQ(-1, m.load_file(dir.file("missing").c_str()));
  EXPECT_EQ(0, m.count());
}

TEST_F(FileManifest, DropMissingFilesKeepsOnlyPresentFilesOfTheListedSize)
{
  std::string d = dir.file("dest");
  mkdir(d.c_str(), 0700);
  mkdir((d + "/sub").c_str(), 0700);
  write_file(d + "/kept.ogg", "12345");
  write_file(d + "/sub/also kept.ogg", "123");
  write_file(d + "/short.ogg", "12");
  mkdir((d + "/dir.ogg").c_str(), 0700);
  write_file(dir.file("outside"), "1");
  qel_file_manifest m;
  const char *rows[][2] = {{"kept.ogg", "5"},  {"sub/also kept.ogg", "3"}, {"short.ogg", "5"},
                           {"gone.ogg", "1"},  {"dir.ogg", "0"},           {"../outside", "1"}};
  for (auto &r : rows)
  {
    manifest_entry e = {(char *)r[0], (char *)"0123456789", atoi(r[1]), nullptr};
    // Each add goes to the front, so the list ends up in reverse row order.
    m.add_or_replace(&e);
  }
  // Returns the number kept. "short.ogg" has the wrong size, "gone.ogg" is absent, "dir.ogg" is a
  // directory despite its size of 0, and "../outside" lies outside dest even though its size
  // matches. The two survivors keep their relative order.
  EXPECT_EQ(2, m.drop_missing_files(d.c_str()));
  EXPECT_EQ((std::vector<std::string>{"sub/also kept.ogg|0123456789|3", "kept.ogg|0123456789|5"}), names_of(m));
  EXPECT_TRUE(m.find("short.ogg") == nullptr);
  EXPECT_TRUE(m.find("kept.ogg") != nullptr);
}

TEST_F(FileManifest, FailedSaveIsReportedAndLeavesNothingBehind)
{
  // A directory where the file should be: the rename fails even for root.
  std::string d = dir.file("save");
  mkdir(d.c_str(), 0700);
  std::string path = d + "/m.lst";
  // The target name is a non-empty directory, so the final rename has to fail.
  mkdir(path.c_str(), 0700);
  write_file(path + "/keep", "old contents");
  qel_file_manifest m;
  manifest_entry e = {(char *)"x", (char *)hash64.c_str(), 1, nullptr};
  m.add_or_replace(&e);
  EXPECT_EQ(0, m.save_file(path.c_str()));
  EXPECT_EQ("old contents", read_file(path + "/keep"));
  EXPECT_TRUE(logged("Error in qel_file_manifest::save_file() - unable to save file '" + path + "'.\n"));
  // No temporary file is left beside it.
  EXPECT_EQ("m.lst\n", shell("ls '" + d + "'"));
  // A path in a directory that does not exist also returns 0.
  EXPECT_EQ(0, m.save_file(dir.file("no/such/dir/m.lst").c_str()));
}

// The name is looked at again when the written list takes it: anything but
// a regular file (or nothing) put there while the list was written is left
// as it is, the save fails as any other and leaves no temporary file.
TEST_F(FileManifest, WhatWasPutAtTheNameDuringASaveIsReplacedOnlyWhenARegularFile)
{
  // The symlink row points here. The final check shows that saving through the link wrote nothing
  // into this file.
  write_file(dir.file("elsewhere"), "elsewhere");
  const struct
  {
    const char *name;
    void (*make)(const std::string &target);
    int saved;
  } rows[] = {
      {"nothing", [](const std::string &t) { unlink(t.c_str()); }, 1},
      {"a regular file", [](const std::string &t) { write_file(t, "other"); }, 1},
      {"a FIFO", [](const std::string &t) { unlink(t.c_str()); mkfifo(t.c_str(), 0600); }, 0},
      {"a folder", [](const std::string &t) { unlink(t.c_str()); mkdir(t.c_str(), 0700); }, 0},
      {"a link to a regular file",
       [](const std::string &t) {
         unlink(t.c_str());
         // t is "<dir>/saveN/m.lst", so cutting at "/save" gives "<dir>/elsewhere".
         symlink((t.substr(0, t.rfind("/save")) + "/elsewhere").c_str(), t.c_str());
       },
       0},
  };
  int n = 0;
  for (const auto &row : rows)
  {
    SCOPED_TRACE(row.name);
    // A separate folder per row lets the ls check see only that row's files.
    std::string folder = dir.file("save" + std::to_string(n++));
    ASSERT_EQ(0, mkdir(folder.c_str(), 0700));
    std::string target = folder + "/m.lst";
    write_file(target, "old");
    qel_file_manifest m;
    manifest_entry e = {(char *)"x", (char *)hash64.c_str(), 1, nullptr};
    m.add_or_replace(&e);
    // Arms the fclose hook, so the row's object appears at the name just after the temporary file
    // is closed.
    put_at_target = target;
    put_there = row.make;
    EXPECT_EQ(row.saved, m.save_file(target.c_str()));
    // An empty string shows that the hook fired during the save.
    EXPECT_EQ("", put_at_target) << "the save closed no temporary file";
    put_at_target.clear();
    EXPECT_EQ("m.lst\n", shell("ls '" + folder + "'")) << "a temporary file was left";
    if (row.saved)
    {
      EXPECT_EQ(header + hash64 + "          1 x\n", read_file(target));
      continue;
    }
    struct stat st;
    // lstat inspects a link itself rather than the file it points to.
    ASSERT_EQ(0, lstat(target.c_str(), &st));
    EXPECT_FALSE(S_ISREG(st.st_mode)) << "what was put at the name was replaced";
    EXPECT_TRUE(logged("Error in qel_file_manifest::save_file() - unable to save file '" + target + "'.\n"));
  }
  EXPECT_EQ("elsewhere", read_file(dir.file("elsewhere")));
}

TEST_F(FileManifest, ExcludeListNamesKeepTrailingBlanks)
{
  std::string path = dir.file("update_exclude.lst");
  write_file(path, "# mine\n\n  music/theme.ogg\n\tcombat/hit.ogg  \nlast");
  std::unique_ptr<manifest_entry> list;
  // Comment and blank lines are skipped and leading blanks are stripped. The final line without a
  // newline still counts, so three names are read.
  EXPECT_EQ(3, read_exclude_list(path.c_str(), &list));
  std::vector<std::string> names;
  for (const manifest_entry *e = list.get(); e; e = e->next.get())
    names.push_back(e->name);
  EXPECT_EQ((std::vector<std::string>{"music/theme.ogg", "combat/hit.ogg  ", "last"}), names);
  manifest_entry_free_list(&list);
  // A missing file returns -1.
  EXPECT_EQ(-1, read_exclude_list(dir.file("none").c_str(), &list));
}
