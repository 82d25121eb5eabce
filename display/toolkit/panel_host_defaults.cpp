/*
 * Does the default host's outside work: opening a web address by launching the browser at once,
 * and reading and writing text through the toolkit clipboard.
 */
#include "panel_host_defaults.h"

#include <wx/clipbrd.h>
#include <wx/log.h>

#include "debug_log.h"
#include "process_launch.h"
#include "text_buffer.h"
#include "url_detect.h"

void panel_host_defaults::open_url(const char *address)
{
  if (zorv_get_log_level() > 1)
    zorv_client_debug_log("open_url() - '%s'.\n", address);
  zorv_http_fork(address);
}

int panel_host_defaults::get_clipboard_data(wxString *out)
{
  if (!out || !wxTheClipboard->Open())
    return 0;
  // Reads from the primary selection, then switches back before Close so later clipboard users get
  // the normal clipboard.
  wxTheClipboard->UsePrimarySelection(true);
  wxTextDataObject data;
  int got = wxTheClipboard->GetData(data) ? 1 : 0;
  wxTheClipboard->UsePrimarySelection(false);
  wxTheClipboard->Close();
  if (got)
    *out = data.GetText();
  return got;
}

// Both the clipboard and the primary selection, as a selection in the text
// panes offers it.
void panel_host_defaults::set_clipboard_data(const wxString &text)
{
  // Silences the toolkit's error messages for this scope, so a failed open or set ends quietly.
  wxLogNull quiet;
  if (!wxTheClipboard->Open())
    return;
  wxTheClipboard->SetData(new wxTextDataObject(text));
  wxTheClipboard->UsePrimarySelection(true);
  wxTheClipboard->SetData(new wxTextDataObject(text));
  wxTheClipboard->UsePrimarySelection(false);
  wxTheClipboard->Close();
}

