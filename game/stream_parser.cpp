// The game stream: plain text in runs, telnet commands (only the echo
// option and the bell matter) and tags framed with semicolons:
//   ";;" a literal semicolon, ";sNAME;DATA;eNAME;" a tag with data,
//   ";tNAME;" a tag without data.
#include "stream_parser.h"

#include <string.h>

#include "debug_log.h"

namespace
{
// One call's text run.
class text_run
{
 public:
  // Collects plain text bytes and hands them to the sink in pieces of at most RX_TEXT_RUN_SIZE.
  explicit text_run(zorv_stream_sink &s) : sink(s), length(0) {}
  // Where the run and everything else the stream holds go.
  zorv_stream_sink &destination() const { return sink; }
  void pass_on()
  {
    if (length > 0)
      sink.stream_text(bytes, length);
    length = 0;
  }
  void add(char c)
  {
    // Passing on both before and after the store keeps bytes from overflowing and sends a full run
    // at once.
    if (length >= RX_TEXT_RUN_SIZE)
      pass_on();
    bytes[length++] = c;
    if (length >= RX_TEXT_RUN_SIZE)
      pass_on();
  }

 private:
  zorv_stream_sink &sink;
  char bytes[RX_TEXT_RUN_SIZE];
  int length;
};

// Appends to a tag name; 0 when the name has grown past 63 characters.
int add_to_name(char *name, int *position, char c)
{
  // position counts on past the buffer. Names of at most RX_TAG_NAME_SIZE - 2 characters are
  // accepted; the next character returns 0.
  if (*position < RX_TAG_NAME_SIZE - 1)
    name[*position] = c;
  (*position)++;
  if (*position > RX_TAG_NAME_SIZE - 2)
  {
    name[RX_TAG_NAME_SIZE - 1] = 0;
    return 0;
  }
  name[*position] = 0;
  return 1;
}

void name_too_long(zorv_rx_state *st, char *name, const char *kind)
{
  if (zorv_log_verbose())
  {
    static zorv_repeat_limiter limiter;
    zorv_client_debug_log_limited(&limiter, "Warning in stream_parse(), %s tag '%s' too long?\n",
                                  kind, name);
  }
  // The tag is dropped and the stream returns to text; the characters already read are not shown.
  st->state = RX_STATE_TEXT;
  st->position = 0;
  name[0] = 0;
}

void begin_start_tag(zorv_rx_state *st, int next_state)
{
  // A start tag that was never ended is only logged and then replaced.
  if (st->start_tag[0] && zorv_log_verbose())
  {
    static zorv_repeat_limiter limiter;
    zorv_client_debug_log_limited(
        &limiter, "Warning in stream_parse(), double start tags?  Previous was '%.64s'.\n",
        st->start_tag);
  }
  st->position = 0;
  st->start_tag[0] = 0;
  st->end_tag[0] = 0;
  st->state = next_state;
}

void begin_end_tag(zorv_rx_state *st)
{
  if (zorv_log_verbose())
  {
    static zorv_repeat_limiter doubled, unopened;
    if (st->end_tag[0])
      zorv_client_debug_log_limited(
          &doubled, "Warning in stream_parse(), double end tags?  Previous was '%.64s'.\n",
          st->end_tag);
    if (!st->start_tag[0])
      zorv_client_debug_log_limited(
          &unopened, "Warning in stream_parse(), end tag '%s' without start tag.\n", st->end_tag);
  }
  st->position = 0;
  // end_tag is emptied while start_tag stays for the comparison when the end tag closes.
  st->end_tag[0] = 0;
  st->state = RX_STATE_END_TAG_NAME;
}

void stray_semicolon(zorv_rx_state *st, text_run *run, const char *rest, int rest_length, char c)
{
  if (zorv_log_verbose())
  {
    // Once per stray mark of the game's text: one report a second at most.
    static zorv_repeat_limiter limiter;
    // At most 5999 bytes of the rest of this call's input are logged.
    int shown = rest_length < 5999 ? rest_length : 5999;
    zorv_client_debug_log_limited(&limiter,
                                  "Warning in stream_parse(), semicolon found?\n"
                                  "Current string data ->%.*s<-\n",
                                  shown, rest);
  }
  // The semicolon and the byte after it become text; that byte is not examined again, even a
  // telnet IAC.
  run->add(';');
  run->add(c);
  st->state = RX_STATE_TEXT;
}

void after_semicolon(zorv_rx_state *st, text_run *run, const char *rest, int rest_length)
{
  // The byte being parsed, the one right after the semicolon.
  char c = rest[0];
  if (c == ';')
  {
    run->add(';');
    st->state = RX_STATE_TEXT;
  }
  else if (c == 't')
    begin_start_tag(st, RX_STATE_DATALESS_TAG_NAME);
  else if (c == 's')
    begin_start_tag(st, RX_STATE_START_TAG_NAME);
  else if (c == 'e')
    begin_end_tag(st);
  else
    stray_semicolon(st, run, rest, rest_length, c);
}

void telnet_option(zorv_rx_state *st, text_run *run, unsigned char c)
{
  // Every option byte ends the command; only the echo option acts.
  st->state = RX_STATE_TEXT;
  if (c != TELNET_OPTION_ECHO)
    return;
  // Text before the option goes out first, so the mode change lands in its place in the stream.
  run->pass_on();
  // DONT echo sends a newline, then password mode 1; DO echo sets mode 0; WILL and WONT do
  // nothing.
  if (st->telnet_command == TELNET_DONT)
  {
    run->add('\n');
    run->pass_on();
    run->destination().stream_password_mode(1);
  }
  else if (st->telnet_command == TELNET_DO)
    run->destination().stream_password_mode(0);
}

// Each of these returns 1 when it handed a tag on.
int tag_data_byte(zorv_rx_state *st, char c, zorv_stream_sink &sink)
{
  // A ';' ends the data; the next state reads the following "eNAME;" as the end tag.
  if (c == ';')
  {
    st->tag_data[st->position] = 0;
    sink.stream_tag(st->start_tag, st->tag_data, st->position);
    st->state = RX_STATE_AFTER_SEMICOLON;
    return 1;
  }
  // Carriage returns are left out of tag data.
  if (c == '\r')
    return 0;
  st->tag_data[st->position++] = c;
  // Data of up to RX_TAG_DATA_SIZE - 1 bytes is kept. Past that the tag is dropped and the rest of
  // its data is read as text; start_tag stays set.
  if (st->position > RX_TAG_DATA_SIZE - 1)
  {
    static zorv_repeat_limiter limiter;
    if (zorv_log_verbose())
      zorv_client_debug_log_limited(
          &limiter, "Warning in stream_parse(), tagged data was too long, discarding.\n");
    st->state = RX_STATE_TEXT;
    st->tag_data[0] = 0;
    st->end_tag[0] = 0;
    st->position = 0;
  }
  return 0;
}

void end_tag_byte(zorv_rx_state *st, char c)
{
  if (c != ';')
  {
    if (!add_to_name(st->end_tag, &st->position, c))
      name_too_long(st, st->end_tag, "vce");
    return;
  }
  // The end tag closes whatever was open; a mismatch is only logged and both names are cleared
  // either way.
  st->state = RX_STATE_TEXT;
  static zorv_repeat_limiter mismatched;
  if (strcmp(st->end_tag, st->start_tag) != 0 && zorv_log_verbose())
    zorv_client_debug_log_limited(
        &mismatched, "Warning stream_parse(), vce tag '%s' does not match vcs tag '%s'.\n",
        st->end_tag, st->start_tag);
  st->position = 0;
  st->start_tag[0] = 0;
  st->end_tag[0] = 0;
}

int dataless_tag_byte(zorv_rx_state *st, char c, zorv_stream_sink &sink)
{
  if (c != ';')
  {
    if (!add_to_name(st->start_tag, &st->position, c))
      name_too_long(st, st->start_tag, "vct");
    return 0;
  }
  // A dataless tag reaches the sink with empty data and length 0.
  st->tag_data[0] = 0;
  sink.stream_tag(st->start_tag, st->tag_data, 0);
  st->state = RX_STATE_TEXT;
  st->position = 0;
  st->start_tag[0] = 0;
  return 1;
}

void text_byte(zorv_rx_state *st, text_run *run, unsigned char c)
{
  if (c == TELNET_IAC)
  {
    run->pass_on();
    st->state = RX_STATE_AFTER_IAC;
  }
  else if (c == ASCII_BEL)
  {
    run->destination().stream_bell();
  }
  else if (c == ';')
  {
    run->pass_on();
    st->state = RX_STATE_AFTER_SEMICOLON;
  }
  else
    run->add((char)c);
}

// 1 when the byte completed a tag.
int parse_byte(zorv_rx_state *st, text_run *run, const char *rest, int rest_length)
{
  unsigned char c = (unsigned char)rest[0];
  switch (st->state)
  {
    case RX_STATE_TEXT:
      text_byte(st, run, c);
      break;
    case RX_STATE_AFTER_IAC:
      st->telnet_command = c;
      // WILL to DONT expect an option byte; any other byte after IAC is dropped with it.
      st->state = (c >= TELNET_WILL && c <= TELNET_DONT) ? RX_STATE_TELNET_OPTION : RX_STATE_TEXT;
      break;
    case RX_STATE_TELNET_OPTION:
      telnet_option(st, run, c);
      break;
    case RX_STATE_AFTER_SEMICOLON:
      after_semicolon(st, run, rest, rest_length);
      break;
    case RX_STATE_START_TAG_NAME:
      if (c == ';')
      {
        // position now counts tag data instead of the name.
        st->position = 0;
        st->state = RX_STATE_TAG_DATA;
      }
      else if (!add_to_name(st->start_tag, &st->position, (char)c))
        name_too_long(st, st->start_tag, "vcs");
      break;
    case RX_STATE_DATALESS_TAG_NAME:
      return dataless_tag_byte(st, (char)c, run->destination());
    case RX_STATE_TAG_DATA:
      return tag_data_byte(st, (char)c, run->destination());
    case RX_STATE_END_TAG_NAME:
      end_tag_byte(st, (char)c);
      break;
    // A byte in an unknown state is dropped.
    default:
      break;
  }
  return 0;
}
}  // namespace

void stream_parser_reset(zorv_rx_state *state, int clear_names)
{
  state->state = RX_STATE_TEXT;
  // With clear_names 0, names and position are kept.
  if (!clear_names)
    return;
  state->start_tag[0] = 0;
  state->end_tag[0] = 0;
  state->position = 0;
}

int stream_parse(zorv_rx_state *state, const char *bytes, int length, zorv_stream_sink &sink)
{
  // Nothing is consumed.
  if (!bytes || length <= 0)
    return 0;
  text_run run(sink);
  for (int i = 0; i < length; i++)
    if (parse_byte(state, &run, bytes + i, length - i) && i + 1 < length && sink.stream_pause())
    {
      // A tag ends where the text run was already passed on.
      run.pass_on();
      return i + 1;
    }
  // State lives in zorv_rx_state, so a tag split across calls goes on in the next one.
  run.pass_on();
  return length;
}
