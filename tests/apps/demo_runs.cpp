/*
 * Creates a demo database in the test cluster, starts the demo program once for each row of a case
 * table, and keeps what each process returned so that tests can look at it. Control starts in
 * runs(), which passes the settings from demoDatabase() and the table from cases() to runAll().
 * These three results live in function-local statics: the first caller pays for the database and
 * all the processes, and later callers in the same process share them. pdfText() stands apart and
 * turns a PDF into text that can be compared with the titles in the table.
 */
#include "tests/apps/demo_runs.h"

#include "platform/db/pg/pg_connection.h"
#include "tests/support/testdb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <deque>
#include <map>
#include <memory>
#include <stdexcept>

namespace zt::test {

// The order matters: the script creates the database, then the sample files run on it, then
// extraSql, which can therefore build on their rows. The returned settings are those of the
// environment with only the database name replaced. A failing script throws.
demo::HostSettings makeDemoDatabase(const QString& name, const QString& extraSql)
{
    // The script takes the folder above the socket folder: for /tmp/pg/sock, QFileInfo::dir()
    // gives /tmp/pg.
    const QString socket = qEnvironmentVariable("ZT_PGHOST");
    QProcess p;
    // Merged, so the exception below carries the script's error output as well as its normal
    // output.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("bash"),
            {qEnvironmentVariable("ZT_SOURCE_DIR") + QStringLiteral("/sampledb/cluster"), QStringLiteral("create"),
             QStringLiteral("--dir"), QFileInfo(socket).dir().absolutePath(), QStringLiteral("--port"),
             qEnvironmentVariable("ZT_PGPORT"), QStringLiteral("--db"), name, QStringLiteral("--scale"),
             QStringLiteral("small"), QStringLiteral("--anchor"), QStringLiteral("today")});
    // waitForFinished is false after five minutes and also when bash could not start, so the exit
    // code is read only for a script that ended.
    if (!p.waitForFinished(300000) || p.exitCode() != 0)
        throw std::runtime_error("cannot create the demo database: " + p.readAll().toStdString());
    db::ConnectionParams params = testDatabaseParams();
    params.database = name;
    db::pg::PgConnection c;
    c.open(params);
    for (const char* file : {"sampledb/host_queries/forms_sample.sql", "sampledb/host_queries/ledger_sample.sql"})
        c.executeNative(sourceFile(QString::fromLatin1(file)));
    // With an empty extraSql no statement is sent at all.
    if (!extraSql.isEmpty())
        c.executeNative(extraSql);
    demo::HostSettings s = demo::settingsFromEnvironment();
    s.database = name;
    return s;
}

demo::HostSettings demoDatabase()
{
    // Initialised once. If the creation throws, the static stays uninitialised and the next call
    // tries again.
    static const demo::HostSettings settings = makeDemoDatabase(QStringLiteral("zentrove_demo_report"), QString());
    return settings;
}

// What pdftotext reads back, in the letters the layouts wrote (presentation forms folded,
// direction marks dropped).
QString pdfText(const QString& pdf)
{
    QProcess p;
    // The last argument "-" sends the text to standard output instead of a file. A missing tool or
    // an unreadable PDF gives an empty string, not an exception.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    p.waitForFinished(120000);
    // KC folding maps shaped letters to their base letters, for example U+FE91 to U+0628, and
    // splits the ligature U+FEFB into U+0644 and U+0627. Without it a title typed in base letters
    // would not be found.
    QString text = QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    // Normalization keeps these embedding and override characters, and one of them inside a title
    // would break a plain substring search.
    text.remove(QRegularExpression(QStringLiteral("[\\x{202A}-\\x{202E}]")));
    return text;
}

