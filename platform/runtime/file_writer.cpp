/*
 * Writes a file under a temporary name and renames it over the target, so the target holds either
 * its old content or the complete new one. Calls run in order: open() picks the target and creates
 * the temporary file, writeData() gathers bytes in buffer_, flushBuffer() puts them at bufferAt_,
 * and commit() flushes, syncs, closes and renames. Failed system calls go through fail(), which
 * ends in discard(); after that fd_ is -1, and further writes and commit() are refused.
 */
#include "platform/runtime/file_writer.h"

#include "platform/com/error.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zt::com {

namespace {

constexpr qint64 BufferSize = 256 * 1024;

QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

} // namespace

QString cannotWriteFileText(const QString& path)
{
    return QStringLiteral("امكان نوشتن فايل «%1» وجود ندارد.").arg(path);
}

QString fileFailureReason(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return QStringLiteral("فضاي خالي ديسك براي اين فايل كافي نيست.");
    case EACCES:
    case EPERM:
        return QStringLiteral("اجازه نوشتن در اين پوشه يا روي اين فايل وجود ندارد.");
    case EROFS:
        return QStringLiteral("ديسك فقط خواندني است.");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("پوشه اين فايل وجود ندارد.");
    case EISDIR:
        return QStringLiteral("پوشه اي به همين نام وجود دارد.");
    case ENAMETOOLONG:
        return QStringLiteral("نام فايل بيش از اندازه بلند است.");
    case EIO:
        return QStringLiteral("ديسك در نوشتن خطا داد.");
    case 0:
        return QStringLiteral("فايل كامل نوشته نشد.");
    default:
        return QStringLiteral("نوشتن فايل با خطاي شماره %1 سيستم روبرو شد.").arg(error);
    }
}

FileWriter::FileWriter(QString path) : path_(std::move(path)) {}

FileWriter::~FileWriter() { discard(); }

bool FileWriter::fail(int error)
{
    // Only the first error is kept, since that is the one failureText() explains.
    if (errno_ == 0)
        errno_ = error;
    setErrorString(failureText());
    discard();
    return false;
}

// Works from any state, because each part is undone only if it is still held: a descriptor of -1
// or an empty temp_ is skipped. That lets fail(), cancel() and the destructor all call it, even
// one after another.
void FileWriter::discard()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.isEmpty()) {
        ::unlink(encoded(temp_).constData());
        temp_.clear();
    }
    buffer_.clear();
    if (isOpen())
        QIODevice::close();
}

bool FileWriter::open()
{
    if (path_.isEmpty()) {
        errno_ = 0;
        setErrorString(failureText());
        return false;
    }
    errno_ = 0;
    const QFileInfo info(path_);
    // rename() would replace a link itself, so a link to an existing file is resolved first.
    target_ = info.isSymLink() && info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    // The permissions of the file replaced; a new one gets the process's defaults (umask).
    mode_t mode = 0666;
    struct stat old{};
    const bool replacing = ::stat(encoded(target_).constData(), &old) == 0;
    if (replacing && S_ISDIR(old.st_mode))
        return fail(EISDIR);
    // O_EXCL refuses a name already taken, and another random one is then tried, up to 100 times.
    // The file lies in the target's folder because rename() cannot cross file systems.
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        temp_ = QStringLiteral("%1.%2.tmp").arg(target_).arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        fd_ = ::open(encoded(temp_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd_ < 0 && errno != EEXIST) {
            const int error = errno;
            temp_.clear();
            return fail(error);
        }
    }
    if (fd_ < 0) {
        // The last name tried belongs to a file this writer did not create; with temp_ still set,
        // discard() would delete it.
        temp_.clear();
        return fail(EEXIST);
    }
    // The mode given to open() is cut by the umask, fchmod() is not: an old 0664 stays 0664 under
    // umask 022.
    if (replacing)
        ::fchmod(fd_, old.st_mode & 07777);
    buffer_.clear();
    bufferAt_ = 0;
    size_ = 0;
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    return true;
}

bool FileWriter::flushBuffer()
{
    const char* p = buffer_.constData();
    qint64 left = buffer_.size();
    qint64 at = bufferAt_;
    while (left > 0) {
        const ssize_t n = ::pwrite(fd_, p, size_t(left), off_t(at));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        // Without progress the loop would never end, so a zero count is reported as a full disk.
        if (n == 0)
            return fail(ENOSPC);
        p += n;
        left -= n;
        at += n;
    }
    bufferAt_ = at;
    buffer_.clear();
    return true;
}

qint64 FileWriter::writeData(const char* data, qint64 length)
{
    if (fd_ < 0)
        return -1;
    const qint64 at = pos();
    // The buffer holds one contiguous run. With 100 bytes buffered from offset 0, a write at 8
    // flushes them and starts a new run at 8.
    if (at != bufferAt_ + buffer_.size()) {
        // A seek away from the end of what is buffered: write that out first.
        if (!flushBuffer())
            return -1;
        bufferAt_ = at;
    }
    buffer_.append(data, qsizetype(length));
    // Rewriting earlier bytes must not shrink the size.
    size_ = std::max(size_, at + length);
    if (buffer_.size() >= BufferSize && !flushBuffer())
        return -1;
    return length;
}

qint64 FileWriter::size() const { return size_; }

bool FileWriter::seek(qint64 pos)
{
    if (fd_ < 0 || pos < 0)
        return false;
    return QIODevice::seek(pos);
}

bool FileWriter::commit()
{
    if (fd_ < 0)
        return false;
    if (!flushBuffer())
        return false;
    // EINVAL and EROFS mean the descriptor does not support syncing, which is tolerated.
    if (::fdatasync(fd_) != 0 && errno != EINVAL && errno != EROFS)
        return fail(errno);
    const int closed = ::close(fd_);
    // Reset before the result is checked, so that discard() does not close the descriptor twice.
    fd_ = -1;
    if (closed != 0)
        return fail(errno);
    if (::rename(encoded(temp_).constData(), encoded(target_).constData()) != 0)
        return fail(errno);
    temp_.clear();
    QIODevice::close();
    return true;
}

void FileWriter::cancel() { discard(); }

QString FileWriter::failureText() const
{
    if (path_.isEmpty())
        return cannotWriteFileText(path_) + QLatin1Char('\n') + QStringLiteral("نام فايل داده نشده است.");
    return cannotWriteFileText(path_) + QLatin1Char('\n') + fileFailureReason(errno_);
}

void writeFile(const QString& path, const QByteArray& content, const QString& source)
{
    FileWriter out(path);
    if (!out.open() || out.write(content) != content.size() || !out.commit())
        throw Error(Error::Failed, source, out.failureText());
}

} // namespace zt::com
