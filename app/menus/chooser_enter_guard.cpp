#include "chooser_enter_guard.h"

#include <gtk/gtk.h>
#include <wx/window.h>

// Longer than the chooser's own timer: the Enter goes through even if the
// chooser never signals that it took the name in.
#define CHOOSER_ENTER_HOLD_MS 400

namespace
{
gboolean on_key_press(GtkWidget *, GdkEventKey *event, gpointer guard)
{
  return ((chooser_enter_guard *)guard)->key_pressed(event) ? TRUE : FALSE;
}

void on_name_changed(GtkEditable *, gpointer guard) { ((chooser_enter_guard *)guard)->name_changed(); }

void on_selection_changed(GtkFileChooser *, gpointer guard) { ((chooser_enter_guard *)guard)->name_taken_in(); }

gboolean on_hold_expired(gpointer guard)
{
  ((chooser_enter_guard *)guard)->hold_expired();
  return G_SOURCE_REMOVE;
}
}  // namespace

chooser_enter_guard::chooser_enter_guard(wxWindow &dialog)
    : chooser(nullptr), entry(nullptr), name_pending(0), enter_held(0), fallback(0)
{
  GtkWidget *widget = dialog.GetHandle();
  if (!widget || !GTK_IS_FILE_CHOOSER(widget) || !GTK_IS_WINDOW(widget))
    return;
  chooser = widget;
  g_signal_connect(widget, "key-press-event", G_CALLBACK(on_key_press), this);
  g_signal_connect(widget, "selection-changed", G_CALLBACK(on_selection_changed), this);
}

chooser_enter_guard::~chooser_enter_guard()
{
  if (fallback)
    g_source_remove(fallback);
  if (entry)
    g_signal_handlers_disconnect_by_data(entry, this);
  if (chooser)
    g_signal_handlers_disconnect_by_data(chooser, this);
}

// The name field is the chooser's focus once it shows; it is watched from
// the first key on, before that key changes it.
void chooser_enter_guard::hook_entry()
{
  GtkWidget *focus = gtk_window_get_focus(GTK_WINDOW(chooser));
  if (entry || !focus || !GTK_IS_ENTRY(focus))
    return;
  entry = focus;
  g_signal_connect(focus, "changed", G_CALLBACK(on_name_changed), this);
}

int chooser_enter_guard::key_pressed(void *raw)
{
  GdkEventKey *event = (GdkEventKey *)raw;
  hook_entry();
  int enter = event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter ||
              event->keyval == GDK_KEY_ISO_Enter;
  if (!enter || !entry || gtk_window_get_focus(GTK_WINDOW(chooser)) != entry || !name_pending)
    return 0;
  // Held until the chooser has the name; one Enter is enough.
  if (!enter_held)
  {
    enter_held = 1;
    fallback = g_timeout_add(CHOOSER_ENTER_HOLD_MS, on_hold_expired, this);
  }
  return 1;
}

void chooser_enter_guard::name_changed() { name_pending = 1; }

void chooser_enter_guard::name_taken_in()
{
  name_pending = 0;
  if (enter_held)
    give_enter();
}

void chooser_enter_guard::hold_expired()
{
  fallback = 0;
  name_pending = 0;
  if (enter_held)
    give_enter();
}

void chooser_enter_guard::give_enter()
{
  enter_held = 0;
  if (fallback)
  {
    g_source_remove(fallback);
    fallback = 0;
  }
  if (entry)
    gtk_widget_activate(GTK_WIDGET(entry));
}
