#include "foundation/Atomic_save.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <optional>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

std::string directory_of(std::string const& path)
{
    std::string::size_type const slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Some file systems cannot flush a directory; the rename stands all the same.
void flush_directory(std::string const& directory)
{
    int const handle = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0) return;
    ::fsync(handle);
    ::close(handle);
}

bool same_file(struct stat const& one, struct stat const& other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

std::string const saving_suffix = ".saving-";

// Where the file system keeps no locks, an unfinished copy is taken for
// abandoned only when it is older than any save takes.
long const oldest_save_seconds = 60 * 60;

bool is_old(struct stat const& info)
{
    return std::time(nullptr) - info.st_mtime > oldest_save_seconds;
}

// A save holds an exclusive lock on its unfinished copy until the copy has
// taken the file's name. The lock belongs to the open file, not the process,
// and goes with its writer however the writer ends, so an unlocked copy is one
// that no save can still finish.
bool is_abandoned(int handle)
{
    if (::flock(handle, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno == EWOULDBLOCK || errno == EINTR) return false;
    struct stat info;
    return ::fstat(handle, &info) == 0 && is_old(info);
}

// `copy` is a name in the folder open as `directory`.
void remove_if_abandoned(int directory, char const* copy)
{
    int handle = ::openat(directory, copy, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (handle < 0 && errno == EACCES)
        handle = ::openat(directory, copy, O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    struct stat named;
    if (handle < 0)
    {
        // Neither readable nor writable, or a link: only its age can tell.
        if (::fstatat(directory, copy, &named, AT_SYMLINK_NOFOLLOW) == 0 && is_old(named))
            ::unlinkat(directory, copy, 0);
        return;
    }
    // Removed by name while it is held locked: the name must still be the file
    // that was locked.
    struct stat opened;
    if (is_abandoned(handle) && ::fstat(handle, &opened) == 0 &&
        ::fstatat(directory, copy, &named, AT_SYMLINK_NOFOLLOW) == 0 && same_file(opened, named))
        ::unlinkat(directory, copy, 0);
    ::close(handle);
}

// A save cut short leaves its unfinished copy behind; the next save of the file
// clears it away, and leaves alone those that saves still running write. The
// folder is the one the kernel opens for `file`: a path through a linked folder
// ("alias/../file") names another folder once its text is cleaned up.
void remove_unfinished_copies(std::string const& file)
{
    std::string::size_type const slash = file.rfind('/');
    // Taken as it is: the file's own name may hold characters a pattern reads.
    std::string const prefix = file.substr(slash == std::string::npos ? 0 : slash + 1) + saving_suffix;
    int const handle = ::open(directory_of(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0) return;
    DIR* const directory = ::fdopendir(handle);
    if (!directory)
    {
        ::close(handle);
        return;
    }
    std::vector<std::string> copies;
    while (dirent const* entry = ::readdir(directory))
    {
        std::string const name = entry->d_name;
        // As mkostemp names them: six characters after the prefix.
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) copies.push_back(name);
    }
    for (std::string const& copy : copies) remove_if_abandoned(handle, copy.c_str());
    ::closedir(directory);
}

bool write_all(int handle, std::string const& bytes)
{
    std::size_t written = 0;
    while (written < bytes.size())
    {
        ssize_t const step = ::write(handle, bytes.data() + written, bytes.size() - written);
        if (step < 0 && errno == EINTR) continue;
        if (step <= 0) return false;
        written += std::size_t(step);
    }
    return true;
}

// The umask as Linux tells it: reading it by setting it would, for a moment,
// give another thread's new files a mask not the player's.
mode_t current_umask()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
    {
        if (line.compare(0, 6, "Umask:") == 0) return mode_t(std::strtoul(line.c_str() + 6, nullptr, 8) & 0777);
    }
    mode_t const mask = ::umask(077);
    ::umask(mask);
    return mask;
}

// The replaced file's mode for its copy. Where the group could not be kept,
// its bits become those the file gave to others, as careful editors do: the
// saver's group, or the folder's, never gains a right it lacked. Where the
// owner could not be kept, no other owner's ID is lent.
mode_t mode_for(mode_t replaced, bool owner_kept, bool group_kept)
{
    mode_t mode = replaced & 07777;
    if (!group_kept) mode = (mode & ~mode_t(S_ISGID | S_IRWXG)) | ((mode & S_IRWXO) << 3);
    if (!owner_kept) mode &= ~mode_t(S_ISUID);
    return mode;
}

// The new contents on their way to the file: a file of their own beside it,
// locked while this lives, and gone with it unless it took the file's name.
class Unfinished_copy
{
public:
    // False, with errno set, when no copy could be made.
    bool create(std::string const& file)
    {
        // Another save clearing leftovers may take a copy for one in the moment
        // between its making and its lock; another is made then.
        for (int attempt = 0; attempt < 8; ++attempt)
        {
            std::vector<char> name(file.begin(), file.end());
            for (char c : saving_suffix + "XXXXXX") name.push_back(c);
            name.push_back('\0');
            _handle = ::mkostemp(name.data(), O_CLOEXEC);
            if (_handle < 0) return false;
            _name = name.data();
            if (is_locked_in_place()) return true;
            ::close(_handle);
            _handle = -1;
        }
        errno = EAGAIN;
        return false;
    }

    ~Unfinished_copy()
    {
        if (_handle < 0) return;
        if (!_in_place) ::unlink(_name.c_str());
        ::close(_handle);
    }

    // Writes every byte to the disk, the copy closed to others until it holds
    // them all; on failure errno says why.
    bool write(std::string const& bytes, struct stat const* replaced)
    {
        if (!write_all(_handle, bytes)) return false;
        take_over(replaced);
        if (::fsync(_handle) != 0) return false;
        // Closing reports what a network file system could not write. The
        // lock stays with a second descriptor of the same open file until the
        // rename.
        int const second = ::fcntl(_handle, F_DUPFD_CLOEXEC, 0);
        if (second < 0) return false;
        int const closed = ::close(_handle);
        int const close_error = errno;
        _handle = second;
        errno = close_error;
        return closed == 0;
    }

    bool take_name_of(std::string const& file)
    {
        _in_place = ::rename(_name.c_str(), file.c_str()) == 0;
        return _in_place;
    }

private:
    // The replaced file's owner, group and mode, as far as the system lets the
    // saver give them; a new file the mode the umask leaves of 0666. None of
    // it fails the save: a user namespace that maps no such owner, or a file
    // system without owners or modes, refuses them with reasons of its own,
    // and a copy the system gives no mode stays its owner's alone.
    void take_over(struct stat const* replaced)
    {
        if (!replaced)
        {
            ::fchmod(_handle, 0666 & ~current_umask());
            return;
        }
        // Only root gives a file away; any owner may give it a group of theirs.
        // Set before the mode, which a change of owner may clear bits of.
        bool const owner_kept = ::fchown(_handle, replaced->st_uid, replaced->st_gid) == 0;
        bool const group_kept = owner_kept || ::fchown(_handle, uid_t(-1), replaced->st_gid) == 0;
        ::fchmod(_handle, mode_for(replaced->st_mode, owner_kept, group_kept));
    }

    // Locked, and still under its name: a save clearing leftovers may have
    // removed it before the lock, or hold it locked to remove it now.
    bool is_locked_in_place() const
    {
        int locked;
        while ((locked = ::flock(_handle, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR)
        {
        }
        // A file system without locks leaves a fresh copy alone for its age.
        if (locked != 0 && errno == EWOULDBLOCK) return false;
        struct stat opened;
        struct stat named;
        return ::fstat(_handle, &opened) == 0 && ::lstat(_name.c_str(), &named) == 0 && same_file(opened, named);
    }

    std::string _name;
    int _handle = -1;
    bool _in_place = false;
};

} // namespace

bool follow_links(std::string const& path, std::string& file)
{
    file = path;
    // As many as the system itself follows.
    for (int link = 0; link < 40; ++link)
    {
        struct stat info;
        if (::lstat(file.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return true;
        char target[PATH_MAX];
        ssize_t const length = ::readlink(file.c_str(), target, sizeof target);
        if (length < 0) return false;
        if (std::size_t(length) == sizeof target)
        {
            errno = ENAMETOOLONG;
            return false;
        }
        std::string const next(target, std::size_t(length));
        if (next.empty())
        {
            errno = ENOENT;
            return false;
        }
        std::string const directory = directory_of(file);
        file = next[0] == '/' ? next : (directory == "/" ? "" : directory) + "/" + next;
    }
    errno = ELOOP;
    return false;
}

namespace
{

// What the save may replace: a regular file, or nothing yet. `replaced` holds
// the file when there is one. A device, a pipe or a folder stays as it is.
bool is_replaceable(std::string const& file, std::optional<struct stat>& replaced, std::string& error)
{
    struct stat info;
    replaced.reset();
    if (::lstat(file.c_str(), &info) != 0)
    {
        if (errno == ENOENT) return true;
        error = std::strerror(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode))
    {
        error = S_ISDIR(info.st_mode) ? std::strerror(EISDIR) : "Not a regular file";
        return false;
    }
    replaced = info;
    return true;
}

} // namespace

bool write_file_atomically(std::string const& path, std::string const& bytes, std::string& error)
{
    // The new contents go to a file beside the old one and reach the disk before
    // taking the old one's name, and the directory is flushed around the rename:
    // a save cut short, even by a power loss, leaves the old file or the new one,
    // never a partial or an empty one. A linked file is replaced where it is, so
    // that the link goes on naming it.
    std::string file;
    if (!follow_links(path, file))
    {
        error = std::strerror(errno);
        return false;
    }
    std::optional<struct stat> replaced;
    if (!is_replaceable(file, replaced, error)) return false;
    remove_unfinished_copies(file);
    Unfinished_copy copy;
    if (!copy.create(file) || !copy.write(bytes, replaced ? &*replaced : nullptr))
    {
        error = std::strerror(errno);
        return false;
    }
    std::string const directory = directory_of(file);
    flush_directory(directory);
    // Looked at again: the write took a while, and what is there now is what
    // the rename replaces.
    if (!is_replaceable(file, replaced, error)) return false;
    if (!copy.take_name_of(file))
    {
        error = std::strerror(errno);
        return false;
    }
    flush_directory(directory);
    return true;
}

void let_saves_fail_past_the_file_size_limit()
{
    ::signal(SIGXFSZ, SIG_IGN);
}
