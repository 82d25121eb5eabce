// The clipboard exchange against xclip on the shared X server: text goes
// out and comes in through the primary selection, reduced to 7 bits, and
// a selection that offers no text leaves the string alone.
#include <gtest/gtest.h>

#include <string>

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/utils.h>

#include "clipboard_exchange.h"
#include "test_helpers.h"
#include "xclip_runner.h"

namespace
{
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
    got = xclip_read_primary();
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
