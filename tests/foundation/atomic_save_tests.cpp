// Saves beside other saves and through links: another copy of the game saving
// the same file keeps its save, a linked file is replaced where it is.
#include "foundation/Atomic_save.h"

#include "support/Text_file.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

class Atomic_save : public ::testing::Test
{
protected:
    std::string path(std::string const& name) const { return _directory.filePath(name.c_str()).toStdString(); }

    // Their names, joined by blanks.
    std::string unfinished_copies(std::string const& subdirectory = ".") const
    {
        QDir const directory(_directory.filePath(subdirectory.c_str()));
        return directory.entryList({"*.saving-*"}, QDir::Files | QDir::Hidden).join(" ").toStdString();
    }

    bool save(std::string const& name, std::string const& bytes)
    {
        std::string error;
        bool const saved = write_file_atomically(path(name), bytes, error);
        EXPECT_TRUE(saved) << name << ": " << error;
        return saved;
    }

    static bool is_link(std::string const& path)
    {
        struct stat info;
        return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
    }

private:
    QTemporaryDir _directory;
};

// An unfinished copy as another copy of the game's save holds it while writing.
int open_locked(std::string const& path)
{
    int const handle = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    EXPECT_LE(0, handle) << path;
    EXPECT_EQ(0, ::flock(handle, LOCK_EX | LOCK_NB));
    return handle;
}

} // namespace

TEST_F(Atomic_save, a_save_beside_another_in_progress_leaves_its_copy_and_clears_the_copies_of_gone_writers)
{
    write_text(path("progress.data"), "old");
    std::string const in_progress = path("progress.data.saving-Aa1234");
    int const writer = open_locked(in_progress);
    write_text(in_progress, "the other copy's save");
    // A save that crashed a moment ago: its copy is fresh but no longer locked.
    write_text(path("progress.data.saving-Bb5678"), "half a sa");

    // A copy of the game killed while it writes: its lock goes with it.
    int ready[2];
    ASSERT_EQ(0, ::pipe(ready));
    pid_t const killed = ::fork();
    ASSERT_LE(0, killed);
    if (killed == 0)
    {
        int const handle = ::open(path("progress.data.saving-Cc9012").c_str(), O_RDWR | O_CREAT, 0644);
        if (handle < 0 || ::flock(handle, LOCK_EX) != 0 || ::write(ready[1], "r", 1) != 1) ::_exit(1);
        for (;;) ::pause();
    }
    char signal_byte = 0;
    ASSERT_EQ(1, ::read(ready[0], &signal_byte, 1));
    ::close(ready[0]);
    ::close(ready[1]);

    ASSERT_TRUE(save("progress.data", "new"));
    EXPECT_EQ("new", read_text(path("progress.data")));
    EXPECT_EQ("progress.data.saving-Aa1234 progress.data.saving-Cc9012", unfinished_copies())
        << "only the crashed save's copy is cleared";

    // The other copy's save ends as it would have, and so does this one's next.
    EXPECT_EQ(0, ::rename(in_progress.c_str(), path("progress.data").c_str())) << std::strerror(errno);
    ::close(writer);
    EXPECT_EQ("the other copy's save", read_text(path("progress.data")));

    ::kill(killed, SIGKILL);
    int status = 0;
    ASSERT_EQ(killed, ::waitpid(killed, &status, 0));
    ASSERT_TRUE(save("progress.data", "newer"));
    EXPECT_EQ("", unfinished_copies());
    EXPECT_EQ("newer", read_text(path("progress.data")));
}

TEST_F(Atomic_save, two_copies_of_the_game_saving_one_file_at_once_lose_no_save)
{
    int const saves = 150;
    pid_t copies[2];
    for (int copy = 0; copy < 2; ++copy)
    {
        copies[copy] = ::fork();
        ASSERT_LE(0, copies[copy]);
        if (copies[copy] != 0) continue;
        int failed = 0;
        for (int save = 0; save < saves; ++save)
        {
            std::string error;
            std::string const bytes = "copy " + std::to_string(copy) + ", save " + std::to_string(save);
            failed += write_file_atomically(path("progress.data"), bytes, error) ? 0 : 1;
        }
        ::_exit(failed > 0 ? 1 : 0);
    }
    for (pid_t copy : copies)
    {
        int status = 0;
        ASSERT_EQ(copy, ::waitpid(copy, &status, 0));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save of copy " << copy << " failed";
    }
    EXPECT_EQ(0u, read_text(path("progress.data")).find("copy ")) << "one of the two, whole";
    EXPECT_EQ("", unfinished_copies());
}

TEST_F(Atomic_save, a_save_through_links_replaces_the_linked_file_and_keeps_every_link)
{
    ASSERT_TRUE(QDir().mkpath(path("elsewhere").c_str()));
    std::string const target = path("elsewhere/progress.data");
    write_text(target, "old");
    ASSERT_EQ(0, ::chmod(target.c_str(), 0600));
    // A relative link, and an absolute one to it.
    ASSERT_EQ(0, ::symlink("elsewhere/progress.data", path("linked").c_str()));
    ASSERT_EQ(0, ::symlink(path("linked").c_str(), path("progress.data").c_str()));

    for (std::string const bytes : {"new", "newer"})
    {
        ASSERT_TRUE(save("progress.data", bytes));
        EXPECT_TRUE(is_link(path("progress.data")));
        EXPECT_TRUE(is_link(path("linked")));
        EXPECT_EQ(bytes, read_text(target));
    }
    struct stat info;
    ASSERT_EQ(0, ::stat(target.c_str(), &info));
    EXPECT_EQ(0600u, info.st_mode & 07777) << "the linked file's permissions stay";
    EXPECT_EQ("", unfinished_copies());
    EXPECT_EQ("", unfinished_copies("elsewhere"));

    // A link to a file not made yet makes it there.
    ASSERT_EQ(0, ::symlink("elsewhere/settings.data", path("settings.data").c_str()));
    ASSERT_TRUE(save("settings.data", "first"));
    EXPECT_TRUE(is_link(path("settings.data")));
    EXPECT_EQ("first", read_text(path("elsewhere/settings.data")));

    // Links in a ring lead nowhere: nothing is written.
    ASSERT_EQ(0, ::symlink("ring-b", path("ring-a").c_str()));
    ASSERT_EQ(0, ::symlink("ring-a", path("ring-b").c_str()));
    std::string error;
    EXPECT_FALSE(write_file_atomically(path("ring-a"), "lost", error));
    EXPECT_EQ(std::strerror(ELOOP), error);
    EXPECT_TRUE(is_link(path("ring-a")));
    EXPECT_EQ("", unfinished_copies());
}
