#ifndef APP_TAG_DISPATCHER_H
#define APP_TAG_DISPATCHER_H

#include <stdio.h>

#include "debug_log.h"
#include "settings_view.h"
#include "tag_receivers.h"
#include "text_buffer.h"
#include "vitals_values.h"

// What a tag name asks for; the dispatcher's table in its order. The tags
// that only hand their data to one panel are not here: they are rows of
// that panel's side (panel_tags.h).
enum tag_kind
{
  TAG_LOGIN,
  TAG_DIRS,
  TAG_COMBAT,
  TAG_NCOMBAT,
  TAG_UUID,
  TAG_ENEMYHP,
  TAG_GROUP,
  TAG_XPP,
  TAG_EVENT,
  TAG_HP,
  TAG_SOUND,
  TAG_WINDOW_CREATE,
  TAG_APPEND,
  TAG_UNAPPEND,
  TAG_CHDIV,
  TAG_CHUDIV,
  TAG_DIVERT,
  TAG_UNDIVERT,
  TAG_CONFIG,
  TAG_FKEY_BUTTON,
  TAG_HINT_BUTTON,
  TAG_UNKNOWN
};

// Names compare exactly (case and all).
tag_kind classify_tag(const char *name);

enum tag_event
{
  EVENT_COLORFLASH,
  EVENT_VCPONG,
  EVENT_NEWCREATE,
  EVENT_LOGOFF,
  EVENT_UNKNOWN
};
tag_event classify_event(const char *data);

// The dispatcher's tables as the game may name them, one a line: "tag
// NAME" for every tag name, the panel sides' rows with them (the two button
// families as "tag bf<number>" and "tag b<number>"), and "event WORD" for
// every event word. A whole
// program's test takes them from here, so a tag added to the tables is
// covered by what holds for every tag.
void print_tag_tables(FILE *out);

// "hp": 1 when all six were read and one of them changed (repaint).
int parse_hp_tag(zorv_vitals_values *v, const char *data);
// "xpp": 1 when any slot changed.
int parse_xpp_tag(zorv_vitals_values *v, const char *data);
// "enemyhp" with data: 1 to repaint; *has_name is 0 when only a percent came.
int parse_enemyhp_tag(zorv_vitals_values *v, const char *data, int *has_name);
// "dirs": the exit mask from the second word, -1 without one.
int dirs_exit_mask(const char *data);
// The character name of a "login" tag: the data up to its first newline.
void login_character_name(const char *data, zorv_text_buffer *out);

class routing_state;
class zorv_ansi_display;

// Each tag of the game stream to the panel, setting or sound it names, and
// plain text to the output it is routed to. Given the game session's
// routing state (game state, figures, output target, divert), which it keeps,
// and the receivers, each side by the part that does its work, and the
// settings in force, which it reads; the session hands it what the stream
// parser finds.
class tag_dispatcher
{
 public:
  tag_dispatcher(const tag_receivers &receivers, routing_state &routing, const settings_view &settings)
      : receivers(receivers), routing(routing), settings(settings)
  {
  }
  tag_dispatcher(const tag_dispatcher &) = delete;
  tag_dispatcher &operator=(const tag_dispatcher &) = delete;
  void process_tagged_data(const char *name, const char *data, int length);
  void route_received_text(const char *run, int length);
  // An "append" or "divert" named no popup: back to the main output.
  void popup_not_found();

 private:
  tag_receivers receivers;
  routing_state &routing;
  const settings_view &settings;
  // Warnings the game can bring once per tag: one a second of each kind.
  zorv_repeat_limiter bad_dirs_logged;
  zorv_repeat_limiter unhandled_event_logged;
  zorv_repeat_limiter unhandled_tag_logged;

  void login_flow(const char *data);
  void event_tag(const char *data);
  void popup_target(const char *data, int divert);
  void end_popup_target(int undivert);
  void enemy_display(const char *data);
  void dirs_tag(const char *data);
  // Redraws the display now, or the main output at the end of the piece
  // being parsed.
  void redraw_display(zorv_ansi_display *display);
};

#endif
