// The manifest file and the remote list share one line format; both come
// from outside (the list from the web, the file from disk).
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "debug_log.h"
#include "qel_file_manifest.h"

// The file is rewritten for every input, in a folder of the target's own
// (memory-backed when there is one): the save writes a temporary file
// beside it and renames it over, and nothing else may be reached.
static const char *scratch_path()
{
  static std::string folder, path;
  if (path.empty())
  {
    char pattern[] = "/dev/shm/brenmoor-manifest-fuzz-XXXXXX";
    char *made = mkdtemp(pattern);
    if (!made)
    {
      strcpy(pattern, "/tmp/brenmoor-manifest-fuzz-XXXXXX");
      made = mkdtemp(pattern);
    }
    if (!made)
    {
      fprintf(stderr, "no scratch folder can be made\n");
      abort();
    }
    folder = made;
    path = folder + "/manifest.txt";
    atexit([] {
      unlink(path.c_str());
      rmdir(folder.c_str());
    });
  }
  return path.c_str();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  debug_message_disable();
  std::string text((const char *)data, size);
  size_t start = 0;
  while (start <= text.size())
  {
    size_t end = text.find('\n', start);
    if (end == std::string::npos)
      end = text.size();
    std::string line = text.substr(start, end - start);
    std::unique_ptr<manifest_entry> entry;
    if (parse_manifest_line("downloaded data", line.c_str(), &entry) && entry)
    {
      if (entry->hash.size() < 10 || entry->size < 0 || !entry->name[0])
        abort();
    }
    start = end + 1;
  }

  FILE *f = fopen(scratch_path(), "wb");
  if (!f)
    return 0;
  fwrite(data, 1, size, f);
  fclose(f);
  qel_file_manifest manifest;
  manifest.load_file(scratch_path());
  for (const manifest_entry *e = manifest.first_entry(); e; e = e->next.get())
    if (manifest.find(e->name.c_str()) == nullptr)
      abort();
  manifest.drop_missing_files("/nonexistent-brenmoor-dir");
  if (manifest.first_entry())
    abort();
  std::unique_ptr<manifest_entry> excluded;
  read_exclude_list(scratch_path(), &excluded);
  manifest_entry_free_list(&excluded);
  return 0;
}
