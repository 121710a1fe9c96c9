/*
 * Runs work items in forked copies of the test process, at most a given number at once, and
 * gathers how each one ended. start_child opens a pipe and forks. The child, in be_the_child, arms
 * an alarm, may bound its memory, runs the work, writes its note into the pipe and leaves with
 * _exit. The parent keeps the pipe's read end in a Running_child, and run_in_children waits for
 * any child, matches its pid and has finish_child read the note and decode the wait status into
 * the Child_end at that child's index. become_user and become_a_player_who_may_not_read drop
 * rights inside a child, or say why they cannot.
 */
#include "support/Child_process.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <thread>

#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

// Resident and virtual size of this process, in bytes.
std::pair<std::size_t, std::size_t> memory_in_use()
{
    // The first two fields of statm are the total and resident sizes in pages, scaled here by the
    // page size. When the file cannot be read, both stay 0.
    std::ifstream statm("/proc/self/statm");
    std::size_t virtual_pages = 0, resident_pages = 0;
    statm >> virtual_pages >> resident_pages;
    std::size_t const page = std::size_t(sysconf(_SC_PAGESIZE));
    return {resident_pages * page, virtual_pages * page};
}

// AddressSanitizer reserves terabytes of address space, so there only the
// resident size can be bounded; elsewhere the address space is too, and an
// allocation beyond it fails as it would on a full machine.
void limit_memory(std::size_t headroom)
{
#ifndef BRINDLEMOT_SANITIZE
    // Soft and hard limits are both set, so the child cannot raise them again. For example, 100 MB
    // in use with 50 MB of headroom allows 150 MB.
    rlim_t const limit = memory_in_use().second + headroom;
    rlimit const bound{limit, limit};
    setrlimit(RLIMIT_AS, &bound);
#endif
    std::size_t const resident_limit = memory_in_use().first + headroom;
    // A detached thread checks the resident size every 5 ms and ends the process with
    // child_over_memory, through _exit, once it is exceeded; this thread is what makes a limited
    // child multi-threaded.
    std::thread([resident_limit] {
        for (;;)
        {
            if (memory_in_use().first > resident_limit) _exit(child_over_memory);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }).detach();
}

void write_all(int fd, std::string const& text)
{
    std::size_t written = 0;
    while (written < text.size())
    {
        // write may take less than asked for, so the loop goes on from `written`. On an error or a
        // zero-byte write it gives up, losing the rest of the note but not the exit code.
        ssize_t const step = write(fd, text.data() + written, text.size() - written);
        if (step <= 0) return;
        written += std::size_t(step);
    }
}

[[noreturn]] void be_the_child(std::function<int(std::string&)> const& work, std::size_t headroom, int seconds,
                               int note_fd)
{
    // SIGALRM ends the child after `seconds`, and describe reports that as the time limit.
    alarm(unsigned(seconds));
    if (headroom != unlimited_memory) limit_memory(headroom);
    std::string note;
    int code = child_escaped_exception;
    try
    {
        code = work(note);
    }
    catch (std::exception const& error)
    {
        note = std::string("escaped: ") + error.what();
    }
    catch (...)
    {
        note = "escaped: an exception of unknown type";
    }
    // The note is cut to 4000 bytes because nobody reads the pipe until the child has ended; a
    // note longer than the pipe holds could block this write.
    write_all(note_fd, note.substr(0, 4000));
    // _exit skips flushing stdio, so buffered output is written out here.
    std::fflush(nullptr);
    // No destructors of this process's statics: they belong to the parent.
    _exit(code);
}

} // namespace

std::string become_user(unsigned user)
{
    // The steps run in this order because a process that has given up its uid may no longer change
    // its gid. && stops at the first failure, so errno comes from that call.
    if (setgroups(0, nullptr) == 0 && setgid(user) == 0 && setuid(user) == 0) return std::string();
    return "This process may not become user " + std::to_string(user) + " (" + std::strerror(errno) + ").";
}

