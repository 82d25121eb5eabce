#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "client_settings.h"
#include "log_capture.h"
#include "test_helpers.h"

namespace
{
zorv_client_settings load(const std::string &text, int *found)
{
  temp_dir dir;
  std::string path = dir.file("client_settings.cfg");
  write_file(path, text);
  zorv_client_settings s;
  memset(&s, 0, sizeof(s));
  *found = load_client_settings(path.c_str(), &s);
  return s;
}
}  // namespace

TEST(ClientSettings, MissingFileGivesEveryDefault)
{
  zorv_client_settings s;
  memset(&s, 0, sizeof(s));
  EXPECT_EQ(0, load_client_settings("/nonexistent/dir/client_settings.cfg", &s));
  EXPECT_STREQ("localhost", s.game_host);
  EXPECT_EQ(3020, s.game_port);
  EXPECT_STREQ("", s.account_password);
  EXPECT_STREQ("srv:", s.auth_server_label);
  EXPECT_STREQ("clnt:", s.auth_client_label);
  EXPECT_STREQ("", s.tls_ca_file);
  EXPECT_STREQ("localhost", s.web_host);
  EXPECT_EQ(80, s.web_port);
  EXPECT_STREQ("http://localhost", s.web_site_base_url);
  EXPECT_STREQ("http://localhost:8080", s.help_server_base_url);
}

TEST(ClientSettings, EveryElementIsRead)
{
  int found = 0;
  zorv_client_settings s = load(
      "<?xml version=\"1.0\"?>\n<client_settings>\n  <game_host>127.0.0.1</game_host>\n"
      "  <game_port>4000</game_port>\n  <account_password>abcdefg</account_password>\n"
      "  <auth_server_label>sv1:</auth_server_label>\n  <auth_client_label>cl22:</auth_client_label>\n"
      "  <tls_ca_file>/tmp/ca.pem</tls_ca_file>\n  <web_host>web.example</web_host>\n"
      "  <web_port>8081</web_port>\n  <web_site_base_url>http://w</web_site_base_url>\n"
      "  <help_server_base_url>http://h:1</help_server_base_url>\n  <unknown>x</unknown>\n"
      "</client_settings>\n",
      &found);
  EXPECT_EQ(1, found);
  EXPECT_STREQ("127.0.0.1", s.game_host);
  EXPECT_EQ(4000, s.game_port);
  EXPECT_STREQ("abcdefg", s.account_password);
  EXPECT_STREQ("sv1:", s.auth_server_label);
  EXPECT_STREQ("cl22:", s.auth_client_label);
  EXPECT_STREQ("/tmp/ca.pem", s.tls_ca_file);
  EXPECT_STREQ("web.example", s.web_host);
  EXPECT_EQ(8081, s.web_port);
  EXPECT_STREQ("http://w", s.web_site_base_url);
  EXPECT_STREQ("http://h:1", s.help_server_base_url);
}

TEST(ClientSettings, BadValuesKeepTheirDefaults)
{
  int found = 0;
  zorv_client_settings s = load(
      "<client_settings><game_port>70000</game_port><web_port>-1</web_port>"
      "<auth_server_label>server:</auth_server_label><auth_client_label>clnt</auth_client_label>"
      "</client_settings>",
      &found);
  EXPECT_EQ(1, found);
  EXPECT_EQ(3020, s.game_port);
  EXPECT_EQ(80, s.web_port);
  EXPECT_STREQ("srv:", s.auth_server_label);
  EXPECT_STREQ("clnt:", s.auth_client_label);
  zorv_client_settings wrong_root = load("<other><game_port>1234</game_port></other>", &found);
  EXPECT_EQ(0, found);
  EXPECT_EQ(3020, wrong_root.game_port);
}

// The example file of the README, as a player edits it: settings commented
// out over several lines, a value written over two lines. Every setting
// after a comment is still read; the refused value is logged and keeps its
// default.
class ClientSettingsLog : public LogCapture
{
 protected:
  ClientSettingsLog() : LogCapture(1) {}
};

TEST_F(ClientSettingsLog, ReadmeExampleWithCommentsOverSeveralLines)
{
  std::string readme = read_file(BRENMOOR_SOURCE_DIR "/README.md");
  size_t start = readme.find("<client_settings>");
  size_t end = readme.find("</client_settings>", start);
  ASSERT_NE(std::string::npos, start);
  ASSERT_NE(std::string::npos, end);
  std::string example = readme.substr(start, end + strlen("</client_settings>") - start);
  auto replace = [&](const std::string &from, const std::string &to) {
    size_t at = example.find(from);
    ASSERT_NE(std::string::npos, at) << from;
    example.replace(at, from.size(), to);
  };
  replace("<game_host>localhost</game_host>",
          "<!-- the old server:\n  <game_host>old.example</game_host>\n-->\n  <game_host>127.0.0.1</game_host>");
  replace("<game_port>3020</game_port>", "<game_port>4001</game_port>");
  replace("<account_password></account_password>",
          "<!--\n  <account_password>old</account_password>\n  -->\n  <account_password>pw1</account_password>");
  replace("<web_host>localhost</web_host>", "<web_host>web\n.example</web_host>");
  replace("<web_port>80</web_port>", "<web_port>8082</web_port>");
  replace("<help_server_base_url>http://localhost:8080</help_server_base_url>",
          "<help_server_base_url>http://help:9</help_server_base_url>");

  int found = 0;
  zorv_client_settings s = load("<?xml version=\"1.0\"\n encoding=\"UTF-8\"?>\n" + example, &found);
  EXPECT_EQ(1, found) << example;
  EXPECT_STREQ("127.0.0.1", s.game_host);
  EXPECT_EQ(4001, s.game_port);
  EXPECT_STREQ("pw1", s.account_password);
  EXPECT_STREQ("localhost", s.web_host);  // refused: written over two lines
  EXPECT_EQ(8082, s.web_port);
  EXPECT_STREQ("http://help:9", s.help_server_base_url);
  EXPECT_TRUE(logged("refused a block holding a control or non-ASCII character in 'web_host'.")) << log();
}
