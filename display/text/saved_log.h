#ifndef DISPLAY_TEXT_SAVED_LOG_H
#define DISPLAY_TEXT_SAVED_LOG_H

#include <stdio.h>

class zorv_ansi_display;
class zorv_ansi_text;
struct zorv_text_buffer;

// The two forms of a saved log.
#define SAVED_LOG_HTML 0
#define SAVED_LOG_TEXT 1

// Everything the display has shown since it was last cleared, from its
// render list (scrolled-away and suspended text included), each entry as
// 7-bit text of at most 5999 characters. The caller opens and closes file.
// The HTML page keeps the colours of the "default" scheme whatever scheme
// the screen uses; text from the game is escaped.
void save_html_log(zorv_ansi_text &text, FILE *file);
void save_text_log(zorv_ansi_text &text, FILE *file);

// Writes the display's log to path in the given form (SAVED_LOG_HTML or
// SAVED_LOG_TEXT), as every file the client keeps is written: whole under a
// hidden temporary name in the same folder (SAVED_LOG_TEMPORARY_PREFIX and
// a few random letters, whatever the log's own name, so that every name
// the folder takes can be saved), synced, then renamed over it, so that a
// failure halfway leaves what was there as it was. Only a regular file (or
// a link to one, which stays a link) is replaced; a FIFO, a device or a
// folder at path is refused without being opened. A new file is created
// as any is (0666 less the umask); a replaced one keeps its permissions.
// 1 when the whole file is in place, with notice (when given) saying what
// the player should know of it, to follow the file's name: a replaced file
// that had other names (hard links) is a new file now, and those names
// keep the old log ("had 1 other name(s) (hard links): ..."). 0 with
// problem (when given) saying why, in words for the player ("it could not
// be written: No space left on device").
#define SAVED_LOG_TEMPORARY_PREFIX ".bmlog-"
#define SAVED_LOG_TEMPORARY_RANDOM 6
int save_log_file(zorv_ansi_display *display, const char *path, int format, zorv_text_buffer *problem = nullptr,
                  zorv_text_buffer *notice = nullptr);
int save_log_file(zorv_ansi_text &text, const char *path, int format, zorv_text_buffer *problem = nullptr,
                  zorv_text_buffer *notice = nullptr);

// The style class of a colour code and attribute ("bred", "dwhite",
// "green", ..., or "bogus" for a code outside the table).
const char *render_get_html_color(int color_code, int attribute);

#endif
