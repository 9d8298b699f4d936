#pragma once
// The one way the library writes a file the user asked for (report exports, workbooks, the
// grid's save, HTML tables, report documents, the spreadsheet handed to the shell).
//
// The content goes to a new file beside the target; commit() writes out what is still
// buffered, checks every write, syncs the data to the disk, closes the file and checks that
// too, and only then puts it in the target's place. When any step fails (a full disk, a
// read-only folder, a missing folder) the new file is removed, the file that was there stays
// as it was, and failureText() names the file and says why, in Persian. A writer that is
// destroyed without commit() leaves the target untouched.
//
//   FileWriter out(path);
//   if (!out.open() || out.write(bytes) != bytes.size() || !out.commit())
//       throw com::Error(com::Error::Failed, source, out.failureText());
//
// or, for content that is at hand whole: writeFile(path, bytes, source).
//
// The writer is a seekable QIODevice (QPdfWriter writes into it, a report document rewrites
// its header last). The new file takes the permissions of the file it replaces, or the
// process's default ones; a target that is a symbolic link has the linked file replaced.

#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace zt::com {

class FileWriter final : public QIODevice {
public:
    explicit FileWriter(QString path);
    ~FileWriter() override;
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // Creates the new file beside the target; false (failureText() says why) when it cannot.
    bool open();
    // Puts the complete file in the target's place; false when anything failed, and then the
    // target is as it was.
    bool commit();
    // Drops what was written; the target stays as it was.
    void cancel();

    const QString& path() const { return path_; }
    // The system's error number of the first failure, 0 when nothing failed.
    int errorNumber() const { return errno_; }
    // cannotWriteFileText(path), a line break and the reason (fileFailureReason).
    QString failureText() const;

    bool isSequential() const override { return false; }
    qint64 size() const override;
    bool seek(qint64 pos) override;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override;

private:
    using QIODevice::open; // opened by open() alone, which creates the new file

    bool flushBuffer();
    bool fail(int error);
    void discard();

    QString path_;   // as the caller gave it: the name the user reads
    QString target_; // the file that is replaced (a link resolved)
    QString temp_;
    int fd_ = -1;
    int errno_ = 0;
    QByteArray buffer_;
    qint64 bufferAt_ = 0; // file offset of buffer_'s first byte
    qint64 size_ = 0;
};

// "امكان نوشتن فايل «path» وجود ندارد."
QString cannotWriteFileText(const QString& path);
// The reason of a failed write in Persian, from the system's error number: a full disk (or
// quota, or file-size limit), no permission, a read-only disk, a missing folder, a folder of
// that name, a name too long, a device error, or the error number itself; 0: a file not
// written whole.
QString fileFailureReason(int error);

// Writes content through a FileWriter; com::Error(Failed, source, failureText()) when it fails.
void writeFile(const QString& path, const QByteArray& content, const QString& source);

} // namespace zt::com
