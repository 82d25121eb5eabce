// Tags from the game stream, each to the panel, setting or sound it names,
// and the routing of plain text to the current output target.
#include "tag_dispatcher.h"

#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <functional>

#include "debug_log.h"
#include "automap_panels.h"
#include "chat_panels.h"
#include "client_output.h"
#include "game_session.h"
#include "status_panels.h"
#include "system_config.h"
#include "tag_receivers.h"
#include "word_parse.h"

namespace
{
// Maps one exact tag name to its kind; classify_tag compares with strcmp, so the match is
// case-sensitive.
struct named_tag
{
  const char *name;
  tag_kind kind;
};

// Searched in order before the button families, so an exact name here always wins over a
// "b<number>" reading of it.
const named_tag tag_table[] = {
    {"login", TAG_LOGIN},       {"dirs", TAG_DIRS},
    {"combat", TAG_COMBAT},     {"ncombat", TAG_NCOMBAT},
    {"uuid", TAG_UUID},         {"enemyhp", TAG_ENEMYHP},
    {"group", TAG_GROUP},       {"xpp", TAG_XPP},
    {"event", TAG_EVENT},       {"hp", TAG_HP},
    {"sound", TAG_SOUND},       {"window_create", TAG_WINDOW_CREATE},
    {"append", TAG_APPEND},     {"unappend", TAG_UNAPPEND},
    {"chdiv", TAG_CHDIV},       {"chudiv", TAG_CHUDIV},
    {"divert", TAG_DIVERT},     {"undivert", TAG_UNDIVERT},
    {"config", TAG_CONFIG},
};

// The button families: a prefix and a number above 0.
const named_tag button_families[] = {{"bf<number>", TAG_FKEY_BUTTON}, {"b<number>", TAG_HINT_BUTTON}};

// Maps an event word to its kind; first_word chooses how the data is matched.
struct named_event
{
  const char *word;
  tag_event event;
  int first_word;  // 1: the data's first word, any case; 0: the whole data, exactly
};

// "colorflash" matches as the first word of longer data (e.g. "ColorFlash red"). The other entries
// must be the whole data, so "vcpong " with a trailing space is EVENT_UNKNOWN.
const named_event event_table[] = {
    {"colorflash", EVENT_COLORFLASH, 1},
    {"vcpong", EVENT_VCPONG, 0},
    {"newcreate", EVENT_NEWCREATE, 0},
    {"logoff", EVENT_LOGOFF, 0},
};

// strtol's value of the text, clamped to int.
int number_at(const char *text, const char **end)
{
  // strtol skips leading blanks and gives 0 when no digits follow. Where long is wider than int,
  // the checks below clamp the result instead of letting the cast wrap.
  char *stop;
  long value = strtol(text, &stop, 10);
  if (end)
    *end = stop;
  if (value > 2147483647L)
    return 2147483647;
  if (value < -2147483647L - 1)
    return -2147483647 - 1;
  return (int)value;
}

// Returns 0 only when no word is left. Otherwise the word's leading number goes to value (0 for a
// word with no digits, 12 for "12abc") and cursor moves past the word, so repeated calls read the
// words in order.
int next_word_number(const char **cursor, int *value)
{
  const char *p = first_word(*cursor);
  if (!p)
    return 0;
  *value = number_at(p, nullptr);
  while (*p && !is_word_separator(*p))
    p++;
  *cursor = p;
  return 1;
}
}  // namespace

// Exact names come first, then "bf<number>", then "b<number>". The name[1] test keeps the reads
// inside the string. A trailing suffix is ignored: "b3x" is a hint button because number_at stops
// at 'x'. "bf0" and "b0" are TAG_UNKNOWN because the number must be above 0.
tag_kind classify_tag(const char *name)
{
  if (!name)
    return TAG_UNKNOWN;
  for (const named_tag &t : tag_table)
    if (strcmp(name, t.name) == 0)
      return t.kind;
  if (name[0] == 'b' && name[1] == 'f' && number_at(name + 2, nullptr) > 0)
    return TAG_FKEY_BUTTON;
  if (name[0] == 'b' && name[1] && number_at(name + 1, nullptr) > 0)
    return TAG_HINT_BUTTON;
  return TAG_UNKNOWN;
}

