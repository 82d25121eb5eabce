// The clipboard exchange against xclip on the shared X server: text goes
// out and comes in through the primary selection, reduced to 7 bits, and
// a selection that offers no text leaves the string alone.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/utils.h>

#include "clipboard_exchange.h"
#include "test_helpers.h"

namespace
{
// Runs xclip with the arguments while the toolkit serves its selection;
// its standard output, or "<xclip did not finish>".
std::string xclip(const std::vector<const char *> &args, const std::string &input_file)
{
  temp_dir dir;
  std::string out = dir.file("out");
  pid_t pid = fork();
  if (pid == 0)
  {
    int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, 1);
    // xclip -i stays behind to serve its selection: it must not keep the
    // test runner's output open.
    int null_fd = open("/dev/null", O_WRONLY);
    dup2(null_fd, 2);
    if (!input_file.empty())
    {
      int in = open(input_file.c_str(), O_RDONLY);
      dup2(in, 0);
    }
    std::vector<char *> argv;
    argv.push_back((char *)"xclip");
    for (const char *a : args)
      argv.push_back((char *)a);
    argv.push_back(NULL);
    execvp("xclip", argv.data());
    _exit(127);
  }
  int status = 0;
  for (int i = 0; i < 500; i++)
  {
    if (waitpid(pid, &status, WNOHANG) == pid)
      return read_file(out);
    wxTheApp->Yield(true);
    wxMilliSleep(10);
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return "<xclip did not finish>";
}

std::string read_primary() { return xclip({"-o", "-selection", "primary"}, ""); }

// xclip -i keeps serving its selection in the background until another
// owner takes it.
void offer_primary(const std::string &bytes, const char *type)
{
  temp_dir dir;
  write_file(dir.file("in"), bytes);
  xclip({"-i", "-selection", "primary", "-t", type}, dir.file("in"));
}

void let_go()
{
  wxTheClipboard->UsePrimarySelection(true);
  wxTheClipboard->Clear();
  wxTheClipboard->UsePrimarySelection(false);
}

void pause_a_little()
{
  for (int i = 0; i < 10; i++)
  {
    wxTheApp->Yield(true);
    wxMilliSleep(10);
  }
}
}  // namespace

// Other tests on the same X server may take the primary selection between
// the two halves of a step, so each step is tried several times; the steps
// are one test so that they never race each other.
TEST(ClipboardExchange, PrimarySelectionInSevenBitsBothWaysAndNoTextLeavesTheStringAlone)
{
  std::string got;
  for (int i = 0; i < 20 && got != "Gruesse, Herr Mueller"; i++)
  {
    pause_a_little();
    set_clipboard_data(wxString::FromUTF8("Gr\xc3\xbc\xc3\x9f" "e, Herr M\xc3\xbc" "ller"));
    got = read_primary();
  }
  EXPECT_EQ("Gruesse, Herr Mueller", got);
  let_go();

  wxString in;
  for (int i = 0; i < 20 && in != "Strasse"; i++)
  {
    pause_a_little();
    offer_primary("Stra\xc3\x9f" "e", "UTF8_STRING");
    if (!get_clipboard_data(&in))
      in = "(none)";
  }
  EXPECT_EQ("Strasse", in);

  int result = 1;
  wxString out = "kept";
  for (int i = 0; i < 20 && result != 0; i++)
  {
    pause_a_little();
    out = "kept";
    offer_primary("\x89PNG\r\n\x1a\n", "image/png");
    result = get_clipboard_data(&out);
  }
  EXPECT_EQ(0, result);
  EXPECT_EQ("kept", out);
}
