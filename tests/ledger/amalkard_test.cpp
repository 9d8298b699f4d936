// The quantity and rial performance report: the layouts' arithmetic over small in-test
// results, the procedure on the sample database, and frmAmalkardRiali through GetReport
// (its seven values, a new layout per print, the totals against sums from the rows).

#include "core/report_dialog.h"
#include "ledger/amalkard_dialog.h"
#include "ledger/amalkard_layout.h"
#include "platform/com/variant.h"
#include "platform/controls/data_combo.h"
#include "platform/controls/list_box.h"
#include "platform/controls/message_box.h"
#include "tests/documents/support.h"
#include "tests/ledger/ledger_support.h"
#include "tests/support/fit_check.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace zt;
using namespace zt::test;
using ledger::AmalkardLayout;
using ledger::frmAmalkardRiali;

namespace {

// Serves twice: as the column names of the in-test rows and as the expected column list of the
// procedure. The order matters in both places, since row values are matched to names by position.
const QStringList kColumns = {"KalaCode", "KalaDsc", "AvaleDoreh", "Varedeh", "Sadereh",
                              "RialAvaleDoreh", "RialVaredeh", "RialSadereh", "SanadSN"};
const QStringList kDetail = {"fldRadif", "Field7", "Field112", "Field3"};
const QStringList kTotals = {"Field106", "Field107", "Field113", "Field104", "Field103", "Field105", "Field114", "Field115"};

// Drops the first two characters of ZT_PGANCHOR and keeps the next six, so 14030615 would give
// 030615. The tests cut the result into year, month and day at positions 0, 2 and 4.
QString anchorDate() { return qEnvironmentVariable("ZT_PGANCHOR").mid(2, 6); }

// Objects released with deleteLater stay alive until their DeferredDelete events are delivered. No
// event loop runs in these tests, so the events are sent by hand before the list of live layouts
// is checked.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

TEST(AmalkardLayout, ClosingValuesRoundingNumberingAndTotals)
{
    // Ties go to the even neighbour: 2.0005 is 2000.5 thousandths and becomes 2000, while 2.0015
    // is 2001.5 and becomes 2002. The negative case shows the same rule below zero, -2.5 to -2.
    EXPECT_DOUBLE_EQ(ledger::RoundHalfEven(2.0005, 3), 2.0);
    EXPECT_DOUBLE_EQ(ledger::RoundHalfEven(2.0015, 3), 2.002);
    EXPECT_DOUBLE_EQ(ledger::RoundHalfEven(12.5, 0), 12.0);
    EXPECT_DOUBLE_EQ(ledger::RoundHalfEven(13.5, 0), 14.0);
    EXPECT_DOUBLE_EQ(ledger::RoundHalfEven(-2.5, 0), -2.0);
    Host::instance();
    for (bool a4 : {false, true}) {
        // The instance is not owned by this test. It leaves liveInstances() after unload() and the
        // flush at the end of the loop body, so the reference must not be used for access after
        // that.
        AmalkardLayout& layout = ledger::NewAmalkardInstance(a4);
        PrintRecorder rec(layout, kDetail, {});
        // Closing is opening plus received less issued, for quantity and rial alike: 10 + 5 - 3 =
        // 12 and 1000 + 500 - 300 = 1200. A Null counts as 0 in the sum. The last value, SanadSN,
        // changes from 1 to 2 at the fourth row, which starts the numbering again.
        const std::vector<QVariantList> rows = {
            {"10001", "پيچ", 10, 5, 3, 1000, 500, 300, 1},        // 12, 1,200
            {"10002", "مهره", 0.0005, 0, 0, 0.5, 0, 0, 1},        // 0.0005 -> 0 (even), 0.5 -> 0
            {"10003", "واشر", 1.0015, 0, 0, 1.5, 0, 0, 1},        // 1.002, 2
            {"10004", "پرچ", 0, 0, 4, 0, 0, 800, 2},             // -4, -800; a new group
            {"10005", "بست", com::null(), 2.5, com::null(), com::null(), 250, com::null(), 2}, // 2.5, 250
        };
        layout.dataControl().setDataSource(std::make_shared<engine::RowTable>(kColumns, rows));
        layout.run();
        const auto detail = rec.detail();
        ASSERT_EQ(detail.size(), rows.size());
        // Each triple holds the row number within its group, the closing quantity and the closing
        // rial.
        const char* const want[][3] = {{"1", "12", "1,200"}, {"2", "0", "0"}, {"3", "1.002", "2"},
                                       {"1", "-4", "-800"}, {"2", "2.5", "250"}};
        for (size_t i = 0; i < detail.size(); ++i) {
            EXPECT_EQ(detail[i].texts["fldRadif"], QString::fromLatin1(want[i][0])) << a4 << i;
            EXPECT_EQ(detail[i].texts["Field7"], QString::fromLatin1(want[i][1])) << a4 << i;
            EXPECT_EQ(detail[i].texts["Field112"], QString::fromLatin1(want[i][2])) << a4 << i;
        }
        // Closing totals: the rounded closings; the others: the engine's sums of the columns.
        EXPECT_EQ(layout.ctl(u"Field106").text, QStringLiteral("11.502"));
        // Sum of the closing rials as printed: 1200 + 0 + 2 - 800 + 250 = 652.
        EXPECT_EQ(layout.ctl(u"Field107").text, QStringLiteral("652"));
        // Opening quantity: 10 + 0.0005 + 1.0015 = 11.002, with the Null of the last row adding
        // nothing.
        EXPECT_EQ(layout.ctl(u"Field115").text, QStringLiteral("11.002"));
        EXPECT_EQ(layout.ctl(u"Field113").text, QStringLiteral("7.5"));
        EXPECT_EQ(layout.ctl(u"Field104").text, QStringLiteral("7"));
        // Opening rial: 1000 + 0.5 + 1.5 = 1002. The column is summed first, so the halves are not
        // rounded row by row.
        EXPECT_EQ(layout.ctl(u"Field114").text, QStringLiteral("1,002"));
        EXPECT_EQ(layout.ctl(u"Field103").text, QStringLiteral("750"));
        // Issued rial: 300 + 800 = 1100.
        EXPECT_EQ(layout.ctl(u"Field105").text, QStringLiteral("1,100"));
        EXPECT_EQ(layout.page().paperSize, a4 ? 9 : 256);
        layout.unload();
        flushDeletes();
        // Only the address is compared here, because the layout itself may already be destroyed.
        EXPECT_EQ(std::count(AmalkardLayout::liveInstances().begin(), AmalkardLayout::liveInstances().end(), &layout), 0);
    }
}

TEST(AmalkardProcedure, ColumnsBoundsAndRefusedKeyLists)
{
    Host& h = Host::instance();
    const QString year = anchorDate().left(2);
    // Runs the procedure from the first day of the anchor's year to the anchor date. The caller
    // supplies the remaining five arguments as SQL text: warehouse keys, type keys, lower and
    // upper item code, and a final number.
    auto call = [&](const QString& rest) {
        return h.reportSession().executeNative(
            QStringLiteral("select * from dbo.spr_AmalkardRiali('%1', '%2', %3)").arg(year + QStringLiteral("0101"), anchorDate(), rest));
    };
    // Key lists are written as the dialog builds them, with a leading space and " , " between
    // keys. Null for both item codes leaves the items unbounded.
    db::Recordset rs = call(QStringLiteral("' 1.101', ' 1.101 , 2.101', NULL, NULL, 0"));
    QStringList names;
    for (int i = 0; i < rs.fieldCount(); ++i)
        names << rs.field(i).name;
    EXPECT_EQ(names, kColumns);
    int all = 0;
    for (; !rs.isEOF(); rs.MoveNext())
        ++all;
    EXPECT_GT(all, 5);
    db::Recordset some = call(QStringLiteral("' 1.101', ' 1.101 , 2.101', 10023, 10050, 0"));
    for (; !some.isEOF(); some.MoveNext()) {
        // The code is compared as a number, as the bounds are passed, and both ends of the range
        // are included.
        const double code = com::Val(com::toText(some.value(0)));
        EXPECT_TRUE(code >= 10023 && code <= 10050) << code;
    }
    // A key list is text, so anything in it besides keys, here a semicolon and a letter, must
    // raise an error and not reach a query.
    EXPECT_THROW(call(QStringLiteral("' 1.101 ; x', ' 1.101', NULL, NULL, 0")), std::exception);
}

namespace {

class AmalkardDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        Host::instance().setWarehouse(QStringLiteral("1.101"));
    }
    void TearDown() override
    {
        // The dialog is a shared instance. Left loaded, it would carry its dates and selections
        // into the next test.
        if (auto* d = core::SharedDialog<frmAmalkardRiali>::loaded())
            d->unload();
        flushDeletes();
    }
    static frmAmalkardRiali& open() { return OpenByKey<frmAmalkardRiali>(QStringLiteral("spr_AmalkardRiali")); }
    // Sets the period from the first day of the anchor's year to the anchor date, typed with
    // slashes: 030615 gives 03/01/01 and 03/06/15.
    static void anchorPeriod(frmAmalkardRiali& d)
    {
        const QString a = anchorDate();
        d.txtFDate->setText(a.left(2) + QStringLiteral("/01/01"));
        d.txtTDate->setText(a.left(2) + u'/' + a.mid(2, 2) + u'/' + a.mid(4, 2));
    }
    // Stands in for the message box while a test runs, so a message is recorded in shown() and
    // does not wait for a user.
    controls::ScopedSeam<controls::ScriptedMessageBox> box;
};

} // namespace

