#include "foundation/Xml_archive_file.h"

#include <QFile>
#include <QFileInfo>

#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Levels full of molecules take a few megabytes.
qint64 const largest_file = qint64(64) << 20;

std::string const read_limit =
    "the " + std::to_string(largest_file) + " bytes (" + std::to_string(largest_file >> 20) + " MB) the game reads";

} // namespace

bool read_file_bytes(std::string const& path, std::string& bytes)
{
    // Only a regular file is opened, and without blocking: a named pipe or a
    // device in a file's place would hold the game in open() or read() for good.
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) return false;
    if (!S_ISREG(info.st_mode)) throw Damaged_archive("not a regular file");
    int const handle = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (handle < 0) return false;
    QFile file;
    if (::fstat(handle, &info) != 0 || !S_ISREG(info.st_mode) ||
        !file.open(handle, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
    {
        ::close(handle);
        throw Damaged_archive("not a regular file");
    }
    if (file.size() > largest_file)
        throw Damaged_archive("a file of " + std::to_string(file.size()) + " bytes, larger than " + read_limit);
    // In steps: a single read of the largest size would allocate all of it for
    // every file, and the file may grow while it is read.
    bytes.clear();
    std::vector<char> step(std::size_t(1) << 16);
    for (qint64 got; (got = file.read(step.data(), qint64(step.size()))) != 0;)
    {
        if (got < 0) throw Damaged_archive("a file that could not be read");
        bytes.append(step.data(), std::size_t(got));
        if (qint64(bytes.size()) > largest_file)
            throw Damaged_archive("a file that grew past " + read_limit + " while it was read");
    }
    return true;
}

std::string file_base_name(std::string const& path)
{
    return QFileInfo(QString::fromLocal8Bit(path.c_str())).fileName().toLocal8Bit().toStdString();
}
