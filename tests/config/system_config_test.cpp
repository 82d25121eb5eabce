// The system file and the character records on disk. Index, in file order:
// the system file's round trip, files Python wrote; the first start and
// the fall-back record; login switches, unsafe names, the record limit and
// floods of names, the client's own file names; saving only what changed;
// older files migrated or kept; uuids from the game; failed saves.
#include <dirent.h>
#include <grp.h>
#include <signal.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <set>
#include <string>

#include "config_file_text.h"
#include "config_fixture.h"
#include "config_set_aside.h"
#include "display_test_support.h"
#include "file_helpers.h"

namespace {

std::string take_notices()
{
  zorv_text_buffer text;
  config_take_notices(&text);
  return text.text();
}

const char *system_file_text =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
    "<system_config_list>\n"
    "  <uuid>abc-123</uuid>\n"
    "  <uuid_create_time>1700000000</uuid_create_time>\n"
    "  <curr_config>Alice</curr_config>\n"
    "  <system_audio_enable>0</system_audio_enable>\n"
    "  <last_voting_time>1700000100</last_voting_time>\n"
    "  <last_voting_reminder_time>1700000200</last_voting_reminder_time>\n"
    "  <voting_reminders>0</voting_reminders>\n"
    "  <vote_menu0_name>Top &amp; Best</vote_menu0_name>\n"
    "  <vote_menu0_url>http://example.invalid/vote?a=1&amp;b=2</vote_menu0_url>\n"
    "  <vote_menu15_name>Other</vote_menu15_name>\n"
    "  <vote_menu15_url></vote_menu15_url>\n"
    "</system_config_list>\n"
    "\n";

std::string named_record(const std::string &name, int input_height)
{
  return "<single_config>\n  <name>" + name + "</name>\n  <input_height>" + std::to_string(input_height) +
         "</input_height>\n</single_config>\n";
}

// Every file below root, relative to it.
int count_in(const std::string &text, const std::string &what)
{
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    n++;
  return n;
}

void list_files(const std::string &root, const std::string &prefix, std::set<std::string> *out)
{
  DIR *d = opendir(root.c_str());
  if (!d)
    return;
  while (struct dirent *e = readdir(d))
  {
    std::string name = e->d_name;
    if (name == "." || name == "..")
      continue;
    out->insert(prefix + name);
    list_files(root + "/" + name, prefix + name + "/", out);
  }
  closedir(d);
}

int run_in_child(const std::function<int()> &body)
{
  pid_t pid = fork();
  if (pid == 0)
    _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool passes_xmllint(const std::string &path)
{
  std::string command = "xmllint --noout '" + path + "' 2>/dev/null";
  return system(command.c_str()) == 0;
}

}  // namespace

TEST_F(ConfigTest, SystemFileRoundTripsInItsLayout)
{
  write_file(file("brenmoor.cfg"), system_file_text);
  write_char_file("Alice", named_record("Alice", 60));
  write_file(file("sound_version.cfg"), "x");
  write_file(file("bootname.txt"), "x");
  load_system_config();
  EXPECT_FALSE(zorv_file_exists(file("sound_version.cfg").c_str()));
  EXPECT_FALSE(zorv_file_exists(file("bootname.txt").c_str()));
  ASSERT_NE(nullptr, system_config.current_char_cfg);
  EXPECT_STREQ("Alice", system_config.current_char_cfg->name());
  EXPECT_EQ(60, store.view().input_height());
  EXPECT_STREQ("abc-123", get_client_uuid());
  EXPECT_EQ(0, system_config.system_audio_enable);
  EXPECT_EQ(1700000200, system_config.last_voting_reminder_time);
  EXPECT_STREQ("http://example.invalid/vote?a=1&b=2", system_config.vote_menu[0].url);
  EXPECT_STREQ("", system_config.vote_menu[15].url);
  EXPECT_EQ(nullptr, system_config.vote_menu[14].name);
  ASSERT_TRUE(save_system_config());
  EXPECT_EQ(system_file_text, read_file(file("brenmoor.cfg")));
  EXPECT_TRUE(passes_xmllint(file("brenmoor.cfg")));
  EXPECT_TRUE(passes_xmllint(file("char_configs/Alice.cfg")));
  EXPECT_EQ(0u, read_file(file("char_configs/Alice.cfg")).find("<single_config>"));
}

TEST_F(ConfigTest, FilesWrittenByPythonReadBack)
{
  mkdir(file("char_configs").c_str(), 0700);
  std::string script = home.file("write.py");
  write_file(script,
             "import sys, xml.dom.minidom as m\n"
             "d = sys.argv[1]\n"
             "def leaf(doc, parent, name, value):\n"
             "    e = doc.createElement(name)\n"
             "    e.appendChild(doc.createTextNode(str(value)))\n"
             "    parent.appendChild(e)\n"
             "s = m.Document()\n"
             "root = s.createElement('system_config_list')\n"
             "s.appendChild(root)\n"
             "for k, v in [('uuid', 'py-uuid-7'), ('curr_config', 'Bob'), ('system_audio_enable', 0),\n"
             "             ('voting_reminders', 3), ('vote_menu2_name', 'A & B'),\n"
             "             ('vote_menu2_url', 'http://x.invalid/?a<b'), ('bootloader_version', '9')]:\n"
             "    leaf(s, root, k, v)\n"
             "open(d + '/brenmoor.cfg', 'wb').write(s.toprettyxml(indent='  ', encoding='ISO-8859-1'))\n"
             "c = m.Document()\n"
             "sc = c.createElement('single_config')\n"
             "for k, v in [('name', 'Bob'), ('font', 'Serif Italic 13'), ('font_size', 13),\n"
             "             ('current_theme', 60), ('sky_bar', 0)]:\n"
             "    leaf(c, sc, k, v)\n"
             "pl = c.createElement('popup_window_list')\n"
             "sp = c.createElement('single_popup_window')\n"
             "for k, v in [('name', 'Bag'), ('x', 7), ('y', 8), ('width', 90), ('height', 60)]:\n"
             "    leaf(c, sp, k, v)\n"
             "pl.appendChild(sp)\n"
             "sc.appendChild(pl)\n"
             "with open(d + '/char_configs/Bob.cfg', 'w') as f:\n"
             "    sc.writexml(f, indent='', addindent='\\t', newl='\\n')\n");
  ASSERT_EQ(0, system(("python3 '" + script + "' '" + dir + "'").c_str()));
  ASSERT_EQ(0u, read_file(file("brenmoor.cfg")).find("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"));
  load_system_config();
  VConfig *bob = system_config.current_char_cfg;
  ASSERT_NE(nullptr, bob);
  EXPECT_STREQ("Bob", bob->name());
  EXPECT_STREQ("Serif Italic 13", bob->font());
  EXPECT_EQ(13, bob->font_size());
  EXPECT_EQ(60, bob->setting(SETTING_current_theme));
  EXPECT_EQ(0, bob->setting(SETTING_sky_bar));
  EXPECT_EQ(1, bob->setting(SETTING_status_bar));
  popup_geometry bag = get_popup_geometry("Bag");
  EXPECT_EQ(7, bag.x);
  EXPECT_EQ(60, bag.height);
  EXPECT_STREQ("py-uuid-7", get_client_uuid());
  EXPECT_EQ(3, system_config.voting_reminders);
  EXPECT_STREQ("A & B", system_config.vote_menu[2].name);
  EXPECT_STREQ("http://x.invalid/?a<b", system_config.vote_menu[2].url);
}

TEST_F(ConfigTest, FirstStartMakesDefaultUuidAndUnnamedRecord)
{
  load_system_config();
  ASSERT_NE(nullptr, system_config.current_char_cfg);
  EXPECT_TRUE(system_config.current_char_cfg->has_name(""));
  std::string uuid = get_client_uuid();
  ASSERT_EQ(32u, uuid.size());
  EXPECT_EQ("DFLT", uuid.substr(0, 4));
  EXPECT_EQ(std::string::npos, uuid.find_first_not_of("0123456789abcdef", 4));
  ASSERT_TRUE(save_system_config());
  std::string text = read_file(file("brenmoor.cfg"));
  EXPECT_EQ(std::string::npos, text.find("curr_config"));  // an unnamed record is never written
  EXPECT_NE(std::string::npos, text.find("<uuid>" + uuid + "</uuid>"));
  EXPECT_FALSE(zorv_file_exists(file("char_configs").c_str()));
  EXPECT_TRUE(passes_xmllint(file("brenmoor.cfg")));
}

TEST_F(ConfigTest, StartUpFallsBackToTheDefaultRecord)
{
  struct
  {
    const char *what;
    std::string system_file;
    std::string char_file;  // for "Gone", when not empty
  } cases[] = {
      {"bad declaration", "<system_config_list>\n  <uuid>abc</uuid>\n  <curr_config>Gone</curr_config>\n"
                          "</system_config_list>\n", named_record("Gone", 30)},
      {"declaration without encoding", "<?xml version=\"1.0\"?>\n<system_config_list><curr_config>Gone</curr_config>"
                                       "</system_config_list>\n", named_record("Gone", 30)},
      {"missing character file", "<?xml version=\"1.0\" encoding=\"x\"?>\n<system_config_list>"
                                 "<curr_config>Gone</curr_config></system_config_list>\n", ""},
      {"character file of another name", "<?xml version=\"1.0\" encoding=\"x\"?>\n<system_config_list>"
                                         "<curr_config>Gone</curr_config></system_config_list>\n",
       named_record("Other", 30)},
      {"unsafe previous name", "<?xml version=\"1.0\" encoding=\"x\"?>\n<system_config_list>"
                               "<curr_config>../Gone</curr_config></system_config_list>\n", named_record("../Gone", 30)},
  };
  for (const auto &c : cases)
  {
    SCOPED_TRACE(c.what);
    reset_system_config();
    write_file(file("brenmoor.cfg"), c.system_file);
    if (!c.char_file.empty())
      write_char_file("Gone", c.char_file);
    load_system_config();
    ASSERT_NE(nullptr, system_config.current_char_cfg);
    EXPECT_TRUE(system_config.current_char_cfg->has_name(""));
    EXPECT_EQ(48, store.view().input_height());
    EXPECT_EQ(0, strncmp(get_client_uuid(), "DFLT", 4));
    unlink(file("char_configs/Gone.cfg").c_str());
  }
}

TEST_F(ConfigTest, LoginSwitchLoadsCreatesAndCopies)
{
  start_default();
  store.SetInputHeight(200);  // chosen before the first login: carried over
  store.login_config_switch("Fay");
  VConfig *fay = system_config.current_char_cfg;
  EXPECT_STREQ("Fay", fay->name());
  EXPECT_EQ(200, store.view().input_height());
  EXPECT_GT(reports, 0);
  store.SetInputHeight(300);
  store.login_config_switch("Gus");  // a copy of the current record
  EXPECT_STREQ("Gus", system_config.current_char_cfg->name());
  EXPECT_EQ(300, store.view().input_height());
  store.SetInputHeight(400);
  store.login_config_switch("Fay");  // back to the record in memory
  EXPECT_EQ(fay, system_config.current_char_cfg);
  EXPECT_EQ(300, store.view().input_height());
  ASSERT_TRUE(save_system_config());
  EXPECT_NE(std::string::npos, read_file(file("brenmoor.cfg")).find("<curr_config>Fay</curr_config>"));
  EXPECT_NE(std::string::npos, read_file(file("char_configs/Gus.cfg")).find("<input_height>400</input_height>"));
  EXPECT_TRUE(passes_xmllint(file("char_configs/Gus.cfg")));

  reset_system_config();
  load_system_config();
  EXPECT_STREQ("Fay", system_config.current_char_cfg->name());
  EXPECT_EQ(300, store.view().input_height());
}

TEST_F(ConfigTest, UnsafeCharacterNamesNeverReachTheDisk)
{
  write_file(home.file("x.cfg"), named_record("../../x", 99));
  write_char_file("safe", named_record("safe", 50));
  start_default();
  std::set<std::string> before;
  list_files(home.path(), "", &before);
  const std::string names[] = {"../../x", "../x", "/tmp/x", "a b", "", std::string(64, 'a')};
  for (const std::string &name : names)
  {
    SCOPED_TRACE(name);
    store.login_config_switch(name.c_str());
    ASSERT_NE(nullptr, system_config.current_char_cfg);
    EXPECT_TRUE(system_config.current_char_cfg->has_name(name.c_str()));
    EXPECT_EQ(48, store.view().input_height());  // the planted file was not read
  }
  store.login_config_switch(std::string(63, 'a').c_str());  // the longest name that is a file name
  EXPECT_TRUE(save_system_config());
  std::set<std::string> after;
  list_files(home.path(), "", &after);
  std::set<std::string> added;
  for (const std::string &f : after)
    if (!before.count(f))
      added.insert(f);
  EXPECT_EQ((std::set<std::string>{".Brenmoor/brenmoor.cfg", ".Brenmoor/char_configs/" + std::string(63, 'a') + ".cfg"}),
            added);
  EXPECT_EQ(named_record("../../x", 99), read_file(home.file("x.cfg")));
}

TEST_F(ConfigTest, NewCharacterRecordsStopAtTheLimit)
{
  // A session makes at most CHAR_RECORD_LIMIT records that are saved on
  // their own, and none once the disk holds CHAR_FILE_LIMIT character
  // files with them; past that a new name plays with a record of its own
  // that is kept only while it is played.
  struct limit_case
  {
    int files;  // character files on disk at the start
    int made;   // records saved on their own 300 new names get
    const char *why;
  } cases[] = {
      {150, CHAR_RECORD_LIMIT, "new character records were made since the client started"},
      {CHAR_FILE_LIMIT - CHAR_RECORD_LIMIT - 1, CHAR_RECORD_LIMIT, "new character records were made since the client"},
      {CHAR_FILE_LIMIT - CHAR_RECORD_LIMIT, CHAR_RECORD_LIMIT, "new character records were made since the client"},
      {CHAR_FILE_LIMIT - CHAR_RECORD_LIMIT + 1, CHAR_RECORD_LIMIT - 1, "the most the client keeps"},
      {CHAR_FILE_LIMIT - 1, 1, "the most the client keeps"},
      {CHAR_FILE_LIMIT, 0, "the most the client keeps"},
      {CHAR_FILE_LIMIT + 1, 0, "the most the client keeps"},
  };
  int written = 0;
  for (const limit_case &c : cases)
  {
    SCOPED_TRACE(c.files);
    for (; written < c.files; written++)
      write_char_file("Old" + std::to_string(written), named_record("Old" + std::to_string(written), 30));
    for (; written > c.files; written--)
      unlink(file("char_configs/Old" + std::to_string(written - 1) + ".cfg").c_str());
    reset_system_config();
    start_default();
    captured_log log(1);
    VConfig *first_past_the_cap = nullptr;
    for (int i = 0; i < 300; i++)
    {
      store.login_config_switch(("New" + std::to_string(i)).c_str());
      if (!first_past_the_cap && system_config.current_char_cfg->provisional())
        first_past_the_cap = system_config.current_char_cfg;
    }
    // Past the cap one record takes each new name in turn: a flood of names
    // costs no switch of record a name.
    EXPECT_EQ(first_past_the_cap, system_config.current_char_cfg);
    int named = 0, provisional = 0;
    for (VConfig *r = system_config.records.get(); r; r = r->next())
    {
      named += !r->has_name("");
      provisional += r->provisional();
    }
    // The records past the cap that were left unchanged are gone: the one
    // played now is the only one in memory.
    EXPECT_EQ(c.made + 1, named);
    EXPECT_EQ(1, provisional);
    EXPECT_STREQ("New299", system_config.current_char_cfg->name());
    EXPECT_TRUE(system_config.current_char_cfg->provisional());
    // Logged once and told on screen with the first name that found no
    // room, why, the folder with how many records it holds, and what to do.
    EXPECT_EQ(1, count_in(log.text(), c.why)) << log.text();
    std::string told = take_notices();
    EXPECT_EQ(1, count_in(told, "'New" + std::to_string(c.made) + "' and the new characters after it are saved only "
                                "when you change one of their settings")) << told;
    EXPECT_EQ(1, count_in(told, c.why)) << told;
    EXPECT_EQ(1, count_in(told, "The folder '" + dir + "/char_configs' holds " + std::to_string(c.files + c.made) +
                                    " character records, this session's new ones with them.")) << told;
    EXPECT_EQ(1, count_in(told, c.made == CHAR_RECORD_LIMIT ? "restart the client" : "remove from that folder"))
        << told;
  }
  // The last session left the disk full: 150 files leave room again.
  for (; written > 150; written--)
    unlink(file("char_configs/Old" + std::to_string(written - 1) + ".cfg").c_str());
  reset_system_config();
  start_default();
  for (int i = 0; i < 300; i++)
    store.login_config_switch(("New" + std::to_string(i)).c_str());
  // A character with a file of its own is still loaded, and one already
  // in memory found.
  store.login_config_switch("Old7");
  EXPECT_STREQ("Old7", system_config.current_char_cfg->name());
  EXPECT_EQ(30, store.view().input_height());
  store.login_config_switch("New3");
  EXPECT_STREQ("New3", system_config.current_char_cfg->name());
  ASSERT_TRUE(save_system_config());
  std::set<std::string> files;
  list_files(dir + "/char_configs", "", &files);
  EXPECT_EQ((size_t)(150 + CHAR_RECORD_LIMIT), files.size());
}

// The character the player plays never pays for a cap: whether the cap
// was reached in this session or by the files on disk, a record past it is
// written once the player changed it (whatever is played later) or when it
// is the one played at the exit; one only logged into is not, and neither
// is one only the game's tags changed.
TEST_F(ConfigTest, ThePlayedCharacterIsSavedPastEitherCap)
{
  struct route
  {
    const char *name;
    int files;   // character files on disk at the start
    int logins;  // throw-away names logged into first
  } routes[] = {
      {"the session's cap", 0, CHAR_RECORD_LIMIT + 5},
      {"the files on disk", CHAR_FILE_LIMIT, 0},
  };
  enum
  {
    CHANGED_THEN_LEFT,
    PLAYED_AT_THE_EXIT,
    LEFT_UNCHANGED,
    CHANGED_BY_THE_GAME_THEN_LEFT,
    CHANGED_AT_THE_EXIT_WHILE_PLAYING,
    STORED_AS_IT_WAS_THEN_LEFT,
  };
  struct play
  {
    int what;
    int saved;
  } plays[] = {
      {CHANGED_THEN_LEFT, 1},
      {PLAYED_AT_THE_EXIT, 1},
      {LEFT_UNCHANGED, 0},
      {CHANGED_BY_THE_GAME_THEN_LEFT, 0},
      {CHANGED_AT_THE_EXIT_WHILE_PLAYING, 1},
      {STORED_AS_IT_WAS_THEN_LEFT, 0},
  };
  int on_disk = 0;
  for (const route &r : routes)
    for (const play &p : plays)
    {
      SCOPED_TRACE(std::string(r.name) + ", play " + std::to_string(p.what));
      for (; on_disk < r.files; on_disk++)
        write_char_file("Old" + std::to_string(on_disk), named_record("Old" + std::to_string(on_disk), 30));
      for (const char *gone : {"Oriel", "Later"})
        unlink(file(std::string("char_configs/") + gone + ".cfg").c_str());
      std::set<std::string> junk;
      list_files(dir + "/char_configs", "", &junk);
      for (const std::string &f : junk)
        if (f.compare(0, 4, "Junk") == 0)
          unlink((dir + "/char_configs/" + f).c_str());
      reset_system_config();
      start_default();
      config_save_in_batches(1);
      for (int i = 0; i < r.logins; i++)
        store.login_config_switch(("Junk" + std::to_string(i)).c_str());
      store.login_config_switch("Oriel");
      ASSERT_TRUE(system_config.current_char_cfg->provisional());
      if (p.what == CHANGED_THEN_LEFT || p.what == CHANGED_AT_THE_EXIT_WHILE_PLAYING)
        store.SetInputHeight(123);
      if (p.what == STORED_AS_IT_WAS_THEN_LEFT)
        store.SetInputHeight(store.view().input_height());  // as a panel hands a value back
      if (p.what == CHANGED_BY_THE_GAME_THEN_LEFT)
      {
        store.changes_from_game(1);
        store.SetInputHeight(123);
        store.changes_from_game(0);
      }
      save_system_config();  // while playing
      if (p.what != PLAYED_AT_THE_EXIT && p.what != CHANGED_AT_THE_EXIT_WHILE_PLAYING)
        store.login_config_switch("Later");
      config_save_in_batches(0);
      save_system_config();  // the exit
      std::string oriel = read_file(file("char_configs/Oriel.cfg"));
      EXPECT_EQ(p.saved, !oriel.empty());
      if (p.saved && p.what != PLAYED_AT_THE_EXIT)
      {
        EXPECT_NE(std::string::npos, oriel.find("<input_height>123<")) << oriel;
      }
      // A kept record counts as made; one dropped is gone from memory too.
      EXPECT_EQ(p.saved || p.what == PLAYED_AT_THE_EXIT || p.what == CHANGED_AT_THE_EXIT_WHILE_PLAYING,
                VConfig::find("Oriel") != nullptr);
      take_notices();
    }
}

// A game that sent many names in one session costs no later character its
// record: the next session's new character gets one, saved.
TEST_F(ConfigTest, ANewSessionMakesRecordsAgainAfterAFloodOfNames)
{
  start_default();
  for (int i = 0; i < 250; i++)
    store.login_config_switch(("Junk" + std::to_string(i)).c_str());
  ASSERT_TRUE(save_system_config());
  std::set<std::string> files;
  list_files(dir + "/char_configs", "", &files);
  // The records made before the cap, and the one played at the exit.
  EXPECT_EQ((size_t)CHAR_RECORD_LIMIT + 1, files.size());
  EXPECT_EQ(1u, files.count("Junk249.cfg"));
  reset_system_config();
  load_system_config();
  store.login_config_switch("Mira");
  store.SetHintButtonEnable(0);
  ASSERT_TRUE(save_system_config());
  EXPECT_NE(std::string::npos, read_file(file("char_configs/Mira.cfg")).find("<hint_button_enable>0<"));
  EXPECT_EQ("", take_notices());
}

TEST_F(ConfigTest, LoginsUnderTheNamesOfTheClientsOwnFilesLeaveThemAlone)
{
  write_file(file("brenmoor.cfg"), system_file_text);
  write_file(file("client_settings.cfg"), "<client_settings>\n<game_port>4000</game_port>\n</client_settings>\n");
  load_system_config();
  for (const char *name : {"brenmoor", "client_settings", "sound_version"})
  {
    SCOPED_TRACE(name);
    store.login_config_switch(name);
    EXPECT_STREQ(name, system_config.current_char_cfg->name());
  }
  EXPECT_EQ(system_file_text, read_file(file("brenmoor.cfg")));
  EXPECT_EQ("<client_settings>\n<game_port>4000</game_port>\n</client_settings>\n",
            read_file(file("client_settings.cfg")));
  std::set<std::string> files;
  list_files(dir, "", &files);
  EXPECT_EQ((std::set<std::string>{"brenmoor.cfg", "client_settings.cfg"}), files);
}

TEST_F(ConfigTest, SavingRewritesOnlyTheFilesThatChanged)
{
  write_file(file("brenmoor.cfg"), system_file_text);
  write_char_file("Alice", named_record("Alice", 60));
  load_system_config();
  store.login_config_switch("Bob");
  ASSERT_TRUE(save_system_config());
  struct stat system_before, alice_before, bob_before;
  ASSERT_EQ(0, stat(file("brenmoor.cfg").c_str(), &system_before));
  ASSERT_EQ(0, stat(file("char_configs/Alice.cfg").c_str(), &alice_before));
  ASSERT_EQ(0, stat(file("char_configs/Bob.cfg").c_str(), &bob_before));
  // Nothing changed: nothing written (a replaced file has a new inode).
  long written = config_files_written();
  ASSERT_TRUE(save_system_config());
  EXPECT_EQ(written, config_files_written());
  // One setting of Bob's: Bob's file alone.
  store.SetInputHeight(123);
  ASSERT_TRUE(save_system_config());
  EXPECT_EQ(written + 1, config_files_written());
  struct stat system_after, alice_after, bob_after;
  ASSERT_EQ(0, stat(file("brenmoor.cfg").c_str(), &system_after));
  ASSERT_EQ(0, stat(file("char_configs/Alice.cfg").c_str(), &alice_after));
  ASSERT_EQ(0, stat(file("char_configs/Bob.cfg").c_str(), &bob_after));
  EXPECT_EQ(system_before.st_ino, system_after.st_ino);
  EXPECT_EQ(alice_before.st_ino, alice_after.st_ino);
  EXPECT_NE(bob_before.st_ino, bob_after.st_ino);
  EXPECT_NE(std::string::npos, read_file(file("char_configs/Bob.cfg")).find("<input_height>123</input_height>"));
  // The current character's file changed on disk, cut short or grown by
  // one byte, is written again.
  std::string bob = read_file(file("char_configs/Bob.cfg"));
  for (const std::string &damaged : {bob.substr(0, bob.size() - 1), bob + " ", std::string()})
  {
    write_file(file("char_configs/Bob.cfg"), damaged);
    ASSERT_TRUE(save_system_config());
    EXPECT_EQ(bob, read_file(file("char_configs/Bob.cfg")));
  }
  // A record saved since it was last current is not read back at every
  // save: a save's work does not grow with the characters ever loaded.
  std::string alice = read_file(file("char_configs/Alice.cfg"));
  write_file(file("char_configs/Alice.cfg"), alice + " ");
  ASSERT_TRUE(save_system_config());
  EXPECT_EQ(alice + " ", read_file(file("char_configs/Alice.cfg")));
}

TEST_F(ConfigTest, OlderCharacterFileIsMigrated)
{
  write_file(file("Hal.cfg"), "<single_config><name>Hal</name><use_new_layout>1</use_new_layout>"
                              "<input_height>70</input_height></single_config>\n");
  write_char_file("Hal", named_record("Hal", 30));  // the older file wins
  start_default();
  store.login_config_switch("Hal");
  EXPECT_EQ(70, store.view().input_height());
  EXPECT_EQ(1, store.view().current_layout());
  EXPECT_FALSE(zorv_file_exists(file("Hal.cfg").c_str()));
  std::string migrated = read_file(file("char_configs/Hal.cfg"));
  EXPECT_NE(std::string::npos, migrated.find("<input_height>70</input_height>"));
  EXPECT_NE(std::string::npos, migrated.find("<current_layout>1</current_layout>"));
  EXPECT_TRUE(passes_xmllint(file("char_configs/Hal.cfg")));
}

TEST_F(ConfigTest, OlderFileIsKeptWhenTheNewOneCannotBeWritten)
{
  write_file(file("Ivy.cfg"), named_record("Ivy", 70));
  write_file(file("char_configs"), "a file where the directory should be");
  start_default();
  store.login_config_switch("Ivy");
  EXPECT_EQ(70, store.view().input_height());
  EXPECT_EQ(named_record("Ivy", 70), read_file(file("Ivy.cfg")));
}

TEST_F(ConfigTest, OlderSystemFileRecordsMoveToTheirOwnFiles)
{
  write_file(file("brenmoor.cfg"), "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<system_config_list>\n"
                                   "<curr_config>Jo</curr_config>\n" +
                                       named_record("Jo", 90) + named_record("Kim", 91) +
                                       "<single_config><input_height>92</input_height></single_config>\n"
                                       "<autoupdate_executable1_state>3</autoupdate_executable1_state>\n"
                                       "</system_config_list>\n<stray>1</stray>\n");
  load_system_config();
  EXPECT_STREQ("Jo", system_config.current_char_cfg->name());
  EXPECT_EQ(90, store.view().input_height());
  ASSERT_TRUE(save_system_config());
  std::string text = read_file(file("brenmoor.cfg"));
  EXPECT_EQ(std::string::npos, text.find("single_config"));
  EXPECT_NE(std::string::npos, read_file(file("char_configs/Jo.cfg")).find("<input_height>90</input_height>"));
  EXPECT_NE(std::string::npos, read_file(file("char_configs/Kim.cfg")).find("<input_height>91</input_height>"));
}

TEST_F(ConfigTest, UuidFromTheGame)
{
  load_system_config();
  std::string made = get_client_uuid();
  struct
  {
    const char *text;
    bool taken;
  } cases[] = {
      {"abc-DEF-123", true},
      {"123456789012345678901234567890123", true},    // 33 characters
      {"1234567890123456789012345678901234", false},  // 34
      {"has space", false},
      {"semi;colon", false},
      {"new\nline", false},
  };
  for (const auto &c : cases)
  {
    SCOPED_TRACE(c.text);
    std::string before = get_client_uuid();
    EXPECT_EQ(c.taken ? 1 : 0, set_uuid(c.text));
    EXPECT_EQ(c.taken ? std::string(c.text) : before, get_client_uuid());
  }
  EXPECT_GT(system_config.uuid_create_time, 0);
  EXPECT_EQ(system_config.uuid_create_time, system_config.last_voting_time);
  // A taken identifier asks for a save (its caller chooses when); only the
  // first 32 characters come back.
  ASSERT_TRUE(save_system_config());
  reset_system_config();
  load_system_config();
  EXPECT_STREQ("12345678901234567890123456789012", get_client_uuid());
  set_uuid("");
  EXPECT_EQ(0, strncmp(get_client_uuid(), "DFLT", 4));
  set_uuid(nullptr);
  EXPECT_EQ(32u, strlen(get_client_uuid()));
}

TEST_F(ConfigTest, SaveThatFailsHalfWayKeepsThePreviousFiles)
{
  write_file(file("brenmoor.cfg"), system_file_text);
  write_char_file("Alice", named_record("Alice", 60));
  load_system_config();
  for (int i = 0; i < 40; i++)  // enough popups that the file outgrows the limit
  {
    popup_geometry p = get_popup_geometry(("popup window number " + std::to_string(i)).c_str());
    set_popup_geometry(p);
  }
  std::string old_system = read_file(file("brenmoor.cfg"));
  std::string old_alice = read_file(file("char_configs/Alice.cfg"));
  int status = run_in_child([]() {
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = {300, 300};  // writes past 300 bytes fail with EFBIG
    setrlimit(RLIMIT_FSIZE, &limit);
    return save_system_config() ? 0 : 1;
  });
  EXPECT_EQ(1, status);  // reported, not taken for success
  EXPECT_EQ(old_system, read_file(file("brenmoor.cfg")));
  EXPECT_EQ(old_alice, read_file(file("char_configs/Alice.cfg")));
  std::set<std::string> files;
  list_files(dir, "", &files);
  EXPECT_EQ((std::set<std::string>{"brenmoor.cfg", "char_configs", "char_configs/Alice.cfg"}), files);
}

TEST_F(ConfigTest, CharacterFilesAreWrittenWhenTheSystemFileCannotBe)
{
  if (getuid() != 0)
    GTEST_SKIP() << "needs root to run the save as another user";
  write_file(file("brenmoor.cfg"), system_file_text);
  write_char_file("Alice", named_record("Alice", 60));
  load_system_config();
  store.SetInputHeight(61);
  ASSERT_TRUE(set_uuid("changed-id"));  // the system file must be rewritten too
  std::string old_system = read_file(file("brenmoor.cfg"));
  // The configuration directory stays root's: the other user may not
  // create the system file's replacement there, only the character files.
  ASSERT_EQ(0, chmod(dir.c_str(), 0755));
  ASSERT_EQ(0, chmod(home.path().c_str(), 0755));
  ASSERT_EQ(0, chown(file("char_configs").c_str(), 65534, 65534));
  int status = run_in_child([]() {
    if (setgroups(0, nullptr) != 0 || setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0)
      return 2;
    return save_system_config() ? 0 : 1;
  });
  EXPECT_EQ(1, status);
  EXPECT_EQ(old_system, read_file(file("brenmoor.cfg")));
  EXPECT_NE(std::string::npos, read_file(file("char_configs/Alice.cfg")).find("<input_height>61</input_height>"));
  std::set<std::string> files;
  list_files(dir, "", &files);
  EXPECT_EQ((std::set<std::string>{"brenmoor.cfg", "char_configs", "char_configs/Alice.cfg"}), files);
}
