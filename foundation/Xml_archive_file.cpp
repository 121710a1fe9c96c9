#include "foundation/Xml_archive_file.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Levels full of molecules take a few megabytes.
off_t const largest_file = off_t(64) << 20;

std::string const read_limit =
    "the " + std::to_string(largest_file) + " bytes (" + std::to_string(largest_file >> 20) + " MB) the game reads";

// False when `error` says nothing is there (ENOENT, ENOTDIR); any other failure
// is a file the game may not take for missing, or it would save a fresh one over
// it, and throws.
bool absent_or_unreadable(int error)
{
    if (error == ENOENT || error == ENOTDIR) return false;
    throw Unreadable_file(std::strerror(error));
}

class Open_file
{
public:
    explicit Open_file(int handle) : handle(handle) {}
    ~Open_file() { ::close(handle); }
    Open_file(Open_file const&) = delete;
    Open_file& operator=(Open_file const&) = delete;

    int const handle;
};

} // namespace

bool read_file_bytes(std::string const& path, std::string& bytes)
{
    // Only a regular file is opened, and without blocking: a named pipe or a
    // device in a file's place would hold the game in open() or read() for good.
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) return absent_or_unreadable(errno);
    if (!S_ISREG(info.st_mode)) throw Damaged_archive("Not a regular file");
    int const handle = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (handle < 0) return absent_or_unreadable(errno);
    Open_file const file(handle);
    if (::fstat(handle, &info) != 0 || !S_ISREG(info.st_mode)) throw Damaged_archive("Not a regular file");
    if (info.st_size > largest_file)
        throw Damaged_archive("a file of " + std::to_string(info.st_size) + " bytes, larger than " + read_limit);
    // In steps: a single read of the largest size would allocate all of it for
    // every file, and the file may grow while it is read.
    bytes.clear();
    std::vector<char> step(std::size_t(1) << 16);
    for (ssize_t got; (got = ::read(handle, step.data(), step.size())) != 0;)
    {
        if (got < 0)
        {
            if (errno == EINTR) continue;
            throw Unreadable_file(std::strerror(errno));
        }
        bytes.append(step.data(), std::size_t(got));
        if (off_t(bytes.size()) > largest_file)
            throw Damaged_archive("a file that grew past " + read_limit + " while it was read");
    }
    return true;
}

std::string file_base_name(std::string const& path)
{
    return QFileInfo(QString::fromLocal8Bit(path.c_str())).fileName().toLocal8Bit().toStdString();
}
