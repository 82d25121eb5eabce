// Whatever stands at a path the client opens (a FIFO no one reads, a FIFO
// someone reads, a device, a link that leads nowhere), the real program
// starts, plays and quits: it never waits on it, never writes through it
// and never puts a file of its own in its place. The paths come from the
// program's own table of every file it opens in its configuration folder.
#include <gtest/gtest.h>

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "http_file_server.h"
#include "opened_paths.h"
#include "program_session.h"
#include "saved_screen_log.h"
#include "test_helpers.h"

namespace
{
// The character and the sound the session uses name the rows that stand
// for a family of files.
const char *const member = "Tarn";

std::string relative_path(const zorv_opened_path &row)
{
  return row.suffix[0] ? std::string(row.prefix) + member + row.suffix : std::string(row.prefix);
}

// Starts are shared by the rows that can hold something odd together. The
// game's address is in the client settings and the updater's lock guards
// every other updater file, so those go with the debug log into a start
// that only opens and quits; the saved list is written only by an update
// that gets through, so it has one of its own; every other row plays.
enum start_group
{
  GROUP_PLAYS,
  GROUP_NO_GAME,
  GROUP_UPDATE_COMPLETES,
  GROUP_COUNT
};

start_group group_of(int id)
{
  switch (id)
  {
    case OPENED_CLIENT_SETTINGS:
    case OPENED_SOUNDPACK_LOCK:
    case OPENED_DEBUG_LOG:
      return GROUP_NO_GAME;
    case OPENED_SOUNDPACK_MANIFEST:
      return GROUP_UPDATE_COMPLETES;
    default:
      return GROUP_PLAYS;
  }
}

struct odd_kind
{
  const char *name;
  // Puts the odd thing at path; index makes a link's target its own.
  std::function<int(program_session &, const std::string &path, int index, std::vector<int> *readers)> plant;
  // What the path must still be after the session; "" when it is.
  std::function<std::string(program_session &, const std::string &path, int index)> check;
  // Settings files of this kind are taken for missing, and the exit's save
  // is refused: the exit stays once to say so, and the second ends with
  // status 1. Other kinds are left as they are, as the start said.
  int exit_save_refused = 0;
};

std::string outside(program_session &s, int index) { return s.dir() + "/outside/" + std::to_string(index); }

std::string still_fifo(const std::string &path)
{
  struct stat info;
  if (lstat(path.c_str(), &info) != 0)
    return "gone";
  return S_ISFIFO(info.st_mode) ? "" : "no longer a FIFO";
}

std::string still_link_to(const std::string &path, const std::string &target)
{
  char buffer[4096];
  ssize_t n = readlink(path.c_str(), buffer, sizeof buffer - 1);
  if (n < 0)
    return std::string("no longer a link: ") + strerror(errno);
  buffer[n] = 0;
  return target == buffer ? "" : "a link to " + std::string(buffer);
}

std::vector<odd_kind> odd_kinds()
{
  return {
      {"a FIFO no one reads",
       [](program_session &, const std::string &p, int, std::vector<int> *) { return mkfifo(p.c_str(), 0600); },
       [](program_session &, const std::string &p, int) { return still_fifo(p); }},
      {"a FIFO the test reads",
       [](program_session &, const std::string &p, int, std::vector<int> *readers)
       {
         if (mkfifo(p.c_str(), 0600) != 0)
           return -1;
         int fd = open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
         readers->push_back(fd);
         return fd >= 0 ? 0 : -1;
       },
       [](program_session &, const std::string &p, int) { return still_fifo(p); }},
      {"a device",
       [](program_session &s, const std::string &p, int, std::vector<int> *)
       { return symlink(test_device_node(s.dir(), "zero").c_str(), p.c_str()); },
       [](program_session &s, const std::string &p, int) { return still_link_to(p, test_device_node(s.dir(), "zero")); }},
      {"a dangling link",
       [](program_session &s, const std::string &p, int index, std::vector<int> *)
       { return symlink(outside(s, index).c_str(), p.c_str()); },
       [](program_session &s, const std::string &p, int index)
       {
         std::string problem = still_link_to(p, outside(s, index));
         struct stat info;
         if (problem.empty() && lstat(outside(s, index).c_str(), &info) == 0)
           problem = "a file was made through the link";
         return problem;
       },
       1},
  };
}

// The soundpack the test web server offers: one sound, whose download
// makes the updater write its temporary file and then its saved list.
void serve_soundpack(const std::string &folder)
{
  mkdir((folder + "/soundpack").c_str(), 0700);
  write_file(folder + "/soundpack/chime.ogg", "a chime");
  write_compressed_list(folder + "/soundpack/file_manifest_audio.txt.gz",
                        "00112233445566778899aabbccddeeff 7 chime.ogg\n", "gzip");
}

void point_updater_at(program_session &s, int port)
{
  std::string settings = read_file(s.config_file("client_settings.cfg"));
  size_t end = settings.find("</client_settings>");
  ASSERT_NE(std::string::npos, end) << settings;
  settings.insert(end, "<web_host>127.0.0.1</web_host>\n<web_port>" + std::to_string(port) + "</web_port>\n");
  s.write_config_file("client_settings.cfg", settings);
}

int update_finished(const std::string &log)
{
  return log.find("files successfully updated.") != std::string::npos ||
         log.find("Soundpack update stopped") != std::string::npos ||
         log.find("Soundpack update failed") != std::string::npos;
}

// One start with the odd kind at every row of the group.
void run_group(const odd_kind &kind, start_group group)
{
  const zorv_opened_path *rows = zorv_opened_paths();
  program_session s;
  temp_dir web, scratch;
  serve_soundpack(web.path());
  // The start without a game has its client settings odd: no updater to point.
  std::unique_ptr<http_file_server> server;
  if (group != GROUP_NO_GAME)
  {
    server.reset(new http_file_server(web.path(), scratch.path()));
    ASSERT_NE(0, server->port);
  }
  ASSERT_EQ(0, mkdir((s.dir() + "/outside").c_str(), 0700));
  ASSERT_TRUE(s.start_server(
      "send ;slogin;Tarn;elogin;\\n\nwait vclstatus\n"
      "send ;ssound;Tarn;esound;;sconfig;HINT_BUTTONS Disable;econfig;Ready.\\n\n"
      "wait never-sent\n"))
      << s.context();
  if (server)
    point_updater_at(s, server->port);
  std::vector<int> readers;
  std::vector<int> planted;
  for (int id = 0; id < OPENED_PATH_COUNT; id++)
  {
    if (group_of(id) != group)
      continue;
    std::string path = s.config_file(relative_path(rows[id]));
    s.write_config_file(relative_path(rows[id]), "");
    ASSERT_EQ(0, unlink(path.c_str()));
    ASSERT_EQ(0, kind.plant(s, path, id, &readers)) << path << ": " << strerror(errno);
    planted.push_back(id);
  }
  SCOPED_TRACE("odd at:" +
               [&]
               {
                 std::string names;
                 for (int id : planted) names += " " + relative_path(rows[id]);
                 return names;
               }());

  ASSERT_TRUE(s.start_program({"BRENMOOR_DEBUG_LEVEL=3"})) << s.context();
  if (group == GROUP_NO_GAME)
    ASSERT_TRUE(s.wait_idle(session_seconds(30))) << s.context();
  else
  {
    ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 1, session_seconds(30))) << s.context();
    std::string log = s.config_file(rows[OPENED_DEBUG_LOG].prefix);
    ASSERT_TRUE(wait_until([&] { return update_finished(read_file(log)); }, session_seconds(40)))
        << read_file(log) << s.context();
    ASSERT_TRUE(s.type("look") && s.key("Return"));
    EXPECT_TRUE(s.wait_sent_starting("look", 1, session_seconds(30))) << "the session no longer works" << s.context();
  }
  if (group == GROUP_PLAYS && kind.exit_save_refused)
  {
    ASSERT_TRUE(s.type("//quit") && s.key("Return"));
    std::string shown = screen_text(s);
    EXPECT_NE(std::string::npos, shown.find("Your settings could not be saved before the exit")) << shown;
    ASSERT_EQ(1, s.quit_by_typing(session_seconds(30))) << s.context();
  }
  else
    ASSERT_EQ(0, s.quit_by_typing(session_seconds(30))) << s.context();

  for (int id : planted)
  {
    std::string path = s.config_file(relative_path(rows[id]));
    EXPECT_EQ("", kind.check(s, path, id)) << path;
  }
  for (int fd : readers)
  {
    char byte;
    ssize_t n = read(fd, &byte, 1);
    EXPECT_LE(n, 0) << "the program wrote into a FIFO";
    close(fd);
  }
  if (group == GROUP_UPDATE_COMPLETES)
  {
    EXPECT_EQ("a chime", read_file(s.config_file("soundpack/chime.ogg")));
    EXPECT_EQ("0", config_value(read_file(s.config_file("char_configs/Tarn.cfg")), "hint_button_enable"));
  }
}
}  // namespace

class OpenedPathsEndToEnd : public ::testing::TestWithParam<int>
{
};

// One kind of odd thing at a time, in every start, at every row.
TEST_P(OpenedPathsEndToEnd, OddThingsAtEveryOpenedPathNeverHoldOrReplaceThem)
{
  const odd_kind kind = odd_kinds()[GetParam()];
  SCOPED_TRACE(kind.name);
  for (int group = 0; group < GROUP_COUNT; group++) run_group(kind, (start_group)group);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, OpenedPathsEndToEnd, ::testing::Range(0, (int)odd_kinds().size()));
