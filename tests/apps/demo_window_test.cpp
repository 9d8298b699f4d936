// The demo host's window in this process, on the offscreen platform, against the test
// database: it signs in and hands the report manager the user and the warehouse, offers the
// ten names and 23 keys in the report manager's order, shows the report manager's "not
// available" error in a message box, and calls Done when it closes.

#include "apps/demo/demo_host.h"
#include "apps/demo/demo_window.h"
#include "apps/demo/sample_queries.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "core/report_dialog.h"
#include "core/report_manager.h"
#include "core/report_registry.h"
#include "core/shared_state.h"
#include "platform/controls/message_box.h"
#include "platform/engine/preview.h"
#include "platform/runtime/vb_format.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QComboBox>
#include <QTableWidget>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace zt;

namespace {

// The layout each ShowReport name prints (the fan-fold count list for "ShomareshHa").
const std::pair<const char*, const char*> kLayoutOf[] = {
    {"ResidOrHavaleh", "arResid"},        {"MojavezKoroojAsAnbar", "arMojavez"},
    {"MojavezKoroojAnbar", "arMojavez"},  {"Barnameh", "arAzmayesh"},
    {"ShomareshHa", "arShomareshHa_A4"},  {"ShomAnbarGardani", "arShomAnbarGardani"},
    {"BargShomKala", "arBargShomKala"},   {"BargShomKala_A4", "arBargShomKala_A4"},
    {"ListKala_2", "arListKala_2"},       {"Ersal", "arErsal"},
};

// The report manager keeps its state in one process-wide object, core::shared(), so these tests
// would affect each other without the resets here. The helpers are static and hold nothing between
// tests.
class DemoWindowTest : public ::testing::Test {
protected:
    // Clears the state and the manager's services before each test, so the result does not depend
    // on which test ran earlier.
    void SetUp() override
    {
        core::resetSharedStateForTesting();
        core::resetManagerServices();
    }
    // Runs after the locals of the test body are destroyed, so a window declared there is already
    // gone when the state is cleared.
    void TearDown() override { core::resetSharedStateForTesting(); }

    // The connection comes from the environment and only the user changes. The user decides which
    // warehouses the window offers: user 2 has four, user 4 has none.
    static demo::HostSettings settings(int userId)
    {
        demo::HostSettings s = demo::settingsFromEnvironment();
        s.userId = userId;
        return s;
    }

    // Reads the key stored under Qt::UserRole, not the text the list displays, so captions can
    // change freely.
    static QStringList keysOf(QListWidget* list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->data(Qt::UserRole).toString();
        return out;
    }

    // Searches the whole widget tree by object name and class. A missing widget is recorded as a
    // failure under its name and null is returned; ASSERT is not possible here because it needs a
    // function that returns void.
    template <class W>
    static W* child(QWidget& w, const char* name)
    {
        W* c = w.findChild<W*>(QString::fromLatin1(name));
        EXPECT_TRUE(c) << name;
        return c;
    }
};

} // namespace

TEST_F(DemoWindowTest, SignsInAndHandsTheUserAndWarehouseToTheReportManager)
{
    // User 2 may use warehouses 1, 2, 3 and 5 of the sample data.
    demo::DemoWindow w(std::make_unique<demo::DemoHost>(settings(2)));
    w.show();
    // A reference, not a copy: the change of warehouse further down has to be visible through it.
    const core::SharedState& s = core::shared();
    EXPECT_EQ(s.gUserID, 2);
    EXPECT_TRUE(s.gRepAccess);
    EXPECT_EQ(s.gCompanyName, demo::DemoHost::companyName());
    EXPECT_EQ(s.gSysYear, 1403);
    // A COM Currency is an integer scaled by 10,000, so raw 11010 is 1.101. Giving the raw value
    // keeps floating point out of the comparison.
    EXPECT_EQ(s.gAnbarSN, com::Currency::fromRaw(11010));
    ASSERT_TRUE(s.gReportConn && s.gLookupConn);
    EXPECT_EQ(w.host().reportManager()->get(QStringLiteral("rpUserName")).toString(), QStringLiteral("كاربر 2"));
    EXPECT_EQ(w.layoutDirection(), Qt::RightToLeft);

    auto* anbar = child<QComboBox>(w, "cmbAnbar");
    // Stops the test here if the count differs, because index 3 is used below.
    ASSERT_EQ(anbar->count(), 4);
    QStringList codes;
    for (const demo::Warehouse& h : w.host().warehouses())
        codes << h.code;
    EXPECT_EQ(codes, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("5")}));
    // Another current warehouse goes to InitBaseData, and the documents follow it.
    anbar->setCurrentIndex(3);
    // The rows of the combo box and warehouses() have the same order, so row 3 is the warehouse
    // with code 5. Selecting it is enough; no button is pressed in between.
    EXPECT_EQ(s.gAnbarSN, w.host().warehouses()[3].key);
    auto* asnad = child<QTableWidget>(w, "lstAsnad");
    // Shows that the new warehouse has documents in the table before their warehouse names are
    // compared.
    ASSERT_GT(asnad->rowCount(), 0);
    for (const demo::Document& d : w.host().documents())
        EXPECT_EQ(d.warehouseName, w.host().warehouses()[3].name);
}

