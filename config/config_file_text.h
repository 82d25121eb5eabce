#ifndef CONFIG_CONFIG_FILE_TEXT_H
#define CONFIG_CONFIG_FILE_TEXT_H

#include <stddef.h>
#include <stdio.h>

#include <string>

class zorv_xml_file_writer;

// The new text of a configuration file, gathered in memory before anything
// touches the disk, so that a file that already holds exactly this text is
// left alone: saving often costs a read, not a rewrite with its sync.
class config_file_text
{
 public:
  config_file_text();
  ~config_file_text();
  config_file_text(const config_file_text &) = delete;
  config_file_text &operator=(const config_file_text &) = delete;

  // 1 and file open for the writer, or 0 when it could not be opened.
  int open();
  // Closes the writer's file: 1 when text holds everything written.
  int finish(zorv_xml_file_writer *writer);
  // 1 when the file at path holds exactly the text.
  int matches(const char *path) const;
  // Replaces the file with the text unless it holds it already: 1 when the
  // file holds the text now (*written says whether it was rewritten), 0
  // when it was not written (a failed write, a text larger than a read
  // takes, something at path a save leaves as it is), -1 when no temporary
  // file could be made. Every failure is told (config_tell_not_saved); the
  // old file is kept.
  int save(const char *path, int *written) const;
  // Where the writer puts the text, from open until finish (nullptr
  // otherwise).
  FILE *file() const { return sink; }
  // Takes a whole text as if a writer had written it and finished.
  void take(const std::string &whole);

 private:
  FILE *sink;
  std::string text;
  int complete;  // 1 once the writer's file closed with everything in text
};

// Configuration files rewritten so far, and files read back to compare
// with a new text.
long config_files_written();
long config_files_compared();

#endif