// Every key of the report manager and of the general warehouse report, every name; the title
// each layout prints.
const std::vector<Case>& cases()
{
    // A report may have several rows: MoghaEnteAnbars is refused without a receiving warehouse and
    // prints once dcbEDAnbarID is given. The position of a row becomes part of its output folder's
    // name, so a row inserted in the middle renumbers the folders after it.
    static const std::vector<Case> all{
        {"ViewAllAsnad", {}, Outcome::Prints, "گزارش مرور تفصيلي اسناد انبار"},
        {"ViewCountSanad", {}, Outcome::Prints, "گزارش تعداد اسناد در روز"},
        {"ViewSarjam", {}, Outcome::Prints, "موجودي نهايي با در نظر گرفتن عمليات جاري فروشگاه"},
        {"ViewSarjamRiali", {}, Outcome::Prints, "موجودي نهايي"},
        {"ListKala", {}, Outcome::Prints, "ليست كالا و پارامترهاي سفارش دهي"},
        {"ListKala_Grp", {}, Outcome::Prints, "مشخصات كالا"},
        {"ViewKardexKalaNew", {}, Outcome::Prints, "كاردكس كالا"},
        {"PrintAsnad", {}, Outcome::Prints, "ST-FO-"},
        {"MoghaEnteAnbars", {}, Outcome::Refused, "انبار تحويل گيرنده مشخص نشده است"},
        {"MoghaEnteAnbars", {QStringLiteral("dcbEDAnbarID=2.101")}, Outcome::Prints, "سرجمع انتقال بين انبارها"},
        {"KardexRialiKala", {}, Outcome::Prints, "كاردكس مقداري/ريالي كالا"},
        {"ViewAllAsnadRiali", {}, Outcome::Prints, "گزارش مرور تفصيلي مقداري/ريالي اسناد انبار"},
        {"MojoodiAVBSNRiali", {}, Outcome::NotOffered, "در اين نسخه موجود نيست"},
        {"AnbarGardani", {}, Outcome::Prints, "گزارش شمارش انبار گرداني با موجودي"},
        {"AnbarGardaniRiali", {}, Outcome::Prints, "گزارش ريالي شمارش انبار گرداني با موجودي"},
        {"ResidhaRozaneh", {}, Outcome::Prints, "گزارش رسيدهاي روزانه"},
        {"GardeshAghlam_SarJam", {}, Outcome::Prints, "گزارش گردش اقلام انبارها"},
        {"Spr_Sarjam_Last_Nerkh", {}, Outcome::Prints, "گزارش آخرين مقدار و آخرين نرخ"},
        {"TypeOfNerkh", {}, Outcome::Prints, "گزارش انواع نرخ"},
        {"spr_GardeshAghlam_Tafsili", {}, Outcome::Refused, "انبار مشخص نشده است"},
        {"spr_GardeshAghlam_Tafsili", {QStringLiteral("lstAnbar=0")}, Outcome::Prints, "كد كالا"},
        {"spr_ParameterSefaresh", {}, Outcome::Refused, "انبار مشخص نشده است"},
        {"spr_ParameterSefaresh", {QStringLiteral("lstAnbar=2")}, Outcome::Prints, "ليست كالا و پارامترهاي سفارش دهي"},
        {"spr_AmalkardRiali", {}, Outcome::Prints, "وضعيت عملكرد"},
        {"RptKartShenasaee", {}, Outcome::Prints, "شماره کارت"},
        {"HazineHaml", {}, Outcome::Prints, "گزارش هزينه حمل كالاها"},
        {"MojoodieKala", {}, Outcome::Refused, "نوع انبار مشخص نشده است"},
        {"MojoodieKala", {QStringLiteral("dcbNoeAnbarID=1.101")}, Outcome::Prints, "موجودي نهايي"},
        {"MojoodiAVBSN", {QStringLiteral("dcbNoeAnbarID=1.101")}, Outcome::Prints, "وضعيت عملكرد"},
        {"Kardex", {QStringLiteral("dcbNoeAnbarID=1.101")}, Outcome::Prints, "كاردكس كالا"},
        {"TahvilBeAnbar", {QStringLiteral("dcbNoeAnbarID=1.101"), QStringLiteral("dcbEDAnbarID=2.101")}, Outcome::Prints,
         "گزارش انتقال از انبار به انبار"},
        {"0", {}, Outcome::NotOffered, "قالب چاپ ندارد"},
        {"1", {}, Outcome::NotOffered, "قالب چاپ ندارد"},
        {"2", {}, Outcome::NotOffered, "قالب چاپ ندارد"},
        {"3", {}, Outcome::NotOffered, "قالب چاپ ندارد"},
        // The newest document of the warehouse, whatever its type: the report title.
        {"ResidOrHavaleh", {}, Outcome::Prints, "شركت نمونه"},
        {"MojavezKoroojAsAnbar", {}, Outcome::Prints, "مجوز خروج كالا از انبار"},
        {"MojavezKoroojAnbar", {}, Outcome::Prints, "مجوز خروج كالاي غير انباري"},
        {"Barnameh", {}, Outcome::Prints, "فرم بررسي اقلام ورودي"},
        {"ShomareshHa", {}, Outcome::Prints, "ليست كالاهاي شمارش"},
        {"ShomareshHa", {QStringLiteral("cmbShomaresh=2"), QStringLiteral("chkFanFold=1"), QStringLiteral("cmbDoreh=3")},
         Outcome::Prints, "شمارش نهايي"},
        {"ShomAnbarGardani", {}, Outcome::Prints, "گزارش شروع انبارگرداني"},
        {"BargShomKala", {}, Outcome::Prints, "برگ شمارش نهايي"},
        {"BargShomKala_A4", {}, Outcome::Prints, "برگ شمارش نهايي"},
        {"ListKala_2", {}, Outcome::Prints, "ليست کالا به تفکيک نوع کالا و گروه کالا"},
        {"Ersal", {}, Outcome::Prints, "ارسال اسناد"},
    };
    return all;
}