TEST_F(DemoWindowTest, OffersTheTenNamesThe23KeysInTheReportManagersOrderAndTheGeneralReportKeys)
{
    demo::DemoWindow w(std::make_unique<demo::DemoHost>(settings(1)));
    // The expected lists are built from the report manager's own tables, so a name or key added
    // there must also appear in the window. The eight keys of the general report are written out
    // by hand.
    QStringList names, keys;
    for (const char* n : core::kShowReportNames)
        names << QString::fromLatin1(n);
    for (const core::ReportKey& k : core::kReportKeys)
        keys << QString::fromLatin1(k.key);
    // Then the keys of the general warehouse report.
    keys << QStringLiteral("MojoodieKala") << QStringLiteral("MojoodiAVBSN") << QStringLiteral("Kardex")
         << QStringLiteral("TahvilBeAnbar") << QStringLiteral("0") << QStringLiteral("1") << QStringLiteral("2")
         << QStringLiteral("3");
    // Whole lists are compared, so a wrong order, a duplicate or an extra row fails as well as a
    // missing one.
    EXPECT_EQ(keysOf(child<QListWidget>(w, "lstReportNames")), names);
    EXPECT_EQ(keysOf(child<QListWidget>(w, "lstReportKeys")), keys);
}

TEST_F(DemoWindowTest, AReportNotBuiltYetIsTheReportManagersErrorInAMessageBox)
{
    // Takes the place of the real message box and records each request, so nothing blocks waiting
    // for a click. It is declared before the window and therefore outlives it.
    controls::ScopedSeam<controls::ScriptedMessageBox> box;
    demo::DemoWindow w(std::make_unique<demo::DemoHost>(settings(1)));
    w.show();
    // Opening the window must not produce a message of its own, since the counts below start from
    // zero.
    ASSERT_TRUE(box->shown().isEmpty());
    // Counts how many of the two parts below found something to try; in a complete build neither
    // does.
    int checked = 0;

    // A key whose dialog is not built, opened by double-click and by the button.
    auto* keys = child<QListWidget>(w, "lstReportKeys");
    // Looks for the first key without a registered dialog and stops after trying it. Row i of the
    // list is kReportKeys[i], as the order test above checks.
    for (int i = 0; i < int(core::kReportKeys.size()); ++i) {
        if (core::isDialogRegistered(QString::fromLatin1(core::kReportKeys[i].dialogClass)))
            continue;
        keys->setCurrentRow(i);
        QTest::mouseClick(child<QPushButton>(w, "cmdGetReport"), Qt::LeftButton);
        ASSERT_EQ(box->shown().size(), 1);
        const controls::MsgBoxRequest& r = box->shown().last().request;
        EXPECT_TRUE(r.prompt.contains(QLatin1String(core::kReportKeys[i].key))) << r.prompt.toStdString();
        EXPECT_TRUE(r.prompt.contains(QStringLiteral("موجود نيست"))) << r.prompt.toStdString();
        EXPECT_TRUE(box->shown().last().layout.rightToLeft);
        EXPECT_EQ(r.parent, &w);
        // The rectangle is in viewport coordinates, so the mouse events go to the viewport and not
        // to the list itself.
        const QRect cell = keys->visualItemRect(keys->item(i));
        QTest::mouseClick(keys->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(keys->viewport(), Qt::LeftButton, {}, cell.center());
        // One message came from the button and one from the double-click. The single click before
        // it must add none, otherwise this would be 3.
        EXPECT_EQ(box->shown().size(), 2);
        box->clear();
        ++checked;
        break;
    }

    // A name whose layout is not built.
    auto* names = child<QListWidget>(w, "lstReportNames");
    // The index serves both as position in kLayoutOf and as list row, so kLayoutOf has to keep the
    // order of the names in the window.
    for (int i = 0; i < int(std::size(kLayoutOf)); ++i) {
        if (core::isLayoutRegistered(QString::fromLatin1(kLayoutOf[i].second)))
            continue;
        names->setCurrentRow(i);
        QTest::mouseClick(child<QPushButton>(w, "cmdShowReport"), Qt::LeftButton);
        ASSERT_EQ(box->shown().size(), 1) << kLayoutOf[i].first;
        const QString prompt = box->shown().last().request.prompt;
        EXPECT_TRUE(prompt.contains(QLatin1String(kLayoutOf[i].first))) << prompt.toStdString();
        EXPECT_TRUE(prompt.contains(QStringLiteral("موجود نيست"))) << prompt.toStdString();
        box->clear();
        ++checked;
        break;
    }
    // Reported as skipped rather than passed, because no message was checked.
    if (checked == 0)
        GTEST_SKIP() << "every report of this build is available";
}

TEST_F(DemoWindowTest, EveryNameHasItsInputPrefilled)
{
    demo::DemoWindow w(std::make_unique<demo::DemoHost>(settings(1)));
    w.show();
    auto* names = child<QListWidget>(w, "lstReportNames");
    // Looked up as a plain QWidget because only its visibility is of interest here.
    auto* text = w.findChild<QWidget*>(QStringLiteral("txtCommandText"));
    auto* argument = w.findChild<QLineEdit*>(QStringLiteral("txtArgument"));
    ASSERT_TRUE(text && argument);
    auto* asnad = child<QTableWidget>(w, "lstAsnad");
    for (int i = 0; i < names->count(); ++i) {
        names->setCurrentRow(i);
        const QString name = names->item(i)->data(Qt::UserRole).toString();
        // The three flags sort the ten names: one takes a document from the table, ListKala_2
        // takes no input, three take a procedure argument, and the other five show an editable SQL
        // text.
        const bool document = name == QLatin1String("ResidOrHavaleh");
        const bool none = name == QLatin1String("ListKala_2");
        const bool procedure = name.startsWith(QLatin1String("BargShomKala")) || name == QLatin1String("Ersal");
        // isVisible is true only when the parents are visible too, which is why the window was
        // shown before the loop.
        EXPECT_EQ(asnad->isVisible(), document) << name.toStdString();
        EXPECT_EQ(text->isVisible(), !document && !none && !procedure) << name.toStdString();
        EXPECT_EQ(argument->isVisible(), procedure) << name.toStdString();
        // The count tags start from the period's first tag; the dispatch list prints the
        // oldest dispatch (the test database has none).
        auto* firstTag = w.findChild<QLineEdit*>(QStringLiteral("txtFirstTag"));
        EXPECT_EQ(firstTag->isVisible(), name.startsWith(QLatin1String("BargShomKala"))) << name.toStdString();
        // Compared with the host's own value and not required to be filled, because a database
        // without dispatches gives none.
        if (name == QLatin1String("Ersal")) {
            EXPECT_EQ(argument->text(), w.host().sampleDispatch());
        } else if (procedure) {
            EXPECT_FALSE(argument->text().isEmpty()) << name.toStdString();
            // The first period is the one expected while nobody has chosen another.
            EXPECT_EQ(firstTag->text(), QString::number(w.host().periods().front().firstTag));
        }
        // Each page as the user sees it, for a look at its right-to-left layout.
        const QString dir = qEnvironmentVariable("ZT_BINARY_DIR") + QStringLiteral("/screenshots");
        // Saving does not create folders, so the folder is made first.
        QDir().mkpath(dir);
        EXPECT_TRUE(w.grab().save(dir + QStringLiteral("/demo-window-%1.png").arg(name), "PNG"));
    }
    // The table may be hidden by now, but its rows can be counted all the same.
    EXPECT_GT(asnad->rowCount(), 0);
}

TEST_F(DemoWindowTest, TheSampleQueriesReturnTheColumnsTheirLayoutsBind)
{
    // A host without a window is enough: once it exists, the shared state holds the report
    // connection that is used below.
    demo::DemoHost host(settings(1));
    const QList<demo::Period> periods = host.periods();
    ASSERT_FALSE(periods.isEmpty());
    // The connection is stored in a variant. Taking it from there runs the queries on the
    // connection the reports use, not on a second one.
    auto database = core::shared().gReportConn->get(QStringLiteral("Connection")).value<std::shared_ptr<db::Connection>>();
    // Columns that must be present; a query may return more. The lists differ per name because
    // each layout binds its own fields.
    const std::pair<const char*, QStringList> cases[] = {
        {"MojavezKoroojAsAnbar", {"SanadSN", "Shomareh", "Date", "AnbarDsc", "SanadShomareh", "Maghsad", "TimeKhorooj",
                                  "NameRanandeh", "ShomarehGovahinameh", "ShomarehMashin", "BongaheBarbari", "Tozih",
                                  "Vaziyat", "KalaCode", "Dsc", "VahedeSanjesh", "Meghdar"}},
        {"MojavezKoroojAnbar", {"SanadSN", "FactoryDsc", "Vaziyat", "KalaCode", "Meghdar"}},
        {"Barnameh", {"SanadSN", "Shomareh", "aBarnamehDate", "asanad_Shomareh", "KalaCode", "KalaDsc",
                      "aTarafeSanadDsc", "MeghdareVaredeh", "VahedeSanjeshDsc", "Date2", "TimeVorood"}},
        {"ShomAnbarGardani", {"AnbarGardaniCode", "aAnbarGardaniDsc", "aAnbarDsc", "aNoeAnbarDsc", "Date", "VaziyatHa",
                              "ShomarehBarg", "KalaCode", "aKalaDsc", "aVahedeSanjeshDsc"}},
        {"ShomareshHa", {"ShomarehBarg", "KalaCode", "aKalaDsc", "aVahedeSanjeshDsc", "ShomareshHa", "VaziyatHa"}},
    };
    // For each name: take the host's sample keys, build the SQL for the first period, compare it
    // with the query file where there is one, then run it and check the column names.
    for (const auto& [name, columns] : cases) {
        const QString n = QString::fromLatin1(name);
        const QList<com::Currency> keys = host.sampleKeys(n);
        const QString sql = demo::sampleSql(n, periods.first().key, keys);
        if (demo::isHostQuery(n)) {
            // The host's own query text of the sample database, with the keys in place.
            QFile f(qEnvironmentVariable("ZT_SOURCE_DIR") + QStringLiteral("/sampledb/host_queries/%1.sql").arg(n));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
            // The keys are joined with commas, so 1.101 and 2.101 would replace @Keys by "1.101,
            // 2.101". With no keys the word NULL goes in, so the placeholder is never replaced by
            // nothing.
            QStringList list;
            for (const com::Currency& k : keys)
                list << k.toString();
            EXPECT_EQ(sql, QString::fromUtf8(f.readAll()).replace(QStringLiteral("@Keys"),
                                                                   list.isEmpty() ? QStringLiteral("NULL") : list.join(QStringLiteral(", "))))
                << name;
        }
        // Runs even when there are no keys: a result without rows still carries its column names,
        // and these are checked in any case.
        db::Recordset rs = database->execute(sql);
        // The permits exist once the sample permits are in the database (scripts/demo loads them).
        if (!keys.isEmpty() || !demo::isHostQuery(n)) {
            EXPECT_GT(rs.RecordCount(), 0) << name;
        }
        QStringList got;
        for (int i = 0; i < rs.fieldCount(); ++i)
            got << rs.field(i).name;
        // The names are compared exactly, letter case included.
        for (const QString& c : columns)
            EXPECT_TRUE(got.contains(c)) << name << ": " << c.toStdString() << " in " << got.join(u',').toStdString();
    }
}

TEST_F(DemoWindowTest, ClosingTheWindowCallsDone)
{
    demo::DemoWindow w(std::make_unique<demo::DemoHost>(settings(1)));
    w.show();
    // The host hands out the manager through a general interface, and isDone() needs the concrete
    // class. Holding this pointer also keeps the manager alive after the window closes, so it can
    // still be asked.
    auto manager = std::dynamic_pointer_cast<core::CReportMan>(w.host().reportManager());
    ASSERT_TRUE(manager);
    ASSERT_FALSE(manager->isDone());
    // Both are set before the click, so finding them empty afterwards shows that closing cleared
    // them.
    ASSERT_TRUE(core::shared().gSystem && core::shared().gLookupConn);
    // Connected before the click; a count of 1 below also rules out a second signal from the same
    // close.
    QSignalSpy closed(&w, &demo::DemoWindow::closed);
    QTest::mouseClick(child<QPushButton>(w, "cmdExit"), Qt::LeftButton);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(manager->isDone());
    EXPECT_FALSE(core::shared().gLookupConn);
    EXPECT_FALSE(core::shared().gSystem);
    EXPECT_TRUE(core::shared().gReportConn); // the report connection stays, as Done leaves it
}

// The host's end: after Done, unloading the library leaves no dialog, layout, preview or
// connection of it behind, and the library loads again for the next host.
TEST_F(DemoWindowTest, UnloadingTheLibraryAtTheEndLeavesNothingLoaded)
{
    controls::ScopedSeam<controls::ScriptedMessageBox> box;
    // Counts the top-level windows that belong to the library. The cast gives null for others, so
    // the demo window itself is not counted.
    auto libraryWindows = [] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<core::ReportDialogFrame*>(w) || qobject_cast<engine::PreviewWindow*>(w))
                ++n;
        return n;
    };
    // The second round repeats everything after an unload, which shows that the library can be
    // loaded again.
    for (int host = 0; host < 2; ++host) {
        SCOPED_TRACE(host);
        // On the heap, so that the window and its host can be destroyed before the library is
        // unloaded while the test goes on.
        auto w = std::make_unique<demo::DemoWindow>(std::make_unique<demo::DemoHost>(settings(1)));
        w->show();
        // Opens a dialog, and the click below opens a preview, so that the unload has one window
        // of each kind to remove.
        w->host().getReport(QStringLiteral("ListKala_Grp"));
        ASSERT_TRUE(w->selectReportName(QStringLiteral("ListKala_2")));
        QTest::mouseClick(child<QPushButton>(*w, "cmdShowReport"), Qt::LeftButton);
        EXPECT_TRUE(box->shown().isEmpty()) << box->shown().value(0).request.prompt.toStdString();
        EXPECT_GE(libraryWindows(), 2); // the dialog and the preview
        // The order is that of a host's exit: close the window, which calls Done, destroy it
        // together with its host, and only then unload the library.
        w->close();
        w.reset();
        core::unloadLibrary();
        // No event loop runs between the unload and this count, so the windows have to be gone at
        // once and not wait for a later deletion.
        EXPECT_EQ(libraryWindows(), 0);
        // Done leaves the report connection in place; unloading is what drops it.
        EXPECT_FALSE(core::shared().gReportConn);
        EXPECT_FALSE(core::shared().gLookupConn);
        EXPECT_FALSE(core::shared().gSystem);
    }
}

