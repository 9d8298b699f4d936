/*
 * Writes the bytes through QSaveFile and turns an empty path or a failed open, write or commit
 * into one com::Error that carries the caller's source.
 */
#include "platform/engine/export/export_file.h"

#include "platform/com/error.h"

#include <QSaveFile>

namespace zt::engine {

QString cannotWriteFileText(const QString& path)
{
    return QStringLiteral("امكان نوشتن فايل «%1» وجود ندارد.").arg(path);
}

void writeExportFile(const QString& path, const QByteArray& content, const QString& source)
{
    auto fail = [&] { throw com::Error(com::Error::Failed, source, cannotWriteFileText(path)); };
    if (path.isEmpty())
        fail();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fail();
    if (file.write(content) != content.size()) {
        file.cancelWriting();
        fail();
    }
    // The target changes only here; fail() throws, so earlier failures never reach this.
    if (!file.commit())
        fail();
}

} // namespace zt::engine
