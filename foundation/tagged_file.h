#ifndef FOUNDATION_TAGGED_FILE_H
#define FOUNDATION_TAGGED_FILE_H

#include <stdio.h>

#include <memory>

#include "owned_text.h"

// The line-oriented tagged text format: records introduced by '#' + word,
// texts ending at the end of a line, at ';' or at a '~' marker, and numbers
// in rows of ten.
//
// Readers take (file, buffer, size) and return the number of characters
// stored plus one, or 0 at the end of the file. A size of 0 or less gets
// nothing written and gives 0.

int fget_tag(FILE *file, char *dest, int size);
int fget_tag_line(FILE *file, char *dest, int size);
int fget_line(FILE *file, char *dest, int size);
int fget_long(FILE *file, char *dest, int size);
int fget_semicolon_text(FILE *file, char *dest, int size);
int fget_tilde_string(FILE *file, char *dest, int size);

#define ZORV_BLOCK_VALUES 12
// Up to 12 numbers of one line; the rest of the array becomes 0. The count
// read.
int fget_block(FILE *file, int values[ZORV_BLOCK_VALUES]);
int fget_dblock(FILE *file, double values[ZORV_BLOCK_VALUES]);

// One number row: stored from index row * 10, at most 10 values, never past
// length. The line is read in any case; the number of values stored, 0 for a
// row outside the array.
int fget_int_row(FILE *file, const char *row_text, int *array, int length);
int fget_char_row(FILE *file, const char *row_text, char *array, int length);

// Reads a line (up to 2047 characters): 1 when it begins with text.
int fget_line_starts_with(FILE *file, const char *text);

// Rows of ten: prefix + group number, " %d" per value, newline; then an
// empty line.
void fput_int_rows(FILE *file, const char *prefix, const int *array, int count);

// An extra description: "#E" numbers and the "#S", "#L" and "#A" texts (an
// absent text is nullptr: it writes no line). Each record owns the rest of
// its list.
struct extra_desc
{
  int e_values[4] = {0, 0, 0, 0};
  zorv_owned_text s_text;
  zorv_owned_text l_text;
  zorv_owned_text a_text;
  std::unique_ptr<extra_desc> next;

  extra_desc() = default;
  // Drops the rest of the list one record at a time: a long list read from a
  // file must not recurse once per record.
  ~extra_desc();
  extra_desc(const extra_desc &) = delete;
  extra_desc &operator=(const extra_desc &) = delete;
};

void extra_desc_free_list(std::unique_ptr<extra_desc> *head);
void extra_desc_copy_list(std::unique_ptr<extra_desc> *head, const extra_desc *source);
// Puts record at the end of the list; the record returned is where it now
// lives (nullptr for a missing head or record).
extra_desc *extra_desc_append(std::unique_ptr<extra_desc> *head, std::unique_ptr<extra_desc> record);

// Reads an extra-description list ending with "#end"; the records read.
int fget_extra_list(FILE *file, std::unique_ptr<extra_desc> *head);
void fput_extra_list(FILE *file, const extra_desc *list);
// Keyword records: a "#" line and a '~'-terminated text, until "#END".
void fget_keyword_list(FILE *file, std::unique_ptr<extra_desc> *head);

// 1 when prefix is a leading part of text (an empty prefix always); 0 for
// nullptr.
int text_starts_with(const char *text, const char *prefix);

// Called after an invalid tag is reported; the application may define its
// own.
void parse_error_hook();

#endif
