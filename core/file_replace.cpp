#include "file_replace.h"

#include "messages.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void fail(FileReplaceError::Stage stage, int error, const std::string& folder = std::string())
{
    throw FileReplaceError{stage, error ? error : EIO, std::string(), folder};
}

// A failure to make or rename the new file in `folder`: the folder's, unless
// the process ran out of something.
[[noreturn]] void fail_in_folder(int error, const std::string& folder)
{
    const bool process = error == EMFILE || error == ENFILE || error == ENOMEM;
    fail(FileReplaceError::opening, error, process ? std::string() : folder);
}

// The new file of the replacement in progress, for a signal handler: the
// name is written into a fixed buffer before the state says it is there.
enum WatchState : int { watch_free, watch_filling, watch_set };
std::atomic<int> watch_state{watch_free};
char watched_path[PATH_MAX + 32];

// SIGINT and SIGTERM held back in this thread while the new file and the
// watch change together, so that a handler never finds a file without a
// watch or a watch without its file.
class SignalsHeld
{
public:
    SignalsHeld()
    {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGINT);
        sigaddset(&set, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &set, &before);
    }
    ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &before, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t before;
};

// Makes the new file from `tmp` (a mkstemp template) and watches it when no
// other replacement is watched; returns the descriptor, or -1 with errno.
int make_watched(std::string& tmp, bool& watched)
{
    const SignalsHeld held;
    const int fd = ::mkstemp(&tmp[0]);
    int expected = watch_free;
    watched
        = fd >= 0 && tmp.size() < sizeof watched_path && watch_state.compare_exchange_strong(expected, watch_filling);
    if (watched) {
        std::memcpy(watched_path, tmp.c_str(), tmp.size() + 1);
        watch_state.store(watch_set);
    }
    return fd;
}

void unwatch(bool& watched)
{
    if (watched)
        watch_state.store(watch_free);
    watched = false;
}

// Makes a rename in `folder` durable; the file is saved either way.
void sync_folder(const std::string& folder)
{
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

// Overwrites the existing file at `path` with `data`, keeping its inode and
// so its owner, group and permissions.
void overwrite_in_place(const std::string& path, const std::string& data)
{
    const int fd = ::open(path.c_str(), O_WRONLY);
    if (fd < 0)
        fail(FileReplaceError::opening, errno);
    const bool written
        = write_all(fd, data) && ::ftruncate(fd, static_cast<off_t>(data.size())) == 0 && ::fsync(fd) == 0;
    const int error = errno;
    if (::close(fd) != 0 || !written)
        fail(FileReplaceError::writing, written ? errno : error);
}

} // namespace

bool write_all(int fd, const std::string& data)
{
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string file_replace_reason(const FileReplaceError& e)
{
    const std::string reason = e.error == FileReplaceError::NOT_REGULAR ? "not a regular file" : system_reason(e.error);
    return e.folder.empty() ? reason : reason + " in the folder '" + e.folder + "'";
}

void remove_unfinished_replacement()
{
    if (watch_state.load() == watch_set)
        ::unlink(watched_path);
}

std::string folder_of(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

void replace_file(const std::string& path_in, const std::string& data)
{
    std::string path = path_in;
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            path = real;
            std::free(real);
        }
    }

    const bool exists = ::stat(path.c_str(), &st) == 0;
    mode_t mode;
    if (exists) {
        if (S_ISDIR(st.st_mode))
            fail(FileReplaceError::opening, EISDIR);
        if (!S_ISREG(st.st_mode))
            fail(FileReplaceError::opening, FileReplaceError::NOT_REGULAR);
        if (::access(path.c_str(), W_OK) != 0)
            fail(FileReplaceError::opening, errno);
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    const std::string folder = folder_of(path);
    std::string tmp = (folder == "/" ? std::string() : folder) + "/.tavok-save-XXXXXX";
    bool watched = false;
    const int fd = make_watched(tmp, watched);
    if (fd < 0)
        fail_in_folder(errno, folder); // the file may be writable, but not its folder
    // Drops the new file, and its watch with it.
    const auto drop = [&] {
        const SignalsHeld held;
        ::unlink(tmp.c_str());
        unwatch(watched);
    };

    // The owner and group first: changing them may clear set-id bits that
    // the mode then restores.
    bool same_owner = true;
    if (exists && (st.st_uid != ::geteuid() || st.st_gid != ::getegid())) {
        if (::fchown(fd, st.st_uid, st.st_gid) != 0)
            same_owner = false;
    }
    const bool written = ::fchmod(fd, mode) == 0 && write_all(fd, data) && ::fsync(fd) == 0;
    const int error = errno;
    if (::close(fd) != 0 || !written) {
        const int close_error = errno;
        drop();
        fail(FileReplaceError::writing, written ? close_error : error);
    }

    if (!same_owner) {
        // A file of another owner (a group-shared model): a renamed copy
        // would belong to the saver. The flushed copy stays until the old
        // file holds the new contents, also when a signal ends the program
        // on the way.
        unwatch(watched);
        try {
            overwrite_in_place(path, data);
        } catch (FileReplaceError& e) {
            if (e.stage == FileReplaceError::opening)
                ::unlink(tmp.c_str()); // the old file is untouched
            else
                e.kept_copy = tmp; // the old file may be cut short
            throw;
        }
        ::unlink(tmp.c_str());
        return;
    }
    int rename_error = 0;
    {
        const SignalsHeld held;
        if (::rename(tmp.c_str(), path.c_str()) != 0) {
            rename_error = errno;
            ::unlink(tmp.c_str());
        }
        unwatch(watched);
    }
    if (rename_error != 0)
        fail_in_folder(rename_error, folder);
    sync_folder(folder);
}

std::string file_replace_message(const FileReplaceError& e, const std::string& what)
{
    std::string message
        = e.stage == FileReplaceError::opening ? "Cannot be opened for writing (" : "Cannot be written (";
    message += file_replace_reason(e) + ")";
    if (!e.kept_copy.empty())
        message += "; the whole " + what + " is kept in '" + e.kept_copy + "'";
    return message;
}
