#pragma once
// Writing an export file: the file is replaced only once its whole content is written, so a
// failing export never leaves half a file or destroys the one that was there.

#include <QByteArray>
#include <QString>

namespace zt::engine {

// Raises com::Error with a Persian message naming the path when the file cannot be written.
void writeExportFile(const QString& path, const QByteArray& content, const QString& source);

} // namespace zt::engine
