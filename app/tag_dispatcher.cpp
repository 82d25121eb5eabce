// Tags from the game stream, each to the panel, setting or sound it names,
// and the routing of plain text to the current output target.
#include "tag_dispatcher.h"

#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <functional>

#include "ansi_display.h"
#include "debug_log.h"
#include "game_session.h"
#include "main_window.h"
#include "output_window.h"
#include "main_window_links.h"
#include "system_config.h"
#include "tag_receivers.h"
#include "textctrl.h"
#include "vconfig.h"
#include "word_parse.h"

namespace
{
// One tag name and its kind; tag_table maps exact names, button_families only names the prefix
// families for the listing.
struct named_tag
{
  const char *name;
  tag_kind kind;
};

const named_tag tag_table[] = {
    {"login", TAG_LOGIN},       {"map", TAG_MAP},
    {"walkfail", TAG_WALKFAIL}, {"dirs", TAG_DIRS},
    {"areaname", TAG_AREANAME}, {"combat", TAG_COMBAT},
    {"ncombat", TAG_NCOMBAT},   {"uuid", TAG_UUID},
    {"enemyhp", TAG_ENEMYHP},   {"group", TAG_GROUP},
    {"xpp", TAG_XPP},           {"event", TAG_EVENT},
    {"hp", TAG_HP},             {"sound", TAG_SOUND},
    {"bclear", TAG_BCLEAR},     {"window_create", TAG_WINDOW_CREATE},
    {"append", TAG_APPEND},     {"unappend", TAG_UNAPPEND},
    {"chdiv", TAG_CHDIV},       {"chudiv", TAG_CHUDIV},
    {"divert", TAG_DIVERT},     {"undivert", TAG_UNDIVERT},
    {"config", TAG_CONFIG},     {"skystate", TAG_SKYSTATE},
    {"icons", TAG_ICONS},
};

// The button families: a prefix and a number above 0.
const named_tag button_families[] = {{"bf<number>", TAG_FKEY_BUTTON}, {"b<number>", TAG_HINT_BUTTON}};

struct named_event
{
  const char *word;
  tag_event event;
  int first_word;  // 1: the data's first word, any case; 0: the whole data, exactly
};

// colorflash matches the data's first word in any case, so "colorflash red 3" still counts; the
// others match only when the data is that word exactly.
const named_event event_table[] = {
    {"colorflash", EVENT_COLORFLASH, 1},
    {"vcpong", EVENT_VCPONG, 0},
    {"newcreate", EVENT_NEWCREATE, 0},
    {"logoff", EVENT_LOGOFF, 0},
};

// strtol's value of the text, clamped to int.
int number_at(const char *text, const char **end)
{
  // Clamped because strtol yields a long: with a 64-bit long, "3000000000" gives 2147483647
  // instead of a wrapped value. Text with no digits gives 0.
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

int next_word_number(const char **cursor, int *value)
{
  // No word left gives 0 and leaves value and cursor untouched; otherwise the cursor moves past
  // the word's last character, to the separator or the end.
  const char *p = first_word(*cursor);
  if (!p)
    return 0;
  *value = number_at(p, NULL);
  while (*p && !is_word_separator(*p))
    p++;
  *cursor = p;
  return 1;
}
}  // namespace

// The exact table is tried before the button families. "bf12" is an F-key button; "b3" a hint
// button; "bf0" and "bf" fall through to the hint test, where number_at of "f0" or "f" is 0, so
// both are unknown.
tag_kind classify_tag(const char *name)
{
  if (!name)
    return TAG_UNKNOWN;
  for (const named_tag &t : tag_table)
    if (strcmp(name, t.name) == 0)
      return t.kind;
  if (name[0] == 'b' && name[1] == 'f' && number_at(name + 2, NULL) > 0)
    return TAG_FKEY_BUTTON;
  if (name[0] == 'b' && name[1] && number_at(name + 1, NULL) > 0)
    return TAG_HINT_BUTTON;
  return TAG_UNKNOWN;
}

tag_event classify_event(const char *data)
{
  if (!data)
    return EVENT_UNKNOWN;
  for (const named_event &e : event_table)
    if (e.first_word ? same_word(data, e.word) : strcmp(data, e.word) == 0)
      return e.event;
  return EVENT_UNKNOWN;
}

// The --list-tags output: one line per exact tag, the two button families by their pattern, then
// one per event word.
void print_tag_tables(FILE *out)
{
  for (const named_tag &t : tag_table)
    fprintf(out, "tag %s\n", t.name);
  for (const named_tag &t : button_families)
    fprintf(out, "tag %s\n", t.name);
  for (const named_event &e : event_table)
    fprintf(out, "event %s\n", e.word);
}

// Reads up to VITALS_FIELDS numbers in order. Empty data sets field 0 to 0 and returns 0. Data
// that runs out early writes the fields it has and returns 0; only a full list can return 1, when
// any field differs.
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

// Missing numbers become 0, then the slots are sorted largest first before the compare; "5 30"
// stores 30, 5 and zeros after them, and the same numbers in another order count as no change.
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

// The percent is stored as soon as the first word is read, even when no name follows; then the
// result is 0 and has_name stays 0. With a name, a new name returns 1, and otherwise a changed
// percent does.
int parse_enemyhp_tag(zorv_vitals_values *v, const char *data, int *has_name)
{
  *has_name = 0;
  int old_percent = v->enemy_percent;
  const char *p = first_word(data ? data : "");
  if (!p)
    return 0;
  v->enemy_percent = number_at(p, NULL);
  const char *name = next_arg(p);
  if (!name)
    return 0;
  *has_name = 1;
  zorv_text_buffer fresh;
  fresh.set(name);
  if (strcmp(fresh.text, v->enemy_name.text) != 0)
  {
    v->enemy_name.set(fresh.text);
    return 1;
  }
  return v->enemy_percent != old_percent;
}

// The letters of the second word, each counted from 'A', make the mask: "BC" gives (1 << 5) | 2 =
// 34. A one-letter word counts its missing second letter as 'A', so "B" gives 32. No second word,
// or an empty one, gives -1.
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

// Takes the data up to its first newline, at most 5999 characters.
void login_character_name(const char *data, zorv_text_buffer *out)
{
  out->clear();
  for (const char *p = data ? data : ""; *p && *p != '\n' && out->length < 5999; p++)
    out->append_char(*p);
}

namespace
{
// The bar as a whole is shown when any one of its three parts is on.
void show_vitals_as_set(setting_effects &effects)
{
  int enemy = VConfig::GetEnemyHpbarEnable(), exp = VConfig::GetExpDisplay(), hp = VConfig::GetHpbarEnable();
  effects.show_vitals_bar(enemy || exp || hp);
  effects.set_vitals_enemy(enemy);
  effects.set_vitals_exp(exp);
  effects.set_vitals_hp(hp);
}

}  // namespace

void tag_dispatcher::enemy_display(const char *data)
{
  setting_effects &effects = mw.setting_effects_receiver();
  // Empty data, as the ncombat tag sends, clears the enemy: percent -1 and a placeholder name;
  // with the enemy bar enabled it is redrawn, otherwise the enemy part is switched off.
  if (!data || !data[0])
  {
    session.vitals().enemy_percent = -1;
    session.vitals().enemy_name.set("(no enemy)");
    if (VConfig::GetEnemyHpbarEnable())
      mw.panels().status().vitals_bar_repaint();
    else
      effects.set_vitals_enemy(0);
    return;
  }
  int has_name = 0;
  if (parse_enemyhp_tag(&session.vitals(), data, &has_name))
    mw.panels().status().vitals_bar_repaint();
  // Only data with a name can show the bar again, and then only if one of its three parts is on.
  if (has_name)
    effects.show_vitals_bar(VConfig::GetEnemyHpbarEnable() || VConfig::GetHpbarEnable() || VConfig::GetExpDisplay());
}

void tag_dispatcher::dirs_tag(const char *data)
{
  const char *first = first_word(data);
  // The first word switches every direction button on or off; anything else is logged, at a
  // limited rate. The exit mask below is applied either way when a second word is present.
  if (first && word_equal_nocase(first, "on"))
    mw.panels().automap().direction_buttons_enable_all(1);
  else if (first && word_equal_nocase(first, "off"))
    mw.panels().automap().direction_buttons_enable_all(0);
  else if (zorv_log_verbose())
    zorv_client_debug_log_limited(&bad_dirs_logged, "Warning in zorv_mw::process_tagged_data(), bad dirs string '%s'.\n",
                                  data);
  int mask = dirs_exit_mask(data);
  if (mask < 0)
    return;
  mw.panels().automap().direction_buttons_set_exits(mask);
  mw.panels().automap().automap_renderer_set_exit_mask(mask);
}

void tag_dispatcher::route_received_text(const char *run, int length)
{
  if (!run || length <= 0)
    return;
  zorv_ansi_display *main = mw.panels().main_output();
  // Without a channel divert, text goes to the session's output target, or to the main output when
  // there is no target.
  if (!session.channel_divert_active())
  {
    zorv_ansi_display *target = session.output_target() ? session.output_target() : main;
    if (target)
      target->process_text(run, length);
    return;
  }
  mw.panels().chat().channel_window_process_text(run, length);
  // Diverted text always reaches the channel window, and also the main output when the channel
  // window is off or set to duplicate.
  if ((!VConfig::GetChannelWindowEnable() || VConfig::GetChannelWindowDupe()) && main)
    main->process_text(run, length);
}

namespace
{
// The view is at the end already: scrolling there again would only set the
// scroll bar once more.
int shows_end(zorv_ansi_display *display)
{
  const zorv_scrollback_model &m = display->textctrl->model;
  // A top-anchored view ends one page before the last line: current_line 99 with 20 visible lines
  // gives 80.
  int end = m.top_anchored ? m.current_line + 1 - m.get_visible_line_count() : m.current_line;
  return m.view_line == end;
}
}  // namespace

void tag_dispatcher::redraw_display(zorv_ansi_display *display)
{
  if (!display)
    return;
  // While the session is parsing, the main output is only flagged, so one redraw covers the whole
  // piece; any other display redraws now.
  if (session.parsing() && display == mw.panels().main_output())
    display->text.text_pending_refresh = 1;
  else
    display->refresh_text();
}

void tag_dispatcher::popup_not_found()
{
  // The target is reset before the message, so the apology reaches the main output and not a
  // missing popup.
  session.set_output_target(mw.panels().main_output());
  zorv_ansi_display *main = mw.panels().main_output();
  if (main)
    main->reset_colors();
  mw.say("\n");
  mw.say("Sorry, no popup window by that name has been defined.\n");
  mw.say("\n");
  redraw_display(main);
}

void tag_dispatcher::login_flow(const char *data)
{
  if (data && data[0])
  {
    zorv_text_buffer name;
    login_character_name(data, &name);
    zorv_text_buffer title;
    title.append("Brenmoor - Player ");
    title.append(name.text);
    // The title waits for the next tick; the character name is all the data before its first
    // newline.
    mw.deferred().set_title_soon(title.text);
    // The record is in force at once; what it shows waits for the tick,
    // so a run of logins costs one application of the last one.
    mw.settings_store().login_select_record(name.text);
    mw.deferred().apply_record_soon();
  }
  // The rest runs even for an empty login: playing state, automap, status bar, sky view and vitals
  // bar as the settings say, then a layout and a status report for the next tick.
  session.set_game_state(GAME_STATE_PLAYING);
  mw.panels().input().input_line_select_history_set(2);
  mw.show_automap();
  mw.panels().chat().fkey_manager_set_active(1);
  mw.setting_effects_receiver().show_status_bar(VConfig::GetStatusBar());
  mw.setting_effects_receiver().show_sky_view(VConfig::GetSkyBar());
  show_vitals_as_set(mw.setting_effects_receiver());
  session.leave_password_mode();
  mw.layout_panels();
  mw.Refresh(true);
  session.set_status_report_pending(1);
}

void tag_dispatcher::event_tag(const char *data)
{
  switch (classify_event(data))
  {
    case EVENT_COLORFLASH:
      if (VConfig::GetColorflashEnable())
      {
        const char *rest = next_arg(data);
        // The colorflash goes to the current output target, with whatever follows the first word;
        // a null target is ignored further down.
        textctrl_parse_colorflash(session.output_target(), rest ? rest : "");
      }
      break;
    case EVENT_VCPONG:
      mw.timers().ping_reply();
      break;
    case EVENT_NEWCREATE:
      session.set_game_state(GAME_STATE_CREATING);
      break;
    case EVENT_LOGOFF:
      session.set_game_state(GAME_STATE_LOGGING_OFF);
      break;
    default:
      if (zorv_log_verbose())
        zorv_client_debug_log_limited(&unhandled_event_logged,
                                      "Warning in zorv_mw::process_tagged_data(), got unhandled event '%s'.\n", data);
  }
}

void tag_dispatcher::popup_target(const char *data, int divert)
{
  zorv_ansi_display *display = mw.panels().status().popup_manager_find_display(data);
  // An unknown popup name resets the target to the main output and tells the player.
  if (!display)
  {
    popup_not_found();
    return;
  }
  session.set_output_target(display);
  // divert clears the popup and holds back its drawing until undivert; append adds to what it
  // already shows.
  if (divert)
  {
    display->suspend_updates();
    display->clear();
  }
}

void tag_dispatcher::end_popup_target(int undivert)
{
  zorv_ansi_display *target = session.output_target();
  zorv_ansi_display *main = mw.panels().main_output();
  // A held-back display gets the scroll position of its refreshed view and keeps it across the
  // resume.
  if (target && undivert && target->text.suspended)
  {
    // The scroll bar must be current before its position is taken.
    target->refresh_text();
    int position = target->get_scroll_position();
    target->resume_updates();
    target->set_scroll_position(position);
  }
  else if (target)
  {
    // Nothing was held back: the view stays where it is (undivert) or
    // follows the end (unappend), and the redraw of the main output waits
    // for the end of the piece.
    redraw_display(target);
    if (undivert)
      target->resume_updates();
    else if (!shows_end(target))
      target->scroll_to_bottom();
  }
  // Either way, text after the end tag goes to the main output again.
  session.set_output_target(main);
}

void tag_dispatcher::process_tagged_data(const char *name, const char *data, int length)
{
  if (!name)
    return;
  // A null data pointer is read as empty, so every handler below gets a string.
  if (!data)
    data = "";
  switch (classify_tag(name))
  {
    case TAG_LOGIN: login_flow(data); break;
    case TAG_MAP: mw.panels().automap().automap_renderer_handle_socket_data(data, length); break;
    case TAG_WALKFAIL: mw.panels().automap().automap_renderer_process_walkfail(data, length); break;
    case TAG_DIRS: dirs_tag(data); break;
    case TAG_AREANAME: mw.panels().automap().automap_window_set_area_name(data); break;
    case TAG_COMBAT: mw.panels().automap().automap_window_set_combat(1); break;
    case TAG_NCOMBAT:
      mw.panels().automap().automap_window_set_combat(0);
      enemy_display("");
      break;
    case TAG_UUID:
      // The configuration is saved only when set_uuid reports that it stored a value.
      if (set_uuid(data))
        mw.deferred().request_config_save();
      break;
    case TAG_ENEMYHP: enemy_display(data); break;
    case TAG_GROUP:
      if (mw.panels().status().group_display_parse_update(data))
      {
        mw.deferred().group_dock_soon();
        mw.layout_panels();
      }
      break;
    case TAG_XPP:
      if (parse_xpp_tag(&session.vitals(), data) && VConfig::GetExpDisplay())
        mw.panels().status().vitals_bar_repaint();
      break;
    case TAG_EVENT: event_tag(data); break;
    case TAG_HP:
      if (parse_hp_tag(&session.vitals(), data))
        mw.panels().status().vitals_bar_repaint();
      break;
    case TAG_SOUND:
      // Sound tags are dropped while system audio is off in the settings.
      if (VConfig::GetSystemAudio())
        soundpack_parse_audio_tag(data);
      break;
    case TAG_BCLEAR: mw.panels().chat().hint_buttons_clear_all(); break;
    case TAG_WINDOW_CREATE: mw.panels().status().popup_manager_create_window(data); break;
    case TAG_APPEND: popup_target(data, 0); break;
    case TAG_UNAPPEND: end_popup_target(0); break;
    case TAG_CHDIV:
      mw.panels().chat().channel_window_set_divert_channel(data);
      session.set_channel_divert_active(1);
      break;
    case TAG_CHUDIV:
      mw.panels().chat().channel_window_stop_divert();
      session.set_channel_divert_active(0);
      break;
    case TAG_DIVERT: popup_target(data, 1); break;
    case TAG_UNDIVERT: end_popup_target(1); break;
    case TAG_CONFIG: mw.config_cmd_process(data); break;
    case TAG_SKYSTATE: mw.panels().status().status_bar_update_sky_display(data); break;
    case TAG_ICONS: mw.panels().status().status_bar_set_status_icons(data); break;
    case TAG_FKEY_BUTTON: mw.panels().chat().fkey_manager_setup_button(name, data); break;
    case TAG_HINT_BUTTON: mw.panels().chat().hint_buttons_setup_button(name, data); break;
    default:
      // Unknown tags are logged at a limited rate and otherwise ignored.
      if (zorv_log_verbose())
        zorv_client_debug_log_limited(&unhandled_tag_logged,
                                      "Warning in zorv_mw::process_tagged_data(), no handler for tag '%s'.\n", name);
  }
}

void textctrl_parse_colorflash(zorv_ansi_display *display, const char *data)
{
  // A null display is ignored, so a session with no output target is not an error.
  if (display)
    display->textctrl->parse_colorflash(data);
}
