// frmKardexRiali on the sample database, opened late-bound through GetReport: the lists and
// the query it hands arKardexRiali, the printed closing balances against sums taken from the
// rows, the report connection's command time-out from the first print to every unload path,
// the Excel path, the refusals and the user without warehouses.

#include "core/report_dialog.h"
#include "ledger/kardex_layout.h"
#include "ledger/kardex_query.h"
#include "ledger/kardex_riali_dialog.h"
#include "ledger/kardex_riali_layout.h"
#include "platform/com/currency.h"
#include "platform/com/variant.h"
#include "platform/controls/data_combo.h"
#include "platform/controls/file_dialog.h"
#include "platform/controls/list_box.h"
#include "platform/controls/message_box.h"
#include "tests/documents/support.h"
#include "tests/ledger/ledger_support.h"
#include "tests/support/fit_check.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zt;
using namespace zt::test;
using ledger::arKardexRiali;
using ledger::frmKardexRiali;

namespace {

// Drives the rial ledger dialog against the database and watches the scripted message box, the
// scripted file dialog and the report connection. cmdTaeed sends the dialog's SQL to the shared
// arKardexRiali layout, while cmdExcel runs the query and asks for a file only when there are
// rows. Printing raises the connection's time-out, and unloading the dialog puts the old one back.
// User, warehouse and connection outlive a test, so SetUp fixes their values and TearDown unloads
// the windows before resetting the user and the time-out.
class KardexRialiDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetLedgerUser(1);
        Host::instance().setWarehouse(QStringLiteral("1.101"));
        // The tests take 30 as the value in force before a print and expect it back after every
        // unload.
        Host::instance().reportConnection().setCommandTimeout(30);
    }
    void TearDown() override
    {
        UnloadShared<frmKardexRiali, arKardexRiali>();
        SetLedgerUser(1);
        // This comes after the unload because unloading the dialog may itself write a time-out to
        // the connection.
        Host::instance().reportConnection().setCommandTimeout(30);
    }
    static void setUser(qint32 user) { SetLedgerUser(user); }
    static frmKardexRiali& open() { return OpenByKey<frmKardexRiali>(QStringLiteral("KardexRialiKala")); }
    // Puts both dates in one year, since the dialog refuses a period that spans two.
    static void anchorYear(frmKardexRiali& d) { SetAnchorYear(d.txtFDate, d.txtTDate); }
    // The server's statement time-out as the report connection's next statement runs it.
    static QString serverTimeout()
    {
        // The server itself is asked, on the report session, because statement_timeout is a
        // session setting. This shows that the value really arrived, not just that the connection
        // object holds it.
        db::Recordset rs = Host::instance().reportSession().executeNative(QStringLiteral("SHOW statement_timeout"));
        return com::toText(rs.value(0));
    }
    static void closeLayout()
    {
        // A printed layout stays loaded. Removing it lets the next click print afresh, while the
        // dialog and its remembered time-out stay.
        if (auto* l = engine::Report::sharedIfLoaded<arKardexRiali>())
            l->unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // GoogleTest builds a new fixture for each test, so both seams start empty, are in place
    // before SetUp and last until after TearDown.
    controls::ScopedSeam<controls::ScriptedMessageBox> box;
    controls::ScopedSeam<controls::ScriptedFileDialog> files;
};

} // namespace

