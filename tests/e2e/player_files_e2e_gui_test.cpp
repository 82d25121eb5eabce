// The real program among the player's files and whatever else may stand in
// the configuration folder: a start, a login and a flood of game text never
// delete, move or erase what the player keeps there; the soundpack update
// never writes through a link the player made; a FIFO or a device where a
// file is read never hangs the program (it says on screen which file and
// why, and goes on with the defaults); a termination signal ends a program
// whose loop is stuck; a file that cannot be saved or a certificate file
// that cannot be used is named on screen.
//
// Index, in file order: the file helpers (exists, make_old, screen_holding,
// first_line, file_size, add_setting, replace_setting,
// system_file_with_current); the player's copies and a login named like
// one; the debug log at its bound and under a flood; the soundpack update
// and links; FIFOs and devices at a start and at a login; SIGTERM and a
// stuck loop; a folder where settings are saved; an unusable certificate.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "debug_log.h"
#include "game_scripts.h"
#include "http_file_server.h"
#include "main_loop.h"
#include "program_session.h"
#include "stalling_disk.h"
#include "saved_screen_log.h"
#include "test_helpers.h"

namespace
{
const char *const login_script = "send ;slogin;Tarn;elogin;\\n\nwait never-sent\n";

int exists(const std::string &path)
{
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

void make_old(const std::string &path, int seconds)
{
  struct timespec then[2] = {{time(nullptr) - seconds, 0}, {time(nullptr) - seconds, 0}};
  utimensat(AT_FDCWD, path.c_str(), then, AT_SYMLINK_NOFOLLOW);
}

// The names in a folder.
std::vector<std::string> files_in(const std::string &folder)
{
  std::vector<std::string> names;
  DIR *d = opendir(folder.c_str());
  while (struct dirent *e = d ? readdir(d) : nullptr)
    names.push_back(e->d_name);
  if (d)
    closedir(d);
  return names;
}

// The first line of a file without reading all of it (a log may be large).
std::string first_line(const std::string &path)
{
  char line[256] = "";
  FILE *file = fopen(path.c_str(), "re");
  if (file)
  {
    if (!fgets(line, sizeof line, file))
      line[0] = 0;
    fclose(file);
  }
  return line;
}

long long file_size(const std::string &path)
{
  struct stat info;
  return stat(path.c_str(), &info) == 0 ? (long long)info.st_size : -1;
}

// The game's settings the session wrote, with one element put in.
void add_setting(program_session &s, const std::string &element)
{
  std::string settings = read_file(s.config_file("client_settings.cfg"));
  size_t end = settings.find("</client_settings>");
  ASSERT_NE(std::string::npos, end) << settings;
  settings.insert(end, element + "\n");
  s.write_config_file("client_settings.cfg", settings);
}

// The element's text replaced in the game's settings the session wrote.
void replace_setting(program_session &s, const std::string &name, const std::string &value)
{
  std::string settings = read_file(s.config_file("client_settings.cfg"));
  size_t start = settings.find("<" + name + ">");
  size_t end = settings.find("</" + name + ">");
  ASSERT_NE(std::string::npos, start) << settings;
  ASSERT_NE(std::string::npos, end) << settings;
  start += name.size() + 2;
  settings.replace(start, end - start, value);
  s.write_config_file("client_settings.cfg", settings);
}

std::string system_file_with_current(const std::string &name)
{
  return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<system_config_list>\n  <uuid>DFLTabc</uuid>\n"
         "  <curr_config>" +
         name + "</curr_config>\n</system_config_list>\n";
}
}  // namespace

// Copies the player made by hand beside the settings, whatever their names
// look like, survive a start and a save; only what a killed save of the
// client's own left goes.
TEST(PlayerFilesEndToEnd, StartKeepsThePlayersCopiesAndClearsOnlyKilledSaves)
{
  program_session s;
  ASSERT_TRUE(s.start_server(login_script));
  s.write_config_file("char_configs/Tarn.cfg", "<single_config>\n<name>Tarn</name>\n</single_config>\n");
  const std::vector<std::string> copies = {"char_configs/Tarn.cfg.Backup", "char_configs/Tarn.cfg.OLD123",
                                           "char_configs/Tarn.cfg.2024v1", "brenmoor.cfg.Backup",
                                           "brenmoor.cfg.Ab3dEf"};
  for (const std::string &copy : copies)
  {
    s.write_config_file(copy, "the player's own copy of " + copy);
    make_old(s.config_file(copy), 2 * 24 * 3600);
  }
  // What a killed save left, an hour ago.
  const std::vector<std::string> killed = {".brenmoor.cfg.saving-Ab3dEf", "char_configs/.Tarn.cfg.saving-q1W2e3"};
  for (const std::string &left : killed)
  {
    s.write_config_file(left, "<single_conf");
    make_old(s.config_file(left), 3600);
  }

  ASSERT_TRUE(s.start_program()) << s.context();
  ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 1, session_seconds(15))) << s.context();
  ASSERT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();
  for (const std::string &copy : copies)
    EXPECT_EQ("the player's own copy of " + copy, read_file(s.config_file(copy))) << copy;
  for (const std::string &left : killed)
    EXPECT_FALSE(exists(s.config_file(left))) << left;
  EXPECT_NE("", config_value(read_file(s.config_file("brenmoor.cfg")), "uuid"));
}

