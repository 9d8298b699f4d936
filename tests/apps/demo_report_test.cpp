// Every report the demo offers, on a database like the demo's own (made in the test cluster
// as scripts/demo makes it: anchored today, the small scale, the host's sample permits,
// dispatches, transfers and movements): each key through its dialog and each name through
// the demo's sample arguments, printed by the program's report option to PDF and PNG and
// read back; and the window's show button for each of the ten names, in this process.

#include "apps/demo/demo_host.h"
#include "apps/demo/demo_window.h"
#include "apps/demo/report_render.h"
#include "apps/demo/sample_queries.h"
#include "tests/apps/demo_runs.h"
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
using namespace zt::test;

namespace {

// The parameter is an index into both cases() and runs(), so the two lists must keep the same
// order: runs()[i] is the outcome of cases()[i].
class DemoReport : public ::testing::TestWithParam<size_t> {};

// Builds the test's display name. GoogleTest takes only letters, digits and underscores there, so
// other characters become underscores; the index in front keeps names unique when two cases share
// a report or differ only in a replaced character. Index 4 with ViewSarjam gives 4_ViewSarjam.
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
    // Puts the program's whole output beside each failure below, since the run itself happened in
    // another process.
    SCOPED_TRACE(std::string(c.report) + "\n" + r.out.toStdString() + r.err.toStdString());
    // Expected for all three outcomes, so the program has to name the report even when it then
    // refuses it.
    EXPECT_EQ(r.line("report"), QString::fromUtf8(c.report));
    switch (c.outcome) {
    case Outcome::Prints: {
        // An assertion that ends the test: the checks below read values that only a successful run
        // prints.
        ASSERT_EQ(r.exitCode, 0);
        EXPECT_GT(r.line("rows").toInt(), 0);
        // A report shown in the grid has no page count to check; its rows and its PDF are still
        // checked.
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
                // QImage is null when the file cannot be decoded, so an empty or broken PNG fails
                // here although it exists.
                EXPECT_FALSE(QImage(f).isNull()) << f.toStdString();
                ++pictures;
            }
        }
        const bool name = demo::isReportName(QString::fromUtf8(c.report));
        const int pages = r.line("pages").toInt();
        // A grid report gives 2 pictures. Otherwise a key adds one for its dialog, and the pages
        // add one, or two when there are several. So a name with one page gives 0 + 1 = 1, and a
        // key with seven pages gives 1 + 2 = 3, not 8.
        EXPECT_EQ(pictures, grid ? 2 : (name ? 0 : 1) + (pages > 1 ? 2 : 1));
        break;
    }
    case Outcome::Refused:
        // Exit code 1 means the report was tried and not shown; 2, in the next case, means it is
        // not offered at all. In both, the case's title holds the text expected in the error
        // output, not a heading of the PDF.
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

// cases() is called while the tests are being registered, before the first one runs; runs() is
// called only inside the test bodies.
INSTANTIATE_TEST_SUITE_P(EveryKeyAndName, DemoReport, ::testing::Range<size_t>(0, cases().size()), caseName);

// Fails when a key or name is added to one of the three lists without a case for it. The set holds
// a report once however many cases it has, so a count of 1 means at least one case.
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
    // Clears what an earlier run left, or an old x.pdf would fail the check that no file was
    // written.
    QDir(dir).removeRecursively();
    const QStringList login{QStringLiteral("--host"), db.server, QStringLiteral("--port"), QString::number(db.port),
                            QStringLiteral("--database"), db.database};
    struct Bad {
        QStringList args;
        const char* reason;
        const char* pdf = nullptr; // the folder's x.pdf unless given
    };
    // Each entry breaks one thing. The first has a good report but a path below /dev/null, which
    // is no folder, so the file cannot be made; the others have a writable path and a wrong report
    // or argument.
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
        // Allows two minutes; a run that hangs or does not start ends the whole loop, not just
        // this entry.
        ASSERT_TRUE(p.waitForFinished(120000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        // The same exit code as for a report that is not offered: the request itself is at fault,
        // not the data.
        EXPECT_EQ(p.exitCode(), 2) << err.toStdString();
        EXPECT_TRUE(err.contains(QString::fromUtf8(b.reason))) << err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/x.pdf")));
    }
}

