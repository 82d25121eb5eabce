#include "ansi_parser.h"

namespace
{
class run_buffer
{
 public:
  bool empty() const { return length == 0; }
  // A run is handed on once it is full; a newline may still follow it.
  bool full() const { return length >= ANSI_RUN_MAX; }
  void add(char c) { text[length++] = c; }
  void flush(zorv_ansi_sink *sink)
  {
    if (length == 0)
      return;
    sink->ansi_text(text, length);
    length = 0;
  }

 private:
  char text[ANSI_RUN_MAX + 1];  // a newline may follow a full run
  int length = 0;
};

// Shown as it is: a tab or a byte from 28 to 126.
inline bool plain_byte(unsigned char c) { return (c >= 28 && c <= 126) || c == '\t'; }
}  // namespace

// Most game text needs no change: a stretch of such bytes that ends where a
// run ends anyway goes to the sink straight from the input; the run buffer
// only collects text with bytes to replace or drop.
int zorv_ansi_parser::pass_plain_stretch(const char *bytes, int at, int length, zorv_ansi_sink *sink)
{
  int end = at;
  while (end < length && end - at < ANSI_RUN_MAX && plain_byte((unsigned char)bytes[end]))
    end++;
  if (end == at)
    return 0;
  if (end < length && bytes[end] == '\n' && end - at < ANSI_RUN_MAX)
  {
    sink->ansi_text(bytes + at, end + 1 - at);
    sink->ansi_newline();
    return end + 1 - at;
  }
  if (end == length || bytes[end] == 27 || end - at == ANSI_RUN_MAX)
  {
    sink->ansi_text(bytes + at, end - at);
    return end - at;
  }
  return 0;
}

void zorv_ansi_parser::process(const char *bytes, int length, zorv_ansi_sink *sink)
{
  run_buffer run;
  for (int i = 0; i < length; i++)
  {
    if (parser_state == 1 && run.empty())
    {
      int passed = pass_plain_stretch(bytes, i, length, sink);
      if (passed)
      {
        i += passed - 1;
        continue;
      }
    }
    unsigned char c = (unsigned char)bytes[i];
    if (parser_state == 2)
    {
      if (escape_state == 0)
      {
        if (c == '[')
          escape_state = 1;
        else
        {
          parser_state = 1;
          sink->ansi_escape(c);
        }
      }
      else if (c >= '0' && c <= '9')
      {
        if (escape_value < ANSI_VALUE_LIMIT)
          escape_value = escape_value * 16 + (c - '0');
      }
      else
      {
        parser_state = 1;
        sink->ansi_code(escape_value, c);
      }
      continue;
    }
    if (c == 27)
    {
      run.flush(sink);
      parser_state = 2;
      escape_state = 0;
      escape_value = 0;
    }
    else if (c == '\n')
    {
      run.add('\n');
      run.flush(sink);
      sink->ansi_newline();
    }
    else if (c == '\t' || (c >= 28 && c <= 126) || c >= 128)
    {
      run.add(c >= 128 ? '.' : (char)c);
      if (run.full())
        run.flush(sink);
    }
  }
  run.flush(sink);
}
