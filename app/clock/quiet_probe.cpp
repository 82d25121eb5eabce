#include "quiet_probe.h"

#include <fcntl.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <X11/Xatom.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include "debug_log.h"
#include "file_helpers.h"
#include "window_placer.h"
#include "tick_sleep.h"

namespace
{
Atom request_atom(Display *display) { return XInternAtom(display, QUIET_PROBE_PROPERTY, False); }
Atom playing_request_atom(Display *display) { return XInternAtom(display, QUIET_PROBE_PLAYING_PROPERTY, False); }
Atom screen_request_atom(Display *display) { return XInternAtom(display, QUIET_PROBE_SCREEN_PROPERTY, False); }

// The number in a window's request property; -1 when there is none.
int64_t read_request(Display *display, Window window, Atom property)
{
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char *data = nullptr;
  int64_t number = -1;
  if (XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &type, &format,
                         &count, &after, &data) == Success &&
      data && format == 32 && count == 1)
    number = (int64_t)(*(unsigned long *)data);
  if (data)
    XFree(data);
  return number;
}

GdkFilterReturn request_filter(GdkXEvent *raw, GdkEvent *, gpointer context)
{
  XEvent *event = (XEvent *)raw;
  if (event->type != PropertyNotify || event->xproperty.state != PropertyNewValue)
    return GDK_FILTER_CONTINUE;
  Display *display = event->xproperty.display;
  Atom property = event->xproperty.atom;
  int playing = property == playing_request_atom(display);
  int screen = property == screen_request_atom(display);
  if (playing || screen || property == request_atom(display))
  {
    int64_t number = read_request(display, event->xproperty.window, property);
    if (number >= 0)
      ((quiet_probe *)context)->note_request(number, playing, screen);
  }
  return GDK_FILTER_CONTINUE;
}

// A menu of ours is open.
int menu_open(GtkWindow *window) { return GTK_IS_MENU(gtk_bin_get_child(GTK_BIN(window))); }

// Something is left to paint in the window (the toolkit paints on its frame
// clock, later). Reading the area takes it away, so it is put back.
int paint_pending(GdkWindow *window)
{
  cairo_region_t *area = gdk_window_get_update_area(window);
  if (!area)
    return 0;
  gdk_window_invalidate_region(window, area, TRUE);
  cairo_region_destroy(area);
  return 1;
}

// Shown but not yet mapped by the window manager, or hidden and not yet
// withdrawn.
int mapping_pending(GtkWidget *widget, GdkWindow *window)
{
  int withdrawn = (gdk_window_get_state(window) & GDK_WINDOW_STATE_WITHDRAWN) != 0;
  return gtk_widget_get_visible(widget) ? withdrawn : !withdrawn && gdk_window_is_viewable(window);
}

// The toolkit's file chooser takes a change of its name field in on a
// timer of its own, about 150 ms later, and signals "selection-changed"
// then; an Enter before it is ignored. A name changed and not yet taken in
// is work not done.
const char *const chooser_pending_key = "brenmoor-probe-name-pending";
const char *const chooser_hooked_key = "brenmoor-probe-hooked";

void chooser_name_changed(GtkEditable *, gpointer chooser)
{
  g_object_set_data(G_OBJECT(chooser), chooser_pending_key, GINT_TO_POINTER(1));
}

void chooser_selection_changed(GtkFileChooser *chooser, gpointer)
{
  g_object_set_data(G_OBJECT(chooser), chooser_pending_key, GINT_TO_POINTER(0));
}

int chooser_name_pending(GtkWindow *window)
{
  if (!GTK_IS_FILE_CHOOSER(window))
    return 0;
  GtkWidget *focus = gtk_window_get_focus(window);
  if (focus && GTK_IS_ENTRY(focus) && !g_object_get_data(G_OBJECT(focus), chooser_hooked_key))
  {
    g_object_set_data(G_OBJECT(focus), chooser_hooked_key, GINT_TO_POINTER(1));
    g_signal_connect(focus, "changed", G_CALLBACK(chooser_name_changed), window);
  }
  if (!g_object_get_data(G_OBJECT(window), chooser_hooked_key))
  {
    g_object_set_data(G_OBJECT(window), chooser_hooked_key, GINT_TO_POINTER(1));
    g_signal_connect(window, "selection-changed", G_CALLBACK(chooser_selection_changed), nullptr);
  }
  return GPOINTER_TO_INT(g_object_get_data(G_OBJECT(window), chooser_pending_key));
}

