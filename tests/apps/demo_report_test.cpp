// Every report the demo offers, on a database like the demo's own (made in the test cluster
// as scripts/demo makes it: anchored today, the small scale, the host's sample permits,
// dispatches, transfers and movements): each key through its dialog and each name through
// the demo's sample arguments, printed by the program's report option to PDF and PNG and
// read back; and the window's show button for each of the ten names, in this process.

#include "apps/demo/demo_host.h"
#include "apps/demo/demo_window.h"
#include "apps/demo/report_render.h"
#include "apps/demo/sample_queries.h"
#include "core/report_manager.h"
#include "core/report_registry.h"
#include "core/shared_state.h"
#include "platform/controls/message_box.h"
#include "platform/db/pg/pg_connection.h"
#include "platform/engine/preview.h"
#include "platform/engine/report.h"
#include "platform/runtime/vb_format.h"
#include "tests/support/host/report_host.h"
#include "tests/support/testdb.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <map>
#include <memory>

using namespace zt;

namespace {

const QString kDatabase = QStringLiteral("zentrove_demo_report");

QString sourceFile(const QString& relative)
{
    QFile f(qEnvironmentVariable("ZT_SOURCE_DIR") + QLatin1Char('/') + relative);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + relative.toStdString());
    return QString::fromUtf8(f.readAll());
}

// The demo's database in the test cluster, made on first use.
demo::HostSettings demoDatabase()
{
    static const demo::HostSettings settings = [] {
        const QString socket = qEnvironmentVariable("ZT_PGHOST");
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("bash"),
                {qEnvironmentVariable("ZT_SOURCE_DIR") + QStringLiteral("/sampledb/cluster"), QStringLiteral("create"),
                 QStringLiteral("--dir"), QFileInfo(socket).dir().absolutePath(), QStringLiteral("--port"),
                 qEnvironmentVariable("ZT_PGPORT"), QStringLiteral("--db"), kDatabase, QStringLiteral("--scale"),
                 QStringLiteral("small"), QStringLiteral("--anchor"), QStringLiteral("today")});
        if (!p.waitForFinished(300000) || p.exitCode() != 0)
            throw std::runtime_error("cannot create the demo database: " + p.readAll().toStdString());
        db::ConnectionParams params = test::testDatabaseParams();
        params.database = kDatabase;
        db::pg::PgConnection c;
        c.open(params);
        for (const char* file : {"sampledb/host_queries/forms_sample.sql", "sampledb/host_queries/ledger_sample.sql"})
            c.executeNative(sourceFile(QString::fromLatin1(file)));
        demo::HostSettings s = demo::settingsFromEnvironment();
        s.database = kDatabase;
        return s;
    }();
    return settings;
}

// What pdftotext reads back, in the letters the layouts wrote (presentation forms folded,
// direction marks dropped).
QString pdfText(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    p.waitForFinished(120000);
    QString text = QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    text.remove(QRegularExpression(QStringLiteral("[\\x{202A}-\\x{202E}]")));
    return text;
}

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
const std::vector<Case>& cases()
{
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

// Runs the program for every case, four at a time; each case writes into a folder of its own.
const std::vector<DemoRun>& runs()
{
    static const std::vector<DemoRun> all = [] {
        const demo::HostSettings db = demoDatabase();
        const QString root = qEnvironmentVariable("ZT_BINARY_DIR") + QStringLiteral("/screenshots/demo-report");
        QDir(root).removeRecursively();
        std::vector<DemoRun> out(cases().size());
        std::deque<size_t> waiting;
        for (size_t i = 0; i < cases().size(); ++i)
            waiting.push_back(i);
        std::map<size_t, std::unique_ptr<QProcess>> running;
        while (!waiting.empty() || !running.empty()) {
            while (running.size() < 4 && !waiting.empty()) {
                const size_t i = waiting.front();
                waiting.pop_front();
                const Case& c = cases()[i];
                DemoRun& r = out[i];
                r.dir = QStringLiteral("%1/%2-%3").arg(root).arg(i, 2, 10, QLatin1Char('0')).arg(QString::fromLatin1(c.report));
                r.pdf = r.dir + QStringLiteral("/report.pdf");
                QStringList args{QStringLiteral("--host"), db.server, QStringLiteral("--port"), QString::number(db.port),
                                 QStringLiteral("--database"), db.database, QStringLiteral("--report"),
                                 QString::fromUtf8(c.report), QStringLiteral("--pdf"), r.pdf, QStringLiteral("--png"), r.dir};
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
                if (!p.waitForFinished(50) && p.state() != QProcess::NotRunning) {
                    ++it;
                    continue;
                }
                DemoRun& r = out[it->first];
                r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
                r.out = QString::fromUtf8(p.readAllStandardOutput());
                r.err = QString::fromUtf8(p.readAllStandardError());
                it = running.erase(it);
            }
        }
        return out;
    }();
    return all;
}

class DemoReport : public ::testing::TestWithParam<size_t> {};

std::string caseName(const ::testing::TestParamInfo<size_t>& info)
{
    QString name = QStringLiteral("%1_%2").arg(info.param).arg(QString::fromLatin1(cases()[info.param].report));
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]")), QStringLiteral("_"));
    return name.toStdString();
}

} // namespace

