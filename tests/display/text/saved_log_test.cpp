// Saved logs from a real render list: the HTML page checked by xmllint and
// Python's HTML parser, and the plain text.
#include <gtest/gtest.h>

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "ansi_text.h"
#include "color_scheme.h"
#include "display_test_support.h"
#include "saved_log.h"
#include "scrollback_model.h"
#include "text_buffer.h"

namespace
{
// While set, the close of a file whose name begins with this folder's
// temporary prefix (a save being written there) is followed by
// put_there(put_at_target): something else takes the name after the save
// looked at it and before the written file is renamed over it.
std::string put_in_folder, put_at_target;
void (*put_there)(const std::string &target) = nullptr;
}  // namespace

extern "C" int close(int fd)
{
  static int (*real_close)(int) = (int (*)(int))dlsym(RTLD_NEXT, "close");
  std::string closed;
  if (!put_in_folder.empty())
  {
    char link[64], name[4096] = {0};
    snprintf(link, sizeof(link), "/proc/self/fd/%d", fd);
    if (readlink(link, name, sizeof(name) - 1) > 0)
      closed = name;
  }
  int result = real_close ? real_close(fd) : -1;
  std::string temporary = put_in_folder + "/" + SAVED_LOG_TEMPORARY_PREFIX;
  if (!put_in_folder.empty() && closed.compare(0, temporary.size(), temporary) == 0)
  {
    put_in_folder.clear();
    int saved_errno = errno;
    put_there(put_at_target);
    errno = saved_errno;
  }
  return result;
}

namespace
{
struct log_fixture
{
  zorv_scrollback_model model;
  zorv_ansi_owner owner;
  zorv_ansi_text text{&model, &owner};
  temp_dir dir;
  log_fixture()
  {
    int widths[256];
    for (int i = 0; i < 256; i++)
      widths[i] = (i >= 32 && i <= 126) ? 10 : 0;
    model.set_metrics(widths, 10);
    model.set_window_size(1000, 100);
  }
  void feed(const std::string &s) { text.process_text(s.data(), (int)s.size()); }
  std::string save(int format)
  {
    std::string path = dir.file(format == SAVED_LOG_HTML ? "log.html" : "log.txt");
    EXPECT_EQ(1, save_log_file(text, path.c_str(), format));
    return read_file(path);
  }
};

const char *const style_block =
    "<style type=\"text/css\">\n"
    "body     {background-color:#000000}\n"
    ".dwhite  {color:606060}\n";

// The page's body between "<body><pre><tt>" and the closing lines.
std::string body_of(const std::string &page)
{
  size_t start = page.find("<body><pre><tt>");
  size_t end = page.rfind("\n</tt></pre></body>\n</html>\n");
  if (start == std::string::npos || end == std::string::npos || end < start)
    return "(malformed)";
  return page.substr(start + 15, end - start - 15);
}
}  // namespace

TEST(SavedLog, EmptyListGivesHeaderAndClosingLines)
{
  log_fixture f;
  std::string page = f.save(SAVED_LOG_HTML);
  EXPECT_EQ(0u, page.find("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n<html>\n<head>\n"
                          "<title>Brenmoor Logfile - "));
  EXPECT_NE(std::string::npos, page.find("\n</title>\n<meta http-equiv=\"Content-Type\" "
                                         "content=\"text/html;charset=utf-8\" >\n"));
  EXPECT_NE(std::string::npos, page.find(style_block));
  EXPECT_NE(std::string::npos, page.find(".bpurple {color:"));
  EXPECT_NE(std::string::npos, page.find("</style>\n</head>\n<body><pre><tt>\n</tt></pre></body>\n</html>\n"));
  EXPECT_EQ("", f.save(SAVED_LOG_TEXT));
}

TEST(SavedLog, SpansCarryClassesAndEscapedText)
{
  log_fixture f;
  f.feed("\x1b[1m\x1b[31ma<b & c>\x1b[0m plain \x1b[2m\x1b[32mdim\x1b[0m\x1b[34mblue\n");
  std::string body = body_of(f.save(SAVED_LOG_HTML));
  EXPECT_NE(std::string::npos, body.find("<span class=\"bred\">a&lt;b &amp; c&gt;</span>")) << body;
  EXPECT_NE(std::string::npos, body.find("<span class=\"white\"> plain </span>")) << body;
  EXPECT_NE(std::string::npos, body.find("<span class=\"dgreen\">dim</span>")) << body;
  EXPECT_NE(std::string::npos, body.find("<span class=\"blue\">blue\n</span>")) << body;
  EXPECT_EQ("a<b & c> plain dimblue\n", f.save(SAVED_LOG_TEXT));
}

