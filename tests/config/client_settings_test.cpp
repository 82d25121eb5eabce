/*
 * Tests load_client_settings against an XML file written to a temporary directory. A missing file
 * or a wrong root element returns 0 and leaves every field at its default; each element in the
 * every_setting table is read into its field; out-of-range or refused values keep their defaults.
 * The README's example, edited with comments and a value split over two lines, still loads, and
 * the refused value is logged.
 */
#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "client_settings.h"
#include "log_capture.h"
#include "test_helpers.h"

namespace
{
// The struct is zeroed first, so a field the loader never filled cannot pass as a default by
// chance; found comes back through the pointer.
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

// Every element of the file: its default and a value the tests give it.
struct setting_case
{
  const char *element;
  // Turns the field into text so numbers and strings compare alike, e.g. a game_port of 3020 gives
  // "3020".
  std::string (*read)(const zorv_client_settings &s);
  const char *fresh;
  const char *given;
};

// A setting with no row here is checked by neither table-driven test.
const setting_case every_setting[] = {
    {"game_host", [](const zorv_client_settings &s) { return std::string(s.game_host); }, "localhost", "127.0.0.1"},
    {"game_port", [](const zorv_client_settings &s) { return std::to_string(s.game_port); }, "3020", "4000"},
    {"account_password", [](const zorv_client_settings &s) { return std::string(s.account_password); }, "",
     "abcdefg"},
    {"auth_server_label", [](const zorv_client_settings &s) { return std::string(s.auth_server_label); }, "srv:",
     "sv1:"},
    {"auth_client_label", [](const zorv_client_settings &s) { return std::string(s.auth_client_label); }, "clnt:",
     "cl22:"},
    {"tls_ca_file", [](const zorv_client_settings &s) { return std::string(s.tls_ca_file); }, "", "/tmp/ca.pem"},
    {"web_host", [](const zorv_client_settings &s) { return std::string(s.web_host); }, "localhost", "web.example"},
    {"web_port", [](const zorv_client_settings &s) { return std::to_string(s.web_port); }, "80", "8081"},
    {"web_site_base_url", [](const zorv_client_settings &s) { return std::string(s.web_site_base_url); },
     "http://localhost", "http://w"},
    {"help_server_base_url", [](const zorv_client_settings &s) { return std::string(s.help_server_base_url); },
     "http://localhost:8080", "http://h:1"},
};
}  // namespace

TEST(ClientSettings, MissingFileGivesEveryDefault)
{
  zorv_client_settings s;
  memset(&s, 0, sizeof(s));
  // The loader still fills in every default although s was zeroed and no file was read.
  EXPECT_EQ(0, load_client_settings("/nonexistent/dir/client_settings.cfg", &s));
  for (const setting_case &c : every_setting)
    EXPECT_EQ(c.fresh, c.read(s)) << c.element;
}

TEST(ClientSettings, EveryElementIsRead)
{
  std::string text = "<?xml version=\"1.0\"?>\n<client_settings>\n";
  for (const setting_case &c : every_setting)
    text += std::string("  <") + c.element + ">" + c.given + "</" + c.element + ">\n";
  // An unknown element after the known ones must not stop the reading: found stays 1 and every
  // given value is kept.
  text += "  <unknown>x</unknown>\n</client_settings>\n";
  int found = 0;
  zorv_client_settings s = load(text, &found);
  EXPECT_EQ(1, found);
  for (const setting_case &c : every_setting)
    EXPECT_EQ(c.given, c.read(s)) << c.element;
}

TEST(ClientSettings, BadValuesKeepTheirDefaults)
{
  int found = 0;
  // Ports 70000 and -1 and the two labels are each refused; each field keeps the default also
  // listed in every_setting.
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
  // A root other than client_settings counts as no file: 0, with defaults.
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
  // end is searched from start, and the length of the closing tag is added so the block ends with
  // it.
  std::string example = readme.substr(start, end + strlen("</client_settings>") - start);
  // Each replacement asserts its default line exists, so a README that drops one fails here
  // instead of testing less.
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
  // The newline inside the value is the control character that gets it refused and logged.
  replace("<web_host>localhost</web_host>", "<web_host>web\n.example</web_host>");
  replace("<web_port>80</web_port>", "<web_port>8082</web_port>");
  replace("<help_server_base_url>http://localhost:8080</help_server_base_url>",
          "<help_server_base_url>http://help:9</help_server_base_url>");

  int found = 0;
  // The XML declaration itself also spans two lines.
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