TEST_P(DemoReport, PrintsItsReportToPdfAndPngOrSaysWhyNot)
{
    const Case& c = cases()[GetParam()];
    const DemoRun& r = runs()[GetParam()];
    const QString title = QString::fromUtf8(c.title);
    SCOPED_TRACE(std::string(c.report) + "\n" + r.out.toStdString() + r.err.toStdString());
    EXPECT_EQ(r.line("report"), QString::fromUtf8(c.report));
    switch (c.outcome) {
    case Outcome::Prints: {
        ASSERT_EQ(r.exitCode, 0);
        EXPECT_GT(r.line("rows").toInt(), 0);
        const bool grid = r.line("shown in") == QLatin1String("grid");
        if (!grid) {
            EXPECT_GT(r.line("pages").toInt(), 0);
        }
        EXPECT_TRUE(pdfText(r.pdf).contains(title)) << pdfText(r.pdf).left(600).toStdString();
        // The printed pages, and the dialog of a key: PNG pictures a person can look at.
        const QStringList files = r.files();
        EXPECT_TRUE(files.contains(r.pdf));
        int pictures = 0;
        for (const QString& f : files) {
            EXPECT_TRUE(QFileInfo::exists(f)) << f.toStdString();
            if (f.endsWith(QLatin1String(".png"))) {
                EXPECT_FALSE(QImage(f).isNull()) << f.toStdString();
                ++pictures;
            }
        }
        const bool name = demo::isReportName(QString::fromUtf8(c.report));
        const int pages = r.line("pages").toInt();
        EXPECT_EQ(pictures, grid ? 2 : (name ? 0 : 1) + (pages > 1 ? 2 : 1));
        break;
    }
    case Outcome::Refused:
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains(title));
        EXPECT_TRUE(r.err.contains(QStringLiteral("no report was shown")));
        EXPECT_FALSE(QFileInfo::exists(r.pdf));
        break;
    case Outcome::NotOffered:
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains(title));
        EXPECT_FALSE(QFileInfo::exists(r.pdf));
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKeyAndName, DemoReport, ::testing::Range<size_t>(0, cases().size()), caseName);

TEST(DemoReportOption, EveryKeyAndNameOfTheWindowIsCovered)
{
    std::set<QString> covered;
    for (const Case& c : cases())
        covered.insert(QString::fromUtf8(c.report));
    for (const core::ReportKey& k : core::kReportKeys)
        EXPECT_EQ(covered.count(QString::fromLatin1(k.key)), 1u) << k.key;
    for (const auto& k : demo::kGeneralReportKeys)
        EXPECT_EQ(covered.count(QString::fromLatin1(k.key)), 1u) << k.key;
    for (const demo::NameInfo& n : demo::kNames)
        EXPECT_EQ(covered.count(QString::fromLatin1(n.name)), 1u) << n.name;
}