// A game that logs in under the name of a file the player keeps in the
// configuration folder (where older clients kept the records) does not move
// or rename it: only a record of that name would be taken.
TEST(PlayerFilesEndToEnd, LoginNamedLikeAPlayersFileLeavesItAlone)
{
  program_session s;
  ASSERT_TRUE(s.start_server("send ;slogin;mybinds;elogin;\\n\nwait never-sent\n"));
  const std::string binds = "<keys>\n<f1>cast heal</f1>\n</keys>\n";
  s.write_config_file("mybinds.cfg", binds);
  ASSERT_TRUE(s.start_program({"BRENMOOR_DEBUG_LEVEL=1"})) << s.context();
  ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 1, session_seconds(15))) << s.context();
  ASSERT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();
  EXPECT_EQ(binds, read_file(s.config_file("mybinds.cfg")));
  std::string log = read_file(s.config_file("vclient_log.txt"));
  EXPECT_EQ(std::string::npos, log.find("unreadable")) << log;
  EXPECT_EQ(std::string::npos, log.find("got old style per-char config file")) << log;
  // The character got its record in its own folder.
  EXPECT_EQ("mybinds", config_value(read_file(s.config_file("char_configs/mybinds.cfg")), "name"));
}

// A debug log at its bound keeps what an earlier session wrote: the file
// moves aside as the previous one, and the new file stays within the bound.
TEST(PlayerFilesEndToEnd, DebugLogAtItsBoundKeepsTheEarlierSession)
{
  program_session s;
  ASSERT_TRUE(s.start_server(login_script));
  std::string log = s.config_file("vclient_log.txt");
  s.write_config_file("vclient_log.txt", "EARLIER SESSION: the line the player looks for\n");
  // Grown to the bound (a sparse file: no disk is used for it).
  ASSERT_EQ(0, truncate(log.c_str(), 2 * DEBUG_LOGFILE_LIMIT - 2000));
  ASSERT_TRUE(s.start_program({"BRENMOOR_DEBUG_LEVEL=2"})) << s.context();
  ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 1, session_seconds(15))) << s.context();
  ASSERT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();
  std::string previous = log + DEBUG_LOGFILE_PREVIOUS_SUFFIX;
  EXPECT_EQ("EARLIER SESSION: the line the player looks for\n", first_line(previous));
  EXPECT_EQ(0u, first_line(log).find("Debug log reached its limit of ")) << first_line(log);
  EXPECT_LE(file_size(log), DEBUG_LOGFILE_LIMIT);
  // This session's lines follow the note.
  EXPECT_GT(count_of(read_file(log), "\n"), 5u) << read_file(log);
}

