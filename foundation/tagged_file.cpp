// The tagged text files: "#" tags, lines, numbers, blocks and rows, and the
// lists of extra descriptions. Index, in file order:
//   Helpers           report, bad_size, report_overflow, skip_to_hash, at_end,
//                     read_until, row_number, scan_int, scan_double,
//                     read_numbers
//   Reading           fget_tag, fget_tag_line, fget_line, fget_long,
//                     fget_semicolon_text, fget_tilde_string, fget_block,
//                     fget_dblock, fget_int_row, fget_char_row,
//                     fget_line_starts_with
//   Writing rows      fput_int_rows, text_starts_with
//   Extra descriptions  ~extra_desc, extra_desc_free_list, _append,
//                     _copy_list, fput_extra_list, fget_extra_list,
//                     fget_keyword_list
#include "tagged_file.h"

#include <climits>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include <memory>
#include <new>

#include "debug_log.h"
#include "text_buffer.h"
#include "word_parse.h"

// Size of the tag and text buffers that fget_extra_list and fget_keyword_list allocate on the
// heap.
#define TAG_TEXT_SIZE 16384

namespace
{
void report(const char *text) { debug_message(text, LOG_ERROR, LOG_CAT_UTIL); }

// Returns 1, after a misuse report, for a null destination or a size below 1. Callers then return
// 0 without touching dest.
int bad_size(char *dest, int size, const char *function)
{
  if (dest && size > 0)
    return 0;
  zorv_text_buffer msg;
  msg.append_format("Error in %s(), no room in the destination.", function);
  debug_message(msg.text(), LOG_MISUSE, LOG_CAT_UTIL);
  return 1;
}

void report_overflow(const char *function, const char *text)
{
  zorv_text_buffer msg;
  msg.append_format("Warning in %s(), string overflow.  String was:", function);
  report(msg.text());
  report(text);
}

// Skips to just after the next '#'; 0 when there is none.
int skip_to_hash(FILE *file)
{
  int c;
  while ((c = getc(file)) != EOF)
    if (c == '#')
      return 1;
  return 0;
}

// 1, with dest emptied, when the file has no more characters; otherwise the
// next character stays to be read.
int at_end(FILE *file, char *dest)
{
  int c = getc(file);
  if (c != EOF)
  {
    ungetc(c, file);
    return 0;
  }
  dest[0] = 0;
  return 1;
}

// Stores characters until one for which ends(c) holds (consumed) or EOF;
// at most size - 1 are stored, the rest skipped. The count stored.
template <typename Ends>
int read_until(FILE *file, char *dest, int size, Ends ends, int *hit_eof)
{
  int stored = 0, c;
  *hit_eof = 0;
  // Once size - 1 characters are stored, the rest of the text up to the terminator is read and
  // dropped, so the next read starts after it.
  while ((c = getc(file)) != EOF && !ends(c))
    if (stored < size - 1)
      dest[stored++] = (char)c;
  if (c == EOF)
    *hit_eof = 1;
  dest[stored] = 0;
  return stored;
}

// Reads a row number; -1 for text that is not one or is out of int range.
long long row_number(const char *row_text)
{
  if (!row_text)
    return -1;
  char *end = nullptr;
  long long row = strtoll(row_text, &end, 10);
  // end == row_text means there were no digits. Text after the digits is accepted, so "12abc" is
  // row 12.
  if (end == row_text || row < 0 || row > INT_MAX)
    return -1;
  return row;
}

// Scanners for one number; the fscanf result. Integers are read wide and
// clamped to int.
int scan_int(FILE *file, int *value)
{
  long long wide = 0;
  // The width of 20 bounds how much fscanf reads into one number. Example: 99999999999 is clamped
  // to INT_MAX.
  int got = fscanf(file, "%20lld", &wide);
  if (got == 1)
    *value = wide > INT_MAX ? INT_MAX : wide < INT_MIN ? INT_MIN : (int)wide;
  return got;
}

int scan_double(FILE *file, double *value) { return fscanf(file, "%20lf", value); }

template <typename T>
int read_numbers(FILE *file, T values[ZORV_BLOCK_VALUES], const char *eof_report, int (*scan)(FILE *, T *))
{
  int count = 0;
  while (count < ZORV_BLOCK_VALUES)
  {
    // Only a line end right after the previous number ends the row; fscanf itself skips any other
    // white space before a number.
    int c = getc(file);
    if (c == '\n' || c == '\r')
      break;
    if (c != EOF)
      ungetc(c, file);
    int got = scan(file, &values[count]);
    if (got == EOF)
      report(eof_report);
    if (got != 1)
      break;
    count++;
  }
  // Unfilled slots are zeroed, so callers may use every value.
  for (int i = count; i < ZORV_BLOCK_VALUES; i++)
    values[i] = 0;
  // A full row drops whatever else stands on its line, up to a newline or NUL.
  if (count == ZORV_BLOCK_VALUES)
  {
    int c;
    while ((c = getc(file)) != EOF && c != '\n' && c != 0)
    {
    }
  }
  return count;
}

}  // namespace