namespace {

// Runs the window inside the test process, so shared state and open previews would pass from one
// test to the next; both are cleaned up around each test.
class DemoWindowOnTheDemoDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        core::resetSharedStateForTesting();
        core::resetManagerServices();
    }
    void TearDown() override
    {
        // A test stopped by a failed assertion leaves its preview open. It is closed, and the
        // events of closing are handled, before the shared state is reset.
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
        // Previews are found among the application's top-level widgets, hidden ones included,
        // hence the visibility check. The caller must take `before` just ahead of the click, or an
        // older preview is counted as new.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<engine::PreviewWindow*>(w); p && p->isVisible() && !before.contains(w))
                out << p;
        return out;
    }
};

} // namespace

TEST_F(DemoWindowOnTheDemoDatabase, ShowPrintsRowsForEachOfTheTenNames)
{
    // Collects the message boxes for the test to read, so an unexpected message shows up as a
    // failure with its prompt.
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
        // Emptied for each name, so one report's message is not counted against the next.
        box->clear();
        const QList<engine::PreviewWindow*> previews = previewsSince(before);
        // Has to stop the test on failure, because front() on an empty list is undefined.
        ASSERT_EQ(previews.size(), 1) << n.name;
        engine::Report* layout = previews.front()->report();
        ASSERT_TRUE(layout);
        EXPECT_GT(layout->dataControl().recordCount(), 0) << n.name;
        // Kept for the date checks after the loop, when the previews are closed.
        texts[name] = test::allTexts(layout->pages());
        previews.front()->close();
        QApplication::processEvents();
    }
    // The count list prints the period's start date as the start list prints it.
    const demo::Period period = w.host().periods().front();
    const QString date = com::formatValue(period.date, QStringLiteral("##/##/##"));
    // Six digits and two slashes make 8, so an empty or short date cannot pass the checks below.
    EXPECT_EQ(date.size(), 8);
    EXPECT_TRUE(texts[QStringLiteral("ShomAnbarGardani")].contains(date));
    EXPECT_TRUE(texts[QStringLiteral("ShomareshHa")].contains(date));
    // The list must hold a text equal to the formatted date and none equal to the raw digits;
    // contains on a string list compares whole entries, not parts of them.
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
    // The box starts out with the first tag of the first period, which the first call of rowsFrom
    // below types again.
    EXPECT_EQ(firstTag->text(), QString::number(w.host().periods().front().firstTag));

    // Types a tag, presses show and returns the record count of the preview, here the number of
    // sheets. It returns -1 when no preview opened, which keeps a refusal apart from an empty
    // report, and closes what it opened so that calls do not affect each other.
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
    // At least two sheets are needed, or dropping one would leave nothing to print.
    EXPECT_GT(all, 1);
    // Counts on a first tag of 1. With ten tags, for example, all of them fill 4 sheets (3 + 3 + 3
    // + 1), and the seven from tag 4 on fill 3.
    EXPECT_EQ(rowsFrom(QStringLiteral("4")), all - 1);
    // No message so far, so the single one counted below belongs to the text 4x.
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
        // Checked in both directions: a key with a note must be disabled, and one without must be
        // enabled.
        EXPECT_EQ(offered, note.isEmpty()) << key.toStdString();
        if (!note.isEmpty()) {
            EXPECT_TRUE(item->text().contains(note)) << key.toStdString();
            ++greyed;
        }
    }
    EXPECT_EQ(greyed, 5); // "0" to "3" and "MojoodiAVBSNRiali"
    // Every caption, reason and all, is seen whole: the lists need no sideways scrolling.
    QApplication::processEvents();
    // A scroll bar whose maximum is 0 has nothing to scroll. The events are processed first so
    // that the layout has settled when it is read.
    for (const char* list : {"lstReportKeys", "lstReportNames"})
        EXPECT_EQ(w.findChild<QListWidget*>(QString::fromLatin1(list))->horizontalScrollBar()->maximum(), 0) << list;
    test::saveWidgetScreenshot(&w, QStringLiteral("demo-window-keys.png"));
}
