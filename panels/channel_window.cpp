// The channel window: one pane per game channel, paged tabs above them.
// Index, in file order:
//   Channels          find_channel, count_channels, first_on_page,
//                     add_channel, the divert channel
//   Text              deliver, display_socket_data, the changed flags,
//                     refresh_changed_panes, remove_all_channels
//   Choosing          select_channel, switch_page,
//                     page_button_pressed, active_pane, following, selection
//   Look and layout   change_font, set_visible, tab_row, place_pane,
//                     place_tabs, layout, regenerate
#include "channel_window.h"

#include <string.h>

#include <utility>

#include "debug_log.h"
#include "glyph_font.h"
#include "text_buffer.h"

namespace
{
// Writes only when the log level is above 0. The message goes through a fixed "%s" format, so any
// % signs in it print as they are.
void log_error(const char *message)
{
  if (zorv_get_log_level() > 0)
    zorv_client_debug_log("%s", message);
}

// An error the game can cause with every tag (a "chudiv" without a
// divert): one line a second at most, and the next says how many were left out.
void log_repeated_error(zorv_repeat_limiter *limiter, const char *message)
{
  // The limiter fills held_back with how many messages were left out, and that note is written
  // before the message itself.
  int held_back = 0;
  if (zorv_get_log_level() <= 0 || !zorv_repeat_limiter_allow(limiter, &held_back))
    return;
  if (held_back)
    zorv_client_debug_log("zorv_channel_window - %d messages like the next one were not logged.\n", held_back);
  zorv_client_debug_log("%s", message);
}

// The name as stored: cut to 39 characters.
void stored_name(const char *name, char *out)
{
  // snprintf cuts the name to CHANNEL_NAME_SIZE-1 bytes and ends it with NUL, so two names that
  // agree in their first 39 characters are stored alike.
  snprintf(out, CHANNEL_NAME_SIZE, "%s", name);
}
}  // namespace

zorv_channel_window::zorv_channel_window(panel_peers &peers, wxWindow *parent_window)
    : zorv_panel_group(parent_window),
      peers(peers),
      current_entry(nullptr),
      empty_tab(nullptr),
      empty_pane(nullptr),
      divert(nullptr),
      all_entry(nullptr),
      other_current(nullptr),
      page_shown(0),
      page_switch(nullptr),
      channel_count(0),
      refusal_logged(0)
{
  // The page toggle has a null entry, so its press reaches page_button_pressed as a page switch.
  // Its normal state matches what switch_page sets for page 0.
  page_switch = new zorv_channel_page_button(parent_window, this, nullptr);
  page_switch->make_toggle();
  page_switch->set_state(BUTTON_STATE_NORMAL);
  // The empty tab, also with a null entry, stands in while the shown page has no channel. It is
  // marked current for its look, and its page button is hidden.
  empty_tab = new zorv_channel_tab(parent_window, this, nullptr);
  empty_tab->set_current(true);
  empty_tab->Show(false);
  empty_tab->set_label("(no channel)");
  empty_tab->SetToolTip(
      "There are no channels to display yet. When there are,\nuse the buttons here to switch between channels.");
  empty_tab->page_button()->Show(false);
  empty_pane = new zorv_ansi_display(peers, parent_window, wxID_ANY, "Blank Channel Tab");
  empty_pane->Show(false);
  if (text_font)
    empty_pane->change_font(text_font);
  empty_pane->add_text(" \n(Tabbed channel window - messages from other players will appear here.)\n");
  empty_pane->SetToolTip("There are no channels to display yet. When\nthere are, they will be displayed here.");
}

zorv_channel_window::~zorv_channel_window()
{
  // remove_all_channels ends with set_visible, which shows or hides the empty tab, empty pane and
  // page toggle, so those are destroyed only after it returns.
  remove_all_channels();
  empty_tab->Destroy();
  empty_pane->Destroy();
  page_switch->Destroy();
}

channel_entry *zorv_channel_window::find_channel(const char *name)
{
  if (!name)
    return nullptr;
  char wanted[CHANNEL_NAME_SIZE];
  // The wanted name is cut the same way as stored names, so a name longer than 39 characters still
  // finds its channel.
  stored_name(name, wanted);
  for (channel_entry *c = channels.get(); c; c = c->next.get())
    if (strcmp(c->name, wanted) == 0)
      return c;
  return nullptr;
}

