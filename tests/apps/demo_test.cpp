// zentrove-demo against the test database, run as a program: it lists the warehouse tables
// with their row counts, renders its window into a PNG file, and a connection that fails is
// a clear error and a non-zero exit, never a crash or a box waiting for an answer.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

namespace {

// The exit code stays -1 unless the program ended normally, so a timeout or a crash fails a
// comparison with 0, 1 or 2.
struct DemoRun {
    int exitCode = -1;
    QString out, err;
};

// Runs the program to its end with a limit of two minutes. If it cannot start or does not end in
// time, the untouched result comes back, with -1 and empty output; a message box waiting for an
// answer would show up this way.
DemoRun runDemo(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(ZT_DEMO_BINARY), args);
    DemoRun r;
    if (!p.waitForFinished(120000))
        return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace

TEST(Demo, ListsTheTablesOfTheTestDatabase)
{
    const DemoRun r = runDemo({QStringLiteral("--list-tables"), QStringLiteral("--host"), qEnvironmentVariable("ZT_PGHOST"), QStringLiteral("--port"),
                           qEnvironmentVariable("ZT_PGPORT"), QStringLiteral("--database"),
                           qEnvironmentVariable("ZT_PGDATABASE")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QLatin1String("connected to PostgreSQL database ") + qEnvironmentVariable("ZT_PGDATABASE")))
        << r.out.toStdString();
    for (const char* table : {"dbo.aanbar", "dbo.akala", "dbo.asanad", "dbo.aradifesanad", "dbo.atarakonesh",
                              "dbo.auseranbar", "dbo.preferences", "dbo.aprint_asnad_temp", "pos.invoiceh",
                              "pos.product"}) {
        // Multiline mode lets ^ and $ match at each line of the output. The name is escaped so
        // that its dot is a plain dot, and the space required after it keeps dbo.akala from
        // matching a longer table name. A line such as "  dbo.akala   12" matches.
        const QRegularExpression line(QStringLiteral("^  %1 +[0-9]+$").arg(QRegularExpression::escape(QLatin1String(table))),
                                      QRegularExpression::MultilineOption);
        EXPECT_TRUE(line.match(r.out).hasMatch()) << table << "\n" << r.out.toStdString();
    }
    // The transaction types are a fixed list of 163; the summary line counts every table.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^  dbo.atarakonesh +163$"), QRegularExpression::MultilineOption)
                    .match(r.out).hasMatch());
    // Only the form of the summary is checked, not its totals.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9]+ tables, [0-9]+ rows$"), QRegularExpression::MultilineOption)
                    .match(r.out).hasMatch());
}

TEST(Demo, ReportsAFailedConnection)
{
    // PostgreSQL clients take a host that begins with a slash as a socket folder, so this fails at
    // once, with no name lookup or network wait.
    const DemoRun bad = runDemo({QStringLiteral("--list-tables"), QStringLiteral("--host"), QStringLiteral("/nonexistent-zentrove"), QStringLiteral("--port"),
                             QStringLiteral("1")});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE(bad.err.startsWith(QLatin1String("zentrove-demo: "))) << bad.err.toStdString();
    EXPECT_TRUE(bad.out.isEmpty());

    // A port that is not a number ends with 2, while the failed connection above ends with 1, so a
    // calling script can tell the two apart.
    const DemoRun port = runDemo({QStringLiteral("--list-tables"), QStringLiteral("--port"), QStringLiteral("x")});
    EXPECT_EQ(port.exitCode, 2);
}

TEST(Demo, RendersItsWindowIntoAPngFile)
{
    const QString dir = qEnvironmentVariable("ZT_BINARY_DIR") + QStringLiteral("/screenshots");
    const QString path = dir + QStringLiteral("/demo-window.png");
    // An image left by an earlier run would satisfy the checks below even if this run wrote
    // nothing.
    QFile::remove(path);
    const DemoRun r = runDemo({QStringLiteral("--host"), qEnvironmentVariable("ZT_PGHOST"), QStringLiteral("--port"),
                               qEnvironmentVariable("ZT_PGPORT"), QStringLiteral("--database"),
                               qEnvironmentVariable("ZT_PGDATABASE"), QStringLiteral("--screenshot"), path});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QImage image(path);
    // QImage is null when the file is missing or cannot be decoded, so this proves a readable
    // image before its size is asked.
    ASSERT_FALSE(image.isNull()) << path.toStdString();
    // Lower bounds only: the window may grow without breaking the test.
    EXPECT_GE(image.width(), 900);
    EXPECT_GE(image.height(), 500);
}

TEST(Demo, ScreenshotWithAFailedConnectionEndsWithTheReason)
{
    // Without the screenshot option the reason could wait in a box; here it has to arrive on the
    // error stream and the program has to end by itself.
    const DemoRun r = runDemo({QStringLiteral("--host"), QStringLiteral("/nonexistent-zentrove"), QStringLiteral("--port"),
                               QStringLiteral("1"), QStringLiteral("--screenshot"), QDir::tempPath() + QStringLiteral("/never.png")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("اتصال به پايگاه داده انبار برقرار نشد"))) << r.err.toStdString();
}
