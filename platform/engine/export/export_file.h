#pragma once
// Writing an export file: the file is replaced only once its whole content is written, so a
// failing export never leaves half a file or destroys the one that was there.

#include <QByteArray>
#include <QString>

namespace zt::engine {

// The message of a file that cannot be written: "امكان نوشتن فايل «path» وجود ندارد."
QString cannotWriteFileText(const QString& path);

// Raises com::Error with that message when the file cannot be written (the folder missing or
// read-only, the disk full): the content goes to a temporary file beside the target, which
// replaces the target only once it is complete.
void writeExportFile(const QString& path, const QByteArray& content, const QString& source);

} // namespace zt::engine