namespace {

// A layout that records what the report manager hands it.
class RecordingLayout : public core::NamedLayout {
public:
    // Values are stored under the control and property names joined by a dot, for example
    // "lblNomber.Caption". A later value for the same key replaces the earlier one.
    QHash<QString, QVariant> controls, members;
    QString source;
    // Tells a single run from none or a repeated one, which the stored values alone could not
    // show.
    int runs = 0;
    void setMember(const QString& m, const QVariant& v) override { members[m] = v; }
    void setControl(const QString& c, const QString& p, const QVariant& v) override { controls[c + u'.' + p] = v; }
    // Gives an invalid QVariant for a property that was never set.
    QVariant control(const QString& c, const QString& p) const override { return controls.value(c + u'.' + p); }
    void setSource(const QString& sql) override { source = sql; }
    void setRecordset(const db::Recordset&) override {}
    void runAndShow() override { ++runs; }
};

} // namespace

TEST_F(DemoWindowTest, TheInputOfANameReachesItsLayout)
{
    const QString permit = QStringLiteral("arMojavez"), count = QStringLiteral("arShomareshHa");
    // Where the real layouts are registered, the recording ones would compete for the same names,
    // so the test steps aside.
    if (core::isLayoutRegistered(permit) || core::isLayoutRegistered(count))
        GTEST_SKIP() << "the layouts are part of this build";
    // The factories below return references to these two objects, so they are declared first and
    // are destroyed after the registrations have been removed.
    RecordingLayout permitLayout, countLayout;
    core::registerLayout(permit, [&]() -> core::NamedLayout& { return permitLayout; });
    core::registerLayout(count, [&]() -> core::NamedLayout& { return countLayout; });
    // Removes the registrations however the test ends, also when an ASSERT returns early. The
    // names are written out again because a local class cannot use the local variables of the
    // function around it.
    struct Unregister {
        ~Unregister() { core::unregisterLayout(QStringLiteral("arMojavez")); core::unregisterLayout(QStringLiteral("arShomareshHa")); }
    } unregister;

    controls::ScopedSeam<controls::ScriptedMessageBox> box;
    demo::DemoWindow w(std::make_unique<demo::DemoHost>(settings(1)));
    w.show();
    auto* names = child<QListWidget>(w, "lstReportNames");
    auto* text = w.findChild<QPlainTextEdit*>(QStringLiteral("txtCommandText"));
    ASSERT_TRUE(text);

    // The SQL text as the user leaves it.
    names->setCurrentRow(1); // MojavezKoroojAsAnbar
    // The added line is an SQL comment: it changes the text but not the query, so the check below
    // can tell the edited text from one built afresh.
    text->setPlainText(text->toPlainText() + QStringLiteral("\n-- ويرايش شده"));
    QTest::mouseClick(child<QPushButton>(w, "cmdShowReport"), Qt::LeftButton);
    EXPECT_TRUE(box->shown().isEmpty()) << box->shown().value(0).request.prompt.toStdString();
    EXPECT_EQ(permitLayout.runs, 1);
    EXPECT_EQ(permitLayout.source, text->toPlainText());

    // The count list of the chosen period: second count, on fan-fold paper.
    names->setCurrentRow(4); // ShomareshHa
    auto* periods = child<QComboBox>(w, "cmbDoreh");
    // At least two periods are needed, because the second is chosen next.
    ASSERT_GT(periods->count(), 1);
    // Not the default period, so the values checked below can only come from this choice.
    periods->setCurrentIndex(1);
    // The index counts from zero: 1 is the second count, the same 1 that is passed to sampleSql
    // below, and it gives the caption for the second count.
    child<QComboBox>(w, "cmbShomaresh")->setCurrentIndex(1);
    // With fan-fold paper the list goes to arShomareshHa, the name registered above; otherwise
    // countLayout would not be run.
    w.findChild<QCheckBox*>(QStringLiteral("chkFanFold"))->setChecked(true);
    QTest::mouseClick(child<QPushButton>(w, "cmdShowReport"), Qt::LeftButton);
    EXPECT_TRUE(box->shown().isEmpty()) << box->shown().value(0).request.prompt.toStdString();
    // Stops here if the layout did not run, since the recorded values would then be empty and each
    // check below would fail without telling more.
    ASSERT_EQ(countLayout.runs, 1);
    // Row 1 of the combo box is periods()[1], so the expected texts are read from the same entry
    // that was selected.
    const demo::Period p = w.host().periods()[1];
    EXPECT_EQ(countLayout.source, demo::sampleSql(QStringLiteral("ShomareshHa"), p.key, {}, 1));
    EXPECT_EQ(countLayout.controls.value(QStringLiteral("lblNomber.Caption")).toString(), QStringLiteral("شمارش دوم"));
    EXPECT_EQ(countLayout.controls.value(QStringLiteral("fldDoreh.Text")).toString(), p.code);
    EXPECT_EQ(countLayout.controls.value(QStringLiteral("fldDorehDsc.Text")).toString(), p.name);
    EXPECT_EQ(countLayout.controls.value(QStringLiteral("fldAnbar.Text")).toString(), p.warehouseName);
    EXPECT_EQ(countLayout.controls.value(QStringLiteral("fldNoeAnbar.Text")).toString(), p.warehouseTypeName);
    EXPECT_EQ(countLayout.controls.value(QStringLiteral("fldDate.Text")).toString(),
              com::formatValue(p.date, QStringLiteral("##/##/##")));
    // The two leading spaces are part of the expected caption.
    EXPECT_EQ(countLayout.controls.value(QStringLiteral("lblSubject.Caption")).toString(), QStringLiteral("  ") + p.warehouseName);
}

