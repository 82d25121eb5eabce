// The one entry of every line that leaves the client, and the client's own
// "//" commands.
#include "command_line.h"

#include <stdlib.h>
#include <string.h>

#include "color_scheme.h"
#include "command_clock.h"
#include "command_game.h"
#include "client_output.h"
#include "debug_log.h"
#include "help_commands.h"
#include "text_buffer.h"
#include "word_parse.h"

namespace
{
struct command_entry
{
  const char *word;
  // Zero asks for the exact word; any other value is passed to word_prefix_length_min as the least
  // length it accepts.
  int minimum;  // 0: the whole word
  client_command command;
};

// Rows are tried in order, and the first row that matches wins. So a row with a small minimum that
// comes before a related longer word takes any short form that both would accept.
const command_entry command_table[] = {
    {"//commands", 3, CMD_COMMANDS},       {"//help", 3, CMD_HELP},
    {"//version", 3, CMD_VERSION},         {"//break", 3, CMD_BREAK},
    {"//history", 3, CMD_HISTORY},         {"//quit", 6, CMD_QUIT},
    {"//exit", 6, CMD_EXIT},               {"//disconnect", 6, CMD_DISCONNECT},
    {"//clear", 4, CMD_CLEAR},             {"//chanclear", 4, CMD_CHANCLEAR},
    {"//cclear", 4, CMD_CCLEAR},           {"//ping", 3, CMD_PING},
    {"//echo", 3, CMD_ECHO},               {"//debuglevel", 5, CMD_DEBUGLEVEL},
    {"//debugfilename", 8, CMD_DEBUGFILENAME}, {"//debugfill", 0, CMD_DEBUGFILL},
    {"//icons", 0, CMD_ICONS},             {"//soundtest", 0, CMD_SOUNDTEST},
    {"//colorflash", 0, CMD_COLORFLASH},
};

// A zero minimum asks same_word for the whole word. Otherwise any nonzero length from
// word_prefix_length_min counts as a match.
int word_matches(const char *line, const command_entry &e)
{
  if (e.minimum == 0)
    return same_word(line, e.word);
  return word_prefix_length_min(line, e.word, e.minimum) != 0;
}

// strtol reads base 10 and stops at the first non-digit, so "2x" gives 2 and "x" gives 0. A
// missing argument also gives 0.
int number_argument(const char *argument) { return argument ? (int)strtol(argument, nullptr, 10) : 0; }

// Every line begins with its own newline, so the lines are printed one after another with no
// separator added.
const char *const command_help_lines[] = {
    "\nVClient Control Commands -------------------------------",
    "\n//commands               - this help screen",
    "\n//help                   - show keyboard shortcuts",
    "\n//version                - show client/server versions",
    "\n//break                  - send TTY *break*",
    "\n//history                - show recent client history",
    "\n//ping                   - check/update ping time",
    "\n//debug                  - display/change debug level",
    "\n//debugfile              - change name of debug file",
    "\n//cclear                 - quick clear of channel windows",
    "\n//clear                  - quick clear of all backscroll",
    "\n//quit                   - quick program exit",
    "\n//disconnect             - quick disconnect",
    "\n",
    "\nCommands Used While Disconnected -----------------------",
    "\nconnect <port>           - connect on a specified port",
    "\nquit                     - quick program exit",
    "\n",
};

const char *const colorflash_syntax[] = {
    "\n",
    "\nSyntax",
    "\n//colorflash <startcolor> <endcolor> <duration> [<color> <duration>] ...",
    "\n",
    "\nFor example:",
    "\n//colorflash ff0000 ffff00 40 00ff00 40 00ffff 40 0000ff 40 000000 40",
    "\n",
};
}  // namespace

// The table is walked in order. The ping row is special: it matches only while playing, and then
// the bare word "vcping" also counts. When not playing it is skipped, so "//ping" falls through to
// CMD_NONE and is treated like any other line.
client_command find_client_command(const char *line, int playing)
{
  if (!line)
    return CMD_NONE;
  for (const command_entry &e : command_table)
  {
    if (e.command == CMD_PING)
    {
      if (playing && (same_word(line, "vcping") || word_matches(line, e)))
        return CMD_PING;
      continue;
    }
    if (word_matches(line, e))
      return e.command;
  }
  return CMD_NONE;
}

// The checks run in this order: the connect word list first, then "ssl", "quit" and "exit". Since
// "exit" needs only 2 letters, "ex" already returns WORD_EXIT.
disconnected_word find_disconnected_word(const char *line)
{
  if (!line)
    return WORD_NONE;
  if (prefix_in_word_list_min(line, "connect restart start login", 3))
    return WORD_CONNECT;
  if (word_prefix_length_min(line, "ssl", 3))
    return WORD_SSL;
  if (word_prefix_length_min(line, "quit", 3))
    return WORD_QUIT;
  if (word_prefix_length_min(line, "exit", 2))
    return WORD_EXIT;
  return WORD_NONE;
}

