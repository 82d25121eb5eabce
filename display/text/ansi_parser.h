#ifndef DISPLAY_TEXT_ANSI_PARSER_H
#define DISPLAY_TEXT_ANSI_PARSER_H

// Longest run of plain text handed on at once.
#define ANSI_RUN_MAX 256
// A parameter stops growing once it passes this; it is then a bad value.
#define ANSI_VALUE_LIMIT 0x10000

// What the parser reports.
class zorv_ansi_sink
{
 public:
  virtual ~zorv_ansi_sink() {}
  // A run of plain text: length bytes (at most ANSI_RUN_MAX, and a
  // newline that ends it), no NUL among them.
  virtual void ansi_text(const char *text, int length) = 0;
  // The run ended with a newline: the colour is applied again.
  virtual void ansi_newline() = 0;
  // ESC [ value final; value has its decimal digits read as hexadecimal.
  virtual void ansi_code(int value, int final_byte) = 0;
  // ESC followed by any byte but "[".
  virtual void ansi_escape(int byte) = 0;
};

// The game's ANSI text: plain text in runs, one "ESC [ digits final"
// parameter per sequence (a ";" ends it), high-bit bytes shown as ".",
// other control bytes dropped. Sequences may be split across calls.
class zorv_ansi_parser
{
 public:
  zorv_ansi_parser() : parser_state(1), escape_state(0), escape_value(0) {}
  void process(const char *bytes, int length, zorv_ansi_sink *sink);
  // The parameter of the sequence being read, as far as it has grown.
  int pending_value() const { return escape_value; }

 private:
  int parser_state;  // 1 text, 2 after an escape byte
  int escape_state;  // 0 right after the escape, 1 inside "[" parameters
  int escape_value;

  // Bytes passed on straight from the input at bytes[at] (0 for none).
  int pass_plain_stretch(const char *bytes, int at, int length, zorv_ansi_sink *sink);
};

#endif
