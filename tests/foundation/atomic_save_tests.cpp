// Saves beside other saves, through links and on odd paths: another copy of
// the game saving the same file keeps its save, a linked file is replaced where
// it is, keeping its owner, group and mode where the system allows and saved
// all the same where it does not, and what is not a regular file, or a file
// past the size limit, is left as it was.
#include "foundation/Atomic_save.h"

#include "support/Child_process.h"
#include "support/Text_file.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

// A file system that keeps no owners or modes answers as some FUSE mounts do,
// for a child process that sets this.
bool owners_and_modes_refused = false;

extern "C" int fchown(int handle, uid_t owner, gid_t group) noexcept
{
    if (!owners_and_modes_refused) return int(::syscall(SYS_fchown, handle, owner, group));
    errno = EOPNOTSUPP;
    return -1;
}

extern "C" int fchmod(int handle, mode_t mode) noexcept
{
    if (!owners_and_modes_refused) return int(::syscall(SYS_fchmod, handle, mode));
    errno = EOPNOTSUPP;
    return -1;
}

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

// Why a step a test needs was refused, for it to skip with.
std::string failed(std::string const& what)
{
    return what + " (" + std::strerror(errno) + ").";
}

// Empty when the file, made here, now belongs to `owner` and `group`.
std::string give_away(std::string const& file, uid_t owner, gid_t group)
{
    write_text(file, "");
    if (::chown(file.c_str(), owner, group) == 0) return std::string();
    return failed("This process may not give a file to another owner");
}

// In a child process, as rootless containers run: root of a user namespace
// that maps only this process's own user and group, so that a file of any
// other owner shows as nobody's, whom no one may give a file.
std::string enter_a_namespace_that_maps_only_root()
{
    std::string const user = "0 " + std::to_string(::geteuid()) + " 1";
    std::string const group = "0 " + std::to_string(::getegid()) + " 1";
    if (::unshare(CLONE_NEWUSER) != 0) return failed("No user namespace may be made here");
    for (auto const& [file, text] : {std::pair<char const*, std::string>{"/proc/self/setgroups", "deny"},
                                     {"/proc/self/uid_map", user},
                                     {"/proc/self/gid_map", group}})
    {
        int const handle = ::open(file, O_WRONLY | O_CLOEXEC);
        bool const written = handle >= 0 && ::write(handle, text.data(), text.size()) == ssize_t(text.size());
        if (handle >= 0) ::close(handle);
        if (!written) return failed(std::string("The new user namespace takes no ") + file);
    }
    return std::string();
}

// In a child process: the user `user`, in its own group alone, able to write
// into `folder`.
std::string become(uid_t user, std::string const& folder)
{
    std::string const refused = become_user(user);
    if (!refused.empty()) return refused;
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return failed("User " + std::to_string(user) + " may not write into " + folder);
    return std::string();
}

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
            EXPECT_EQ("Not a regular file", error) << name;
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
    if (std::string const refused = give_away(path("probe"), 4242, 4343); !refused.empty()) GTEST_SKIP() << refused;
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

TEST_F(Atomic_save,
       a_save_goes_through_whatever_owner_and_mode_the_system_refuses_and_a_lost_group_gets_no_right_of_its_own)
{
    struct Case
    {
        std::string what;
        std::string file;
        std::function<std::string()> enter; // in the child: empty once it is there, else why not
        mode_t mode;                        // after the save
        gid_t group;                        // after the save, or -1 when any will do
    };
    std::vector<Case> cases;
    auto const refuse_owners_and_modes = [] {
        owners_and_modes_refused = true;
        return std::string();
    };
    // The copy keeps the mode it was made with, its owner's alone.
    write_text(path("no_modes.data"), "old");
    ASSERT_EQ(0, ::chmod(path("no_modes.data").c_str(), 0644));
    cases.push_back({"no owners or modes", path("no_modes.data"), refuse_owners_and_modes, 0600, gid_t(-1)});
    cases.push_back({"no owners or modes, a new file", path("new.data"), refuse_owners_and_modes, 0600, gid_t(-1)});

    // Files of user 4242 and group 4343, whose others may read them.
    std::string const refused = give_away(path("namespace.data"), 4242, 4343);
    if (refused.empty())
    {
        ASSERT_EQ(0, ::chmod(path(".").c_str(), 0755));
        ASSERT_EQ(0, ::chmod(path("namespace.data").c_str(), 0664));
        cases.push_back({"a user namespace that maps only root", path("namespace.data"),
                         enter_a_namespace_that_maps_only_root, 0644, ::getegid()});
        // The owner's folder, and one whose new files take group 4545.
        for (auto const& [folder, group] : {std::pair<std::string, gid_t>{"own", 4242}, {"shared", 4545}})
        {
            ASSERT_TRUE(QDir().mkpath(path(folder).c_str()));
            ASSERT_EQ(0, ::chown(path(folder).c_str(), 4242, group));
            ASSERT_EQ(0, ::chmod(path(folder).c_str(), folder == "own" ? 0755 : 02775));
            std::string const file = path(folder + "/progress.data");
            ASSERT_EQ("", give_away(file, 4242, 4343));
            ASSERT_EQ(0, ::chmod(file.c_str(), 0640));
            cases.push_back({"the owner outside the file's group, in folder " + folder, file,
                             [folder = path(folder)] { return become(4242, folder); }, 0600, group});
        }
    }
    else
        std::cout << refused << " Only a file system without owners or modes is tried." << std::endl;

    std::vector<Child_end> const ends = run_in_children(
        cases.size(),
        [&](std::size_t index, std::string& note) {
            note = cases[index].enter();
            if (!note.empty()) return child_cannot_try;
            return write_file_atomically(cases[index].file, "new", note) ? 0 : 1;
        },
        1, unlimited_memory, 60);
    for (std::size_t index = 0; index < cases.size(); ++index)
    {
        Case const& tried = cases[index];
        if (ends[index].exited && ends[index].code == child_cannot_try)
        {
            std::cout << tried.what << " is not tried: " << ends[index].note << std::endl;
            continue;
        }
        EXPECT_TRUE(ends[index].exited && ends[index].code == 0) << tried.what << ": " << ends[index].describe();
        EXPECT_EQ("new", read_text(tried.file)) << tried.what;
        struct stat info;
        if (::stat(tried.file.c_str(), &info) != 0)
        {
            ADD_FAILURE() << tried.what << ": no file";
            continue;
        }
        EXPECT_EQ(tried.mode, info.st_mode & 07777) << tried.what;
        if (tried.group != gid_t(-1))
        {
            EXPECT_EQ(tried.group, info.st_gid) << tried.what;
        }
    }
    for (char const* folder : {".", "own", "shared"}) EXPECT_EQ("", unfinished_copies(folder)) << folder;
}

TEST_F(Atomic_save, a_new_file_gets_the_mode_the_player_s_umask_leaves)
{
    for (auto const& [mask, mode] : {std::pair<mode_t, mode_t>{077, 0600}, {022, 0644}, {002, 0664}})
    {
        std::string const name = "new-" + std::to_string(mask) + ".data";
        mode_t const before = ::umask(mask);
        save(name, "new");
        ::umask(before);
        struct stat info;
        ASSERT_EQ(0, ::stat(path(name).c_str(), &info));
        EXPECT_EQ(mode, info.st_mode & 07777) << "umask " << std::oct << mask;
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