// The port of "connect PORT": 0 (the configured one, game_port) without a
// number or for 0, else a number from 1 to 65535; anything else is refused
// with a message rather than cut to some other port.
int command_line::port_argument(const char *argument, int *port)
{
  *port = 0;
  int value = 0;
  // A zero result means no number was given, and *port keeps 0 (the configured port). Any other
  // result outside 0..65535 falls through to the message below.
  int parsed = parse_integer_fits(argument, &value);
  if (parsed == 0)
    return 1;
  if (parsed > 0 && value >= 0 && value <= 65535)
  {
    *port = value;
    return 1;
  }
  zorv_text_buffer word, text;
  word.set_word(argument);
  text.append("\nPort ");
  // A word longer than 20 characters is shown as "number", so the message keeps a bounded length.
  text.append(word.length() > 20 ? "number" : word.text());
  text.append(" is out of range: give a port from 1 to 65535.\n");
  output.begin_system_message();
  output.say(text.text());
  output.redraw();
  // Zero tells process to stop without connecting; the line still counts as handled.
  return 0;
}

void command_line::local_echo(const char *line)
{
  // With the separator on and a non-empty line, a blank line comes before the echo and a dashed
  // rule after it, even when local echo is off.
  int separator = settings.cmd_separator();
  reset_main_colors();
  if (settings.local_echo())
  {
    output.say("\n");
    if (separator && line[0])
      output.say("\n");
    set_colors(1, ANSI_CODE_YELLOW);
    output.say(">");
    set_colors(0, ANSI_CODE_WHITE);
    output.say(line);
    set_colors(1, ANSI_CODE_YELLOW);
    output.say("<");
  }
  if (separator && line[0])
  {
    set_colors(1, ANSI_CODE_WHITE);
    output.say("\n-------------------------------------------------------------------------");
  }
  // The colours are reset again so that later output does not carry the yellow or white used here.
  reset_main_colors();
  output.redraw();
}

void command_line::run_client_command(client_command command, const char *line)
{
  // The argument is the text after the command word, or nullptr when there is none; each case
  // below checks it before use.
  const char *argument = next_arg(line);
  switch (command)
  {
    case CMD_COMMANDS: show_client_commands(); break;
    case CMD_HELP: help->show_keyboard_help(); break;
    case CMD_VERSION: help->show_version(); break;
    case CMD_BREAK: send_break(); break;
    case CMD_HISTORY: input.input_line_print_history(); break;
    case CMD_QUIT:
    case CMD_EXIT: clock->system_shutdown_handler(); break;
    case CMD_DISCONNECT: game.disconnect("Disconnecting."); break;
    case CMD_CLEAR:
      output.clear_output();
      output.redraw();
      break;
    case CMD_CHANCLEAR:
    case CMD_CCLEAR:
      chat.channel_window_remove_all();
      output.redraw();
      break;
    case CMD_PING: clock->send_ping(); break;
    case CMD_ECHO:
      output.say("\n");
      if (argument)
        output.say(argument);
      output.redraw();
      break;
    case CMD_DEBUGLEVEL: set_debug_level(argument); break;
    case CMD_DEBUGFILENAME: set_debug_filename(argument); break;
    case CMD_DEBUGFILL:
      output.fill_output();
      output.redraw();
      break;
    case CMD_ICONS:
      // The tag gets the argument as its data, as if the game had sent it. Without an argument the
      // data is an empty string with length 0.
      game.dispatch_tag("icons", argument ? argument : "", argument ? (int)strlen(argument) : 0);
      output.redraw();
      break;
    case CMD_SOUNDTEST:
      game.dispatch_tag("sound", argument ? argument : "", argument ? (int)strlen(argument) : 0);
      output.redraw();
      break;
    case CMD_COLORFLASH:
      // The data skips the leading "//", so "//colorflash ff0000 ffff00 40" hands the event tag
      // "colorflash ff0000 ffff00 40". With no argument, the syntax help is shown instead.
      if (argument)
        game.dispatch_tag("event", line + 2, (int)strlen(line + 2));
      else
      {
        reset_main_colors();
        for (const char *text : colorflash_syntax)
          output.say(text);
      }
      output.redraw();
      break;
    default:
      break;
  }
}