// The first table entry that matches decides; null data is EVENT_UNKNOWN.
tag_event classify_event(const char *data)
{
  if (!data)
    return EVENT_UNKNOWN;
  for (const named_event &e : event_table)
    if (e.first_word ? same_word(data, e.word) : strcmp(data, e.word) == 0)
      return e.event;
  return EVENT_UNKNOWN;
}

// Prints one line per name: the fixed tags, the two button patterns, each panel side's own tags,
// then the event words.
void print_tag_tables(FILE *out)
{
  for (const named_tag &t : tag_table)
    fprintf(out, "tag %s\n", t.name);
  for (const named_tag &t : button_families)
    fprintf(out, "tag %s\n", t.name);
  automap_panels::print_tags(out);
  status_panels::print_tags(out);
  chat_panels::print_tags(out);
  for (const named_event &e : event_table)
    fprintf(out, "event %s\n", e.word);
}

// Fields are filled in order from the data's words. Reading stops at the first missing word, and
// later fields keep their old values.
int parse_hp_tag(zorv_vitals_values *v, const char *data)
{
  const char *cursor = data ? data : "";
  int changed = 0;
  for (int i = 0; i < VITALS_FIELDS; i++)
  {
    int value = 0;
    int got = next_word_number(&cursor, &value);
    // Empty data still sets the health, to 0.
    if (got || i == 0)
    {
      if (v->vitals[i] != value)
        changed = 1;
      v->vitals[i] = value;
    }
    if (!got)
      return 0;
  }
  return changed;
}

// Missing slots read as 0. The values are sorted from highest to lowest before they are stored, so
// "5 20" stores 20 ahead of 5. The change test compares every slot.
int parse_xpp_tag(zorv_vitals_values *v, const char *data)
{
  const char *cursor = data ? data : "";
  int values[XP_SLOTS];
  for (int i = 0; i < XP_SLOTS; i++)
    if (!next_word_number(&cursor, &values[i]))
      values[i] = 0;
  std::sort(values, values + XP_SLOTS, std::greater<int>());
  int changed = memcmp(values, v->xp, sizeof(values)) != 0;
  memcpy(v->xp, values, sizeof(values));
  return changed;
}

// The percent is stored from the first word even when no name follows, but then 0 is returned.
// With a name, 1 means the name or the percent differs from before.
int parse_enemyhp_tag(zorv_vitals_values *v, const char *data, int *has_name)
{
  *has_name = 0;
  int old_percent = v->enemy_percent;
  const char *p = first_word(data ? data : "");
  if (!p)
    return 0;
  v->enemy_percent = number_at(p, nullptr);
  const char *name = next_arg(p);
  if (!name)
    return 0;
  *has_name = 1;
  // The name is copied into a buffer before it is compared, so the comparison and the stored name
  // use the same text.
  zorv_text_buffer fresh;
  fresh.set(name);
  if (strcmp(fresh.text(), v->enemy_name.text()) != 0)
  {
    v->enemy_name.set(fresh.text());
    return 1;
  }
  return v->enemy_percent != old_percent;
}

// The second word's first two characters are base-'A' digits of five bits each: "on BC" gives (1
// << 5) | 2 = 34. A missing second character counts as 'A'. With no second word the result is -1.
int dirs_exit_mask(const char *data)
{
  const char *second = next_arg(data ? data : "");
  if (!second || !second[0])
    return -1;
  int c0 = (unsigned char)second[0];
  int c1 = second[1] && !is_word_separator(second[1]) ? (unsigned char)second[1] : 'A';
  // Ten exit bits; anything the game sends beyond them is dropped.
  return (int)((((unsigned)(c0 - 'A')) << 5 | (unsigned)(c1 - 'A')) & 0x3FFu);
}

// Copies only up to the first newline, and at most 5999 characters.
void login_character_name(const char *data, zorv_text_buffer *out)
{
  out->clear();
  for (const char *p = data ? data : ""; *p && *p != '\n' && out->length() < 5999; p++)
    out->append_char(*p);
}