int zorv_channel_window::count_channels() const
{
  int n = 0;
  // Walks the whole list on each call; channel_count tracks the same number for the cap check.
  for (channel_entry *c = channels.get(); c; c = c->next.get())
    n++;
  return n;
}

channel_entry *zorv_channel_window::first_on_page(int page)
{
  for (channel_entry *c = channels.get(); c; c = c->next.get())
    if (c->page == page)
      return c;
  return nullptr;
}

channel_entry *zorv_channel_window::add_channel(const char *name, bool is_all)
{
  auto made = std::make_unique<channel_entry>();
  channel_entry *entry = made.get();
  stored_name(name, entry->name);
  // The new channel lands on the shown page, hidden until set_visible decides, with its tab and
  // pane made as children of the group's parent window.
  entry->page = page_shown;
  entry->tab_fits = 0;
  entry->tab = new zorv_channel_tab(parent, this, entry);
  entry->tab->Show(false);
  entry->tab->set_label(entry->name);
  // The pane is given its tab so that it can leave a gap in its frame under it.
  entry->pane = new zorv_channel_pane(peers, parent, entry->name, entry->tab);
  entry->pane->Show(false);
  if (text_font)
    entry->pane->change_font(text_font);
  if (is_all)
  {
    entry->tab->SetToolTip("Display of all channels combined.");
    entry->pane->SetToolTip("Display of all channels combined.");
    entry->pane->add_text(" \nTabbed display for all channels combined.\n");
  }
  else
  {
    char tip[201];
    snprintf(tip, sizeof(tip), "Tabbed display for channel '%s'.", entry->name);
    entry->tab->SetToolTip(tip);
    entry->pane->SetToolTip(tip);
    zorv_text_buffer start;
    start.clear();
    start.append_format(" \nTabbed display for channel '%s'\n", entry->name);
    entry->pane->add_text(start.text());
  }
  std::unique_ptr<channel_entry> *link = &channels;
  // Insertion keeps the list sorted by strcmp. The walk stops at the first name that is not
  // smaller, so a new entry goes before an equal one. Adding "b" to a, c: link stops at c's slot,
  // b takes c as its next, and a's next becomes b.
  while (*link && strcmp((*link)->name, entry->name) < 0)
    link = &(*link)->next;
  entry->next = std::move(*link);
  *link = std::move(made);
  channel_count++;
  // When no channel is current, as after remove_all_channels, the newly added one becomes current.
  if (!current_entry)
  {
    current_entry = entry;
    entry->tab->set_current(true);
  }
  // Only the new pane and the tab row change: the other panes keep their place.
  place_pane(entry->pane);
  place_tabs();
  // set_visible runs last so that the new tab and pane show or stay hidden according to the page
  // and the current choice.
  set_visible(visible);
  return entry;
}

void zorv_channel_window::set_divert_channel(const char *name)
{
  // A null name ends diversion, like clear_divert_channel but without logging.
  if (!name)
  {
    divert = nullptr;
    return;
  }
  // "(all)" is made on first use and counts toward CHANNEL_MAX_COUNT like any other channel.
  if (!all_entry)
    all_entry = add_channel(CHANNEL_ALL_NAME, true);
  channel_entry *c = find_channel(name);
  // Only new names are refused at the cap; existing channels keep taking text. The warning is
  // logged once, until remove_all_channels resets refusal_logged.
  if (!c && channel_count >= CHANNEL_MAX_COUNT)
  {
    if (!refusal_logged)
      log_error("Warning in zorv_channel_window::set_divert_channel(), too many channels, further ones go to "
                "\"(all)\" only.\n");
    refusal_logged = 1;
    c = all_entry;
  }
  divert = c ? c : add_channel(name, false);
}

void zorv_channel_window::clear_divert_channel()
{
  if (!divert)
    log_repeated_error(&clear_without_divert, "Error in zorv_channel_window::clear_divert_channel(), null divert channel?\n");
  divert = nullptr;
}

void zorv_channel_window::deliver(channel_entry *channel, const char *text, int length)
{
  // The text always goes to the pane. A channel that is not current also gets its tab marked
  // unread and lit, even when it sits on the other page.
  channel->pane->process_text(text, length);
  if (channel != current_entry)
  {
    channel->tab->set_unread(true);
    channel->tab->set_lit(1);
  }
}