// The steps run in a fixed order: echo, game-sourced lines, the client's "//" commands, sending
// while connected, then the disconnected words. Only a null line returns 0; every other line
// returns 1, whether it was sent, run or dropped.
int command_line::process(const char *line, int echo, int source)
{
  if (!line)
    return 0;
  // A line typed in password mode is never echoed.
  if (!game.game_password_mode() && echo)
    local_echo(line);
  // Lines that came from the game are the game's business: sent as they
  // stand, never run here.
  if (source == LINE_FROM_GAME)
  {
    if (game.is_connected())
      game.send_line(line);
    else if (zorv_log_verbose())
      zorv_client_debug_log("command_line::process() - game line while disconnected, dropped.\n");
    return 1;
  }
  // Client commands are matched before anything is sent, so a recognised "//" word never reaches
  // the game even while connected.
  client_command command = find_client_command(line, game.is_playing());
  if (command != CMD_NONE)
  {
    run_client_command(command, line);
    return 1;
  }
  if (game.is_connected())
  {
    // The line is logged only above level 2, and a password-mode line is replaced by a
    // placeholder.
    if (zorv_get_log_level() > 2)
      zorv_client_debug_log("command_line::process() - sending '%s'.\n",
                            game.game_password_mode() ? "(line typed in password mode)" : line);
    game.send_line(line);
    return 1;
  }
  const char *argument = next_arg(line);
  disconnected_word word = find_disconnected_word(line);
  int port = 0;
  // A bad port has already printed its message, so the line ends here with no connect attempt.
  if ((word == WORD_CONNECT || word == WORD_SSL) && !port_argument(argument, &port))
    return 1;
  switch (word)
  {
    // Every connection is over TLS: "ssl" is "connect" for the players
    // who still type it.
    case WORD_CONNECT:
    case WORD_SSL: game.connect_to_server(port); break;
    case WORD_QUIT:
    case WORD_EXIT: clock->system_shutdown_handler(); break;
    default: break;
  }
  return 1;
}

void command_line::show_client_commands()
{
  reset_main_colors();
  say("\n");
  for (const char *text : command_help_lines)
    say(text);
  output.redraw();
}

void command_line::show_debug_settings()
{
  say("\n");
  // When the log file could not be opened, the failed file name is shown instead of the level.
  if (zorv_client_debug_logfile_open_failed())
  {
    say("\n");
    say("Debug logging is currently DISABLED - unable to open debug file.\n");
    say("The failed filename is:  ");
    const char *name = zorv_client_get_debug_logfile_name();
    say(name ? name : "");
    say("\n");
  }
  else
  {
    zorv_text_buffer text;
    text.append_format("The current debug level is:     %d\n", zorv_get_log_level());
    say(text.text());
    say("The current debug filename is:  ");
    const char *name = zorv_client_get_debug_logfile_name();
    say(name ? name : "");
  }
  say("\n");
}

void command_line::set_debug_level(const char *argument)
{
  if (!argument)
  {
    show_debug_settings();
    say("\n");
    say("To change the debug level, you must give a number between 0 and 3.\n");
    say("\n");
    output.redraw();
    return;
  }
  int old_level = zorv_get_log_level();
  // The level is not range-checked here. Because of number_argument, "//debuglevel x" sets level
  // 0.
  int new_level = number_argument(argument);
  zorv_set_log_level(new_level);
  zorv_text_buffer text;
  text.append_format("Debug level changed from %d to %d.\n", old_level, new_level);
  say("\n");
  say(text.text());
  say("\n");
  output.redraw();
}

// The current file is closed and the new name is tried. On failure the old name is tried again,
// and the returned message says which of the three outcomes happened.
static const char *change_debug_file(const char *argument)
{
  zorv_text_buffer old_name;
  const char *current = zorv_client_get_debug_logfile_name();
  int had_name = current && current[0];
  // The old name is copied into its own buffer before the new name is set, so it can be restored
  // if the new file fails to open.
  if (had_name)
    old_name.set(current);
  if (zorv_client_debug_logfile_is_open())
    zorv_client_debug_logfile_close();
  zorv_client_set_debug_logfile_name(argument);
  if (!zorv_client_debug_logfile_open_failed())
    return "Debug logfile changed.\n";
  // With no earlier name there is nothing to fall back to.
  if (!had_name)
    return "Unable to open logfile.  Please try again with a different name/path.\n";
  zorv_client_set_debug_logfile_name(old_name.text());
  if (!zorv_client_debug_logfile_open_failed())
    return "Unable to open new logfile, old logfile not changed.\n";
  return "Unable to open new logfile, and could not re-open old logfile.  No logfile currently set.\n";
}

void command_line::set_debug_filename(const char *argument)
{
  if (!argument)
  {
    show_debug_settings();
    say("\n");
    say("You must give a filename to change the debug file.\n");
    say("\n");
    output.redraw();
    return;
  }
  say("\n");
  say(change_debug_file(argument));
  say("\n");
  output.redraw();
}

void command_line::reset_main_colors() { output.reset_output_colors(); }

void command_line::set_colors(int attribute, int color) { output.set_output_colors(attribute, color); }

void command_line::say(const char *text) { output.say(text); }

void command_line::send_break()
{
  // This sends the single control byte 0x03 (Ctrl+C) to the game, then releases the scrollback
  // lock.
  game.send_line("\x03");
  output.unlock_scrollback();
}

void command_line::send_abort()
{
  // This sends the control byte 0x1A (Ctrl+Z) in the same way as send_break.
  game.send_line("\x1a");
  output.unlock_scrollback();
}