namespace
{
// What fills a debug log: each kind of line (its first 60 characters) with
// how many lines and bytes it takes, the biggest first.
std::string log_kinds(const std::string &text)
{
  std::map<std::string, std::pair<size_t, size_t>> kinds;
  size_t start = 0;
  while (start < text.size())
  {
    size_t end = text.find('\n', start);
    end = end == std::string::npos ? text.size() : end + 1;
    auto &k = kinds[text.substr(start, std::min<size_t>(60, end - start))];
    k.first++;
    k.second += end - start;
    start = end;
  }
  std::vector<std::pair<size_t, std::string>> order;
  for (const auto &k : kinds)
    order.push_back({k.second.second, std::to_string(k.second.first) + " lines, " + std::to_string(k.second.second) +
                                          " bytes: " + k.first});
  std::sort(order.rbegin(), order.rend());
  std::string out = "the log's biggest kinds of line:\n";
  for (size_t i = 0; i < order.size() && i < 12; i++)
    out += order[i].second + (order[i].second.back() == '\n' ? "" : "\n");
  return out;
}
}  // namespace

// A flood of stray ';' marks and of sounds the soundpack does not have,
// at the level that logs warnings and with an audio device: the log grows
// by a bounded amount (one report a second of each kind), and the earlier
// session's lines stay in it.
TEST(PlayerFilesEndToEnd, FloodOfGameTextDoesNotFloodTheLog)
{
  program_session s;
  std::string marks;
  for (int i = 0; i < 2000; i++)
    marks += ";x";
  std::string sounds;
  for (int i = 0; i < 20; i++)
    sounds += ";ssound;nosuch/" + std::to_string(i) + " " + std::string(3000, 'v') + ";esound;";
  // Tags the client has no use for: an unknown tag, an unknown event word
  // and a bad direction list, each warned about at this level.
  std::string unknown;
  for (int i = 0; i < 200; i++)
    unknown += ";snosuch;" + std::to_string(i) + ";enosuch;;sevent;nosuchword " + std::to_string(i) +
               ";eevent;;sdirs;bogus " + std::to_string(i) + ";edirs;";
  ASSERT_TRUE(s.start_server("sendmany 100 " + marks + "\nsendmany 50 " + sounds + "\nsendmany 100 " + unknown +
                             "\n" + login_script));
  std::string log = s.config_file("vclient_log.txt");
  s.write_config_file("vclient_log.txt", "EARLIER SESSION: the line the player looks for\n");
  s.give_sound_device();
  ASSERT_TRUE(s.start_program({"BRENMOOR_DEBUG_LEVEL=2"})) << s.context();
  // The login came after the flood: the flood has been read.
  ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 1, session_seconds(60))) << s.context();
  long long size = file_size(log);
  ASSERT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();
  EXPECT_EQ("EARLIER SESSION: the line the player looks for\n", first_line(log));
  // 400 KB of marks and 3 MB of sound tags; a few reports a second at most.
  std::string text = read_file(log);
  EXPECT_LT(size, 1024 * 1024) << log_kinds(text);
  EXPECT_NE(std::string::npos, text.find("semicolon found?")) << text.substr(0, 4000);
  EXPECT_NE(std::string::npos, text.find("no sound available for 'nosuch/")) << text.substr(0, 4000);
  // The line names the whole of the tag's data, as the game sent it.
  EXPECT_NE(std::string::npos, text.find(" " + std::string(3000, 'v') + "'\n")) << text.substr(0, 4000);
  for (const char *warning : {"no handler for tag", "got unhandled event", "bad dirs string"})
  {
    EXPECT_GE(count_of(text, warning), 1u) << warning;
    EXPECT_LT(count_of(text, warning), 100u) << warning << " is written once per tag";
  }
}

