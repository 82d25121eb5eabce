// Player-typed and game-sent words go through these functions.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "owned_text.h"
#include "text_buffer.h"
#include "word_parse.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  std::string all((const char *)data, size);
  // The input splits at its first NUL: the list comes before it and the word after. With no NUL,
  // the word is "-force".
  size_t split = all.find('\x00');
  std::string list = all.substr(0, split);
  std::string word = split == std::string::npos ? "-force" : all.substr(split + 1);
  // The word is cut at any later NUL.
  word = word.c_str();
  zorv_text_buffer out;
  int found;
  // All sixteen flag values run against the same list and word.
  for (int flags = 0; flags < 16; flags++)
  {
    out.clear();
    find_option(list.c_str(), &out, word.c_str(), flags);
  }
  strip_force_option(list.c_str(), &out, &found);
  strip_option(list.c_str(), &out, word.c_str(), &found);
  out.clear();
  remove_words(list.c_str(), &out, word.c_str());
  star_match(list.c_str(), word.c_str());
  name_matches_keywords(list.c_str(), word.c_str());
  last_arg(list.c_str());
  next_arg_eol(list.c_str());
  int value;
  parse_integer(list.c_str(), &value);
  // add_remove_keyword_line edits held, which starts from the list text.
  zorv_owned_text held(list.c_str());
  add_remove_keyword_line(word.c_str(), &held);
  // The output buffer is set, then appended to with input of any length.
  out.set(list.c_str());
  out.append_word(word.c_str());
  out.append_line(list.c_str());
  return 0;
}