TEST(SavedLog, ClassNamesForEveryCode)
{
  captured_log log(2);
  struct
  {
    int code, attribute;
    const char *want;
  } cases[] = {
      {0x31, ANSI_ATTR_NONE, "red"},   {0x32, ANSI_ATTR_BOLD, "bgreen"}, {0x33, ANSI_ATTR_DIM, "dyellow"},
      {0x34, ANSI_ATTR_BLINK, "blue"}, {0x35, ANSI_ATTR_REVERSE, "purple"}, {0x36, ANSI_ATTR_BOLD, "bcyan"},
      {0x37, ANSI_ATTR_DIM, "dwhite"}, {0, ANSI_ATTR_NONE, "white"},       {0x30, ANSI_ATTR_NONE, "bogus"},
      {0x38, ANSI_ATTR_BOLD, "bogus"},
  };
  for (const auto &c : cases)
    EXPECT_STREQ(c.want, render_get_html_color(c.code, c.attribute)) << c.code << " " << c.attribute;
  EXPECT_NE(std::string::npos, log.text().find("error in render_get_html_color() - bad color '56'?\n"));
}

TEST(SavedLog, ResetTextAndSchemeIndependence)
{
  log_fixture f;
  int visible = f.model.get_visible_line_count();
  f.feed("x\x1b" "c");
  std::string text = f.save(SAVED_LOG_TEXT);
  EXPECT_EQ("x" + std::string(2 * visible + 1, '\n'), text);

  ansi_select_scheme(2);
  std::string page = f.save(SAVED_LOG_HTML);
  ansi_select_scheme(0);
  EXPECT_NE(std::string::npos, page.find(style_block));
  EXPECT_EQ(page.substr(page.find("<meta")), f.save(SAVED_LOG_HTML).substr(page.find("<meta")));
}

TEST(SavedLog, HostileGameTextStaysValidHtml)
{
  log_fixture f;
  f.feed("\x1b[31m</span></pre><script>alert(1)</script>&amp;\x1b[1m<!-- \"quoted\" 'x' -->\n");
  std::string long_line(7000, 'q');
  f.feed(long_line + "\n");
  std::string path = f.dir.file("hostile.html");
  ASSERT_EQ(1, save_log_file(f.text, path.c_str(), SAVED_LOG_HTML));
  std::string page = read_file(path);
  EXPECT_EQ(std::string::npos, page.find("<script>"));
  EXPECT_NE(std::string::npos, page.find("&lt;/span&gt;&lt;/pre&gt;&lt;script&gt;"));

  child_result lint = run_child("/usr/bin/xmllint", {"--html", "--noout", path}, {}, 30);
  EXPECT_EQ(0, lint.exit_status) << lint.output;
  EXPECT_EQ("", lint.output);

  // Every span opens and closes in order inside <tt>, and the text read
  // back is the game text.
  std::string script = f.dir.file("check.py");
  write_file(script,
             "import sys, html.parser\n"
             "class P(html.parser.HTMLParser):\n"
             "  def __init__(s):\n"
             "    super().__init__(); s.stack=[]; s.text=''; s.spans=0; s.bad=[]\n"
             "  def handle_starttag(s, t, a):\n"
             "    if t=='span': s.spans+=1\n"
             "    if t in ('script',): s.bad.append(t)\n"
             "    if t not in ('meta',): s.stack.append(t)\n"
             "  def handle_endtag(s, t):\n"
             "    if not s.stack or s.stack[-1]!=t: s.bad.append('/'+t)\n"
             "    else: s.stack.pop()\n"
             "  def handle_data(s, d):\n"
             "    if 'tt' in s.stack: s.text+=d\n"
             "p=P(); p.feed(open(sys.argv[1]).read()); p.close()\n"
             "want='</span></pre><script>alert(1)</script>&amp;<!-- \"quoted\" \\'x\\' -->\\n'\n"
             "print('bad', p.bad, 'stack', p.stack, 'spans', p.spans, 'q', p.text.count('q'))\n"
             "sys.exit(0 if not p.bad and not p.stack and p.text.startswith(want) and p.text.count('q')==7001 else 1)\n");
  child_result py = run_child("/usr/bin/python3", {script, path}, {}, 30);
  EXPECT_EQ(0, py.exit_status) << py.output;
}

