#ifndef APP_TAG_RECEIVERS_H
#define APP_TAG_RECEIVERS_H

class zorv_ansi_display;

// Colour flash of a display's text.
void textctrl_parse_colorflash(zorv_ansi_display *display, const char *data);
// Soundpack.
void soundpack_parse_audio_tag(const char *data);

// Where the tags of the game stream land outside the game session's own
// state: the panels, the displays text is routed to, the character record,
// sound and the settings' effects. The tag dispatcher decides what a tag
// means; a receiver only does it. The window's side is window_game_host; a
// test gives a recording one. Displays are handles the dispatcher passes
// back and never looks into.
class tag_receivers
{
 public:
  virtual ~tag_receivers() = default;

  // ---- Text and the displays it goes to ----
  // NULL before the main output exists.
  virtual zorv_ansi_display *main_output() = 0;
  virtual void text_to(zorv_ansi_display *display, const char *run, int length) = 0;
  // The channel window's share of a diverted run.
  virtual void channel_text(const char *run, int length) = 0;
  virtual void say(const char *text) = 0;
  virtual void reset_colors(zorv_ansi_display *display) = 0;
  virtual void refresh(zorv_ansi_display *display) = 0;
  // The display is drawn once the received piece has been read.
  virtual void refresh_after_piece(zorv_ansi_display *display) = 0;
  // The popup window of that name's display; NULL: none.
  virtual zorv_ansi_display *find_popup(const char *name) = 0;
  virtual void create_popup(const char *data) = 0;
  // Divert: the display stops drawing and empties.
  virtual void hold_and_clear(zorv_ansi_display *display) = 0;
  virtual int is_held(zorv_ansi_display *display) = 0;
  // Undivert of a held display: drawn again where its view was.
  virtual void release_in_place(zorv_ansi_display *display) = 0;
  virtual void release(zorv_ansi_display *display) = 0;
  // The view goes to the end unless it is there already.
  virtual void follow_end(zorv_ansi_display *display) = 0;
  virtual void colorflash(zorv_ansi_display *display, const char *data) = 0;
  virtual void channel_divert(const char *channel) = 0;
  virtual void channel_undivert() = 0;

  // ---- Login ----
  // The character the game logged in: the title and the record to use.
  virtual void character_named(const char *name) = 0;
  // The panels of a player in the game, as the settings show them.
  virtual void show_playing_panels() = 0;

  // ---- The automap and the direction pad ----
  virtual void automap_data(const char *data, int length) = 0;
  virtual void automap_walkfail(const char *data, int length) = 0;
  virtual void area_name(const char *name) = 0;
  virtual void combat(int on) = 0;
  virtual void direction_buttons_enable(int on) = 0;
  virtual void exits(int mask) = 0;

  // ---- The status panels ----
  // The figures of the vitals bar changed.
  virtual void vitals_changed() = 0;
  // The vitals bar shown or hidden, and its enemy part on or off.
  virtual void show_vitals_bar(int on) = 0;
  virtual void show_vitals_enemy(int on) = 0;
  virtual void group_update(const char *data) = 0;
  virtual void sky_state(const char *data) = 0;
  virtual void status_icons(const char *data) = 0;

  // ---- Buttons ----
  virtual void clear_hint_buttons() = 0;
  virtual void hint_button(const char *name, const char *data) = 0;
  virtual void fkey_button(const char *name, const char *data) = 0;

  // ---- The rest ----
  virtual void sound(const char *data) = 0;
  virtual void ping_reply() = 0;
  virtual void config_command(const char *data) = 0;
  // The client's identity changed: the configuration is saved soon.
  virtual void identity_changed() = 0;
};

#endif
