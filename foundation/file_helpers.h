#ifndef FOUNDATION_FILE_HELPERS_H
#define FOUNDATION_FILE_HELPERS_H

#include <stdint.h>

struct zorv_text_buffer;

struct zorv_file_info
{
  int is_directory;
  int is_regular_file;
  int64_t size;
  int mtime;
};

// Creates every directory named before a separator ('/' or '\'); the text
// after the last separator is not created. A path too long for the text
// buffer fails rather than create a cut one. On failure the path built so
// far is appended to error (when given).
int zorv_recursive_mkdir(const char *path, int mode, zorv_text_buffer *error);
// Creates the directory (always mode 0700) and proves it writable with a
// probe file made exclusively and removed again. mode is not used.
int zorv_create_and_check_writeable_directory(const char *path, int mode, zorv_text_buffer *error);

// Open (creating 0600) and take an exclusive advisory lock without waiting;
// -1 when the lock is held elsewhere or the file cannot be opened. problem
// (when given) then says why the file could not be opened, in words for
// the player, and stays empty when only the lock was taken.
int zorv_lock_file_open(const char *path, zorv_text_buffer *problem = nullptr);
// Releases the lock and closes; 1 when the unlock succeeded.
int zorv_lock_file_close(int fd);

int zorv_file_exists(const char *path);
int zorv_is_directory(const char *path);
int zorv_is_regular_file(const char *path);
// 1 and info filled, or 0 (info untouched) when the status cannot be read.
int zorv_filename_get_file_info(const char *path, zorv_file_info *info);

// Opens the folder that holds relative (a safe relative path) beneath the
// folder base, making the missing folders on the way (mode); every folder
// on the way must be a real folder, never a symbolic link, so that nothing
// done through the descriptor lands outside base. The descriptor (close it)
// and *leaf pointing at the last component of relative; -1 (errno set:
// ELOOP for a link, ENOTDIR for a file on the way) otherwise.
int zorv_open_folder_beneath(const char *base, const char *relative, int mode, const char **leaf);

// Opens a file for reading that the program does not trust to be a plain
// file (a setting or record the player or a game may have put anything
// at): without blocking on a FIFO or device, following no link at the last
// component when no_follow is set, and only when it is a regular file of
// at most limit bytes. The descriptor (close-on-exec, left non-blocking: a
// regular file reads the same, and a kernel file that would wait, as some
// under /proc do, ends the read instead) or -1; then
// problem (when given) says why, in words for the player, and stays empty
// when there is no such file.
int zorv_open_regular_for_reading(const char *path, long long limit, int no_follow, zorv_text_buffer *problem);

// Opens a file the program writes (a log, a temporary file, a list it
// keeps) the way every such file is opened: created with mode when it is
// missing (flags adds O_APPEND, O_TRUNC or O_EXCL), never through a link
// at its last component, never waiting on a FIFO or device put at its
// name, and only when what it opened is a regular file. dir is a folder's
// descriptor the name is relative to, or AT_FDCWD. The descriptor
// (close-on-exec, blocking again) or -1 with errno set (ELOOP for a link,
// EINVAL for anything but a regular file, ENXIO for a FIFO no one reads);
// problem (when given) then says why, in words for the player.
int zorv_open_regular_for_writing_at(int dir, const char *name, int flags, int mode, zorv_text_buffer *problem);
int zorv_open_regular_for_writing(const char *path, int flags, int mode, zorv_text_buffer *problem);

// Looks, without opening anything, at what stands at path: 1 when it is
// something the program never takes for a file of its own (a symbolic link
// unless follow_link, a FIFO, a device, a folder, a socket, or a name whose
// status cannot be read), with why in problem, in words for the player; 0
// when nothing is there or a regular file is.
int zorv_path_refusal(const char *path, int follow_link, zorv_text_buffer *problem);

// Moves the finished temporary file over target, the last step of every
// whole-file replacement. Just before the rename it looks at what stands at
// target (without following a link): only a regular file or nothing is
// replaced, so that a refusal broken earlier can never turn a device, a
// FIFO, a folder or a link into a plain file. 0 when the rename was made;
// otherwise an errno (EINVAL for something that is not a regular file),
// with why in problem (when given), in words for the player. The temporary
// file is left for the caller to remove.
int zorv_replace_file(const char *temporary, const char *target, zorv_text_buffer *problem);

// The one check for relative names that come from outside (manifest
// entries, sound names): non-empty, no control byte or backslash, not
// absolute, no empty, "." or ".." component.
int zorv_path_is_safe_relative(const char *name);

#endif
