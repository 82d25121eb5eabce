#include "ansi_parser.h"

namespace
{
struct run_buffer
{
  char text[ANSI_RUN_MAX + 1];
  int length = 0;

  void flush(zorv_ansi_sink *sink)
  {
    if (length == 0)
      return;
    text[length] = 0;
    sink->ansi_text(text);
    length = 0;
  }
};
}  // namespace

void zorv_ansi_parser::process(const char *bytes, int length, zorv_ansi_sink *sink)
{
  run_buffer run;
  for (int i = 0; i < length; i++)
  {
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
      run.text[run.length++] = '\n';
      run.flush(sink);
      sink->ansi_newline();
    }
    else if (c == '\t' || (c >= 28 && c <= 126) || c >= 128)
    {
      run.text[run.length++] = c >= 128 ? '.' : (char)c;
      if (run.length == ANSI_RUN_MAX)
        run.flush(sink);
    }
  }
  run.flush(sink);
}
