#ifndef PANELS_CHANNEL_WINDOW_H
#define PANELS_CHANNEL_WINDOW_H

#include <memory>

#include "channel_tab.h"
#include "debug_log.h"
#include "panel_group.h"

struct panel_peers;
class zorv_glyph_font;

#define CHANNEL_NAME_SIZE 40  // 39 characters and the NUL
#define CHANNEL_ALL_NAME "(all)"
// Channels of one window, "(all)" included; a "chdiv" naming a new channel
// beyond them diverts into "(all)".
#define CHANNEL_MAX_COUNT 32

// One chat channel: its tab and pane and the page it lives on.
struct channel_entry
{
  char name[CHANNEL_NAME_SIZE];
  zorv_channel_tab *tab;
  zorv_channel_pane *pane;
  std::unique_ptr<channel_entry> next;  // the next by name
  int page;
  int tab_fits;  // 1 when the last layout found room for the tab in the row
};

// The game's chat channels as tabs above one text pane per channel, on two
// pages. Text between "chdiv" and "chudiv" goes to the named channel and
// to "(all)".
class zorv_channel_window : public zorv_panel_group
{
 public:
  zorv_channel_window(panel_peers &peers, wxWindow *parent);
  ~zorv_channel_window() override;

  void set_divert_channel(const char *name);
  void clear_divert_channel();
  void display_socket_data(const char *text, int length);
  void clear_changed_flags();
  void refresh_changed_panes();
  void remove_all_channels();
  void select_channel(const char *name);
  void switch_page();
  int is_following();
  void set_following(int flag);
  void clear_selection();
  void change_font(zorv_glyph_font *font);
  void button_font_changed() { layout(); }
  // The current channel when it lies on the shown page, else the first
  // channel of the shown page (which becomes current); nullptr when none.
  // A page button was pressed: entry's page flips, or (nullptr) the page shown.
  void page_button_pressed(channel_entry *entry);

  channel_entry *find_channel(const char *name);
  int count_channels() const;

  void set_visible(bool visible) override;
  void layout() override;
  void regenerate() override;

  // The channels in order of their names, each leading to the next.
  const channel_entry *first_channel() const { return channels.get(); }
  // The channel last made current, on whichever page; nullptr when none.
  const channel_entry *current() const { return current_entry; }
  // Where the text between "chdiv" and "chudiv" goes, nullptr outside it.
  const channel_entry *divert_channel() const { return divert; }
  const channel_entry *all_channel() const { return all_entry; }
  int shown_page() const { return page_shown; }
  // The tab and pane shown while no channel is on the page, and the page
  // toggle at the end of the tab row.
  zorv_channel_tab *blank_tab() const { return empty_tab; }
  zorv_ansi_display *blank_pane() const { return empty_pane; }
  zorv_channel_page_button *page_switch_button() const { return page_switch; }
  const panel_peers &panels_peers() const { return peers; }

 private:
  panel_peers &peers;
  std::unique_ptr<channel_entry> channels;  // the first by name; each owns the next
  channel_entry *current_entry;
  zorv_channel_tab *empty_tab;
  zorv_ansi_display *empty_pane;
  channel_entry *divert;
  channel_entry *all_entry;
  channel_entry *other_current;
  int page_shown;
  zorv_channel_page_button *page_switch;
  int channel_count;
  int refusal_logged;  // the channel cap's refusal was logged since the last clear

  channel_entry *add_channel(const char *name, bool is_all);
  // Sizes and places the tabs of the shown page that fit in the row.
  void place_tabs();
  void place_pane(zorv_ansi_display *pane);
  channel_entry *first_on_page(int page);
  zorv_ansi_display *active_pane();
  void deliver(channel_entry *channel, const char *text, int length);

  // A missing divert channel is logged at most once a second, each kind.
  zorv_repeat_limiter clear_without_divert;
  zorv_repeat_limiter text_without_divert;
};

#endif
