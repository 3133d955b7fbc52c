#pragma once

// A full disk without filling one: while a FileSizeLimit lives, writing past the
// given size in any file fails (instead of the signal that would end the process).
// A POSIX resource limit; Windows has nothing of the kind, so the tests that use it
// are Linux tests.
#if ! defined(_WIN32)

    #include <csignal>
    #include <sys/resource.h>

namespace nelvor::test
{
class FileSizeLimit
{
public:
    explicit FileSizeLimit (rlim_t bytes)
    {
        if (getrlimit (RLIMIT_FSIZE, &old) != 0)
            return;

        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        auto small = old;
        small.rlim_cur = bytes;
        applied = setrlimit (RLIMIT_FSIZE, &small) == 0;
    }

    ~FileSizeLimit()
    {
        if (previousHandler == SIG_ERR)
            return;

        setrlimit (RLIMIT_FSIZE, &old);
        std::signal (SIGXFSZ, previousHandler);
    }

    FileSizeLimit (const FileSizeLimit&) = delete;
    FileSizeLimit& operator= (const FileSizeLimit&) = delete;

    bool applied = false;

private:
    struct rlimit old
    {};
    void (*previousHandler) (int) = SIG_ERR;
};
} // namespace nelvor::test

#endif
