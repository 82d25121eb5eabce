#include "saved_log.h"

#include <time.h>

#include "ansi_display.h"
#include "ansi_text.h"
#include "color_scheme.h"
#include "debug_log.h"
#include "utf8_to_ascii.h"

namespace
{
// Converted text of one entry: the first 5999 characters at most.
#define SAVED_LOG_ENTRY_SIZE 6000

// Style classes in the order of the style block, each with its column
// (dim, normal, bright) in the scheme's row of the colour.
struct html_class
{
  const char *name;
  int row;     // white 0, red 1, yellow 2, green 3, cyan 4, blue 5, purple 6
  int column;  // dim 0, normal 1, bright 2
};

const html_class html_classes[21] = {
    {"dwhite", 0, 0},  {"white", 0, 1},  {"bwhite", 0, 2},  {"dred", 1, 0},    {"red", 1, 1},
    {"bred", 1, 2},    {"dyellow", 2, 0}, {"yellow", 2, 1},  {"byellow", 2, 2}, {"dgreen", 3, 0},
    {"green", 3, 1},   {"bgreen", 3, 2}, {"dcyan", 4, 0},   {"cyan", 4, 1},    {"bcyan", 4, 2},
    {"dblue", 5, 0},   {"blue", 5, 1},   {"bblue", 5, 2},   {"dpurple", 6, 0}, {"purple", 6, 1},
    {"bpurple", 6, 2},
};

void write_style_block(FILE *file)
{
  const ansi_color_scheme *scheme = ansi_scheme_for_setting(0);
  fputs("<style type=\"text/css\">\n", file);
  fputs("body     {background-color:#000000}\n", file);
  for (const html_class &c : html_classes)
    fprintf(file, ".%-8s{color:%06x}\n", c.name, (unsigned)(scheme->colors[c.row * 3 + c.column] & 0xffffff));
  fputs("</style>\n", file);
}

void write_escaped(FILE *file, const char *text)
{
  for (const char *p = text; *p; p++)
  {
    if (*p == '<')
      fputs("&lt;", file);
    else if (*p == '>')
      fputs("&gt;", file);
    else if (*p == '&')
      fputs("&amp;", file);
    else
      fputc(*p, file);
  }
}

// Each entry's text as 7-bit text, in order, after closing a pending run.
template <typename F>
void for_each_entry(zorv_ansi_text &text, F visit)
{
  text.render.close_run();
  char converted[SAVED_LOG_ENTRY_SIZE];
  for (int i = 0; i < text.render.size(); i++)
  {
    const zorv_render_entry &e = text.render[i];
    utf8_to_ascii_buffer(e.text ? e.text : "", converted, sizeof(converted));
    visit(e, converted);
  }
}
}  // namespace

const char *render_get_html_color(int color_code, int attribute)
{
  static const char *const names[3][7] = {
      {"red", "green", "yellow", "blue", "purple", "cyan", "white"},
      {"bred", "bgreen", "byellow", "bblue", "bpurple", "bcyan", "bwhite"},
      {"dred", "dgreen", "dyellow", "dblue", "dpurple", "dcyan", "dwhite"},
  };
  int index;
  if (color_code >= 0x31 && color_code <= 0x37)
    index = color_code - 0x31;
  else if (color_code == 0)
    index = 6;
  else
  {
    if (zorv_get_log_level() >= 2)
      zorv_client_debug_log("error in render_get_html_color() - bad color '%d'?\n", color_code);
    return "bogus";
  }
  int variant = (attribute & ANSI_ATTR_BOLD) ? 1 : (attribute & ANSI_ATTR_DIM) ? 2 : 0;
  return names[variant][index];
}

void save_html_log(zorv_ansi_text &text, FILE *file)
{
  time_t now = time(NULL);
  char when[64];
  if (!ctime_r(&now, when))
    snprintf(when, sizeof(when), "\n");
  fputs("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n", file);
  fputs("<html>\n<head>\n", file);
  fprintf(file, "<title>Brenmoor Logfile - %s</title>\n", when);
  fputs("<meta http-equiv=\"Content-Type\" content=\"text/html;charset=utf-8\" >\n", file);
  write_style_block(file);
  fputs("</head>\n<body><pre><tt>", file);
  for_each_entry(text, [file](const zorv_render_entry &e, const char *converted) {
    fprintf(file, "<span class=\"%s\">", render_get_html_color(e.color_code, e.attribute));
    write_escaped(file, converted);
    fputs("</span>", file);
  });
  fputs("\n</tt></pre></body>\n</html>\n", file);
}

void save_text_log(zorv_ansi_text &text, FILE *file)
{
  for_each_entry(text, [file](const zorv_render_entry &, const char *converted) { fputs(converted, file); });
}

int save_log_file(zorv_ansi_text &text, const char *path, int format)
{
  if (!path || !*path)
    return 0;
  FILE *file = fopen(path, "we");
  if (!file)
  {
    if (zorv_get_log_level() > 0)
      zorv_client_debug_log("Error in save_log_file(), unable to open '%.500s' for writing.\n", path);
    return 0;
  }
  if (format == SAVED_LOG_TEXT)
    save_text_log(text, file);
  else
    save_html_log(text, file);
  int ok = !ferror(file);
  if (fclose(file) != 0)
    ok = 0;
  if (!ok && zorv_get_log_level() > 0)
    zorv_client_debug_log("Error in save_log_file(), writing '%.500s' failed.\n", path);
  return ok;
}

int save_log_file(zorv_ansi_display *display, const char *path, int format)
{
  return display ? save_log_file(display->text, path, format) : 0;
}
