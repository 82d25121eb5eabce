// The real program with its web host on a loopback server that serves a
// hostile soundpack list: the update stops with a line in the debug log,
// the program stays, and a typed line still reaches the game at once.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "http_file_server.h"
#include "program_session.h"
#include "test_helpers.h"

namespace
{
const std::string H = "00112233445566778899aabbccddeeff";

struct hostile_list
{
  const char *name;
  std::string list;
  // A folder where the manifest file belongs: the save fails as on a full
  // disk.
  bool manifest_folder;
  size_t requests;  // the list, and the files the update may fetch
  const char *logged;
};

// The web host and port go beside the game's settings that the session
// wrote.
void point_web_host_at(program_session &s, int port)
{
  std::string settings = read_file(s.config_file("client_settings.cfg"));
  size_t end = settings.find("</client_settings>");
  ASSERT_NE(std::string::npos, end) << settings;
  settings.insert(end, "<web_host>127.0.0.1</web_host>\n<web_port>" + std::to_string(port) + "</web_port>\n");
  s.write_config_file("client_settings.cfg", settings);
}
}  // namespace

TEST(SoundpackStopEndToEnd, HostileListsStopTheUpdateNotTheProgram)
{
  const hostile_list cases[] = {
      {"entries adding up past the size allowed", H + " 600000000 a.ogg\n" + H + " 600000000 b.ogg\n", false, 1,
       "Soundpack update stopped: The listed files would take 1200000000 bytes in all, more than the 1073741824 "
       "allowed.  Stopping the update.\n"},
      {"a manifest that cannot be saved", H + " 5 a.ogg\n", true, 2,
       "Soundpack update stopped: Error - unable to save manifest file.  Stopping the update.\n"},
  };
  for (const hostile_list &c : cases)
  {
    SCOPED_TRACE(c.name);
    temp_dir web, scratch;
    mkdir(web.file("soundpack").c_str(), 0700);
    write_file(web.file("soundpack/a.ogg"), "alpha");
    ASSERT_TRUE(write_compressed_list(web.file("soundpack/file_manifest_audio.txt.gz"), c.list, "gzip"));
    http_file_server server(web.path(), scratch.path());
    ASSERT_NE(0, server.port);

    program_session s;
    ASSERT_TRUE(s.start_server("send ;slogin;Tarn;elogin;\\n\nwait never-sent\n"));
    point_web_host_at(s, server.port);
    if (c.manifest_folder)
    {
      s.write_config_file("soundpack/keep", "");
      ASSERT_EQ(0, mkdir(s.config_file("soundpack/update_manifest.lst").c_str(), 0700));
    }
    ASSERT_TRUE(s.start_program()) << s.context();
    ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 1, session_seconds(30))) << s.context();

    // The round starts three seconds after the program.
    std::string log_file = s.config_file("vclient_log.txt");
    EXPECT_TRUE(wait_until([&] { return read_file(log_file).find(c.logged) != std::string::npos; },
                           session_seconds(30)))
        << read_file(log_file) << s.context();
    EXPECT_EQ(c.requests, server.requests().size());
    struct stat info;
    EXPECT_NE(0, stat(s.config_file("soundpack/b.ogg").c_str(), &info));

    // Still there, and as quick as ever: the line goes out, and "//quit"
    // ends the program with its own status.
    ASSERT_TRUE(s.type("look around"));
    ASSERT_TRUE(s.key("Return"));
    EXPECT_TRUE(s.wait_sent_starting("look around", 1, session_seconds(2))) << s.context();
    EXPECT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();
  }
}
