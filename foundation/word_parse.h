#ifndef FOUNDATION_WORD_PARSE_H
#define FOUNDATION_WORD_PARSE_H

// Word functions that take commands, tags, header names and keyword lists
// apart. Words are separated by space, tab and newline; letters compare
// without case ('A'..'Z' folded only).

struct zorv_text_buffer;
class zorv_owned_text;

#define OPTION_AT_START 1
#define OPTION_AT_END 2
#define OPTION_ANYWHERE 4
#define OPTION_ABBREVIATE 8

int is_word_separator(char c);

// The start of the second word, or nullptr when there is none.
const char *next_arg(const char *text);
// As next_arg, but only space separates and a newline ends the text.
const char *next_arg_eol(const char *text);
// The start of the last word (the argument itself when it holds one word).
const char *last_arg(const char *text);
// The first non-separator character, or nullptr when the text holds no word.
const char *first_word(const char *text);

int word_equal_nocase(const char *a, const char *b);
int same_word(const char *a, const char *b);
// 1 when the text starts like a number; the value, clamped to int, in out.
int parse_integer(const char *text, int *out);
// The same, telling a number that does not fit an int from one that does:
// 1 fits, -1 a number out of range (out clamped), 0 not a number.
int parse_integer_fits(const char *text, int *out);
// The value of a hex digit (either case), or -1 for any other character.
int hex_digit_value(int c);
int word_prefix_length(const char *a, const char *b);
int word_prefix_length_min(const char *a, const char *b, int minimum);

int prefix_in_word_list(const char *list, const char *word);
int prefix_in_word_list_min(const char *word, const char *list, int minimum);
int all_prefixes_in_word_list(const char *list, const char *words);
int word_in_list(const char *word, const char *list);
int list_has_word(const char *list, const char *word);
int all_words_in_list(const char *list, const char *words);

int dashed_option_equal(const char *word, const char *name);
int option_word_matches(const char *word, const char *pattern, int flags);
int find_option(const char *list, zorv_text_buffer *out, const char *pattern, int flags);
int extract_option(const char *list, zorv_text_buffer *out, const char *pattern, int flags);
const char *strip_option(const char *list, zorv_text_buffer *out, const char *pattern, int *found);
const char *strip_force_option(const char *list, zorv_text_buffer *out, int *found);
void remove_words(const char *text, zorv_text_buffer *buffer, const char *words);

int star_match(const char *text, const char *pattern);
int name_matches_keywords(const char *name, const char *keywords);

// Adds the keyword to, or removes it from, a held list of space-separated
// keywords ("NULL" deletes the list: it becomes absent, as it does when its
// last keyword goes). Returns the message for the player.
const char *add_remove_keyword_line(const char *keyword, zorv_owned_text *list);

#endif