TEST_F(AmalkardDialog, PassesItsSevenValues)
{
    frmAmalkardRiali& d = open();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("عملكرد مقداري/ريالي "));
    EXPECT_TRUE(d.OptPaper0->isChecked());
    ASSERT_EQ(d.lstAnbarType->ListCount(), 5);
    EXPECT_EQ(d.lstAnbarType->SelCount(), 5);
    QVariantList v = d.procedureValues();
    ASSERT_EQ(v.size(), 7);
    EXPECT_EQ(v[0].toString().mid(2), QStringLiteral("0101"));
    // No warehouse has been selected at this point, and the value then lists all eight keys. The
    // five type keys below come from the type list, where every entry starts selected.
    EXPECT_EQ(v[2].toString(), QStringLiteral(" 1.101 , 2.101 , 3.101 , 4.101 , 5.101 , 6.101 , 7.101 , 8.101"));
    EXPECT_EQ(v[3].toString(), QStringLiteral(" 1.101 , 2.101 , 3.101 , 4.101 , 5.101"));
    EXPECT_TRUE(com::isNull(v[4]));
    EXPECT_TRUE(com::isNull(v[5]));
    // The type is checked as well as the value, since toInt() would also accept a text "0".
    EXPECT_EQ(v[6].metaType(), QMetaType::fromType<qint32>());
    EXPECT_EQ(v[6].toInt(), 0);
    // A from item left: the to item takes it; both go as numbers. Typed text gives its
    // leading number.
    ASSERT_GT(d.dcmbFKala->count(), 10);
    // Combo entries read "code - name", so the part before the first separator is the item code.
    const QString first = d.dcmbFKala->itemText(3).section(QStringLiteral(" - "), 0, 0);
    d.dcmbFKala->setBoundText(first);
    // The copy into the to item happens when the from item loses focus. The test never moves real
    // focus, so it emits the signal itself.
    Q_EMIT d.dcmbFKala->lostFocus();
    v = d.procedureValues();
    EXPECT_EQ(v[4].metaType(), QMetaType::fromType<double>());
    EXPECT_EQ(v[4].toDouble(), first.toDouble());
    EXPECT_EQ(v[5].toDouble(), first.toDouble());
    // The quote and what follows it are dropped when the text is read as a number, leaving 12.
    d.dcmbTKala->setText(QStringLiteral("12'; x"));
    EXPECT_EQ(d.procedureValues()[5].toDouble(), 12);
    d.grab().save(qEnvironmentVariable("ZT_BINARY_DIR") + QStringLiteral("/screenshots/ledger-frmAmalkardRiali.png"));
}

