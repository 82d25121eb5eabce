// Runs a libFuzzer-style target without libFuzzer: the files given as
// arguments (or in the target's corpus folder) first, then seeded random
// inputs and mutations of them. "-runs=N" sets how many random inputs.
#include <dirent.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <random>
#include <string>
#include <vector>

#include "test_helpers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

// Entries whose names start with '.' are passed over, which drops "." and ".."; a missing folder
// adds nothing.
static void add_folder(const std::string &dir, std::vector<std::string> *seeds)
{
  DIR *d = opendir(dir.c_str());
  if (!d)
    return;
  while (struct dirent *e = readdir(d))
    if (e->d_name[0] != '.')
      seeds->push_back(read_file(dir + "/" + e->d_name));
  closedir(d);
}

int main(int argc, char **argv)
{
  long runs = 20000;
  std::vector<std::string> seeds;
  for (int i = 1; i < argc; i++)
  {
    // Any argument without this prefix is taken as a seed file; atol gives 0 for a non-number, so
    // no random inputs run.
    if (strncmp(argv[i], "-runs=", 6) == 0)
      runs = atol(argv[i] + 6);
    else
      seeds.push_back(read_file(argv[i]));
  }
  std::string name = argv[0];
  // With no slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is kept.
  name = name.substr(name.find_last_of('/') + 1);
  add_folder(std::string(BRENMOOR_SOURCE_DIR) + "/tests/fuzz/corpus/" + name, &seeds);
  // Seeds run unchanged before any random input.
  for (const std::string &s : seeds)
    LLVMFuzzerTestOneInput((const uint8_t *)s.data(), s.size());

  // The fixed seed gives the same inputs on every run, so a failure can be repeated.
  std::mt19937 rng(12345);
  // The literal ends in an explicit NUL before its terminator; sizeof minus 1 drops only the
  // terminator, so NUL stays pickable.
  const char alphabet[] = " \t\n;-*~abcXYZ019se\x1b[m\xff\x00";
  for (long r = 0; r < runs; r++)
  {
    std::string input;
    if (!seeds.empty() && rng() % 2)
    {
      input = seeds[rng() % seeds.size()];
      int edits = 1 + rng() % 8;
      for (int e = 0; e < edits; e++)
      {
        // The position may equal the length, so an insert can land at the end.
        size_t at = input.empty() ? 0 : rng() % (input.size() + 1);
        switch (rng() % 3)
        {
          case 0: input.insert(at, 1, (char)(rng() % 256)); break;
          case 1: if (at < input.size()) input.erase(at, 1); break;
          default: if (at < input.size()) input[at] = alphabet[rng() % (sizeof(alphabet) - 1)];
        }
      }
    }
    else
    {
      // One time in eight the length goes up to 8191 bytes, otherwise up to 255.
      size_t len = rng() % (rng() % 8 == 0 ? 8192 : 256);
      for (size_t i = 0; i < len; i++)
        input.push_back(rng() % 4 ? alphabet[rng() % (sizeof(alphabet) - 1)] : (char)(rng() % 256));
    }
    LLVMFuzzerTestOneInput((const uint8_t *)input.data(), input.size());
  }
  printf("%zu seeds and %ld random inputs ran cleanly\n", seeds.size(), runs);
  return 0;
}