// The soundpack folder holds a link the player made to music kept
// elsewhere; the update writes through no link and creates nothing outside
// the soundpack, and it still updates the files that are its own.
TEST(PlayerFilesEndToEnd, SoundpackUpdateNeverWritesThroughALink)
{
  const std::string H = "00112233445566778899aabbccddeeff";
  temp_dir web, scratch, elsewhere;
  mkdir(web.file("soundpack").c_str(), 0700);
  mkdir(web.file("soundpack/music").c_str(), 0700);
  write_file(web.file("soundpack/music/track.ogg"), "from the web");
  write_file(web.file("soundpack/music/new.ogg"), "a new one");
  write_file(web.file("soundpack/a.ogg"), "alpha");
  ASSERT_TRUE(write_compressed_list(web.file("soundpack/file_manifest_audio.txt.gz"),
                                    H + " 12 music/track.ogg\n" + H + " 9 music/new.ogg\n" + H + " 5 a.ogg\n",
                                    "gzip"));
  http_file_server server(web.path(), scratch.path());
  ASSERT_NE(0, server.port);
  write_file(elsewhere.file("track.ogg"), "the player's own music");

  program_session s;
  ASSERT_TRUE(s.start_server(login_script));
  add_setting(s, "<web_host>127.0.0.1</web_host>\n<web_port>" + std::to_string(server.port) + "</web_port>");
  s.write_config_file("soundpack/keep", "");
  ASSERT_EQ(0, symlink(elsewhere.path().c_str(), s.config_file("soundpack/music").c_str()));
  ASSERT_TRUE(s.start_program({"BRENMOOR_DEBUG_LEVEL=3"})) << s.context();
  std::string log = s.config_file("vclient_log.txt");
  ASSERT_TRUE(wait_until([&] { return read_file(log).find("files successfully updated.") != std::string::npos; },
                         session_seconds(40)))
      << read_file(log) << s.context();
  EXPECT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();

  EXPECT_EQ("the player's own music", read_file(elsewhere.file("track.ogg")));
  EXPECT_FALSE(exists(elsewhere.file("new.ogg")));
  struct stat info;
  ASSERT_EQ(0, lstat(s.config_file("soundpack/music").c_str(), &info));
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_EQ("alpha", read_file(s.config_file("soundpack/a.ogg")));
  EXPECT_NE(std::string::npos, read_file(log).find("1/3 files successfully updated.")) << read_file(log);
}

// A FIFO or a device where the program reads a file: the window comes, the
// main output names the file and says why it was not read, the program
// goes on with the defaults and ends when asked.
TEST(PlayerFilesEndToEnd, FifoOrDeviceWhereAFileIsReadDoesNotHangTheStart)
{
  struct odd_file
  {
    const char *name;
    std::function<void(program_session &)> plant;
    std::string file;  // in the configuration folder
    std::string shown;
    bool plays;  // the game connection still works
  };
  const std::string fifo = "it is a named pipe (FIFO), not a regular file";
  const std::string device = "it is a device, not a regular file";
  auto fifo_at = [](program_session &s, const std::string &name) {
    s.write_config_file(name, "");
    unlink(s.config_file(name).c_str());
    mkfifo(s.config_file(name).c_str(), 0600);
  };
  auto zero_at = [](program_session &s, const std::string &name) {
    s.write_config_file(name, "");
    unlink(s.config_file(name).c_str());
    symlink(test_device_node(s.dir(), "zero").c_str(), s.config_file(name).c_str());
  };
  const odd_file cases[] = {
      {"brenmoor.cfg is a FIFO", [&](program_session &s) { fifo_at(s, "brenmoor.cfg"); }, "brenmoor.cfg",
       "could not be read (" + fifo + ")", true},
      {"client_settings.cfg is a FIFO", [&](program_session &s) { fifo_at(s, "client_settings.cfg"); },
       "client_settings.cfg", "could not be read (" + fifo + ")", false},
      {"client_settings.cfg links to /dev/zero", [&](program_session &s) { zero_at(s, "client_settings.cfg"); },
       "client_settings.cfg", "could not be read (" + device + ")", false},
      {"the current record is a FIFO",
       [&](program_session &s) {
         s.write_config_file("brenmoor.cfg", system_file_with_current("Tarn"));
         fifo_at(s, "char_configs/Tarn.cfg");
       },
       "char_configs/Tarn.cfg", "could not be read (" + fifo + ")", true},
      {"the current record links to /dev/zero",
       [&](program_session &s) {
         s.write_config_file("brenmoor.cfg", system_file_with_current("Tarn"));
         zero_at(s, "char_configs/Tarn.cfg");
       },
       "char_configs/Tarn.cfg", "could not be read (" + device + ")", true},
      {"tls_ca_file names a FIFO",
       [&](program_session &s) {
         fifo_at(s, "ca.pem");
         replace_setting(s, "tls_ca_file", s.config_file("ca.pem"));
       },
       "ca.pem", "(tls_ca_file) could not be used: " + fifo, false},
  };
  for (const odd_file &c : cases)
  {
    SCOPED_TRACE(c.name);
    program_session s;
    ASSERT_TRUE(s.start_server(login_script));
    c.plant(s);
    // Each case on its own: one that hangs does not hide the others.
    if (!s.start_program({"BRENMOOR_DEBUG_LEVEL=1"}))
    {
      ADD_FAILURE() << "no window\n" << s.context();
      continue;
    }
    if (c.plays)
    {
      EXPECT_TRUE(s.wait_sent_starting("vclstatus ", 1, session_seconds(15))) << s.context();
    }
    std::string told = "'" + s.config_file(c.file) + "' " + c.shown;
    std::string shown = screen_holding(s, told);
    EXPECT_NE(std::string::npos, shown.find(told)) << shown;
    EXPECT_EQ(1u, count_of(shown, c.shown)) << "told once\n" << shown;
    EXPECT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();
  }
}

