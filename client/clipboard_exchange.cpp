/*
 * Moves text between the client and the desktop clipboard through the X11 primary selection,
 * passing each string in either direction through a fixed 500,000-byte ASCII reduction. Both
 * directions silence toolkit log popups and, when the clipboard will not open, log the failure at
 * level 2 and return without further clipboard calls.
 */
#include "clipboard_exchange.h"

#include <stdlib.h>

#include <wx/clipbrd.h>
#include <wx/log.h>

#include "debug_log.h"
#include "text_conversion.h"

#define CLIPBOARD_TEXT_SIZE 500000

namespace
{
// The reduced text as a toolkit string; longer text is cut.
wxString reduced(const wxString &text)
{
  // If the buffer cannot be allocated the reduced text is empty, so a set then offers an empty
  // string.
  char *buffer = (char *)malloc(CLIPBOARD_TEXT_SIZE);
  if (!buffer)
    return wxString();
  wx_string_to_ascii_buffer(text, buffer, CLIPBOARD_TEXT_SIZE);
  wxString result = wxString::FromAscii(buffer);
  free(buffer);
  return result;
}

void open_failed(const char *function)
{
  if (zorv_get_log_level() >= 2)
    zorv_client_debug_log("Error in %s(), unable to open clipboard.\n", function);
}
}  // namespace

int get_clipboard_data(wxString *out)
{
  wxLogNull quiet;
  if (!out)
    return 0;
  if (!wxTheClipboard->Open())
  {
    open_failed("get_clipboard_data");
    return 0;
  }
  // The primary selection is switched on only for this access and off again before closing, since
  // the flag stays on the shared clipboard object.
  wxTheClipboard->UsePrimarySelection(true);
  wxTextDataObject data;
  // Either Unicode or plain text counts; got is 0 when neither is offered or the read fails, and
  // out is then left unchanged.
  int offered = wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT);
  int got = offered && wxTheClipboard->GetData(data);
  wxTheClipboard->UsePrimarySelection(false);
  wxTheClipboard->Close();
  if (got)
    *out = reduced(data.GetText());
  return got;
}

void set_clipboard_data(const wxString &text)
{
  wxString data = reduced(text);
  wxLogNull quiet;
  if (!wxTheClipboard->Open())
  {
    open_failed("set_clipboard_data");
    return;
  }
  wxTheClipboard->UsePrimarySelection(true);
  wxTheClipboard->SetData(new wxTextDataObject(data));
  wxTheClipboard->UsePrimarySelection(false);
  wxTheClipboard->Close();
}