TEST_F(DemoWindowTest, ADocumentChosenInTheListPrintsInAPreview)
{
    if (!core::isLayoutRegistered(QStringLiteral("arResid")))
        GTEST_SKIP() << "the document layout is not part of this build";
    controls::ScopedSeam<controls::ScriptedMessageBox> box;
    demo::DemoWindow w(std::make_unique<demo::DemoHost>(settings(1)));
    w.show();
    // The windows that exist before the click; what is visible afterwards and not in this list was
    // opened by it.
    const QWidgetList before = QApplication::topLevelWidgets();
    child<QListWidget>(w, "lstReportNames")->setCurrentRow(0); // ResidOrHavaleh
    auto* asnad = child<QTableWidget>(w, "lstAsnad");
    // Row 2 is selected next, so at least three documents are needed.
    ASSERT_GT(asnad->rowCount(), 2);
    asnad->setCurrentCell(2, 0);
    QTest::mouseClick(child<QPushButton>(w, "cmdShowReport"), Qt::LeftButton);
    EXPECT_TRUE(box->shown().isEmpty()) << box->shown().value(0).request.prompt.toStdString();
    QWidgetList previews;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->isVisible() && t != &w && !before.contains(t))
            previews << t;
    // EXPECT and not ASSERT, so that the loop below still closes the previews when the number is
    // wrong.
    EXPECT_EQ(previews.size(), 1);
    for (QWidget* p : previews)
        p->close();
}

