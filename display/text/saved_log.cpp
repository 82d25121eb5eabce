#include "saved_log.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "ansi_display.h"
#include "ansi_text.h"
#include "color_scheme.h"
#include "debug_log.h"
#include "file_helpers.h"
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
  char converted[SAVED_LOG_ENTRY_SIZE];
  text.render_list().for_each([&](const zorv_render_entry &e) {
    utf8_to_ascii_buffer(e.text ? e.text : "", converted, sizeof(converted));
    visit(e, converted);
  });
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
  time_t now = time(nullptr);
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

namespace
{
// The stream the writers fill: every write goes straight to the
// descriptor, and the first failure keeps its errno, so that the player
// is told why (a full disk) rather than only that something failed.
struct log_sink
{
  int fd;
  int error;
};

ssize_t sink_write(void *cookie, const char *bytes, size_t size)
{
  log_sink *sink = static_cast<log_sink *>(cookie);
  size_t done = 0;
  while (done < size)
  {
    ssize_t n = write(sink->fd, bytes + done, size - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
    {
      if (!sink->error)
        sink->error = n < 0 ? errno : ENOSPC;
      return -1;
    }
    done += (size_t)n;
  }
  return (ssize_t)size;
}

// Where the log goes: the path itself when nothing is there yet or a
// regular file is, or the regular file a link there leads to (the new file
// replaces that one and the link stays). 1 with target, whether a file is
// replaced (its mode in *mode, its count of names in *names); 0 with why.
int log_target(const char *path, zorv_text_buffer *target, int *replaces, mode_t *mode, long *names,
               zorv_text_buffer *problem)
{
  if (zorv_path_refusal(path, 1, problem))
    return 0;
  struct stat st;
  *replaces = 0;
  *names = 0;
  if (stat(path, &st) != 0)
  {
    target->set(path);
    return !target->is_full();
  }
  *replaces = 1;
  *mode = st.st_mode & 07777;
  *names = (long)st.st_nlink;
  struct stat link_st;
  if (lstat(path, &link_st) == 0 && S_ISLNK(link_st.st_mode))
  {
    char resolved[PATH_MAX];
    if (!realpath(path, resolved))
    {
      problem->append_format("the file its link leads to cannot be found: %s", strerror(errno));
      return 0;
    }
    target->set(resolved);
  }
  else
    target->set(path);
  return !target->is_full();
}

// The new log is made under a short hidden name of fixed length in the
// target's folder, "<folder>/.bmlog-XXXXXX", so that any name the folder
// takes can be saved: a name built from the target's would pass the file
// system's limit on a name's length where the target does not. Created as
// any new file is (0666 less the umask); the descriptor, or -1 with errno.
int create_temporary(const char *target, zorv_text_buffer *out)
{
  static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  const char *slash = strrchr(target, '/');
  const char *base = slash ? slash + 1 : target;
  for (int attempt = 0; attempt < 100; attempt++)
  {
    unsigned char random[SAVED_LOG_TEMPORARY_RANDOM];
    if (getrandom(random, sizeof random, 0) != (ssize_t)sizeof random)
      for (size_t i = 0; i < sizeof random; i++)
        random[i] = (unsigned char)(attempt * 37 + i * 11 + (unsigned)getpid());
    out->clear();
    for (const char *p = target; p < base; p++)
      out->append_char(*p);
    out->append(SAVED_LOG_TEMPORARY_PREFIX);
    for (size_t i = 0; i < sizeof random; i++)
      out->append_char(letters[random[i] % (sizeof letters - 1)]);
    if (out->is_full())
    {
      errno = ENAMETOOLONG;
      return -1;
    }
    int fd = open(out->text(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0 || errno != EEXIST)
      return fd;
  }
  errno = EEXIST;
  return -1;
}

// Writes the log under the temporary name: 0 when every byte reached the
// disk, else the errno of the first failure.
int write_whole(zorv_ansi_text &text, int fd, int format)
{
  log_sink sink = {fd, 0};
  cookie_io_functions_t io = {nullptr, sink_write, nullptr, nullptr};
  FILE *file = fopencookie(&sink, "w", io);
  if (!file)
    return errno ? errno : ENOMEM;
  if (format == SAVED_LOG_TEXT)
    save_text_log(text, file);
  else
    save_html_log(text, file);
  if (fclose(file) != 0 && !sink.error)
    sink.error = EIO;
  if (!sink.error && fsync(fd) != 0)
    sink.error = errno;
  return sink.error;
}
}  // namespace

// The log is written whole under a temporary name beside the file and only
// then renamed over it: a disk that fills up halfway leaves the file the
// player saved before as it was, and no cut or empty file under the name.
int save_log_file(zorv_ansi_text &text, const char *path, int format, zorv_text_buffer *problem,
                  zorv_text_buffer *notice)
{
  zorv_text_buffer ignored;
  if (!problem)
    problem = &ignored;
  problem->clear();
  if (notice)
    notice->clear();
  zorv_text_buffer target, temporary;
  int replaces = 0;
  mode_t mode = 0;
  long names = 0;
  if (!path || !*path)
    problem->append("no file name was given");
  else if (!log_target(path, &target, &replaces, &mode, &names, problem))
  {
    if (!problem->length())
      problem->append("its name is too long");
  }
  else
  {
    int fd = create_temporary(target.text(), &temporary);
    if (fd < 0)
    {
      problem->append_format("no new file can be made in its folder: %s", strerror(errno));
      temporary.clear();
    }
    else
    {
      // A replaced log keeps the permissions the player gave it.
      int error = !replaces || fchmod(fd, mode) == 0 ? 0 : errno;
      if (!error)
        error = write_whole(text, fd, format);
      if (close(fd) != 0 && !error)
        error = errno;
      zorv_text_buffer why;
      if (!error && zorv_replace_file(temporary.text(), target.text(), &why) != 0)
        problem->append_format("it could not be replaced: %s", why.text());
      else if (error)
        problem->append_format("it could not be written: %s", strerror(error));
      if (problem->length())
        unlink(temporary.text());
      else if (names > 1 && notice)
        // As the settings files say it: the new file took the name, and
        // the file's other names still hold the log saved there before.
        notice->append_format("had %ld other name(s) (hard links): the log is a new file under this name, and "
                              "the other names keep the log saved there before",
                              names - 1);
    }
  }
  if (problem->length() && zorv_get_log_level() > 0)
    zorv_client_debug_log("Error in save_log_file(), '%.500s' was not saved: %s.\n", path ? path : "(null)",
                          problem->text());
  return problem->length() == 0;
}

int save_log_file(zorv_ansi_display *display, const char *path, int format, zorv_text_buffer *problem,
                  zorv_text_buffer *notice)
{
  if (notice)
    notice->clear();
  if (display)
    return save_log_file(display->text(), path, format, problem, notice);
  if (problem)
    problem->set("there is no log to save");
  return 0;
}