std::string become_a_player_who_may_not_read(std::string const& unreadable)
{
    // Only root drops to 65534; any other user is checked as it is.
    if (geteuid() == 0)
    {
        std::string const refused = become_user(65534);
        if (!refused.empty()) return refused;
    }
    // With no '/' in the path, rfind gives npos and `folder` is the whole string.
    std::string const folder = unreadable.substr(0, unreadable.rfind('/'));
    if (access(folder.c_str(), X_OK) != 0) return "Nobody may reach " + folder + " (" + std::strerror(errno) + ").";
    if (access(unreadable.c_str(), R_OK) == 0) return "This process reads a file of mode 000 as any user.";
    return std::string();
}

std::string Child_end::describe() const
{
    std::string what;
    // This is tested before the plain exit, so work that itself returns 90 also reads as the
    // memory limit.
    if (exited && code == child_over_memory)
        what = "killed by the memory limit";
    else if (exited)
        what = "exited with " + std::to_string(code);
    else if (signal == SIGALRM)
        what = "killed by the time limit";
    else
        what = std::string("killed by signal ") + strsignal(signal);
    return note.empty() ? what : what + ": " + note;
}

namespace
{

// The child's pid, the read end of its note pipe, and the index its Child_end is stored under.
struct Running_child
{
    pid_t pid;
    int notes;
    std::size_t index;
};

Running_child start_child(std::function<int(std::size_t, std::string&)> const& work, std::size_t index,
                          std::size_t headroom, int seconds)
{
    int notes[2];
    if (pipe(notes) != 0) throw std::runtime_error("no pipe");
    // Buffered output is flushed before the fork so that parent and child do not both write it.
    std::fflush(nullptr);
    pid_t const child = fork();
    if (child < 0) throw std::runtime_error("no child process");
    if (child == 0)
    {
        // Each side closes the end it does not use; once the child's write end is gone, the
        // parent's read sees end of file.
        close(notes[0]);
        be_the_child([&work, index](std::string& note) { return work(index, note); }, headroom, seconds, notes[1]);
    }
    close(notes[1]);
    return {child, notes[0], index};
}

// A child's note is short enough for the pipe to hold, so it is read once the
// child has ended.
Child_end finish_child(Running_child const& child, int status)
{
    Child_end end;
    char buffer[4096];
    // Reads until end of file or an error; the note is empty when the child wrote nothing.
    for (ssize_t got; (got = read(child.notes, buffer, sizeof buffer)) > 0;) end.note.append(buffer, std::size_t(got));
    close(child.notes);
    end.exited = WIFEXITED(status);
    if (end.exited)
        end.code = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        end.signal = WTERMSIG(status);
    return end;
}

} // namespace

std::vector<Child_end> run_in_children(std::size_t count, std::function<int(std::size_t, std::string&)> const& work,
                                       int at_once, std::size_t memory_headroom, int seconds)
{
    // Results are kept by index, whatever order the children end in.
    std::vector<Child_end> ends(count);
    std::vector<Running_child> running;
    std::size_t next = 0;
    while (next < count || !running.empty())
    {
        // An at_once below 1 counts as 1.
        while (next < count && int(running.size()) < std::max(at_once, 1))
            running.push_back(start_child(work, next++, memory_headroom, seconds));
        int status = 0;
        // waitpid(-1) takes any child of this process; a pid that matches no running entry is
        // passed over.
        pid_t const ended = waitpid(-1, &status, 0);
        if (ended < 0)
        {
            if (errno == EINTR) continue;
            throw std::runtime_error("lost the child processes");
        }
        for (auto child = running.begin(); child != running.end(); ++child)
        {
            if (child->pid != ended) continue;
            ends[child->index] = finish_child(*child, status);
            // The iterator is invalid after the erase, hence the break.
            running.erase(child);
            break;
        }
    }
    return ends;
}
