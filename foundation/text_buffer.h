#ifndef FOUNDATION_TEXT_BUFFER_H
#define FOUNDATION_TEXT_BUFFER_H

// The fixed text buffer every message, path and protocol line is built in.
// It holds at most 5999 characters and a NUL; a length of 6000 is the
// "full" mark left by an append that ran out of room.

#define ZORV_TEXT_BUFFER_SIZE 6000

#if defined(__GNUC__)
#define ZORV_PRINTF(fmt_index, first_arg) __attribute__((format(printf, fmt_index, first_arg)))
#else
#define ZORV_PRINTF(fmt_index, first_arg)
#endif

struct zorv_text_buffer
{
 public:
  zorv_text_buffer() { clear(); }

  const char *text() const { return chars; }
  // The number of characters before the NUL, or 6000 for the full mark.
  int length() const { return used; }

  void clear() { used = 0; chars[0] = 0; }
  int is_full() const { return used >= ZORV_TEXT_BUFFER_SIZE; }

  // Appends a NUL-terminated text; nullptr appends "(null)". Sets the full mark
  // when the text does not fit.
  void append(const char *src);
  // Appends one character; the character that would reach 6000 is lost and
  // sets the full mark.
  void append_char(char c);
  // Appends one character only while the length is at most 5998; never sets
  // the full mark. Generated text (digests, base64, random strings) uses it.
  void append_char_bounded(char c);
  // Appends up to the first space, tab, newline or NUL; stops at 5999.
  void append_word(const char *src);
  // Appends up to the first newline or NUL; stops at 5999.
  void append_line(const char *src);
  // Appends text from outside for a log: control bytes, DEL, bytes with
  // the high bit set and the backslash are written as \xNN; stops at 5999.
  void append_escaped(const char *src);
  // Formats into a 1024-byte scratch and appends the result as text.
  void append_format(const char *format, ...) ZORV_PRINTF(2, 3);
  // Copies another buffer; a full buffer copies as 5999 characters.
  void assign(const zorv_text_buffer &other);

  void set(const char *src) { clear(); append(src); }
  void set_word(const char *src) { clear(); append_word(src); }
  void set_line(const char *src) { clear(); append_line(src); }

  // Shortens the text to its first n characters (none when n is negative)
  // and puts the NUL behind them; an n at or past the length changes
  // nothing, so a full buffer stays full unless cut below 6000.
  void truncate(int n);

  // All ZORV_TEXT_BUFFER_SIZE bytes, for a C call that rewrites the text in
  // place without changing its length: mkostemp filling in its template's
  // XXXXXX, or wiping a secret.
  char *writable_text() { return chars; }

 private:
  void append_until(const char *src, int stop_at_blank);

  // chars[used] is NUL; used is at most 5999 except for the full mark,
  // 6000, which leaves the NUL at chars[5999].
  char chars[ZORV_TEXT_BUFFER_SIZE];
  int used;
};

#endif
