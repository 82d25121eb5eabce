#ifndef GAME_STREAM_PARSER_H
#define GAME_STREAM_PARSER_H

// The game-stream parser's state, carried from one packet to the next.
#define RX_STATE_TEXT 1
#define RX_TAG_NAME_SIZE 65
#define RX_TAG_DATA_SIZE 15000
struct zorv_rx_state
{
  int state;
  int telnet_command;
  char start_tag[RX_TAG_NAME_SIZE];
  char end_tag[RX_TAG_NAME_SIZE];
  int position;
  char tag_data[RX_TAG_DATA_SIZE];
};

// Its other states.
#define RX_STATE_AFTER_IAC 10
#define RX_STATE_TELNET_OPTION 11
#define RX_STATE_AFTER_SEMICOLON 20
#define RX_STATE_START_TAG_NAME 21
#define RX_STATE_END_TAG_NAME 22
#define RX_STATE_TAG_DATA 23
#define RX_STATE_DATALESS_TAG_NAME 30

// A text run is passed on when it reaches this many bytes.
#define RX_TEXT_RUN_SIZE 2560

#define TELNET_IAC 255
#define TELNET_WILL 251
#define TELNET_WONT 252
#define TELNET_DO 253
#define TELNET_DONT 254
#define TELNET_OPTION_ECHO 1
#define ASCII_BEL 7

// Where the parser's results go: the game session routes them to the
// output target, the tag dispatcher, the bell and the input line; tests
// record them.
class zorv_stream_sink
{
 public:
  virtual void stream_text(const char *run, int length) = 0;
  virtual void stream_tag(const char *name, const char *data, int length) = 0;
  virtual void stream_bell() = 0;
  // 1: the game stopped echoing (password entry), 0: echo is back.
  virtual void stream_password_mode(int on) = 0;
  // Asked after each tag: 1 stops the parse there, and the rest of the
  // piece waits for the caller to hand it in again.
  virtual int stream_pause() { return 0; }

 protected:
  ~zorv_stream_sink() = default;
};

// Puts the parser into its text state; with clear_names the tag names and
// the position are emptied too.
void stream_parser_reset(zorv_rx_state *state, int clear_names);
// Parses one received piece; the state carries over to the next piece, so
// tags and telnet commands may be split anywhere. Returns the bytes taken:
// all of them, or fewer (at least one) when the sink paused after a tag;
// what is left is handed in later, before anything received after it.
int stream_parse(zorv_rx_state *state, const char *bytes, int length, zorv_stream_sink &sink);

#endif
