#include "foundation/Atomic_save.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <vector>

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

void remove_if_abandoned(std::string const& copy)
{
    int handle = ::open(copy.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (handle < 0 && errno == EACCES) handle = ::open(copy.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    struct stat named;
    if (handle < 0)
    {
        // Neither readable nor writable, or a link: only its age can tell.
        if (::lstat(copy.c_str(), &named) == 0 && is_old(named)) ::unlink(copy.c_str());
        return;
    }
    // Removed by name while it is held locked: the name must still be the file
    // that was locked.
    struct stat opened;
    if (is_abandoned(handle) && ::fstat(handle, &opened) == 0 && ::lstat(copy.c_str(), &named) == 0 &&
        same_file(opened, named))
        ::unlink(copy.c_str());
    ::close(handle);
}

// A save cut short leaves its unfinished copy behind; the next save of the file
// clears it away, and leaves alone those that saves still running write.
void remove_unfinished_copies(std::string const& file)
{
    QFileInfo const target(QString::fromLocal8Bit(file.c_str()));
    QString const pattern = target.fileName() + QString::fromStdString(saving_suffix) + "??????";
    QDir const directory = target.absoluteDir();
    for (QString const& unfinished : directory.entryList({pattern}, QDir::Files | QDir::Hidden | QDir::System))
        remove_if_abandoned(directory.filePath(unfinished).toLocal8Bit().toStdString());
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

    // Writes every byte to the disk; on failure errno says why.
    bool write(std::string const& bytes, mode_t mode)
    {
        ::fchmod(_handle, mode);
        if (!write_all(_handle, bytes) || ::fsync(_handle) != 0) return false;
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
    remove_unfinished_copies(file);
    Unfinished_copy copy;
    if (!copy.create(file))
    {
        error = std::strerror(errno);
        return false;
    }
    struct stat replaced;
    mode_t const mode = ::stat(file.c_str(), &replaced) == 0 ? (replaced.st_mode & 07777) : 0644;
    if (!copy.write(bytes, mode))
    {
        error = std::strerror(errno);
        return false;
    }
    std::string const directory = directory_of(file);
    flush_directory(directory);
    if (!copy.take_name_of(file))
    {
        error = std::strerror(errno);
        return false;
    }
    flush_directory(directory);
    return true;
}
