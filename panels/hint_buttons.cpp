/*
 * Runs the column of hint buttons. Each "b" tag's payload sets one button's label from its first
 * line and its command from the rest, and a payload without a command disables the button. The
 * shown buttons are then laid out again in order, with disabled ones hidden and leaving a gap. A
 * click sends the command as a game line when the game set it, and as a client line for the
 * client's own Connect and Quit.
 */
#include "hint_buttons.h"

#include <stdlib.h>
#include <string.h>

#include <wx/event.h>

#include "debug_log.h"
#include "panel_peers.h"

// The label's line is at most this long before the button cuts it again.
#define HINT_LABEL_LINE_SIZE 6000

wxBEGIN_EVENT_TABLE(zorv_hint_button, zorv_command_button)
  EVT_BUTTON(wxID_ANY, zorv_hint_button::hint_click_handler)
wxEND_EVENT_TABLE()

zorv_hint_button::zorv_hint_button(panel_peers &peers, wxWindow *parent) : zorv_command_button(peers, parent), from_game(1)
{
}

// enabled sets both the enabled state and lit; from_game matters only for the next click.
void zorv_hint_button::show_command(const char *new_label, const char *new_command, int enabled, int game)
{
  from_game = game;
  setup_button(new_label, new_command, enabled);
  set_lit(enabled);
}

void zorv_hint_button::hint_click_handler(wxCommandEvent &event)
{
  (void)event;
  // A disabled button or an empty command sends nothing; clicked_away runs in every case.
  if (state() != BUTTON_STATE_DISABLED && command()[0])
  {
    if (from_game)
      peers().commands->send_game_line(command(), 1);
    else
      peers().commands->send_client_line(command(), 1);
  }
  clicked_away(peers(), this);
}

int hint_tag_button_number(const char *tag_name, long *bogus)
{
  char *end = nullptr;
  // The number starts after the tag's first character. A number in 1..12 followed by 't' gives 0,
  // so "b2t" is ignored, while 0 or anything past 12 is bogus.
  long n = (tag_name && tag_name[0]) ? strtol(tag_name + 1, &end, 10) : 0;
  if (n >= 1 && n <= HINT_BUTTON_COUNT)
    return (end && *end == 't') ? 0 : (int)n;
  if (bogus)
    *bogus = n;
  return -1;
}

zorv_hint_buttons::zorv_hint_buttons(panel_peers &peers, wxWindow *parent) : zorv_panel_group(parent)
{
  for (int i = 0; i < HINT_BUTTON_COUNT; i++)
  {
    buttons[i] = new zorv_hint_button(peers, parent);
    buttons[i]->Show(false);
  }
}

// The buttons are children of the parent window, which destroys them.
zorv_hint_buttons::~zorv_hint_buttons() {}

void zorv_hint_buttons::setup_button(const char *tag_name, const char *text)
{
  long bogus = 0;
  int n = hint_tag_button_number(tag_name, &bogus);
  if (n < 0)
  {
    if (zorv_get_log_level() > 1)
      zorv_client_debug_log(
          "Warning in zorv_hint_buttons::setup_button(), requested button number %ld is bogus.  Ignoring.\n", bogus);
    return;
  }
  if (n == 0)
    return;
  zorv_hint_button *b = buttons[n - 1];
  const char *payload = text ? text : "";
  // With no line feed, or nothing after it, the button is disabled with an empty label and
  // command.
  const char *feed = strchr(payload, '\n');
  if (!feed || !feed[1])
  {
    b->show_command("", "", 0, 1);
  }
  else
  {
    char label[HINT_LABEL_LINE_SIZE];
    // The label is cut to HINT_LABEL_LINE_SIZE - 1 characters. The command is everything after the
    // first line feed, later lines included.
    size_t length = (size_t)(feed - payload);
    if (length > sizeof(label) - 1)
      length = sizeof(label) - 1;
    memcpy(label, payload, length);
    label[length] = 0;
    b->show_command(label, feed + 1, 1, 1);
  }
  relayout_if_visible();
}

void zorv_hint_buttons::clear_buttons()
{
  for (zorv_hint_button *b : buttons)
    b->clear_button();
  relayout_if_visible();
}

void zorv_hint_buttons::set_disconnected_defaults()
{
  // Only the first and last buttons are set; the other buttons keep their state.
  zorv_hint_button *connect = buttons[0], *quit = buttons[HINT_BUTTON_COUNT - 1];
  connect->show_command("Connect", "connect", 1, 0);
  quit->show_command("Quit", "quit", 1, 0);
  relayout_if_visible();
}

void zorv_hint_buttons::flash_buttons()
{
  for (zorv_hint_button *b : buttons)
    b->start_flash();
}

void zorv_hint_buttons::relayout_if_visible()
{
  // Layout happens only while the group is shown; layout and set_visible(true) both come through
  // here.
  if (visible)
    layout_buttons();
}

void zorv_hint_buttons::layout_buttons()
{
  // The first shown button, and each one after a disabled button, gets a 16-pixel gap above it.
  // For example, with buttons 1, 2 and 4 enabled, they sit at y + 16, y + 49 and y + 98.
  int running_y = y;
  bool after_gap = true;
  for (zorv_hint_button *b : buttons)
  {
    if (b->state() == BUTTON_STATE_DISABLED)
    {
      b->Show(false);
      after_gap = true;
      continue;
    }
    if (after_gap)
      running_y += HINT_BUTTON_GAP;
    after_gap = false;
    b->set_position_and_size(x, running_y, HINT_BUTTON_WIDTH, HINT_BUTTON_HEIGHT);
    b->Show(true);
    b->invalidate();
    running_y += HINT_BUTTON_STEP;
  }
}

void zorv_hint_buttons::set_visible(bool flag)
{
  if (flag)
  {
    layout();
    return;
  }
  for (zorv_hint_button *b : buttons)
    b->Show(false);
}

void zorv_hint_buttons::layout() { relayout_if_visible(); }

void zorv_hint_buttons::regenerate()
{
  for (zorv_hint_button *b : buttons)
    b->regenerate();
}