TEST_F(AmalkardDialog, EveryPrintIsANewPreviewWhoseTotalsMatchTheRows)
{
    frmAmalkardRiali& d = open();
    anchorPeriod(d);
    d.lstAnbar->setSelected(0, true);
    const QString a = anchorDate();
    // Expected totals are taken straight from the document rows with the report's warehouse and
    // period. The query has no opening figure: closing is received less issued, so the match also
    // requires the opening stock in this period to come to zero.
    db::Recordset rs = Host::instance().reportSession().executeNative(QStringLiteral(
        "select sum(coalesce(r.MeghdareVaredeh,0)) - sum(coalesce(r.MeghdareSadereh,0)), "
        "sum(coalesce(r.MeghdareVaredeh,0)), sum(coalesce(r.MeghdareSadereh,0)) "
        "from aRadifeSanad r join aSanad s on s.SanadSN = r.SanadID "
        "where s.AnbarID = 1.101 and s.TarakoneshID <> 255 and s.Vaziyat in (1, 4) "
        "and s.MoaserDate between '%1' and '%2'").arg(a.left(2) + QStringLiteral("0101"), a));
    const double closing = com::toDouble(rs.value(0)), received = com::toDouble(rs.value(1)), issued = com::toDouble(rs.value(2));

    // The list is shared by the whole process. A layout left over from another test would shift
    // the indexes used below.
    ASSERT_TRUE(AmalkardLayout::liveInstances().empty());
    d.cmdTaeed->click();
    ASSERT_TRUE(box->shown().isEmpty()) << box->shown()[0].request.prompt.toStdString();
    d.OptPaper1->setChecked(true);
    d.cmdTaeed->click();
    // Both previews stay open, in the order they were printed: the first paper option, then A4.
    ASSERT_EQ(AmalkardLayout::liveInstances().size(), 2u);
    AmalkardLayout* wide = AmalkardLayout::liveInstances()[0];
    AmalkardLayout* narrow = AmalkardLayout::liveInstances()[1];
    EXPECT_TRUE(dynamic_cast<ledger::AmalkardRiali*>(wide));
    EXPECT_TRUE(dynamic_cast<ledger::AmalkardRiali_A4*>(narrow));
    for (AmalkardLayout* l : {wide, narrow}) {
        ASSERT_TRUE(l->isLoaded());
        ASSERT_TRUE(l->previewWindow());
        ASSERT_GT(l->pages().pages.size(), 0u);
        // Thousands separators are removed before reading the number, because Val stops at the
        // first character that does not belong to one.
        EXPECT_EQ(com::Val(l->ctl(u"Field106").text.remove(u',')), closing);
        EXPECT_EQ(com::Val(l->ctl(u"Field113").text.remove(u',')), received);
        EXPECT_EQ(com::Val(l->ctl(u"Field104").text.remove(u',')), issued);
        EXPECT_EQ(l->ctl(u"txtAnbar").text, u' ' + d.lstAnbar->List(0));
    }
    EXPECT_NE(&wide->pages(), &narrow->pages());
    saveScreenshot(wide->pages(), 0, QStringLiteral("ledger-AmalkardRiali.png"));
    saveScreenshot(narrow->pages(), 0, QStringLiteral("ledger-AmalkardRiali_A4.png"));
    for (auto [l, name] : {std::pair{wide, "AmalkardRiali"}, std::pair{narrow, "AmalkardRiali_A4"}}) {
        const QStringList problems = fitProblems(l->pages(), *l, QString::fromLatin1(name));
        EXPECT_TRUE(problems.isEmpty()) << name << problems.join(u'\n').toStdString();
    }
    // Closing one preview frees its layout and leaves the other.
    wide->unload();
    // From here wide may point to a destroyed object, so the checks use only narrow and the list.
    flushDeletes();
    ASSERT_EQ(AmalkardLayout::liveInstances().size(), 1u);
    EXPECT_EQ(AmalkardLayout::liveInstances()[0], narrow);
    EXPECT_GT(narrow->pages().pages.size(), 0u);
    narrow->unload();
    flushDeletes();
    EXPECT_TRUE(AmalkardLayout::liveInstances().empty());
}