// Empty data means there is no enemy: the percent becomes -1 and the placeholder name is shown.
// The enemy part is hidden only when its bar is disabled. The ncombat tag comes here with "".
void tag_dispatcher::enemy_display(const char *data)
{
  if (!data || !data[0])
  {
    routing.vitals().enemy_percent = -1;
    routing.vitals().enemy_name.set("(no enemy)");
    if (settings.enemy_hpbar_enable())
      receivers.status.vitals_changed();
    else
      receivers.status.show_vitals_enemy(0);
    return;
  }
  int has_name = 0;
  if (parse_enemyhp_tag(&routing.vitals(), data, &has_name))
    receivers.status.vitals_changed();
  // The bar's visibility is set only when a name came with the data. A percent alone just updates
  // the figures.
  if (has_name)
    receivers.status.show_vitals_bar(settings.enemy_hpbar_enable() || settings.hpbar_enable() ||
                                     settings.exp_display());
}

// The "on" and "off" words are case-insensitive. Whatever the first word is, the exits are still
// sent whenever a second word exists.
void tag_dispatcher::dirs_tag(const char *data)
{
  const char *first = first_word(data);
  if (first && word_equal_nocase(first, "on"))
    receivers.map.direction_buttons_enable(1);
  else if (first && word_equal_nocase(first, "off"))
    receivers.map.direction_buttons_enable(0);
  else if (zorv_log_verbose())
    zorv_client_debug_log_limited(&bad_dirs_logged,
                                  "Warning in tag_dispatcher::process_tagged_data(), bad dirs string '%s'.\n", data);
  int mask = dirs_exit_mask(data);
  if (mask < 0)
    return;
  receivers.map.exits(mask);
}

// With no divert, text goes to the popup target or else the main output. During a divert it goes
// to the channel window, and also to the main output when the channel window is off or set to
// duplicate.
void tag_dispatcher::route_received_text(const char *run, int length)
{
  if (!run || length <= 0)
    return;
  zorv_ansi_display *main = receivers.displays.main_output();
  if (!routing.channel_divert_active())
  {
    zorv_ansi_display *target = routing.output_target() ? routing.output_target() : main;
    if (target)
      receivers.displays.text_to(target, run, length);
    return;
  }
  receivers.chat.channel_text(run, length);
  if ((!settings.channel_window_enable() || settings.channel_window_dupe()) && main)
    receivers.displays.text_to(main, run, length);
}

// While a piece is being parsed, the main output's refresh waits for the end of the piece, so
// several tags cause one redraw. Other displays refresh at once.
void tag_dispatcher::redraw_display(zorv_ansi_display *display)
{
  if (!display)
    return;
  if (routing.parsing() && display == receivers.displays.main_output())
    receivers.displays.refresh_after_piece(display);
  else
    receivers.displays.refresh(display);
}

// Sends the target back to the main output so that the following text does not go to a popup that
// does not exist.
void tag_dispatcher::popup_not_found()
{
  zorv_ansi_display *main = receivers.displays.main_output();
  routing.set_output_target(main);
  if (main)
    receivers.displays.reset_colors(main);
  receivers.output.say("\n");
  receivers.output.say("Sorry, no popup window by that name has been defined.\n");
  receivers.output.say("\n");
  redraw_display(main);
}

// The game state becomes playing before the panels change, and the status report is only flagged
// here, to be sent on a later tick.
void tag_dispatcher::login_flow(const char *data)
{
  if (data && data[0])
  {
    zorv_text_buffer name;
    login_character_name(data, &name);
    receivers.window.character_named(name.text());
  }
  routing.set_game_state(GAME_STATE_PLAYING);
  routing.leave_password_mode();
  receivers.window.show_playing_panels();
  routing.set_status_report_pending(1);
}

// Colorflash passes on the words after its first word, or "" when there are none.
void tag_dispatcher::event_tag(const char *data)
{
  switch (classify_event(data))
  {
    case EVENT_COLORFLASH:
      if (settings.colorflash_enable())
      {
        const char *rest = next_arg(data);
        receivers.displays.colorflash(routing.output_target(), rest ? rest : "");
      }
      break;
    case EVENT_VCPONG:
      receivers.ping.ping_reply();
      break;
    case EVENT_NEWCREATE:
      routing.set_game_state(GAME_STATE_CREATING);
      break;
    case EVENT_LOGOFF:
      routing.set_game_state(GAME_STATE_LOGGING_OFF);
      break;
    default:
      if (zorv_log_verbose())
        zorv_client_debug_log_limited(&unhandled_event_logged,
                                      "Warning in tag_dispatcher::process_tagged_data(), got unhandled event '%s'.\n",
                                      data);
  }
}