// The game logs in as a character whose record is a FIFO: the login goes
// on with a fresh record, typed lines still reach the game, and a
// termination signal ends the program as usual.
TEST(PlayerFilesEndToEnd, LoginWhoseRecordIsAFifoKeepsTheWindowAlive)
{
  program_session s;
  ASSERT_TRUE(s.start_server("send ;slogin;Mira;elogin;\\n\nwait never-sent\n"));
  s.write_config_file("char_configs/keep", "");
  ASSERT_EQ(0, mkfifo(s.config_file("char_configs/Mira.cfg").c_str(), 0600));
  ASSERT_TRUE(s.start_program()) << s.context();
  ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 1, session_seconds(15))) << s.context();
  ASSERT_TRUE(s.type("look around"));
  ASSERT_TRUE(s.key("Return"));
  EXPECT_TRUE(s.wait_sent_starting("look around", 1, session_seconds(5))) << s.context();
  std::string shown = screen_holding(s, "Mira.cfg' could not be read");
  EXPECT_NE(std::string::npos,
            shown.find("'" + s.config_file("char_configs/Mira.cfg") +
                       "' could not be read (it is a named pipe (FIFO), not a regular file)"))
      << shown;
  ASSERT_EQ(0, kill(s.program_pid(), SIGTERM));
  EXPECT_EQ(6, s.wait_exit(session_seconds(20))) << s.context();
}

// One termination signal while the program's loop is stuck (a save that
// hangs in a disk that stopped answering) ends it within a few seconds,
// long before the disk would answer, with one report and status 6.
TEST(PlayerFilesEndToEnd, OneSigtermEndsAStuckLoopWithinSeconds)
{
  program_session s;
  std::string gate = start_then_stall_disk(s, popup_script);
  ASSERT_FALSE(gate.empty()) << s.context();

  auto sent = std::chrono::steady_clock::now();
  ASSERT_EQ(0, kill(s.program_pid(), SIGTERM));
  ASSERT_TRUE(wait_until([&] { return access((gate + ".seen").c_str(), F_OK) == 0; }, session_seconds(10)))
      << s.context();
  // The disk would answer after a minute: the program ended before it
  // did (the stand-in disk marks its answer), however slow the machine.
  int status = s.wait_exit(session_seconds(TERMINATION_GRACE_SECONDS + 5));
  double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
  int disk_answered = access((gate + ".answered").c_str(), F_OK) == 0;
  unlink(gate.c_str());
  EXPECT_EQ(6, status) << s.context();
  EXPECT_FALSE(disk_answered) << "the program waited for the stalled disk; it ended " << took
                              << " s after the signal";
  std::string out = s.program_output();
  EXPECT_EQ(1u, count_of(out, "\nSignal 15 caught.  Exiting.\n")) << out;
  // The file the save was writing is gone, and what it had yet to write is
  // noted for the next start.
  for (const char *folder : {"", "char_configs"})
    for (const std::string &name : files_in(s.config_file(folder)))
      EXPECT_EQ(std::string::npos, name.find(".saving-")) << name;
  EXPECT_EQ(0u, read_file(s.config_file("unsaved_at_exit.txt")).rfind("not_written ", 0));
}