// paints: whatever is left to paint counts too.
int window_quiet(GtkWindow *window, int paints)
{
  GtkWidget *widget = GTK_WIDGET(window);
  GdkWindow *gdk_window = gtk_widget_get_window(widget);
  if (!gdk_window || !gtk_widget_get_realized(widget))
    return !gtk_widget_get_visible(widget);
  // A layout still queued (a panel moved to another window, say) asks for
  // its paint only when it runs, on the next frame: run it now, so that
  // what it will paint shows as left to paint.
  if (gtk_widget_get_visible(widget))
    gtk_container_check_resize(GTK_CONTAINER(window));
  if (gtk_window_get_window_type(window) == GTK_WINDOW_POPUP)
    return !(gtk_widget_get_visible(widget) && menu_open(window)) && !(paints && paint_pending(gdk_window));
  return !mapping_pending(widget, gdk_window) && !(paints && paint_pending(gdk_window)) &&
         !chooser_name_pending(window);
}
}  // namespace

quiet_probe::quiet_probe(quiet_probe_host &host)
    : requested(0), answered(0), ticks(0), frames(0), ticks_at_request(0), frames_at_request(0), tick_start{-1, 0, 0},
      longest_cpu_us(0), longest_own_us(0), while_playing(0), wants_screen(0), host(host),
      filter_installed(0), main_marked(0)
{
  for (int i = 0; i < QUIET_PROBE_MAX_CLOCKS; i++)
    clocks[i] = nullptr;
  report_path.clear();
  const char *path = getenv(QUIET_PROBE_ENV);
  if (path && *path)
    report_path.append_line(path);
}

quiet_probe::~quiet_probe()
{
  if (filter_installed)
    gdk_window_remove_filter(nullptr, request_filter, this);
  for (int i = 0; i < QUIET_PROBE_MAX_CLOCKS; i++)
    if (clocks[i])
    {
      g_signal_handlers_disconnect_by_data(clocks[i], this);
      g_object_remove_weak_pointer(G_OBJECT(clocks[i]), &clocks[i]);
    }
}

void quiet_probe::frame_painted(void *, void *probe) { ((quiet_probe *)probe)->frames++; }

// Each shown window's frame clock, counted from the first tick it is seen.
void quiet_probe::count_frames_of_windows()
{
  GList *windows = gtk_window_list_toplevels();
  for (GList *w = windows; w; w = w->next)
  {
    GdkWindow *gdk_window = gtk_widget_get_window(GTK_WIDGET(w->data));
    GdkFrameClock *clock = gdk_window ? gdk_window_get_frame_clock(gdk_window) : nullptr;
    int known = 0, free_slot = -1;
    for (int i = 0; i < QUIET_PROBE_MAX_CLOCKS && clock; i++)
    {
      known = known || clocks[i] == clock;
      if (!clocks[i] && free_slot < 0)
        free_slot = i;
    }
    if (!clock || known || free_slot < 0)
      continue;
    clocks[free_slot] = clock;
    g_object_add_weak_pointer(G_OBJECT(clock), &clocks[free_slot]);
    g_signal_connect(clock, "paint", G_CALLBACK(frame_painted), this);
  }
  g_list_free(windows);
}

void quiet_probe::install_filter()
{
  if (filter_installed || !GDK_IS_X11_DISPLAY(gdk_display_get_default()))
    return;
  gdk_window_add_filter(nullptr, request_filter, this);
  filter_installed = 1;
}

void quiet_probe::mark_main_window()
{
  wxWindow *top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
  GtkWidget *widget = top ? top->GetHandle() : nullptr;
  GdkWindow *window = widget ? gtk_widget_get_window(widget) : nullptr;
  if (main_marked || !window || !GDK_IS_X11_WINDOW(window))
    return;
  Display *display = GDK_WINDOW_XDISPLAY(window);
  long one = 1;
  XChangeProperty(display, GDK_WINDOW_XID(window), XInternAtom(display, QUIET_PROBE_MAIN_PROPERTY, False),
                  XA_CARDINAL, 32, PropModeReplace, (unsigned char *)&one, 1);
  main_marked = 1;
}

void quiet_probe::note_request(int64_t number, int playing, int screen_wanted)
{
  if (number == requested)
    return;
  requested = number;
  ticks_at_request = ticks;
  frames_at_request = frames;
  while_playing = playing;
  wants_screen = screen_wanted;
  host.wake_for_request();
}

// Every top-level window of the program, menus and dialogs too.
int quiet_probe::toolkit_quiet(int paints)
{
  if ((wxTheApp && wxTheApp->HasPendingEvents()) || window_placer::windows_placing())
    return 0;
  if (gdk_events_pending())
    return 0;
  GList *windows = gtk_window_list_toplevels();
  int quiet = 1;
  for (GList *w = windows; w && quiet; w = w->next)
    quiet = window_quiet(GTK_WINDOW(w->data), paints);
  g_list_free(windows);
  return quiet;
}