TEST_F(KardexRialiDialog, OpensByKeyAndPrintsClosingBalancesOfTheRows)
{
    frmKardexRiali& d = open();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("گزارش كاردكس مقداري/ريالي كالا"));
    EXPECT_GT(d.lstAnbar->ListCount(), 0);
    EXPECT_GT(d.dcmbFGKala->count(), 0);
    EXPECT_TRUE(d.cmdExcel->isEnabled());
    // Opening the key again returns the window already open, not a second one.
    EXPECT_EQ(&open(), &d);
    // QPixmap::save does not create folders, so the directory has to exist first.
    QDir().mkpath(qEnvironmentVariable("ZT_BINARY_DIR") + QStringLiteral("/screenshots"));
    d.grab().save(qEnvironmentVariable("ZT_BINARY_DIR") + QStringLiteral("/screenshots/ledger-frmKardexRiali.png"));

    anchorYear(d);
    d.lstAnbar->setSelected(0, true);
    // The shared layout is fetched before the click so that the recorder sits on the instance the
    // dialog will run. The check after the click confirms it is the same one.
    arKardexRiali& layout = engine::Report::shared<arKardexRiali>();
    PrintRecorder rec(layout, {"txtMande"}, {"txtSumMande", "fldSumMandeRiali", "txtKalaCode", "txtNoeAnbar"});
    std::vector<std::pair<QString, QString>> before; // item code, opening quantity
    layout.sectionNamed(u"GroupHeader1").onBeforePrint = [&] {
        before.emplace_back(layout.ctl(u"txtKalaCode").text, layout.ctl(u"txtBefore").text);
    };
    d.cmdTaeed->click();
    ASSERT_EQ(engine::Report::sharedIfLoaded<arKardexRiali>(), &layout);
    EXPECT_TRUE(box->shown().isEmpty());
    EXPECT_EQ(layout.dataControl().source(), ledger::KardexRialiSql(d.filter()));
    EXPECT_EQ(layout.dataControl().commandTimeout, 10000);
    EXPECT_EQ(layout.ctl(u"lblVaziyat").caption, QStringLiteral(" اسناد نهايي"));
    ASSERT_GT(layout.pages().pages.size(), 0u);

    // Period net per item (final documents) of the first warehouse and type 1.101.
    const QString anchor = qEnvironmentVariable("ZT_PGANCHOR");
    // Cuts the century off: an anchor of 14030520 would give 030101 to 030520.
    const QString from = anchor.mid(2, 2) + QStringLiteral("0101"), to = anchor.mid(2, 6);
    // Works out the expected net straight from the document rows, independently of the ledger SQL.
    // The left join keeps rows that have no price record, so their quantities still count.
    db::Recordset rs = Host::instance().reportSession().executeNative(QStringLiteral(
        "select k.KalaCode, sum(coalesce(r.MeghdareVaredeh,0)) - sum(coalesce(r.MeghdareSadereh,0)), "
        "sum(coalesce(v.GheymateVaredeh,0)) - sum(coalesce(v.GheymateSadereh,0)) "
        "from aRadifeSanad r join aSanad s on s.SanadSN = r.SanadID join aKala k on k.KalaSN = r.KalaID "
        "left join aRialeSanad v on v.RadifeSanadID = r.RadifeSanadSN "
        "where s.AnbarID = %1 and s.NoeAnbarID = 1.101 and s.TarakoneshID <> 255 and s.Vaziyat = 4 "
        "and s.MoaserDate between '%2' and '%3' group by k.KalaCode").arg(d.warehouseKeys()[0].toString(), from, to));
    // The net quantity as the clerk reads it: the database's exact figure (three decimals at
    // most), written without grouping or trailing zeros.
    QHash<QString, std::pair<QString, double>> want;
    for (; !rs.isEOF(); rs.MoveNext())
        want.insert(com::toText(rs.value(0)),
                    {com::Currency::parse(com::toText(rs.value(1))).value_or(com::Currency()).toString(), com::Val(com::toText(rs.value(2)))});
    // Without this an empty result would let the loop below skip every footer.
    ASSERT_FALSE(want.isEmpty());
    int checked = 0;
    // The print also holds other warehouse types, and items with an opening but no movement in the
    // period. Neither is in the expected sums, so they are passed over.
    for (const PrintedRow& f : rec.footers()) {
        const QString code = f.texts["txtKalaCode"];
        if (f.texts["txtNoeAnbar"] != QStringLiteral("مواد اوليه و قطعات") || !want.contains(code))
            continue;
        EXPECT_EQ(f.texts["txtSumMande"], want[code].first) << code.toStdString();
        // When the net quantity is zero the layout prints the rial net as "0" even if the rial
        // sums differ, so the two figures are compared only for other items.
        if (com::Val(want[code].first) != 0) {
            // Works on a copy, because remove() edits the string in place. The grouping commas
            // must go before the text is read as a number: "1,600" becomes 1600.
            QString net = f.texts["fldSumMandeRiali"];
            EXPECT_EQ(com::Val(net.remove(u',')), want[code].second) << code.toStdString();
        }
        ++checked;
    }
    // Guards against a change in the type name or the data that would leave almost nothing
    // compared.
    EXPECT_GT(checked, 2);
    saveScreenshot(layout.pages(), 0, QStringLiteral("ledger-arKardexRiali.png"));
    const QStringList problems = fitProblems(layout.pages(), layout, QStringLiteral("arKardexRiali"));
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

