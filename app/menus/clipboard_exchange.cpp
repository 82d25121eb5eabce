// The clipboard exchange of the scrollback and the input line, and the
// window-size trace.
#include "clipboard_exchange.h"

#include <stdio.h>
#include <stdlib.h>

#include <vector>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/log.h>
#include <wx/module.h>
#include <wx/window.h>

#include "debug_log.h"
#include "text_conversion.h"

namespace
{
int resize_depth = 0;
// Whether the last text given to the primary selection may still be held
// by the toolkit's clipboard (until another program takes the selection).
bool primary_data_set = false;

// The reduced text, in a heap buffer of the full size (too large for the stack).
wxString reduce_to_ascii(const wxString &text)
{
  std::vector<char> buffer(CLIPBOARD_TEXT_SIZE);
  wx_string_to_ascii_buffer(text, buffer.data(), CLIPBOARD_TEXT_SIZE);
  return wxString(buffer.data(), wxConvUTF8);
}
// Other users of the toolkit's clipboard expect the clipboard selection.
void close_clipboard()
{
  wxTheClipboard->Close();
  wxTheClipboard->UsePrimarySelection(false);
}
}  // namespace

int get_clipboard_data(wxString *out)
{
  wxLogNull quiet;
  if (!out)
    return 0;
  if (!wxTheClipboard->Open())
  {
    if (zorv_get_log_level() > 1)
      zorv_client_debug_log("Error in get_clipboard_data(), unable to open clipboard.\n");
    return 0;
  }
  wxTheClipboard->UsePrimarySelection(true);
  bool got = false;
  wxTextDataObject data;
  if (wxTheClipboard->IsSupported(wxDF_TEXT) || wxTheClipboard->IsSupported(wxDF_UNICODETEXT))
    got = wxTheClipboard->GetData(data);
  close_clipboard();
  if (!got)
    return 0;
  *out = reduce_to_ascii(data.GetText());
  return 1;
}

void set_clipboard_data(const wxString &text)
{
  wxString reduced = reduce_to_ascii(text);
  wxLogNull quiet;
  if (!wxTheClipboard->Open())
  {
    if (zorv_get_log_level() > 1)
      zorv_client_debug_log("Error in set_clipboard_data(), unable to open clipboard.\n");
    return;
  }
  wxTheClipboard->UsePrimarySelection(true);
  wxTheClipboard->SetData(new wxTextDataObject(reduced));
  primary_data_set = true;
  close_clipboard();
}

namespace
{
// The toolkit's clipboard frees, when it is destroyed, only the data of the
// selection it was last switched to (the clipboard's own, as
// close_clipboard() leaves it); the primary selection's last text was freed
// only if another program happened to take the selection first. This module
// ends after the clipboard's own has begun and before it is torn down, and
// lets the primary selection's text go, so that the text always has one
// owner to free it, whatever ran before.
class clipboard_release_module : public wxModule
{
public:
  clipboard_release_module() { AddDependency("wxClipboardModule"); }
  bool OnInit() override { return true; }
  void OnExit() override
  {
    if (!primary_data_set || !wxTheClipboard)
      return;
    primary_data_set = false;
    wxLogNull quiet;
    wxTheClipboard->UsePrimarySelection(true);
    wxTheClipboard->Clear();
    wxTheClipboard->UsePrimarySelection(false);
  }

private:
  wxDECLARE_DYNAMIC_CLASS(clipboard_release_module);
};
wxIMPLEMENT_DYNAMIC_CLASS(clipboard_release_module, wxModule);
}  // namespace

void resize_debug_function(const char *label, int end, int a, int b)
{
  fflush(nullptr);
  if (!label)
    label = "(null)";
  if (end)
    resize_depth -= 3;
  for (int i = 0; i < resize_depth; i++)
    fputc(' ', stdout);
  if (end)
    printf("%s - end   %4d, %4d\n", label, a, b);
  else
  {
    printf("%s - start %4d, %4d\n", label, a, b);
    resize_depth += 3;
  }
  if (resize_depth < 0)
    printf("Error in resize_debug_function(), negative depth %d?\n", resize_depth);
  fflush(nullptr);
}

int resize_debug_depth() { return resize_depth; }
