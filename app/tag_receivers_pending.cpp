// Main-window services behind the break, abort and history commands.
#include "tag_receivers.h"

#include "ansi_display.h"
#include "main_window.h"
#include "output_window.h"

// Sends the single byte 0x03 as a line, then unlocks the main output's scrollback.
void zorv_mw::send_break()
{
  send_line("\x03");
  // The main output may not exist yet, so the unlock happens only when it does.
  if (panels().main_output())
    panels().main_output()->unlock_scrollback();
}

// Same steps as send_break, with the byte 0x1a.
void zorv_mw::send_abort()
{
  send_line("\x1a");
  if (panels().main_output())
    panels().main_output()->unlock_scrollback();
}

void zorv_mw::print_history() { panels().input().input_line_print_history(); }