TEST_F(KardexRialiDialog, CommandTimeOutFromTheFirstPrintToEveryUnloadPath)
{
    ASSERT_EQ(serverTimeout(), QStringLiteral("30s"));
    enum class Path { Close, Escape, WindowClose };
    // Every round needs a new dialog, since the previous one was unloaded by the path under test.
    for (Path path : {Path::Close, Path::Escape, Path::WindowClose}) {
        SCOPED_TRACE(int(path));
        frmKardexRiali& d = open();
        anchorYear(d);
        d.lstAnbar->setSelected(0, true);
        // Excel leaves the time-out alone.
        files->answer(QString()); // cancelled
        d.cmdExcel->click();
        EXPECT_EQ(serverTimeout(), QStringLiteral("30s"));
        d.cmdTaeed->click();
        // PostgreSQL shows the largest unit that divides evenly, and 10000 seconds is not a whole
        // number of minutes, hence "10000s".
        EXPECT_EQ(serverTimeout(), QStringLiteral("10000s"));
        closeLayout();
        d.cmdTaeed->click(); // the second print does not take 10000 as the value to restore
        EXPECT_EQ(d.intOldTimeout(), 30);
        closeLayout();
        switch (path) {
        case Path::Close: d.cmdClose->click(); break;
        case Path::Escape: {
            // The key goes straight to the dialog, so the test does not depend on which control
            // has the focus.
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&d, &esc);
            break;
        }
        case Path::WindowClose: d.close(); break;
        }
        // Deferred deletes are delivered before the checks, so that the dialog is really gone when
        // the time-out is read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(core::SharedDialog<frmKardexRiali>::loaded(), nullptr);
        EXPECT_EQ(serverTimeout(), QStringLiteral("30s"));
    }
    // A failed print still restores at unload.
    {
        frmKardexRiali& d = open();
        anchorYear(d);
        // PostgreSQL looks up an unqualified table name in the temporary schema first, so this
        // one-column table hides the real one and the print's query fails.
        Host::instance().reportSession().executeNative(QStringLiteral("create temp table aTarakonesh (x integer)"));
        d.cmdTaeed->click();
        // The pg_temp prefix makes sure that only the temporary table can be dropped.
        Host::instance().reportSession().executeNative(QStringLiteral("drop table pg_temp.aTarakonesh"));
        ASSERT_EQ(box->shown().size(), 1);
        // The failure must also take back the wait cursor and leave the dialog open for another
        // try.
        EXPECT_FALSE(QApplication::overrideCursor());
        EXPECT_TRUE(d.isVisible());
        d.cmdClose->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(serverTimeout(), QStringLiteral("30s"));
    }
    // Closing without printing, and a refused period, change nothing.
    {
        // The message of the failed print is still recorded, and the count below expects only the
        // refusal.
        box->clear();
        frmKardexRiali& d = open();
        d.txtFDate->setText(QStringLiteral("02/06/01"));
        d.txtTDate->setText(QStringLiteral("03/02/01"));
        d.cmdTaeed->click();
        ASSERT_EQ(box->shown().size(), 1);
        EXPECT_EQ(box->shown()[0].request.prompt, QStringLiteral("سال در تاريخ گزارش گيري يكي نيست "));
        EXPECT_EQ(engine::Report::sharedIfLoaded<arKardexRiali>(), nullptr);
        // The years 02 and 03 differ, so the print is refused before the time-out is raised and
        // unloading has nothing to restore.
        EXPECT_FALSE(d.raisedTimeout());
        d.cmdClose->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(serverTimeout(), QStringLiteral("30s"));
    }
}

