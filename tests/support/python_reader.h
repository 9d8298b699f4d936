#pragma once
// Independent readers written in Python: a short script that opens a file the system wrote
// (a workbook through python3-xlrd, an HTML page through the standard library) and prints
// what it found as JSON.

#include <QByteArray>
#include <QString>

namespace zt::test {

// Runs `script` with the system's interpreter (where Debian's reader modules live) on the
// file at `path` and returns its standard output. A script that fails fails the calling
// test; with `quiet`, so does anything it writes to standard error (a reader's warnings).
QByteArray runPythonReader(const QString& script, const QString& path, bool quiet = false, int timeoutMs = 120000);

} // namespace zt::test