TEST_F(DemoWindowTest, AUserWithoutWarehousesIsToldSoAndTheWindowStillOpens)
{
    // User 4 of the sample data has no warehouse rights at all.
    controls::ScopedSeam<controls::ScriptedMessageBox> box;
    // The recording box has to be in place before this line: the message comes while the window is
    // being built or shown, and a real box would block the test.
    demo::DemoWindow w(std::make_unique<demo::DemoHost>(settings(4)));
    w.show();
    ASSERT_EQ(box->shown().size(), 1);
    EXPECT_EQ(box->shown().first().request.prompt, QStringLiteral("دسترسي به انبار براي كاربر 4 تعريف نشده است."));
    EXPECT_EQ(core::shared().gUserID, 4);
    // A default Currency is zero: without a permitted warehouse none becomes the current one.
    EXPECT_EQ(core::shared().gAnbarSN, com::Currency());
    EXPECT_EQ(child<QComboBox>(w, "cmbAnbar")->count(), 0);
    EXPECT_EQ(child<QTableWidget>(w, "lstAsnad")->rowCount(), 0);
}

TEST_F(DemoWindowTest, ThePrintButtonOpensTheDocumentsPrintDialogByItsKey)
{
    if (!core::isDialogRegistered(QStringLiteral("frmPrnAsnad")))
        GTEST_SKIP() << "the documents print dialog is not part of this build";
    controls::ScopedSeam<controls::ScriptedMessageBox> box;
    demo::DemoWindow w(std::make_unique<demo::DemoHost>(settings(1)));
    w.show();
    // Finds the dialogs by object name and counts only visible ones, so a dialog that is closed
    // but not yet deleted is left out.
    auto printDialogs = [] {
        QWidgetList out;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->isVisible() && t->objectName() == QLatin1String("frmPrnAsnad"))
                out << t;
        return out;
    };
    QTest::mouseClick(child<QPushButton>(w, "cmdPrintAsnad"), Qt::LeftButton);
    EXPECT_TRUE(box->shown().isEmpty()) << box->shown().value(0).request.prompt.toStdString();
    const QWidgetList open = printDialogs();
    // ASSERT, because open[0] is used from here on.
    ASSERT_EQ(open.size(), 1);
    EXPECT_EQ(open[0]->windowTitle(), QStringLiteral("چاپ اسناد"));
    EXPECT_EQ(open[0]->parentWidget(), nullptr) << "unowned, as GetReport shows it";

    // The same key from the list brings the same dialog forward.
    auto* keys = child<QListWidget>(w, "lstReportKeys");
    // The row is looked up by its key, so the test does not depend on the position of PrintAsnad
    // in the list.
    keys->setCurrentRow(int(keysOf(keys).indexOf(QStringLiteral("PrintAsnad"))));
    QTest::mouseClick(child<QPushButton>(w, "cmdGetReport"), Qt::LeftButton);
    // Compares widget pointers: the same single dialog must still be there, not a second one with
    // the same name.
    EXPECT_EQ(printDialogs(), open);
    QTest::mouseClick(open[0]->findChild<QPushButton*>(QStringLiteral("cmdClose")), Qt::LeftButton);
    EXPECT_TRUE(printDialogs().isEmpty());
    // A deletion requested through deleteLater normally waits for the event loop, which does not
    // run here. This carries it out now, before the window and the message box recorder are
    // destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
