#pragma once
// The demo program's report option, run as a child process for every key and name on a
// database like the demo's own (made in the test cluster as scripts/demo makes it: anchored
// today, the small scale, the host's sample permits, dispatches, transfers and movements), and
// what pdftotext reads back from the PDF each run writes.

#include "apps/demo/demo_host.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace zt::test {

// The demo's database `name` in the test cluster, made anew; `extraSql` then runs on it.
demo::HostSettings makeDemoDatabase(const QString& name, const QString& extraSql);
// The demo's database of the report tests, made on first use.
demo::HostSettings demoDatabase();

// What pdftotext reads back, in the letters the layouts wrote (presentation forms folded,
// direction marks dropped).
QString pdfText(const QString& pdf);

// How a report ends under its defaults (or the choices given).
enum class Outcome {
    Prints,   // rows > 0, the PDF holds the title
    Refused,  // the dialog says in Persian what is missing; exit 1
    NotOffered, // the demo says why and opens nothing; exit 2
};

struct Case {
    const char* report;
    QStringList choices;
    Outcome outcome;
    const char* title; // printed on the first page (Prints); in the message (Refused, NotOffered)
};

// Every key of the report manager and of the general warehouse report, every name; the title
// each layout prints.
const std::vector<Case>& cases();

struct DemoRun {
    int exitCode = -1;
    QString out, err, pdf, dir;
    QString line(const char* key) const
    {
        const QString prefix = QString::fromLatin1(key) + QStringLiteral(": ");
        for (const QString& l : out.split(QLatin1Char('\n')))
            if (l.startsWith(prefix))
                return l.mid(prefix.size());
        return {};
    }
    QStringList files() const
    {
        QStringList f;
        for (const QString& l : out.split(QLatin1Char('\n')))
            if (l.startsWith(QStringLiteral("file: ")))
                f << l.mid(6);
        return f;
    }
};

// Runs the program for every case on `db`, four at a time; each case writes into a folder of
// its own under $ZT_BINARY_DIR/screenshots/<folder>. The runs are in the order of `cases`.
std::vector<DemoRun> runAll(const demo::HostSettings& db, const QString& folder, const std::vector<Case>& cases);
// Every case of cases() on demoDatabase(), run on first use.
const std::vector<DemoRun>& runs();

} // namespace zt::test
