#ifndef PANELS_CHANNEL_TAB_H
#define PANELS_CHANNEL_TAB_H

#include "ansi_display.h"
#include "buttons.h"

class zorv_channel_window;
struct channel_entry;

// The small button that moves a channel to the other page, or (without a
// channel) the toggle at the end of the tab row that flips the page shown.
class zorv_channel_page_button : public zorv_text_button
{
 public:
  zorv_channel_page_button(wxWindow *parent, zorv_channel_window *owner, channel_entry *entry);
  void regenerate() override;
  void mouse_event_handler(wxMouseEvent &event);

 private:
  channel_entry *entry;  // the channel moved, nullptr for the page toggle
  zorv_channel_window *owner;
  wxDECLARE_EVENT_TABLE();
};

// The tab of one channel: state 0 when current, 1 when unread, 2 when read.
class zorv_channel_tab : public zorv_text_button
{
 public:
  zorv_channel_tab(wxWindow *parent, zorv_channel_window *owner, channel_entry *entry);

  void set_unread(bool flag);
  void set_current(bool flag);
  bool is_unread() const { return unread; }
  void set_position_and_size(int x, int y, int w, int h) override;
  void set_size(int w, int h) override;
  void regenerate() override;
  void mouse_event_handler(wxMouseEvent &event);
  // The button that moves the tab's channel to the other page.
  zorv_channel_page_button *page_button() const { return page_mover; }

 private:
  void apply_state();
  zorv_channel_page_button *page_mover;
  zorv_channel_window *owner;
  bool unread;
  bool current;
  wxDECLARE_EVENT_TABLE();
};

// One channel's text: a display whose frame opens under its tab.
class zorv_channel_pane : public zorv_ansi_display
{
 public:
  zorv_channel_pane(panel_peers &peers, wxWindow *parent, const wxString &name, zorv_channel_tab *tab);
  void draw(zorv_bitmap &surface) override;

 private:
  zorv_channel_tab *tab;  // the frame opens under it
};

#endif