TEST(DemoReportOption, ARequestItCannotCarryOutIsRefusedBeforeAnythingPrints)
{
    const demo::HostSettings db = demoDatabase();
    const QString dir = qEnvironmentVariable("ZT_BINARY_DIR") + QStringLiteral("/screenshots/demo-report-refused");
    QDir(dir).removeRecursively();
    const QStringList login{QStringLiteral("--host"), db.server, QStringLiteral("--port"), QString::number(db.port),
                            QStringLiteral("--database"), db.database};
    struct Bad {
        QStringList args;
        const char* reason;
        const char* pdf = nullptr; // the folder's x.pdf unless given
    };
    const Bad bad[] = {
        {{QStringLiteral("--report"), QStringLiteral("ViewSarjam")}, "امكان نوشتن فايل", "/dev/null/x.pdf"},
        {{QStringLiteral("--report"), QStringLiteral("MojoodiAVBSNRiali")}, "در اين نسخه موجود نيست"},
        {{QStringLiteral("--report"), QStringLiteral("ViewSarjam"), QStringLiteral("--args"), QStringLiteral("cmdNoSuch=1")},
         "no control named cmdNoSuch"},
        {{QStringLiteral("--report"), QStringLiteral("ViewSarjam"), QStringLiteral("--args"), QStringLiteral("chkNoFuture")},
         "OBJECT=VALUE"},
        {{QStringLiteral("--report"), QStringLiteral("ShomareshHa"), QStringLiteral("--args"), QStringLiteral("cmbDoreh=999")},
         "cmbDoreh has no entry"},
        {{QStringLiteral("--report"), QStringLiteral("ShomareshHa"), QStringLiteral("--args"), QStringLiteral("chkFanFold=maybe")},
         "chkFanFold takes 1 or 0"},
    };
    for (const Bad& b : bad) {
        QProcess p;
        const QString pdf = b.pdf ? QString::fromLatin1(b.pdf) : dir + QStringLiteral("/x.pdf");
        p.start(QStringLiteral(ZT_DEMO_BINARY), login + b.args + QStringList{QStringLiteral("--pdf"), pdf});
        ASSERT_TRUE(p.waitForFinished(120000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_EQ(p.exitCode(), 2) << err.toStdString();
        EXPECT_TRUE(err.contains(QString::fromUtf8(b.reason))) << err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/x.pdf")));
    }
}

namespace {

class DemoWindowOnTheDemoDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        core::resetSharedStateForTesting();
        core::resetManagerServices();
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<engine::PreviewWindow*>(w))
                w->close();
        QApplication::processEvents();
        core::resetSharedStateForTesting();
    }

    // The previews that opened since `before`.
    static QList<engine::PreviewWindow*> previewsSince(const QWidgetList& before)
    {
        QList<engine::PreviewWindow*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<engine::PreviewWindow*>(w); p && p->isVisible() && !before.contains(w))
                out << p;
        return out;
    }
};

} // namespace

TEST_F(DemoWindowOnTheDemoDatabase, ShowPrintsRowsForEachOfTheTenNames)
{
    controls::ScopedSeam<controls::ScriptedMessageBox> box;
    demo::DemoWindow w(std::make_unique<demo::DemoHost>(demoDatabase()));
    w.show();
    auto* show = w.findChild<QPushButton*>(QStringLiteral("cmdShowReport"));
    ASSERT_TRUE(show);
    std::map<QString, QStringList> texts;
    for (const demo::NameInfo& n : demo::kNames) {
        const QString name = QString::fromLatin1(n.name);
        ASSERT_TRUE(w.selectReportName(name));
        const QWidgetList before = QApplication::topLevelWidgets();
        QTest::mouseClick(show, Qt::LeftButton);
        EXPECT_TRUE(box->shown().isEmpty()) << n.name << ": " << box->shown().value(0).request.prompt.toStdString();
        box->clear();
        const QList<engine::PreviewWindow*> previews = previewsSince(before);
        ASSERT_EQ(previews.size(), 1) << n.name;
        engine::Report* layout = previews.front()->report();
        ASSERT_TRUE(layout);
        EXPECT_GT(layout->dataControl().recordCount(), 0) << n.name;
        texts[name] = test::allTexts(layout->pages());
        previews.front()->close();
        QApplication::processEvents();
    }
    // The count list prints the period's start date as the start list prints it.
    const demo::Period period = w.host().periods().front();
    const QString date = com::formatValue(period.date, QStringLiteral("##/##/##"));
    EXPECT_EQ(date.size(), 8);
    EXPECT_TRUE(texts[QStringLiteral("ShomAnbarGardani")].contains(date));
    EXPECT_TRUE(texts[QStringLiteral("ShomareshHa")].contains(date));
    EXPECT_FALSE(texts[QStringLiteral("ShomareshHa")].contains(period.date));
}