// Weak, so another definition in the program replaces this empty one. fget_extra_list calls it on
// a bad tag.
void __attribute__((weak)) parse_error_hook() {}

int fget_tag(FILE *file, char *dest, int size)
{
  if (!file || bad_size(dest, size, "fget_tag") || !skip_to_hash(file))
    return 0;
  int eof;
  int stored = read_until(
      file, dest, size, [](int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }, &eof);
  if (stored == size - 1)
    report_overflow("fget_tag", dest);
  // Returns the length plus one, so an empty tag still returns nonzero. It returns 0 only when no
  // '#' remains.
  return stored + 1;
}

int fget_tag_line(FILE *file, char *dest, int size)
{
  if (!file || bad_size(dest, size, "fget_tag_line") || !skip_to_hash(file))
    return 0;
  int eof;
  return read_until(file, dest, size, [](int c) { return c == '\n' || c == '\r'; }, &eof) + 1;
}

int fget_line(FILE *file, char *dest, int size)
{
  // at_end runs first, so at end of file dest is emptied and 0 is returned instead of an empty
  // line.
  if (!file || bad_size(dest, size, "fget_line") || at_end(file, dest))
    return 0;
  int eof;
  int stored = read_until(file, dest, size, [](int c) { return c == '\n' || c == '\r' || c == 0; }, &eof);
  if (stored == size - 1)
    report_overflow("fget_line", dest);
  return stored + 1;
}

int fget_long(FILE *file, char *dest, int size)
{
  if (!file || bad_size(dest, size, "fget_long") || at_end(file, dest))
    return 0;
  int eof;
  int stored = read_until(file, dest, size, [](int c) { return c == ';' || c == 0; }, &eof);
  // Also consumes the character after the ';', such as the newline following "text;".
  if (!eof)
    getc(file);
  if (stored == size - 1)
    report_overflow("fget_long", dest);
  return stored + 1;
}

int fget_semicolon_text(FILE *file, char *dest, int size)
{
  if (!file || bad_size(dest, size, "fget_semicolon_text"))
    return 0;
  // The first character is read and dropped before the text. At end of file, dest is emptied.
  if (getc(file) == EOF)
  {
    dest[0] = 0;
    return 0;
  }
  int stored = 0, c = 0;
  while (stored < size - 1 && (c = getc(file)) != EOF && c != ';')
    dest[stored++] = (char)c;
  if (size < 2)
    getc(file);
  // After a ';', one more character is dropped.
  if (c == ';')
    getc(file);
  dest[stored] = 0;
  return stored + 1;
}

int fget_tilde_string(FILE *file, char *dest, int size)
{
  if (!file || bad_size(dest, size, "fget_tilde_string"))
    return 0;
  int stored = 0, c, first = 1;
  // Three bytes stay free for a two-character pair and the NUL.
  while (stored < size - 3 && (c = getc(file)) != EOF)
  {
    first = 0;
    if (c != '~')
    {
      dest[stored++] = (char)c;
      continue;
    }
    int next = getc(file);
    // A '~' followed by neither a capital letter nor '~' ends the text, and both characters are
    // consumed. "~B" and "~~" are kept whole. Example: a~Bc~ followed by a newline gives a~Bc.
    if (!((next >= 'A' && next <= 'Z') || next == '~'))
      break;
    dest[stored++] = '~';
    dest[stored++] = (char)next;
  }
  dest[stored] = 0;
  // Returns 0 only when the file ended before any character and dest had room for a pair.
  if (first && size >= 4)
    return 0;
  return stored + 1;
}

int fget_block(FILE *file, int values[ZORV_BLOCK_VALUES])
{
  if (!file || !values)
    return 0;
  return read_numbers(file, values, "Error in fget_block(), EOF encountered.", scan_int);
}

