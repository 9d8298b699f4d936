#pragma once
// A full disk for the length of a scope, for root and other users alike, without a mount:
// the process may grow no regular file past `bytes` (RLIMIT_FSIZE). A write beyond fails with
// EFBIG, as it would with ENOSPC on a full disk; SIGXFSZ, which the kernel sends then, is
// ignored meanwhile. The previous limit and signal action come back at the end of the scope.
//
// Keep the scope to the write under test: every file the process writes meanwhile is limited.

#include <sys/resource.h>

#include <csignal>

namespace zt::test {

class FullDisk {
public:
    explicit FullDisk(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        active_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldSignal_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool active() const { return active_; }

private:
    rlimit old_{};
    void (*oldSignal_)(int) = nullptr;
    bool active_ = false;
};

} // namespace zt::test
