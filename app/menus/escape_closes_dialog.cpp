#include "escape_closes_dialog.h"

#include <gtk/gtk.h>
#include <wx/window.h>

namespace
{
gboolean on_key_press(GtkWidget *, GdkEventKey *event, gpointer guard)
{
  return ((escape_closes_dialog *)guard)->key_pressed(event) ? TRUE : FALSE;
}
}  // namespace

// Connected before the window's own handler, which hands the key to the
// focused field: the dialog sees Escape first.
escape_closes_dialog::escape_closes_dialog(wxWindow &window) : dialog(nullptr)
{
  GtkWidget *widget = window.GetHandle();
  if (!widget || !GTK_IS_DIALOG(widget))
    return;
  dialog = widget;
  g_signal_connect(widget, "key-press-event", G_CALLBACK(on_key_press), this);
}

escape_closes_dialog::~escape_closes_dialog()
{
  if (dialog)
    g_signal_handlers_disconnect_by_data(dialog, this);
}

int escape_closes_dialog::key_pressed(void *raw)
{
  GdkEventKey *event = (GdkEventKey *)raw;
  if (!dialog || event->keyval != GDK_KEY_Escape)
    return 0;
  gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
  return 1;
}