int fget_dblock(FILE *file, double values[ZORV_BLOCK_VALUES])
{
  if (!file || !values)
    return 0;
  return read_numbers(file, values, "Error in fget_dblock(), EOF encountered.", scan_double);
}

template <typename T>
static int store_row(FILE *file, const char *row_text, T *array, int length)
{
  int values[ZORV_BLOCK_VALUES];
  // The block is read before the checks, so the line is consumed even when the row is rejected.
  int count = fget_block(file, values);
  long long row = row_number(row_text);
  // Checked before multiplying, so a huge row cannot overflow.
  if (!array || row < 0 || length <= 0 || row > (length - 1) / 10)
    return 0;
  // Row r fills array[10r .. 10r + 9], cut off at length. Example: length 25 allows rows 0..2, and
  // row 2 stores at most five values starting at index 20.
  int start = (int)row * 10, stored = 0;
  for (int i = 0; i < count && i < 10 && start + i < length; i++, stored++)
    array[start + i] = (T)values[i];
  return stored;
}

int fget_int_row(FILE *file, const char *row_text, int *array, int length)
{
  return store_row(file, row_text, array, length);
}

int fget_char_row(FILE *file, const char *row_text, char *array, int length)
{
  return store_row(file, row_text, array, length);
}

int fget_line_starts_with(FILE *file, const char *text)
{
  // Lines longer than 2047 characters are cut, and fget_line drops the rest of the line.
  char line[2048];
  if (!fget_line(file, line, sizeof(line)) || !text)
    return 0;
  return text_starts_with(line, text);
}

template <typename T>
static void put_rows(FILE *file, const char *prefix, const T *array, int count)
{
  if (!file)
    return;
  for (int group = 0; array && group * 10 < count; group++)
  {
    // Writes each group as the prefix and group number followed by up to ten values, the form
    // store_row reads back with a row number. Example: count 25 gives groups 0, 1 and 2. A blank
    // line always ends the output.
    fprintf(file, "%s%d", prefix ? prefix : "", group);
    for (int i = group * 10; i < count && i < group * 10 + 10; i++)
      fprintf(file, " %d", (int)array[i]);
    fprintf(file, "\n");
  }
  fprintf(file, "\n");
}

void fput_int_rows(FILE *file, const char *prefix, const int *array, int count)
{
  put_rows(file, prefix, array, count);
}

int text_starts_with(const char *text, const char *prefix)
{
  if (!text || !prefix)
    return 0;
  // An empty prefix matches every text.
  return strncmp(text, prefix, strlen(prefix)) == 0;
}

extra_desc::~extra_desc()
{
  // Unlinks the list node by node, so freeing a long list does not recurse through one destructor
  // per node. Each assignment frees a node whose next pointer has already been moved out.
  std::unique_ptr<extra_desc> rest = std::move(next);
  while (rest)
    rest = std::move(rest->next);
}

void extra_desc_free_list(std::unique_ptr<extra_desc> *head)
{
  if (head)
    head->reset();
}

extra_desc *extra_desc_append(std::unique_ptr<extra_desc> *head, std::unique_ptr<extra_desc> record)
{
  if (!head || !record)
    return nullptr;
  // Walks to the end, so each append costs time in proportion to the list's length.
  while (*head)
    head = &(*head)->next;
  // Any chain hanging off the record is freed, so exactly one node is added.
  record->next.reset();
  *head = std::move(record);
  return head->get();
}

void extra_desc_copy_list(std::unique_ptr<extra_desc> *head, const extra_desc *source)
{
  if (!head || source == head->get())
    return;
  // The source may be a part of the list being replaced: copy first.
  std::unique_ptr<extra_desc> copied;
  // tail always points at the empty next pointer of the last copy, so each copy lands in order.
  std::unique_ptr<extra_desc> *tail = &copied;
  for (; source; source = source->next.get())
  {
    std::unique_ptr<extra_desc> copy = std::make_unique<extra_desc>();
    memcpy(copy->e_values, source->e_values, sizeof(copy->e_values));
    copy->s_text.set(source->s_text);
    copy->l_text.set(source->l_text);
    copy->a_text.set(source->a_text);
    *tail = std::move(copy);
    tail = &(*tail)->next;
  }
  *head = std::move(copied);
}