TEST_F(KardexRialiDialog, ExcelSavesTheRowsWithHeadings)
{
    frmKardexRiali& d = open();
    anchorYear(d);
    d.lstAnbar->setSelected(0, true);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kardex.xls"));
    // The answer is queued before the click, because the export asks for the path while it handles
    // the click.
    files->answer(path);
    d.cmdExcel->click();
    ASSERT_EQ(box->shown().size(), 1);
    EXPECT_EQ(box->shown()[0].request.prompt, QStringLiteral("عمليات انجام شد"));
    EXPECT_EQ(box->shown()[0].request.title, QStringLiteral("EXCEL"));
    ASSERT_EQ(files->requests().size(), 1);
    EXPECT_EQ(files->requests()[0].filter, QStringLiteral("Excel Format (*.xls)|*.xls|"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    // The split leaves an empty last piece after a final line break, so a heading alone gives two
    // pieces. More than two means at least one row was written.
    ASSERT_GT(lines.size(), 2);
    // The byte order mark is taken off, since it would otherwise sit before the first column name.
    const QString heading = QString::fromUtf8(lines[0]).remove(QChar(0xFEFF)).trimmed();
    EXPECT_TRUE(heading.startsWith(QStringLiteral("anbarsn\tanbar\t")) || heading.contains(QStringLiteral("\tGheymateSadereh")))
        << heading.toStdString();
    // 23 tabs separate 24 columns.
    EXPECT_EQ(heading.count(u'\t'), 23);

    // No row: the message, no file asked for.
    box->clear();
    d.dcmbFKala->setText(QStringLiteral("999999999"));
    d.cmdExcel->click();
    ASSERT_EQ(box->shown().size(), 1);
    EXPECT_EQ(box->shown()[0].request.prompt, QStringLiteral("گزارشي موجود نيست"));
    // The single request is the one from the first export, so the query's result is known before a
    // path is asked for.
    EXPECT_EQ(files->requests().size(), 1);
    // Two years: the year message, nothing run.
    box->clear();
    // The impossible item code is still set, so getting the year message and not the no-rows one
    // shows that the period is checked first.
    d.txtFDate->setText(QStringLiteral("02/06/01"));
    d.cmdExcel->click();
    ASSERT_EQ(box->shown().size(), 1);
    EXPECT_EQ(box->shown()[0].request.prompt, QStringLiteral("سال در تاريخ گزارش گيري يكي نيست "));
    EXPECT_EQ(files->requests().size(), 1);
}

TEST_F(KardexRialiDialog, AUserWithoutWarehousesKeepsExcelButFindsNothing)
{
    // The user has to be set before open(), because the missing warehouses are reported while the
    // dialog opens.
    setUser(4);
    frmKardexRiali& d = open();
    ASSERT_EQ(box->shown().size(), 1);
    EXPECT_EQ(box->shown()[0].request.prompt,
              QStringLiteral(" دسترسي به انبار براي شما تعريف نشده است. امكان گرفتن گزارش را نداريد."));
    EXPECT_FALSE(d.cmdTaeed->isEnabled());
    EXPECT_TRUE(d.cmdExcel->isEnabled());
    // Drops the opening message so that the next count covers only the export.
    box->clear();
    d.cmdExcel->click();
    ASSERT_EQ(box->shown().size(), 1);
    EXPECT_EQ(box->shown()[0].request.prompt, QStringLiteral("گزارشي موجود نيست"));
    EXPECT_TRUE(files->requests().isEmpty());
}

TEST_F(KardexRialiDialog, RangesCompareItemsAsNumbersAndNarrowTheList)
{
    frmKardexRiali& d = open();
    // The quoted-text comparison let 10023-10050 admit items such as 100254; as numbers it does not.
    anchorYear(d);
    d.dcmbFKala->setText(QStringLiteral("10023"));
    d.dcmbTKala->setText(QStringLiteral("10050"));
    // Runs the dialog's own SQL and checks each returned code as a number, both bounds included.
    db::Recordset rs = Host::instance().reportConnection().execute(d.BuildKardexRialiSql());
    for (; !rs.isEOF(); rs.MoveNext()) {
        const double code = com::Val(com::toText(rs.value(u"kalacode")));
        EXPECT_GE(code, 10023);
        EXPECT_LE(code, 10050);
    }
    // Equal group bounds: entering an item box lists only that group's items.
    d.dcmbFGKala->setBoundText(QStringLiteral("10"));
    // The focus signals are emitted by hand, as the test moves no real focus. Leaving the "from"
    // group copies it to the "to" group, and entering the item box then rebuilds its list for that
    // one group.
    Q_EMIT d.dcmbFGKala->lostFocus();
    EXPECT_EQ(d.dcmbTGKala->BoundText(), QStringLiteral("10"));
    Q_EMIT d.dcmbTKala->gotFocus();
    ASSERT_GT(d.dcmbTKala->count(), 0);
    // The items of group 10 have codes beginning with 10, so the prefix of the shown text is
    // enough to tell them apart.
    for (int i = 0; i < d.dcmbTKala->count(); ++i)
        EXPECT_TRUE(d.dcmbTKala->itemText(i).startsWith(QStringLiteral("10"))) << d.dcmbTKala->itemText(i).toStdString();
}
