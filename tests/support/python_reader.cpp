/*
 * Runs a Python script in a child process and waits for it, turning a bad exit code or unwanted
 * warnings into non-fatal GoogleTest failures, so the caller still gets the output back.
 */
#include "tests/support/python_reader.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace zt::test {

QByteArray runPythonReader(const QString& script, const QString& path, bool quiet, int timeoutMs)
{
    const QString python = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                              : QStringLiteral("python3");
    QProcess p;
    // With -c the script travels as text, and it finds the path in sys.argv[1].
    p.start(python, {QStringLiteral("-c"), script, path});
    p.waitForFinished(timeoutMs);
    const QByteArray out = p.readAllStandardOutput();
    const QByteArray warnings = p.readAllStandardError();
    EXPECT_EQ(p.exitCode(), 0) << warnings.toStdString();
    if (quiet) {
        EXPECT_TRUE(warnings.isEmpty()) << "the reader complains: " << warnings.toStdString();
    }
    return out;
}

} // namespace zt::test