void zorv_channel_window::display_socket_data(const char *text, int length)
{
  // Text with no divert channel, or before "(all)" exists, is dropped after a rate-limited log
  // line.
  if (!divert || !all_entry)
  {
    log_repeated_error(&text_without_divert, "Error in zorv_channel_window::display_socket_data(), null divert channel?\n");
    return;
  }
  deliver(divert, text, length);
  // Text for "(all)" itself is shown there once.
  if (divert != all_entry)
    deliver(all_entry, text, length);
}

void zorv_channel_window::clear_changed_flags()
{
  for (channel_entry *c = channels.get(); c; c = c->next.get())
    c->pane->text().clear_refresh_pending();
}

void zorv_channel_window::refresh_changed_panes()
{
  for (channel_entry *c = channels.get(); c; c = c->next.get())
    if (c->pane->text().refresh_pending())
      c->pane->refresh_text();
}

void zorv_channel_window::remove_all_channels()
{
  while (channels)
  {
    std::unique_ptr<channel_entry> c = std::move(channels);
    channels = std::move(c->next);
    c->tab->Destroy();
    c->pane->Destroy();
  }
  channel_count = 0;
  refusal_logged = 0;
  current_entry = other_current = divert = all_entry = nullptr;
  set_visible(visible);
}

void zorv_channel_window::select_channel(const char *name)
{
  for (channel_entry *c = channels.get(); c; c = c->next.get())
    if (name && strcmp(c->name, name) == 0)
      current_entry = c;
  set_visible(visible);
}

void zorv_channel_window::switch_page()
{
  // Each page keeps its own current channel and the two are swapped. If the swapped-in one is null
  // or was moved to the other page, the first channel of the new page takes its place.
  page_shown = page_shown ? 0 : 1;
  channel_entry *swap = current_entry;
  current_entry = other_current;
  other_current = swap;
  if (!current_entry || current_entry->page != page_shown)
    current_entry = first_on_page(page_shown);
  // The toggle shows page 1 as active.
  page_switch->set_state(page_shown == 1 ? BUTTON_STATE_ACTIVE : BUTTON_STATE_NORMAL);
}

void zorv_channel_window::page_button_pressed(channel_entry *entry)
{
  // Moving a channel flips only its page. If it was current, set_visible below replaces it with
  // the first channel of the shown page, when there is one.
  if (entry)
    entry->page = entry->page ? 0 : 1;
  else
    switch_page();
  // layout rebuilds the tab row because the set of tabs on the shown page has changed.
  layout();
  set_visible(visible);
}

// With no current channel the blank pane answers, so is_following, set_following and
// clear_selection always have a pane to act on.
zorv_ansi_display *zorv_channel_window::active_pane() { return current_entry ? current_entry->pane : empty_pane; }

int zorv_channel_window::is_following() { return active_pane()->is_following(); }

void zorv_channel_window::set_following(int flag)
{
  // Turning following on unlocks the scrollback; turning it off locks it.
  if (flag)
    active_pane()->unlock_scrollback();
  else
    active_pane()->lock_scrollback();
}

void zorv_channel_window::clear_selection() { active_pane()->textctrl()->clear_selection(); }

void zorv_channel_window::change_font(zorv_glyph_font *font)
{
  for (channel_entry *c = channels.get(); c; c = c->next.get())
    c->pane->change_font(font);
  empty_pane->change_font(font);
}

void zorv_channel_window::set_visible(bool flag)
{
  // A current channel that is off the shown page is swapped for that page's first channel, when it
  // has one. Otherwise current stays and no channel pane is shown.
  if (!current_entry || current_entry->page != page_shown)
  {
    channel_entry *first = first_on_page(page_shown);
    if (first)
      current_entry = first;
  }
  bool any_on_page = false;
  for (channel_entry *c = channels.get(); c; c = c->next.get())
  {
    bool on_page = c->page == page_shown;
    // Only the current channel of the shown page gets its pane shown, and only while the group is
    // visible.
    c->pane->Show(on_page && flag && c == current_entry);
    // Panes out of sight keep no pixels.
    if (!c->pane->IsShown())
      zorv_embedded_window::release_back_buffers(c->pane);
    if (!on_page)
    {
      c->tab->Show(false);
      continue;
    }
    any_on_page = true;
    // A tab that place_tabs left out of the row stays hidden even while the group is visible.
    c->tab->Show(flag && c->tab_fits);
    c->tab->set_current(c == current_entry);
    c->tab->invalidate();
  }
  // The empty tab and empty pane show only when the shown page has no channel.
  empty_tab->Show(flag && !any_on_page);
  // A pane that kept no pixels while hidden lays its text out again.
  bool blank_shown = empty_pane->IsShown();
  empty_pane->Show(flag && !any_on_page);
  // force_resize runs only when the blank pane goes from hidden to shown.
  if (empty_pane->IsShown() && !blank_shown)
    empty_pane->force_resize();
  if (!empty_pane->IsShown())
    zorv_embedded_window::release_back_buffers(empty_pane);
  page_switch->Show(flag);
}