TEST(SavedLog, UnwritablePathIsReportedAsFailure)
{
  log_fixture f;
  f.feed("text\n");
  EXPECT_EQ(0, save_log_file(f.text, f.dir.file("missing/dir/log.html").c_str(), SAVED_LOG_HTML));
  EXPECT_EQ(0, save_log_file(f.text, "", SAVED_LOG_TEXT));
  EXPECT_EQ(0, save_log_file(f.text, test_device_node(f.dir.path(), "full").c_str(), SAVED_LOG_TEXT));
  EXPECT_EQ(0, save_log_file((zorv_ansi_display *)nullptr, f.dir.file("x").c_str(), SAVED_LOG_TEXT));
}

namespace
{

// A disk that is full beyond a size: writes past it fail (the kernel's
// file-size limit, with its signal ignored as the program ignores it).
struct full_beyond
{
  struct rlimit earlier;
  void (*earlier_handler)(int);
  explicit full_beyond(rlim_t bytes)
  {
    getrlimit(RLIMIT_FSIZE, &earlier);
    earlier_handler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = {bytes, earlier.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~full_beyond()
  {
    setrlimit(RLIMIT_FSIZE, &earlier);
    signal(SIGXFSZ, earlier_handler);
  }
};
}  // namespace

// Only a regular file (or a link to one) is written over. Anything else at
// the chosen name is refused at once, without being opened (a FIFO no one
// reads would hold the program until someone did), stays as it was, and
// the refusal says why.
TEST(SavedLog, OnlyARegularFileIsReplaced)
{
  log_fixture f;
  f.feed("text\n");
  std::string lonely = f.dir.file("lonely.html"), read_fifo = f.dir.file("read.html");
  ASSERT_EQ(0, mkfifo(lonely.c_str(), 0600));
  ASSERT_EQ(0, mkfifo(read_fifo.c_str(), 0600));
  int reader = open(read_fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  ASSERT_EQ(0, mkdir(f.dir.file("folder.html").c_str(), 0700));
  ASSERT_EQ(0, symlink(f.dir.file("gone/x.html").c_str(), f.dir.file("dangling.html").c_str()));
  struct
  {
    std::string path;
    const char *why;
  } rows[] = {
      {read_fifo, "it is a named pipe (FIFO), not a regular file"},
      {lonely, "it is a named pipe (FIFO), not a regular file"},
      {test_device_node(f.dir.path(), "full"), "it is a device, not a regular file"},
      {f.dir.file("folder.html"), "it is a folder, not a file"},
      {f.dir.file("dangling.html"), "it is a symbolic link that leads nowhere"},
      {f.dir.file("missing/log.html"), "no new file can be made in its folder: No such file or directory"},
      {"", "no file name was given"},
  };
  for (const auto &row : rows)
    for (int format : {SAVED_LOG_HTML, SAVED_LOG_TEXT})
    {
      zorv_text_buffer problem;
      EXPECT_EQ(0, save_log_file(f.text, row.path.c_str(), format, &problem)) << row.path;
      EXPECT_STREQ(row.why, problem.text()) << row.path;
    }
  char byte;
  EXPECT_LE(read(reader, &byte, 1), 0) << "the log went into the FIFO";
  close(reader);
  struct stat info;
  ASSERT_EQ(0, lstat(lonely.c_str(), &info));
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  EXPECT_NE(0, access(f.dir.file("gone").c_str(), F_OK));
  EXPECT_EQ(0, count_names_containing(f.dir.path(), SAVED_LOG_TEMPORARY_PREFIX));
  zorv_text_buffer problem;
  EXPECT_EQ(0, save_log_file((zorv_ansi_display *)nullptr, f.dir.file("x").c_str(), SAVED_LOG_TEXT, &problem));
  EXPECT_STREQ("there is no log to save", problem.text());
}

// The name is looked at again when the written log takes it: anything but
// a regular file (or nothing) put there while the log was written is left
// as it is, the save fails with why, and no temporary file is left.
TEST(SavedLog, WhatWasPutAtTheNameDuringASaveIsReplacedOnlyWhenARegularFile)
{
  log_fixture f;
  f.feed("new text\n");
  write_file(f.dir.file("elsewhere.txt"), "elsewhere\n");
  const struct
  {
    const char *name;
    void (*make)(const std::string &target);
    const char *why;
  } rows[] = {
      {"nothing", [](const std::string &t) { unlink(t.c_str()); }, ""},
      {"a regular file", [](const std::string &t) { write_file(t, "other\n"); }, ""},
      {"a FIFO", [](const std::string &t) { unlink(t.c_str()); mkfifo(t.c_str(), 0600); },
       "it could not be replaced: it is a named pipe (FIFO), not a regular file"},
      {"a folder", [](const std::string &t) { unlink(t.c_str()); mkdir(t.c_str(), 0700); },
       "it could not be replaced: it is a folder, not a file"},
      {"a link to a regular file",
       [](const std::string &t) {
         unlink(t.c_str());
         symlink((t.substr(0, t.rfind("/save")) + "/elsewhere.txt").c_str(), t.c_str());
       },
       "it could not be replaced: it is a symbolic link, not a regular file"},
  };
  int n = 0;
  for (const auto &row : rows)
  {
    SCOPED_TRACE(row.name);
    std::string folder = f.dir.file("save" + std::to_string(n++));
    ASSERT_EQ(0, mkdir(folder.c_str(), 0700));
    std::string target = folder + "/log.txt";
    write_file(target, "old text\n");
    put_in_folder = folder;
    put_at_target = target;
    put_there = row.make;
    zorv_text_buffer problem;
    EXPECT_EQ(!row.why[0], save_log_file(f.text, target.c_str(), SAVED_LOG_TEXT, &problem));
    EXPECT_EQ("", put_in_folder) << "the save closed no temporary file";
    put_in_folder.clear();
    EXPECT_STREQ(row.why, problem.text());
    EXPECT_EQ(0, count_names_containing(folder, SAVED_LOG_TEMPORARY_PREFIX));
    if (!row.why[0])
    {
      EXPECT_EQ("new text\n", read_file(target));
      continue;
    }
    struct stat info;
    ASSERT_EQ(0, lstat(target.c_str(), &info));
    EXPECT_FALSE(S_ISREG(info.st_mode)) << "what was put at the name was replaced";
  }
  EXPECT_EQ("elsewhere\n", read_file(f.dir.file("elsewhere.txt")));
}

// A disk that fills up halfway: the log saved there before is still whole,
// a new name gets no file at all (not an empty or cut one), nothing is left
// beside them, and why is told. Once there is room, the same save works.
TEST(SavedLog, FullDiskLeavesThePreviousLogWhole)
{
  log_fixture f;
  f.feed("the first lines\n");
  std::string kept = f.dir.file("keep.html"), text_kept = f.dir.file("keep.txt");
  ASSERT_EQ(1, save_log_file(f.text, kept.c_str(), SAVED_LOG_HTML));
  ASSERT_EQ(1, save_log_file(f.text, text_kept.c_str(), SAVED_LOG_TEXT));
  std::string before = read_file(kept), text_before = read_file(text_kept);
  for (int i = 0; i < 400; i++)
    f.feed("a line the game sent later, long enough to need the room " + std::to_string(i) + "\n");
  {
    full_beyond disk(before.size() + 1000);
    for (const std::string &path : {kept, text_kept, f.dir.file("fresh.html"), f.dir.file("fresh.txt")})
    {
      zorv_text_buffer problem;
      int format = path.find(".txt") != std::string::npos ? SAVED_LOG_TEXT : SAVED_LOG_HTML;
      EXPECT_EQ(0, save_log_file(f.text, path.c_str(), format, &problem)) << path;
      EXPECT_STREQ("it could not be written: File too large", problem.text()) << path;
    }
  }
  EXPECT_EQ(before, read_file(kept));
  EXPECT_EQ(text_before, read_file(text_kept));
  EXPECT_NE(0, access(f.dir.file("fresh.html").c_str(), F_OK));
  EXPECT_NE(0, access(f.dir.file("fresh.txt").c_str(), F_OK));
  EXPECT_EQ(0, count_names_containing(f.dir.path(), SAVED_LOG_TEMPORARY_PREFIX));

  ASSERT_EQ(1, save_log_file(f.text, kept.c_str(), SAVED_LOG_HTML));
  std::string after = read_file(kept);
  EXPECT_NE(std::string::npos, after.find("room 399\n</span>\n</tt></pre></body>\n</html>\n")) << after.size();
}

// Sets the process's umask for a scope.
struct umask_scope
{
  mode_t before;
  explicit umask_scope(mode_t mask) : before(umask(mask)) {}
  ~umask_scope() { umask(before); }
};

// A log saved over a link replaces the file the link leads to, and the link
// stays; a replaced file keeps its permissions whatever the umask; a new
// one is created as any file is, 0666 less the umask.
TEST(SavedLog, ReplacingKeepsTheLinkAndThePermissions)
{
  log_fixture f;
  f.feed("new text\n");
  struct
  {
    mode_t mask, replaced_mode, fresh_mode;
  } rows[] = {{022, 0640, 0644}, {077, 0604, 0600}, {002, 0600, 0664}, {027, 0755, 0640}};
  int n = 0;
  for (const auto &row : rows)
  {
    SCOPED_TRACE(n);
    std::string real = f.dir.file("real" + std::to_string(n) + ".txt");
    std::string link = f.dir.file("link" + std::to_string(n) + ".txt");
    std::string fresh = f.dir.file("fresh" + std::to_string(n) + ".txt");
    n++;
    write_file(real, "old text\n");
    ASSERT_EQ(0, chmod(real.c_str(), row.replaced_mode));
    ASSERT_EQ(0, symlink(real.c_str(), link.c_str()));
    {
      umask_scope mask(row.mask);
      ASSERT_EQ(1, save_log_file(f.text, link.c_str(), SAVED_LOG_TEXT));
      ASSERT_EQ(1, save_log_file(f.text, fresh.c_str(), SAVED_LOG_TEXT));
    }
    EXPECT_EQ("new text\n", read_file(real));
    struct stat info;
    ASSERT_EQ(0, lstat(link.c_str(), &info));
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    ASSERT_EQ(0, stat(real.c_str(), &info));
    EXPECT_EQ(row.replaced_mode, info.st_mode & 07777);
    ASSERT_EQ(0, stat(fresh.c_str(), &info));
    EXPECT_EQ(row.fresh_mode, info.st_mode & 07777);
    // Saved again over itself: the mode it was made with stays.
    {
      umask_scope mask(077);
      ASSERT_EQ(1, save_log_file(f.text, fresh.c_str(), SAVED_LOG_TEXT));
    }
    ASSERT_EQ(0, stat(fresh.c_str(), &info));
    EXPECT_EQ(row.fresh_mode, info.st_mode & 07777);
  }
  EXPECT_EQ(0, count_names_containing(f.dir.path(), SAVED_LOG_TEMPORARY_PREFIX));
}

// Every name the folder takes is saved, up to the file system's 255 bytes;
// one byte more is refused with the real cause, not blamed on the folder.
TEST(SavedLog, ANameOfUpTo255BytesIsSaved)
{
  log_fixture f;
  f.feed("text\n");
  struct
  {
    size_t length;
    int saved;
  } rows[] = {{240, 1}, {241, 1}, {254, 1}, {255, 1}, {256, 0}};
  for (const auto &row : rows)
  {
    SCOPED_TRACE(row.length);
    std::string name(row.length - 5, 'n');
    std::string path = f.dir.file(name + ".html");
    zorv_text_buffer problem;
    EXPECT_EQ(row.saved, save_log_file(f.text, path.c_str(), SAVED_LOG_HTML, &problem)) << problem.text();
    if (row.saved)
    {
      EXPECT_NE(std::string::npos, read_file(path).find("</html>"));
      // Saved again: the file is replaced in place.
      EXPECT_EQ(1, save_log_file(f.text, path.c_str(), SAVED_LOG_TEXT, &problem)) << problem.text();
      EXPECT_EQ("text\n", read_file(path));
    }
    else
    {
      EXPECT_NE(std::string::npos, std::string(problem.text()).find("File name too long")) << problem.text();
      EXPECT_EQ(std::string::npos, std::string(problem.text()).find("folder")) << problem.text();
    }
  }
  EXPECT_EQ(0, count_names_containing(f.dir.path(), SAVED_LOG_TEMPORARY_PREFIX));
}

// A file with other names (hard links) is replaced by a new file, and the
// notice says so; a file with one name, or a new one, has no notice.
TEST(SavedLog, AReplacedHardLinkIsToldOf)
{
  log_fixture f;
  f.feed("new text\n");
  std::string one = f.dir.file("one.txt"), other = f.dir.file("other.txt"), third = f.dir.file("third.txt");
  std::string alone = f.dir.file("alone.txt");
  write_file(one, "old text\n");
  write_file(alone, "old text\n");
  ASSERT_EQ(0, link(one.c_str(), other.c_str()));
  ASSERT_EQ(0, link(one.c_str(), third.c_str()));
  struct
  {
    std::string path;
    const char *notice;
  } rows[] = {
      {one, "had 2 other name(s) (hard links): the log is a new file under this name, and the other names keep the "
            "log saved there before"},
      {other, "had 1 other name(s) (hard links): the log is a new file under this name, and the other names keep the "
              "log saved there before"},
      {alone, ""},
      {f.dir.file("new.txt"), ""},
  };
  for (const auto &row : rows)
  {
    zorv_text_buffer problem, notice;
    EXPECT_EQ(1, save_log_file(f.text, row.path.c_str(), SAVED_LOG_TEXT, &problem, &notice)) << problem.text();
    EXPECT_STREQ(row.notice, notice.text()) << row.path;
    EXPECT_EQ("new text\n", read_file(row.path));
  }
  EXPECT_EQ("old text\n", read_file(third));
}