void fput_extra_list(FILE *file, const extra_desc *list)
{
  if (!file)
    return;
  for (; list; list = list->next.get())
  {
    const int *v = list->e_values;
    int has_text = list->s_text || list->l_text || list->a_text;
    // The #E line appears unless the record has text and its first four values are all 0. Trailing
    // zeros are left off, so {5, 0, 7, 0} writes #E 5 0 7.
    if (!has_text || v[0] || v[1] || v[2] || v[3])
    {
      fprintf(file, "#E %d", v[0]);
      if (v[3])
        fprintf(file, " %d %d %d", v[1], v[2], v[3]);
      else if (v[2])
        fprintf(file, " %d %d", v[1], v[2]);
      else if (v[1])
        fprintf(file, " %d", v[1]);
      fprintf(file, "\n");
    }
    if (list->a_text)
      fprintf(file, "#A %s\n", list->a_text.get());
    if (list->s_text)
      fprintf(file, "#S %s\n", list->s_text.get());
    // The ';' lets fget_long read the long text back.
    if (list->l_text)
      fprintf(file, "#L %s;\n", list->l_text.get());
  }
  fprintf(file, "#end\n");
}

int fget_extra_list(FILE *file, std::unique_ptr<extra_desc> *head)
{
  if (!head)
    return 0;
  // Any list already held is freed first, so the result holds only what is read here.
  extra_desc_free_list(head);
  std::unique_ptr<char[]> tag_buffer = std::make_unique<char[]>(TAG_TEXT_SIZE);
  std::unique_ptr<char[]> text_buffer = std::make_unique<char[]>(TAG_TEXT_SIZE);
  char *tag = tag_buffer.get(), *text = text_buffer.get();
  int records = 0;
  char previous = 0;
  extra_desc *current = nullptr;
  while (tag && text && file && fget_tag(file, tag, TAG_TEXT_SIZE) && strcasecmp(tag, "end") != 0)
  {
    // Only the first character of the tag decides its kind.
    char kind = tag[0];
    // The kinds each tag may follow within one record: A after E, S after E or A, L after E, A or
    // S.
    const char *starts_after = kind == 'A' ? "E" : kind == 'S' ? "EA" : kind == 'L' ? "EAS" : "";
    if (kind != 'E' && kind != 'A' && kind != 'S' && kind != 'L')
    {
      zorv_text_buffer msg;
      msg.append_format("Error in fget_extra_list(), invalid tag '%.200s' found.", tag);
      report(msg.text());
      parse_error_hook();
      break;
    }
    // A new record starts for E, for the first tag, and for any tag that does not follow on from
    // the previous one. Example: E S S L gives two records, E S and S L.
    if (!current || kind == 'E' || !strchr(starts_after, previous) || !previous)
    {
      current = extra_desc_append(head, std::make_unique<extra_desc>());
      records++;
    }
    if (kind == 'E')
    {
      int values[ZORV_BLOCK_VALUES];
      fget_block(file, values);
      // Only as many values as e_values holds are copied from the block.
      memcpy(current->e_values, values, sizeof(current->e_values));
    }
    else
    {
      if (kind == 'L')
        fget_long(file, text, TAG_TEXT_SIZE);
      else
        fget_line(file, text, TAG_TEXT_SIZE);
      (kind == 'A' ? current->a_text : kind == 'S' ? current->s_text : current->l_text).set(text);
    }
    previous = kind;
  }
  // The count of records, including any built before a bad tag stopped the loop.
  return records;
}

void fget_keyword_list(FILE *file, std::unique_ptr<extra_desc> *head)
{
  if (!head)
    return;
  extra_desc_free_list(head);
  std::unique_ptr<char[]> line_buffer = std::make_unique<char[]>(TAG_TEXT_SIZE);
  std::unique_ptr<char[]> text_buffer = std::make_unique<char[]>(TAG_TEXT_SIZE);
  char *line = line_buffer.get(), *text = text_buffer.get();
  // Each # line gives one record: the text after the '#' becomes s_text and the tilde string after
  // it becomes l_text. A line that word_equal_nocase matches with END stops the list.
  while (line && text && file && fget_tag_line(file, line, TAG_TEXT_SIZE) && !word_equal_nocase(line, "END"))
  {
    std::unique_ptr<extra_desc> record = std::make_unique<extra_desc>();
    record->s_text.set(line);
    fget_tilde_string(file, text, TAG_TEXT_SIZE);
    record->l_text.set(text);
    extra_desc_append(head, std::move(record));
  }
}