// The calling thread's clock, its CPU time and the time it waited on a run
// queue (the scheduler's own counts, in nanoseconds).
int quiet_probe::read_thread_times(thread_times *out)
{
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  out->wall = (int64_t)now.tv_sec * 1000000000 + now.tv_nsec;
  int fd = open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return 0;
  char text[96];
  ssize_t length = read(fd, text, sizeof text - 1);
  close(fd);
  long long cpu = 0, waited = 0;
  if (length <= 0)
    return 0;
  text[length] = 0;
  if (sscanf(text, "%lld %lld", &cpu, &waited) != 2)
    return 0;
  out->cpu = cpu;
  out->waited = waited;
  return 1;
}

void quiet_probe::tick_begins()
{
  if (!active() || !read_thread_times(&tick_start))
    tick_start.wall = -1;
}

void quiet_probe::note_tick_end()
{
  thread_times end;
  if (tick_start.wall < 0 || !read_thread_times(&end))
    return;
  int64_t cpu_us = (end.cpu - tick_start.cpu) / 1000;
  int64_t own_us = (end.wall - tick_start.wall - (end.waited - tick_start.waited)) / 1000;
  longest_cpu_us = cpu_us > longest_cpu_us ? cpu_us : longest_cpu_us;
  longest_own_us = own_us > longest_own_us ? own_us : longest_own_us;
  tick_start.wall = -1;
}

// Every check and radio item of a menu and its submenus, in menu order:
// " id:1" when it is checked, " id:0" when not.
static void append_menu_states(wxMenu *menu, zorv_text_buffer *out)
{
  for (wxMenuItem *item : menu->GetMenuItems())
  {
    if (item->IsSubMenu())
      append_menu_states(item->GetSubMenu(), out);
    else if (item->IsCheckable())
      out->append_format(" %d:%d", item->GetId(), item->IsChecked() ? 1 : 0);
  }
}

// Written beside and renamed into place: a reader never sees half a number.
// After the counts, the menu bar's check and radio items as they stand
// ("menus" and an item a word), so that a test compares them with those of
// another start at no extra cost.
int quiet_probe::write_answer()
{
  zorv_text_buffer answer;
  answer.append_format("%lld %lld %lld %lld %lld %lld %lld menus", (long long)requested, (long long)ticks,
                       (long long)frames, (long long)ticks_at_request, (long long)frames_at_request,
                       (long long)longest_cpu_us, (long long)longest_own_us);
  wxFrame *main_window = wxTheApp ? wxDynamicCast(wxTheApp->GetTopWindow(), wxFrame) : nullptr;
  wxMenuBar *bar = main_window ? main_window->GetMenuBar() : nullptr;
  for (size_t i = 0; bar && i < bar->GetMenuCount(); i++)
    append_menu_states(bar->GetMenu(i), &answer);
  answer.append_char('\n');
  // Cut short (a menu bar of thousands of items): no answer rather than half of one.
  if (answer.text()[answer.length() - 1] != '\n')
    return 0;
  const char *text = answer.text();
  int length = answer.length();
  zorv_text_buffer temporary;
  temporary.clear();
  temporary.append_format("%s.new", report_path.text());
  int fd = zorv_open_regular_for_writing(temporary.text(), O_TRUNC, 0600, nullptr);
  if (fd < 0)
    return 0;
  int ok = write(fd, text, length) == length;
  ok = close(fd) == 0 && ok;
  return ok && rename(temporary.text(), report_path.text()) == 0;
}

// Written before the answer, so that a test that has the answer reads the
// text of the moment the program was done.
int quiet_probe::write_screen()
{
  zorv_text_buffer path;
  path.clear();
  path.append_format("%s%s", report_path.text(), QUIET_PROBE_SCREEN_SUFFIX);
  return !path.is_full() && host.write_screen_log(path.text());
}

// Bytes that came after the tick's read are work for the next tick.
static int sockets_readable(const int *fds, int count)
{
  struct pollfd polled[TICK_SLEEP_MAX_SOURCES];
  int n = 0;
  for (int i = 0; i < count && n < TICK_SLEEP_MAX_SOURCES; i++)
    polled[n++] = {fds[i], POLLIN, 0};
  return n > 0 && poll(polled, (nfds_t)n, 0) > 0;
}

void quiet_probe::tick_done(int quiet, int playing, const int *fds, int count)
{
  if (!active())
    return;
  ticks++;
  note_tick_end();
  install_filter();
  mark_main_window();
  count_frames_of_windows();
  if (!waiting() || !(while_playing ? playing : quiet) || sockets_readable(fds, count) ||
      !toolkit_quiet(!while_playing))
    return;
  // What the program drew has reached the server, and every event the
  // server made before now is in the queue: none may have come since.
  gdk_display_sync(gdk_display_get_default());
  if (gdk_events_pending() || (wxTheApp && wxTheApp->HasPendingEvents()))
    return;
  if ((!wants_screen || write_screen()) && write_answer())
  {
    answered = requested;
    longest_cpu_us = 0;
    longest_own_us = 0;
  }
  else if (zorv_get_log_level() > 0)
    zorv_client_debug_log("quiet_probe - unable to write %s\n", report_path.text());
}