// Divert (1) holds the popup and clears it. Append (0) adds to the popup's existing text.
void tag_dispatcher::popup_target(const char *data, int divert)
{
  zorv_ansi_display *display = receivers.status.find_popup(data);
  if (!display)
  {
    popup_not_found();
    return;
  }
  routing.set_output_target(display);
  if (divert)
    receivers.displays.hold_and_clear(display);
}

// The target always returns to the main output, even when no popup was active (target null).
void tag_dispatcher::end_popup_target(int undivert)
{
  zorv_ansi_display *target = routing.output_target();
  zorv_ansi_display *main = receivers.displays.main_output();
  if (target && undivert && receivers.displays.is_held(target))
    receivers.displays.release_in_place(target);
  else if (target)
  {
    // Nothing was held back: the view stays where it is (undivert) or
    // follows the end (unappend), and the redraw of the main output waits
    // for the end of the piece.
    redraw_display(target);
    if (undivert)
      receivers.displays.release(target);
    else
      receivers.displays.follow_end(target);
  }
  routing.set_output_target(main);
}

// Null data becomes "" so that every handler can read it. length is used only by the panels' own
// tags.
void tag_dispatcher::process_tagged_data(const char *name, const char *data, int length)
{
  if (!name)
    return;
  if (!data)
    data = "";
  switch (classify_tag(name))
  {
    case TAG_LOGIN: login_flow(data); break;
    case TAG_DIRS: dirs_tag(data); break;
    case TAG_COMBAT: receivers.map.combat(1); break;
    case TAG_NCOMBAT:
      receivers.map.combat(0);
      enemy_display("");
      break;
    case TAG_UUID:
      if (set_uuid(data))
        receivers.saves.request_config_save();
      break;
    case TAG_ENEMYHP: enemy_display(data); break;
    case TAG_GROUP: receivers.window.group_update(data); break;
    case TAG_XPP:
      if (parse_xpp_tag(&routing.vitals(), data) && settings.exp_display())
        receivers.status.vitals_changed();
      break;
    case TAG_EVENT: event_tag(data); break;
    case TAG_HP:
      if (parse_hp_tag(&routing.vitals(), data))
        receivers.status.vitals_changed();
      break;
    case TAG_SOUND:
      if (settings.system_audio())
        receivers.audio.sound(data);
      break;
    case TAG_WINDOW_CREATE: receivers.status.create_popup(data); break;
    case TAG_APPEND: popup_target(data, 0); break;
    case TAG_UNAPPEND: end_popup_target(0); break;
    // The chat side starts the divert before the flag is set, so text routed after this tag goes
    // to the channel window.
    case TAG_CHDIV:
      receivers.chat.start_channel_divert(data);
      routing.set_channel_divert_active(1);
      break;
    case TAG_CHUDIV:
      receivers.chat.stop_channel_divert();
      routing.set_channel_divert_active(0);
      break;
    case TAG_DIVERT: popup_target(data, 1); break;
    case TAG_UNDIVERT: end_popup_target(1); break;
    case TAG_CONFIG: receivers.config.config_cmd_process(data); break;
    case TAG_FKEY_BUTTON: receivers.chat.fkey_button(name, data); break;
    case TAG_HINT_BUTTON: receivers.chat.hint_button(name, data); break;
    // The first side that claims the tag stops the search; the order is map, status, then chat.
    default:
      // The tags that only hand their data to a panel are its side's rows.
      if (receivers.map.panel_tag(name, data, length) || receivers.status.panel_tag(name, data, length) ||
          receivers.chat.panel_tag(name, data, length))
        break;
      if (zorv_log_verbose())
        zorv_client_debug_log_limited(&unhandled_tag_logged,
                                      "Warning in tag_dispatcher::process_tagged_data(), no handler for tag '%s'.\n",
                                      name);
  }
}
