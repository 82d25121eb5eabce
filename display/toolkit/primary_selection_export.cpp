#include "primary_selection_export.h"

#include <dlfcn.h>
#include <stdint.h>

#include <wx/textctrl.h>

#include "debug_log.h"

// The toolkit's own functions, looked up in the GTK library the program
// already runs on: only a handful of calls with pointer arguments, so the
// development headers are not needed to build.
namespace
{
typedef void *(*get_buffer_fn)(void *view);
typedef void *(*get_clipboard_fn)(void *widget, void *selection);
typedef void (*selection_clipboard_fn)(void *buffer, void *clipboard);
typedef int (*widget_flag_fn)(void *widget);
typedef unsigned long (*get_type_fn)(void);
typedef int (*instance_is_a_fn)(void *instance, unsigned long type);

struct gtk_calls
{
  get_buffer_fn get_buffer;
  get_clipboard_fn get_clipboard;
  selection_clipboard_fn add;
  selection_clipboard_fn remove;
  widget_flag_fn realized;
  get_type_fn text_view_type;
  instance_is_a_fn instance_is_a;
};

// GDK_SELECTION_PRIMARY is the predefined atom 1.
void *const primary_atom = (void *)(uintptr_t)1;

const gtk_calls *load_gtk_calls()
{
  static gtk_calls calls;
  static int state = 0;  // 0 not tried, 1 loaded, -1 missing
  if (state == 0)
  {
    calls.get_buffer = (get_buffer_fn)dlsym(RTLD_DEFAULT, "gtk_text_view_get_buffer");
    calls.get_clipboard = (get_clipboard_fn)dlsym(RTLD_DEFAULT, "gtk_widget_get_clipboard");
    calls.add = (selection_clipboard_fn)dlsym(RTLD_DEFAULT, "gtk_text_buffer_add_selection_clipboard");
    calls.remove = (selection_clipboard_fn)dlsym(RTLD_DEFAULT, "gtk_text_buffer_remove_selection_clipboard");
    calls.realized = (widget_flag_fn)dlsym(RTLD_DEFAULT, "gtk_widget_get_realized");
    calls.text_view_type = (get_type_fn)dlsym(RTLD_DEFAULT, "gtk_text_view_get_type");
    calls.instance_is_a = (instance_is_a_fn)dlsym(RTLD_DEFAULT, "g_type_check_instance_is_a");
    bool all = calls.get_buffer && calls.get_clipboard && calls.add && calls.remove && calls.realized &&
               calls.text_view_type && calls.instance_is_a;
    state = all ? 1 : -1;
    if (!all && zorv_get_log_level() > 0)
      zorv_client_debug_log("Error in load_gtk_calls() - the toolkit's text view calls are missing.\n");
  }
  return state == 1 ? &calls : nullptr;
}

// The buffer and primary clipboard of a realized GTK text view, or 0.
int text_view_parts(wxTextCtrl *control, const gtk_calls **calls, void **buffer, void **clipboard)
{
  *calls = load_gtk_calls();
  if (!*calls || !control || !control->IsMultiLine())
    return 0;
  void *view = (void *)control->GetConnectWidget();
  if (!view || !(*calls)->instance_is_a(view, (*calls)->text_view_type()) || !(*calls)->realized(view))
    return 0;
  *buffer = (*calls)->get_buffer(view);
  *clipboard = (*calls)->get_clipboard(view, primary_atom);
  return *buffer && *clipboard ? 1 : 0;
}
}  // namespace

namespace
{
int switch_export(wxTextCtrl *control, int offer)
{
  const gtk_calls *calls;
  void *buffer, *clipboard;
  if (!text_view_parts(control, &calls, &buffer, &clipboard))
    return 0;
  // Taking it away also gives up the primary selection if this buffer
  // holds it now.
  if (offer)
    calls->add(buffer, clipboard);
  else
    calls->remove(buffer, clipboard);
  return 1;
}
}  // namespace

int stop_primary_selection_export(wxTextCtrl *control) { return switch_export(control, 0); }

int restore_primary_selection_export(wxTextCtrl *control) { return switch_export(control, 1); }
