#pragma once
// A full disk for the length of a scope, for root and other users alike, without a mount:
// the process may grow no regular file past `bytes` (RLIMIT_FSIZE). A write beyond fails with
// EFBIG, as it would with ENOSPC on a full disk; SIGXFSZ, which the kernel sends then, is
// ignored meanwhile. The previous limit and signal action come back at the end of the scope.
//
// Keep the scope to the write under test: every file the process writes meanwhile is limited.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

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

// Puts `old` at path (or removes what is there when old is null), before a write that fails.
inline void prepareTarget(const QString& path, const QByteArray* old)
{
    QFile::remove(path);
    if (old) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(*old);
    }
}

// After a write that failed: the old bytes at path, or no file when there was none, and no
// other file (a temporary one) left in its folder.
inline ::testing::AssertionResult leftAsItWas(const QString& path, const QByteArray* old)
{
    QFile f(path);
    if (old && (!f.open(QIODevice::ReadOnly) || f.readAll() != *old))
        return ::testing::AssertionFailure() << "the old file is not as it was";
    if (!old && f.exists())
        return ::testing::AssertionFailure() << "a file was left where there was none";
    const QStringList files = QFileInfo(path).dir().entryList(QDir::Files | QDir::Hidden);
    if (files.size() != (old ? 1 : 0))
        return ::testing::AssertionFailure() << "files left: " << files.join(u' ').toStdString();
    return ::testing::AssertionSuccess();
}

} // namespace zt::test
