// Saves beside other saves, through links and on odd paths: another copy of
// the game saving the same file keeps its save, a linked file is replaced where
// it is, keeping its owner, group and mode, and what is not a regular file, or
// a file past the size limit, is left as it was.
#include "foundation/Atomic_save.h"

#include "support/Child_process.h"
#include "support/Text_file.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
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

TEST_F(Atomic_save, a_pipe_or_a_device_in_the_file_s_place_is_left_as_it_was_also_at_the_end_of_a_link)
{
    ASSERT_EQ(0, ::mkfifo(path("pipe").c_str(), 0644));
    std::vector<std::string> nodes = {"pipe"};
    // The null device's numbers, in a folder of the test's own.
    if (::mknod(path("device").c_str(), S_IFCHR | 0644, makedev(1, 3)) == 0)
        nodes.push_back("device");
    else
        std::cout << "No device node made here (" << std::strerror(errno) << "): only the pipe is tried" << std::endl;

    for (std::string const& node : nodes)
    {
        struct stat before;
        ASSERT_EQ(0, ::lstat(path(node).c_str(), &before));
        ASSERT_EQ(0, ::symlink(node.c_str(), path(node + ".data").c_str()));
        for (std::string const& name : {node, node + ".data"})
        {
            std::string error;
            EXPECT_FALSE(write_file_atomically(path(name), "progress", error)) << name;
            EXPECT_EQ("not a regular file", error) << name;
        }
        struct stat after;
        ASSERT_EQ(0, ::lstat(path(node).c_str(), &after));
        EXPECT_EQ(before.st_ino, after.st_ino) << node;
        EXPECT_EQ(before.st_mode, after.st_mode) << node;
        EXPECT_EQ(before.st_rdev, after.st_rdev) << node;
        EXPECT_TRUE(is_link(path(node + ".data")));
    }
    EXPECT_EQ("", unfinished_copies());
}

TEST_F(Atomic_save, a_save_past_the_file_size_limit_fails_with_the_reason_and_the_game_lives_on)
{
    write_text(path("level.data"), "old");
    std::string const large(64 * 1024, 'x');
    std::vector<Child_end> const ends = run_in_children(
        1,
        [&](std::size_t, std::string& note) {
            // As a fresh process has it, before the game sets it.
            std::signal(SIGXFSZ, SIG_DFL);
            let_saves_fail_past_the_file_size_limit();
            rlimit const limit{8 * 1024, 8 * 1024};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
            std::string error;
            bool const saved = write_file_atomically(path("level.data"), large, error);
            note = error;
            return saved ? 1 : 0;
        },
        1, std::size_t(256) << 20, 60);
    ASSERT_EQ(1u, ends.size());
    EXPECT_TRUE(ends[0].exited) << ends[0].describe();
    EXPECT_EQ(0, ends[0].code) << ends[0].describe();
    EXPECT_EQ(std::strerror(EFBIG), ends[0].note);
    EXPECT_EQ("old", read_text(path("level.data")));
    EXPECT_EQ("", unfinished_copies());
}

TEST_F(Atomic_save, a_replaced_file_keeps_its_owner_group_and_mode_directly_and_through_a_link)
{
    if (::geteuid() != 0) GTEST_SKIP() << "Only root can give a file to another owner to try this.";
    struct Case
    {
        std::string saved;  // the name the save is given
        std::string linked; // the file it ends in, through a link where it differs
        uid_t owner;
        gid_t group;
        mode_t mode;
    };
    for (Case const& kept : {Case{"progress.data", "progress.data", 4242, 4343, 0664},
                             Case{"settings.data", "elsewhere.data", 4444, 4545, 0600}})
    {
        std::string const file = path(kept.linked);
        write_text(file, "old");
        ASSERT_EQ(0, ::chown(file.c_str(), kept.owner, kept.group));
        ASSERT_EQ(0, ::chmod(file.c_str(), kept.mode));
        if (kept.saved != kept.linked)
        {
            ASSERT_EQ(0, ::symlink(kept.linked.c_str(), path(kept.saved).c_str()));
        }

        ASSERT_TRUE(save(kept.saved, "new"));
        EXPECT_EQ("new", read_text(file));
        struct stat info;
        ASSERT_EQ(0, ::stat(file.c_str(), &info));
        EXPECT_EQ(kept.owner, info.st_uid) << kept.saved;
        EXPECT_EQ(kept.group, info.st_gid) << kept.saved;
        EXPECT_EQ(kept.mode, info.st_mode & 07777) << kept.saved;
    }
}

TEST_F(Atomic_save, a_link_climbing_out_of_a_linked_folder_has_the_copies_cleared_where_the_file_lies)
{
    // "alias/.." is "real" to the kernel, but the folder itself to a path cleaned up as text.
    ASSERT_TRUE(QDir().mkpath(path("real/inner").c_str()));
    ASSERT_EQ(0, ::symlink("real/inner", path("alias").c_str()));
    ASSERT_EQ(0, ::symlink("alias/../target.data", path("progress.data").c_str()));
    write_text(path("real/target.data"), "old");
    // A save that crashed beside the real file, and a file of that name here
    // whose copy is not this save's business.
    write_text(path("real/target.data.saving-Aa1234"), "half a sa");
    write_text(path("target.data.saving-Bb5678"), "not this one's");

    ASSERT_TRUE(save("progress.data", "new"));
    EXPECT_EQ("new", read_text(path("real/target.data")));
    EXPECT_EQ("", unfinished_copies("real"));
    EXPECT_EQ("target.data.saving-Bb5678", unfinished_copies());
}