namespace
{
// The tab row: tab height B and row width A.
void tab_row(int w, int *tw, int *th, int *B, int *A)
{
  *tw = *th = 0;
  // Tab width and height come from the large button font's extent of an 18-character string.
  // Without that font both stay 0, so B is 4 and A is w-5.
  if (button_font_large)
    button_font_large->GetTextExtent("123456789012345678", tw, th);
  *B = *th + 4;
  *A = w - *B - 1;
  // A is held at 1 or more, so a very narrow window still yields a positive row width.
  if (*A < 1)
    *A = 1;
}
}  // namespace

void zorv_channel_window::place_pane(zorv_ansi_display *pane)
{
  int tw, th, B, A;
  tab_row(w, &tw, &th, &B, &A);
  // The pane sits below the tab row at y+B+1 and takes the rest of the height, with width and
  // height held at 1 or more. For h = 200 and B = 16 it is 183 pixels high.
  pane->set_position_and_size(x, y + B + 1, w > 1 ? w : 1, h - B - 1 > 1 ? h - B - 1 : 1);
}

void zorv_channel_window::place_tabs()
{
  int tw, th, B, A;
  tab_row(w, &tw, &th, &B, &A);
  int n = 0;
  for (channel_entry *c = channels.get(); c; c = c->next.get())
    if (c->page == page_shown)
      n++;
  // n counts the shown page's channels and is held at 1 or more so that the division below always
  // has a divisor.
  if (n < 1)
    n = 1;
  // A tab is its text width plus its height wide, narrowed to its share of the row less a 2-pixel
  // gap. For w = 300, tw = 100, th = 12: B = 16, A = 283; with three tabs, A/n-2 = 92 < 112, so T
  // = 92. The tabs start at 1, 95 and 189, and the last ends at 281, within A.
  int T = tw + th;
  if (A / n - 2 < T)
    T = A / n - 2;
  if (T < 1)
    T = 1;
  // The empty tab takes the first slot of the row.
  empty_tab->SetPosition(wxPoint(x + 1, y + 1));
  empty_tab->set_size(T, B);
  // A tab that would reach past the row (into the page button and the
  // panels beside it) stays hidden.
  int k = 0;
  for (channel_entry *c = channels.get(); c; c = c->next.get())
  {
    if (c->page != page_shown)
      continue;
    int left = 1 + k * (T + 2);
    // tab_fits is recomputed only for tabs on the shown page; tabs on the other page keep the
    // value from the last layout of their page.
    c->tab_fits = left + T <= A;
    if (c->tab_fits)
    {
      c->tab->SetPosition(wxPoint(x + left, y + 1));
      c->tab->set_size(T, B);
    }
    k++;
  }
}

void zorv_channel_window::layout()
{
  int tw, th, B, A;
  tab_row(w, &tw, &th, &B, &A);
  for (channel_entry *c = channels.get(); c; c = c->next.get())
    c->pane->invalidate();
  // The page toggle is a th-by-th square placed just past the row, at x+A+2.
  page_switch->set_position_and_size(x + A + 2, 2, th > 0 ? th : 1, th > 0 ? th : 1);
  place_tabs();
  // Every pane gets the same place whether hidden or not, so switching channels needs no new
  // layout.
  place_pane(empty_pane);
  for (channel_entry *c = channels.get(); c; c = c->next.get())
    place_pane(c->pane);
}

void zorv_channel_window::regenerate()
{
  // Each tab also regenerates its page button; panes are not redrawn here.
  for (channel_entry *c = channels.get(); c; c = c->next.get())
    c->tab->regenerate();
  empty_tab->regenerate();
  page_switch->regenerate();
}