// A small process pool. Cases start in table order but may end in any order; each result goes to
// the slot of its case's index, which keeps the returned vector parallel to `cases`.
std::vector<DemoRun> runAll(const demo::HostSettings& db, const QString& folder, const std::vector<Case>& cases)
{
    const QString root = qEnvironmentVariable("ZT_BINARY_DIR") + QStringLiteral("/screenshots/") + folder;
    // Clears what an earlier run left, so an old PDF cannot pass for a new one. Two calls with the
    // same folder name would wipe each other's files.
    QDir(root).removeRecursively();
    // Sized at once and never grown, so references into it stay valid while slots are filled.
    std::vector<DemoRun> out(cases.size());
    std::deque<size_t> waiting;
    for (size_t i = 0; i < cases.size(); ++i)
        waiting.push_back(i);
    // Keyed by case index, so a finished process leads back to its slot. QProcess can be neither
    // copied nor moved, hence the pointer.
    std::map<size_t, std::unique_ptr<QProcess>> running;
    while (!waiting.empty() || !running.empty()) {
        while (running.size() < 4 && !waiting.empty()) {
            const size_t i = waiting.front();
            waiting.pop_front();
            const Case& c = cases[i];
            DemoRun& r = out[i];
            // The index is padded to two digits, so the two MoghaEnteAnbars rows get
            // 08-MoghaEnteAnbars and 09-MoghaEnteAnbars and do not overwrite each other.
            r.dir = QStringLiteral("%1/%2-%3").arg(root).arg(i, 2, 10, QLatin1Char('0')).arg(QString::fromLatin1(c.report));
            r.pdf = r.dir + QStringLiteral("/report.pdf");
            QStringList args{QStringLiteral("--host"), db.server, QStringLiteral("--port"), QString::number(db.port),
                             QStringLiteral("--database"), db.database, QStringLiteral("--report"),
                             QString::fromUtf8(c.report), QStringLiteral("--pdf"), r.pdf, QStringLiteral("--png"), r.dir};
            // Each choice gets its own flag: two choices become --args a --args b.
            for (const QString& choice : c.choices)
                args << QStringLiteral("--args") << choice;
            auto p = std::make_unique<QProcess>();
            // Settings of its own: what one run's dialog remembers (the general report's
            // warehouse type) never becomes the default of another.
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("XDG_CONFIG_HOME"), r.dir + QStringLiteral("/config"));
            p->setProcessEnvironment(env);
            p->start(QStringLiteral(ZT_DEMO_BINARY), args);
            running.emplace(i, std::move(p));
        }
        for (auto it = running.begin(); it != running.end();) {
            QProcess& p = *it->second;
            // A false result has two meanings, still running or not running any more, and the
            // state tells them apart. The wait of 50 ms also keeps this loop from spinning; with
            // four processes one pass blocks for about 200 ms at most.
            if (!p.waitForFinished(50) && p.state() != QProcess::NotRunning) {
                ++it;
                continue;
            }
            DemoRun& r = out[it->first];
            // A crashed process has no meaningful exit code, so it is recorded as -1, which
            // differs from the codes 1 and 2 of the refused and not offered outcomes.
            r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
            r.out = QString::fromUtf8(p.readAllStandardOutput());
            r.err = QString::fromUtf8(p.readAllStandardError());
            // Destroys the QProcess, so its output has to be read before this. erase returns the
            // next entry, which keeps the loop valid.
            it = running.erase(it);
        }
    }
    return out;
}

const std::vector<DemoRun>& runs()
{
    static const std::vector<DemoRun> all = runAll(demoDatabase(), QStringLiteral("demo-report"), cases());
    return all;
}

} // namespace zt::test