// A folder where the settings file or a character's record belongs: the
// settings cannot be saved there, no save tries, and the player is told so
// once, on screen, by the file's name.
TEST(PlayerFilesEndToEnd, FolderWhereSettingsAreSavedIsToldOnce)
{
  const char *const files[] = {"brenmoor.cfg", "char_configs/Tarn.cfg"};
  for (const char *file : files)
  {
    SCOPED_TRACE(file);
    program_session s;
    // The game's identifier for the client makes the program save at once.
    ASSERT_TRUE(s.start_server("send ;slogin;Tarn;elogin;\\n\nwait vclstatus\nsend ;suuid;GAMEuuid42;euuid;\n"
                               "wait never-sent\n"));
    s.write_config_file("char_configs/keep", "");
    s.write_config_file(std::string(file) + "/keep", "");
    ASSERT_TRUE(s.start_program()) << s.context();
    ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 1, session_seconds(15))) << s.context();
    std::string path = s.config_file(file);
    std::string log_path = s.config_file("vclient_log.txt");
    ASSERT_TRUE(wait_until(
        [&] {
          return read_file(log_path).find("Config file '" + path + "' could not be read") != std::string::npos;
        },
        session_seconds(20)))
        << read_file(log_path) << s.context();
    std::string shown = screen_holding(s, "'" + path + "' could not be read (it is a folder, not a file)");
    EXPECT_NE(std::string::npos, shown.find("'" + path + "' could not be read (it is a folder, not a file)"))
        << shown;
    EXPECT_NE(std::string::npos, shown.find("they are not saved there while it stays")) << shown;
    EXPECT_EQ(1u, count_of(shown, "'" + path + "'")) << "told once\n" << shown;
    ASSERT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();
    struct stat info;
    EXPECT_EQ(0, stat(path.c_str(), &info));
    EXPECT_TRUE(S_ISDIR(info.st_mode));
  }
}

// A trusted certificate file that cannot be used: the failed connection
// names the file and why, besides the check that failed.
TEST(PlayerFilesEndToEnd, UnusableCertificateFileIsNamedWithItsReason)
{
  struct bad_ca
  {
    const char *name;
    std::function<std::string(program_session &)> plant;  // the file's path
    std::string reason;
  };
  const bad_ca cases[] = {
      {"missing", [](program_session &s) { return s.config_file("none.pem"); }, "there is no such file"},
      {"not a certificate",
       [](program_session &s) {
         s.write_config_file("notes.pem", "just some notes\n");
         return s.config_file("notes.pem");
       },
       "it holds no certificate in PEM form"},
      {"unreadable",
       [](program_session &s) {
         s.write_config_file("locked.pem", "-----BEGIN CERTIFICATE-----\n");
         chmod(s.config_file("locked.pem").c_str(), 0);
         return s.config_file("locked.pem");
       },
       geteuid() == 0 ? "it holds no certificate in PEM form" : "it cannot be opened: Permission denied"},
  };
  for (const bad_ca &c : cases)
  {
    SCOPED_TRACE(c.name);
    program_session s;
    ASSERT_TRUE(s.start_server(login_script));
    std::string path = c.plant(s);
    replace_setting(s, "tls_ca_file", path);
    ASSERT_TRUE(s.start_program({"BRENMOOR_DEBUG_LEVEL=2"})) << s.context();
    std::string log_path = s.config_file("vclient_log.txt");
    ASSERT_TRUE(wait_until([&] { return read_file(log_path).find("notify_connection_closed(") != std::string::npos; },
                           session_seconds(40)))
        << read_file(log_path) << s.context();
    std::string told = "the trusted certificate file '" + path + "' could not be used: " + c.reason;
    std::string shown = screen_holding(s, told);
    EXPECT_NE(std::string::npos, shown.find("the server's certificate is not trusted: unable to get local issuer "
                                            "certificate (" +
                                            told + ")"))
        << shown;
    EXPECT_NE(std::string::npos,
              shown.find("The trusted certificate file '" + path + "' (tls_ca_file) could not be used: " + c.reason))
        << shown;
    EXPECT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();
  }
}
