// Replacing a file's contents so that the old contents stay whole until the
// new ones are complete: the model file, exported tables and saved charts
// all go through replace_file.
#ifndef TAVOK_CORE_FILE_REPLACE_H
#define TAVOK_CORE_FILE_REPLACE_H

#include <string>

// Why replace_file failed: while creating or opening (the folder or the
// file cannot be written, the path is not a regular file) or while writing.
struct FileReplaceError
{
    enum Stage { opening, writing };
    Stage stage;
    int error;                             // errno, or NOT_REGULAR
    static constexpr int NOT_REGULAR = -1; // the path names a folder, device or pipe
    std::string kept_copy;                 // a failed in-place overwrite: where the new contents are
    std::string folder;                    // set when the folder refused: the new file cannot be made or renamed in it
};

// Writes `data` as the file at `path`. A symbolic link is followed: the file
// it points to is replaced, the link stays. The data goes into a new file in
// the same folder (a short hidden name, so the file's own name may use the
// whole name limit), flushed to disk and renamed over the old one, which
// stays untouched until then. The new file keeps the old one's permissions,
// owner and group; when the owner or group cannot be given to a new file
// (the saver is not the owner), the old file is overwritten in place
// instead, from the flushed copy, so that it keeps them. A new file gets the
// permissions a plainly created one would. Throws FileReplaceError; the old
// file is then as it was, except after a failure in the middle of an
// in-place overwrite, which leaves the whole new contents in kept_copy.
void replace_file(const std::string& path, const std::string& data);

// Why, in words: the system's text for the error, or "not a regular file";
// "in the folder 'F'" after it when the folder refused ("permission denied
// in the folder '/srv/models'").
std::string file_replace_reason(const FileReplaceError& e);

// Removes the new file of a replace_file in progress, if there is one and
// the old file is still untouched: for a SIGINT or SIGTERM handler that
// ends the program, so that an interrupted save leaves nothing behind. Safe
// in a signal handler (one unlink of a name set before). Not for SIGKILL,
// which no handler sees; and not once an in-place overwrite has begun,
// where the new file is the only whole copy. One replacement is watched at
// a time; a second one at the same time (another thread) is not.
void remove_unfinished_replacement();

// A failed replace_file in words for a message: "Cannot be opened for
// writing (REASON)" or "Cannot be written (REASON)", and where a failed
// in-place overwrite kept the whole new contents, "; the whole `what` is
// kept in 'PATH'".
std::string file_replace_message(const FileReplaceError& e, const std::string& what);

// Writes all of `data` to the open file `fd`, again after an interrupted
// or partial write; false, with errno saying why, when it cannot (a full
// disk, a closed pipe).
bool write_all(int fd, const std::string& data);

// The folder part of `path`: "." for a bare name, "/" for a file in the root.
std::string folder_of(const std::string& path);

#endif
