#ifndef TESTS_FULL_DISK_H
#define TESTS_FULL_DISK_H

#include <csignal>

#include <sys/resource.h>

// Files cannot grow past `bytes` while it lives, as on a full disk.
class Full_disk
{
public:
    explicit Full_disk(rlim_t bytes) : _previous_handler(std::signal(SIGXFSZ, SIG_IGN))
    {
        getrlimit(RLIMIT_FSIZE, &_previous);
        rlimit full = _previous;
        full.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &full);
    }
    ~Full_disk()
    {
        setrlimit(RLIMIT_FSIZE, &_previous);
        std::signal(SIGXFSZ, _previous_handler);
    }

private:
    void (*_previous_handler)(int);
    rlimit _previous;
};

#endif