TEST_F(DemoWindowOnTheDemoDatabase, TheCountTagsStartFromTheTagTypedAndRefuseATextThatIsNoNumber)
{
    controls::ScopedSeam<controls::ScriptedMessageBox> box;
    demo::DemoWindow w(std::make_unique<demo::DemoHost>(demoDatabase()));
    w.show();
    ASSERT_TRUE(w.selectReportName(QStringLiteral("BargShomKala_A4")));
    auto* firstTag = w.findChild<QLineEdit*>(QStringLiteral("txtFirstTag"));
    auto* show = w.findChild<QPushButton*>(QStringLiteral("cmdShowReport"));
    ASSERT_TRUE(firstTag && show);
    EXPECT_TRUE(firstTag->isVisible());
    EXPECT_EQ(firstTag->text(), QString::number(w.host().periods().front().firstTag));

    auto rowsFrom = [&](const QString& typed) {
        firstTag->setText(typed);
        const QWidgetList before = QApplication::topLevelWidgets();
        QTest::mouseClick(show, Qt::LeftButton);
        const QList<engine::PreviewWindow*> previews = previewsSince(before);
        const int rows = previews.isEmpty() ? -1 : previews.front()->report()->dataControl().recordCount();
        for (auto* p : previews)
            p->close();
        QApplication::processEvents();
        return rows;
    };
    // Three tags a sheet on A4: from the fourth tag on, one sheet fewer.
    const int all = rowsFrom(firstTag->text());
    EXPECT_GT(all, 1);
    EXPECT_EQ(rowsFrom(QStringLiteral("4")), all - 1);
    EXPECT_TRUE(box->shown().isEmpty());

    EXPECT_EQ(rowsFrom(QStringLiteral("4x")), -1);
    ASSERT_EQ(box->shown().size(), 1);
    EXPECT_TRUE(box->shown().front().request.prompt.contains(QStringLiteral("شماره برگ آغاز")));
}

TEST_F(DemoWindowOnTheDemoDatabase, KeysWithoutAReportStandGreyedWithTheReason)
{
    controls::ScopedSeam<controls::ScriptedMessageBox> box;
    demo::DemoWindow w(std::make_unique<demo::DemoHost>(demoDatabase()));
    w.show();
    auto* keys = w.findChild<QListWidget*>(QStringLiteral("lstReportKeys"));
    ASSERT_TRUE(keys);
    int greyed = 0;
    for (int i = 0; i < keys->count(); ++i) {
        QListWidgetItem* item = keys->item(i);
        const QString key = item->data(Qt::UserRole).toString();
        const QString note = demo::unavailableNote(key);
        const bool offered = item->flags() & Qt::ItemIsEnabled;
        EXPECT_EQ(offered, note.isEmpty()) << key.toStdString();
        if (!note.isEmpty()) {
            EXPECT_TRUE(item->text().contains(note)) << key.toStdString();
            ++greyed;
        }
    }
    EXPECT_EQ(greyed, 5); // "0" to "3" and "MojoodiAVBSNRiali"
    // Every caption, reason and all, is seen whole: the lists need no sideways scrolling.
    QApplication::processEvents();
    for (const char* list : {"lstReportKeys", "lstReportNames"})
        EXPECT_EQ(w.findChild<QListWidget*>(QString::fromLatin1(list))->horizontalScrollBar()->maximum(), 0) << list;
    test::saveWidgetScreenshot(&w, QStringLiteral("demo-window-keys.png"));
}
