// frmTypeOfNerkh and arTypeOfNerkh: the dialog opened late-bound through GetReport, the
// arguments it hands spr_TypeOfNerkh4 by dialog state, the printed rates against the rows,
// the layout's numbering from a small in-test result, the procedure's columns and refusals.

#include "core/report_dialog.h"
#include "ledger/rate_types_dialog.h"
#include "ledger/rate_types_layout.h"
#include "platform/com/variant.h"
#include "platform/controls/data_combo.h"
#include "platform/controls/list_box.h"
#include "platform/controls/message_box.h"
#include "tests/documents/support.h"
#include "tests/ledger/ledger_support.h"
#include "tests/support/fit_check.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace zt;
using namespace zt::test;
using ledger::arTypeOfNerkh;
using ledger::frmTypeOfNerkh;

namespace {

// GoogleTest builds a new fixture for each test, so box starts without messages every time. As a
// member it exists before SetUp and until after TearDown, so it also covers messages raised while
// the dialog unloads.
class RateTypes : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetLedgerUser(1);
        Host::instance().setWarehouse(QStringLiteral("1.101"));
    }
    void TearDown() override
    {
        // Dialog and layout are shared instances that outlive a test. Left loaded, they would hand
        // their selections and dates to the next one.
        UnloadShared<frmTypeOfNerkh, arTypeOfNerkh>();
        SetLedgerUser(1);
    }
    static void setUser(qint32 user) { SetLedgerUser(user); }
    static frmTypeOfNerkh& open() { return OpenByKey<frmTypeOfNerkh>(QStringLiteral("TypeOfNerkh")); }
    static void anchorYear(frmTypeOfNerkh& d) { SetAnchorYear(d.txtFDate, d.txtTDate); }
    static std::vector<QVariantList> press(frmTypeOfNerkh& d) { return ClickAndRecord(d.cmdTaeed, QStringLiteral("spr_TypeOfNerkh4")); }
    controls::ScopedSeam<controls::ScriptedMessageBox> box;
};

// Builds the key text the dialog is expected to send: a leading blank, then the keys joined by " ,
// ", as in " 1.101 , 2.101". Entry i of keys must belong to row i of the list. With selectedOnly
// and no row selected the result is empty.
QString keysOf(const controls::ListBox* list, const QList<com::Currency>& keys, bool selectedOnly)
{
    QStringList k;
    for (int i = 0; i < list->ListCount(); ++i)
        if (!selectedOnly || list->Selected(i))
            k << keys[i].toString();
    return k.isEmpty() ? QString() : u' ' + k.join(QStringLiteral(" , "));
}

} // namespace

TEST_F(RateTypes, OpensByKeyWithItsListsAndPreselection)
{
    frmTypeOfNerkh& d = open();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("انواع نرخ"));
    EXPECT_GT(d.lstAnbar->ListCount(), 0);
    // Three rows are the least that can show both preselected types and one that is left alone.
    // The check is fatal because the loop below would prove little on a shorter list.
    ASSERT_GE(d.lstAnbarType->ListCount(), 3);
    // The enabled receipt types below 81.
    EXPECT_GT(d.lstTarakonesh1->ListCount(), 5);
    for (qint16 t : d.transactionKeys())
        EXPECT_LT(t, 81);
    // 1.101 and 2.101 chosen, the other types not.
    for (int i = 0; i < d.lstAnbarType->ListCount(); ++i) {
        const QString key = d.warehouseTypeKeys()[i].toString();
        // Comparing for equality checks both directions: the two keys must be selected, and every
        // other row must not be.
        EXPECT_EQ(d.lstAnbarType->Selected(i), key == QStringLiteral("1.101") || key == QStringLiteral("2.101")) << key.toStdString();
    }
    EXPECT_EQ(d.warehouseTypeKeyList(), QStringLiteral(" 1.101 , 2.101"));
    // The value is yymmdd, so mid(2) drops the year: 030101 leaves 0101, the first day of whatever
    // year is preset.
    EXPECT_EQ(d.fromDateValue().mid(2), QStringLiteral("0101"));
    EXPECT_TRUE(d.lblReportVersion->text().startsWith(QStringLiteral("نسخه گزارش :   ")));
    // This selection serves as a mark. If the second GetReport refilled the lists or built a new
    // dialog, the mark would be gone.
    d.lstTarakonesh1->setSelected(0, true);
    EXPECT_EQ(&open(), &d) << "a second GetReport brings the same dialog forward";
    EXPECT_TRUE(d.lstTarakonesh1->Selected(0));
    // QPixmap::save does not create missing folders, so the folder has to exist first.
    QDir().mkpath(qEnvironmentVariable("ZT_BINARY_DIR") + QStringLiteral("/screenshots"));
    d.grab().save(qEnvironmentVariable("ZT_BINARY_DIR") + QStringLiteral("/screenshots/ledger-frmTypeOfNerkh.png"));
}

TEST_F(RateTypes, ArgumentsByDialogState)
{
    frmTypeOfNerkh& d = open();
    anchorYear(d);
    // The full lists are built from the keys whatever is selected, so they stay right while the
    // cases below change the selection.
    const QString everyWarehouse = keysOf(d.lstAnbar, d.warehouseKeys(), false);
    const QString everyType = keysOf(d.lstAnbarType, d.warehouseTypeKeys(), false);
    QStringList kinds;
    for (qint16 t : d.transactionKeys())
        kinds << QString::number(t);
    const QString everyKind = u' ' + kinds.join(QStringLiteral(" , "));

    struct Case {
        const char* name;
        std::function<void()> set;
        QVariantList want; // the seven arguments; an invalid entry: not compared
    };
    const QString from = d.fromDateValue(), to = d.toDateValue();
    // The cases share one dialog and run in order, each starting from what the one before left.
    // The types cleared in the second case stay cleared, and the period set in the fifth still
    // holds in the sixth. All expected values are built here, before any set() runs, which is why
    // the later dates are written out and not read from the dialog.
    const std::vector<Case> cases = {
        {"defaults: every warehouse and transaction, the preselected types, no item bounds", [] {},
         {everyWarehouse, QStringLiteral(" 1.101 , 2.101"), everyKind, from, to, com::null(), com::null()}},
        {"preselection cleared: every listed type",
         [&] {
             // With no row selected the dialog sends every listed key, so clearing the selection
             // widens the filter.
             for (int i = 0; i < d.lstAnbarType->ListCount(); ++i)
                 d.lstAnbarType->setSelected(i, false);
         },
         {everyWarehouse, everyType, everyKind, from, to, com::null(), com::null()}},
        {"a typed unlisted code 00123 is the number 123; being no entry, it is not copied",
         [&] {
             d.dcmbFKala->setText(QStringLiteral("00123"));
             // setText moves no focus, so the signal is sent by hand. Without it, the handler that
             // could copy the code to the upper bound would not run, and a null seventh argument
             // would prove nothing.
             Q_EMIT d.dcmbFKala->lostFocus();
         },
         {everyWarehouse, everyType, everyKind, from, to, 123.0, com::null()}},
        {"hostile typed text that starts with a number reads as that number",
         [&] {
             // Only the leading number is used, giving 12 and 7. The bounds travel as numbers, so
             // the quote and the SQL after it do not reach the procedure.
             d.dcmbFKala->setText(QStringLiteral("12'; drop table aKala; --"));
             d.dcmbTKala->setText(QStringLiteral("7x"));
         },
         {everyWarehouse, everyType, everyKind, from, to, 12.0, 7.0}},
        {"a period across two years goes to the procedure unchanged",
         [&] {
             // Emptied bounds must go back to null; otherwise the 12 and 7 of the case before
             // would still limit the items.
             d.dcmbFKala->setText(QString());
             d.dcmbTKala->setText(QString());
             d.txtFDate->setText(QStringLiteral("02/06/01"));
             d.txtTDate->setText(QStringLiteral("03/02/01"));
         },
         {everyWarehouse, everyType, everyKind, QStringLiteral("020601"), QStringLiteral("030201"), com::null(), com::null()}},
        {"one warehouse and one transaction chosen",
         [&] {
             // One selected row is enough to replace "every key" by that key alone, written with
             // the leading blank and no separator.
             d.lstAnbar->setSelected(0, true);
             d.lstTarakonesh1->setSelected(0, true);
         },
         {u' ' + d.warehouseKeys()[0].toString(), everyType, u' ' + QString::number(d.transactionKeys()[0]),
          QStringLiteral("020601"), QStringLiteral("030201"), com::null(), com::null()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set();
        const std::vector<QVariantList> calls = press(d);
        // These two checks are fatal because the loop below indexes the call and its seven
        // arguments.
        ASSERT_EQ(calls.size(), 1u);
        ASSERT_EQ(calls[0].size(), 7);
        // Comparing as text leaves the numeric type of an argument open. Null gets its own marker,
        // so that it cannot pass for an empty string.
        auto shown = [](const QVariant& v) { return com::isNull(v) ? QStringLiteral("<Null>") : com::toText(v); };
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(shown(calls[0][i]), shown(c.want[i])) << "argument " << i + 1;
        // Each case starts without a loaded layout, so that its press opens the report anew and
        // does not reuse the last preview.
        if (auto* l = engine::Report::sharedIfLoaded<arTypeOfNerkh>())
            l->unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(RateTypes, InvalidDateGetsTheHintAndCallsNothing)
{
    frmTypeOfNerkh& d = open();
    // Month 13 does not exist. The dialog must stop before the procedure is called and before a
    // layout is loaded, and show exactly one message.
    d.txtFDate->setText(QStringLiteral("03/13/40"));
    EXPECT_TRUE(press(d).empty());
    ASSERT_EQ(box->shown().size(), 1);
    EXPECT_EQ(engine::Report::sharedIfLoaded<arTypeOfNerkh>(), nullptr);
}

TEST_F(RateTypes, PrintsTheRatesOfTheRows)
{
    frmTypeOfNerkh& d = open();
    anchorYear(d);
    const std::vector<QVariantList> calls = press(d);
    ASSERT_EQ(calls.size(), 1u);
    arTypeOfNerkh* layout = engine::Report::sharedIfLoaded<arTypeOfNerkh>();
    ASSERT_TRUE(layout);
    ASSERT_GT(layout->pages().pages.size(), 0u);
    EXPECT_EQ(layout->page().orientation, 2);
    const QStringList texts = allTexts(layout->pages());
    EXPECT_TRUE(texts.contains(QStringLiteral(" گزارش انواع نرخ")));
    // The name may stand inside a longer text, so this searches within each text, while the title
    // above must match a whole one.
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const QString& t) { return t.contains(d.lstAnbar->List(0)); }));

    // The lowest and highest rate of every item against the rows themselves.
    const QString sql = QStringLiteral(
        "select k.KalaCode, min(v.GheymateVaredeh / r.MeghdareVaredeh), max(v.GheymateVaredeh / r.MeghdareVaredeh), count(*) "
        "from aRadifeSanad r join aSanad s on s.SanadSN = r.SanadID join aKala k on k.KalaSN = r.KalaID "
        "join aRialeSanad v on v.RadifeSanadID = r.RadifeSanadSN "
        "where s.AnbarID in (%1) and s.NoeAnbarID in (1.101, 2.101) and s.TarakoneshID < 81 and s.Vaziyat = 4 "
        "and r.MeghdareVaredeh > 0 and v.GheymateVaredeh is not null and s.MoaserDate between '%2' and '%3' "
        "group by k.KalaCode order by k.KalaCode::numeric")
                            .arg(calls[0][0].toString(), d.fromDateValue(), d.toDateValue());
    // These rates come straight from the document rows as amount divided by quantity: 5000 for 4
    // pieces is a rate of 1250. The warehouse list is the text the dialog sent, so both queries
    // cover the same warehouses.
    db::Recordset want = Host::instance().reportSession().executeNative(sql);
    // The procedure runs again with the warehouses, transactions and dates of the click. The types
    // are written out as the preselected pair, and the two item bounds are left to their defaults.
    db::Recordset got = Host::instance().reportSession().executeNative(
        QStringLiteral("select * from dbo.spr_TypeOfNerkh4('%1', ' 1.101 , 2.101', '%2', '%3', '%4')")
            .arg(calls[0][0].toString(), calls[0][2].toString(), d.fromDateValue(), d.toDateValue()));
    int items = 0;
    // Both results are walked in step, so they must come in the same order. The direct query sorts
    // codes as numbers, which puts 9 before 10; a procedure sorting them as text would fail at the
    // first such pair.
    for (; !want.isEOF(); want.MoveNext(), got.MoveNext(), ++items) {
        ASSERT_FALSE(got.isEOF());
        EXPECT_EQ(com::toText(got.value(0)), com::toText(want.value(0)));
        // The tolerance allows for rates rounded to two decimals: 3.3333 against 3.33 differs by
        // 0.0033.
        EXPECT_NEAR(com::Val(com::toText(got.value(3))), com::Val(com::toText(want.value(1))), 0.005);
        EXPECT_NEAR(com::Val(com::toText(got.value(4))), com::Val(com::toText(want.value(2))), 0.005);
    }
    // The loop ends with the direct result, so rows the procedure has beyond that are caught only
    // here.
    EXPECT_TRUE(got.isEOF());
    // Without this, two empty results would agree and the test would pass.
    EXPECT_GT(items, 3);
    // One printed row per item, numbered 1 .. n.
    EXPECT_TRUE(texts.contains(QString::number(items)));
    saveScreenshot(layout->pages(), 0, QStringLiteral("ledger-arTypeOfNerkh.png"));
    const QStringList problems = fitProblems(layout->pages(), *layout, QStringLiteral("arTypeOfNerkh"));
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

TEST_F(RateTypes, AFailingCallShowsItsErrorAndKeepsTheDialog)
{
    frmTypeOfNerkh& d = open();
    // The server refuses the call (a time-out, say).
    Host::instance().reportConnection().beforeCall = [](const ProcedureCall&) {
        // Thrown before the call is made, this takes the same way through the dialog as an error
        // raised by the database layer.
        throw std::runtime_error("canceling statement due to statement timeout");
    };
    press(d);
    // The hook sits on the host's shared connection. Left in place, it would make the calls of
    // later tests fail as well.
    Host::instance().reportConnection().beforeCall = nullptr;
    ASSERT_EQ(box->shown().size(), 1);
    EXPECT_TRUE(box->shown()[0].request.prompt.contains(QStringLiteral("statement timeout")));
    // overrideCursor() is null only when every cursor that was set has been restored, so this
    // shows that the error path leaves no wait cursor behind.
    EXPECT_FALSE(QApplication::overrideCursor());
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(engine::Report::sharedIfLoaded<arTypeOfNerkh>(), nullptr);
}

TEST(RateTypesLayout, NumbersRowsPerGroupAndFormatsTheRates)
{
    // Called for its effect alone, as this test has no fixture that would set up the host.
    Host::instance();
    const QStringList columns = {"KalaCode", "aKalaDsc", "aVahedeSanjeshDsc", "MINGheymateVaredeh", "MAXGheymateVaredeh",
                                 "AVGGheymateVaredeh", "LastNerkh", "EnherafTedad", "Enherafdarsad", "SanadSN"};
    auto row = [](const char* code, double lo, double hi, double avg, double dev, double pct, int group) {
        return QVariantList{QString::fromLatin1(code), QStringLiteral("پيچ"), QStringLiteral("عدد"), lo, hi, avg, 1234.5, dev, pct, group};
    };
    arTypeOfNerkh layout;
    // The order matters: the recorder wraps the handlers it finds, so the layout is loaded before
    // it, and the run comes last.
    layout.load();
    PrintRecorder rec(layout, {"Field1", "fldMAXGheymateVaredeh", "fldMINGheymateVaredeh", "fldAVGGheymateVaredeh",
                               "fldLastNarkh", "fldEnherafdarsad"},
                      {"fldSumGheymat"});
    // The last value of each row is its group: two rows in group 1 and one in group 2, the least
    // that shows numbering both going on and starting again.
    layout.dataControl().setDataSource(std::make_shared<engine::RowTable>(
        columns, std::vector<QVariantList>{row("101", 1000, 25000, 12500.5, 0.25, 1.5, 1), row("102", 5, 7, 6, 0, 0, 1),
                                           row("201", 1000000, 2000000, 1500000, 2, 3, 2)}));
    layout.run();
    const std::vector<PrintedRow> rows = rec.detail();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].texts["Field1"], QStringLiteral("1"));
    EXPECT_EQ(rows[1].texts["Field1"], QStringLiteral("2"));
    EXPECT_EQ(rows[2].texts["Field1"], QStringLiteral("1")) << "numbering restarts in the second group";
    // The field named for the highest carries the lowest rate.
    EXPECT_EQ(rows[0].texts["fldMAXGheymateVaredeh"], QStringLiteral("1,000"));
    EXPECT_EQ(rows[0].texts["fldMINGheymateVaredeh"], QStringLiteral("25,000"));
    // Thousands are separated and decimals appear only where there are some: 12500.5 gives
    // 12,500.5, while 25000 above gives 25,000 without a trailing point.
    EXPECT_EQ(rows[0].texts["fldAVGGheymateVaredeh"], QStringLiteral("12,500.5"));
    EXPECT_EQ(rows[0].texts["fldEnherafdarsad"], QStringLiteral("1.5"));
    EXPECT_EQ(rows[2].texts["fldMINGheymateVaredeh"], QStringLiteral("2,000,000"));
    // The last rate prints as it comes.
    EXPECT_EQ(rows[0].texts["fldLastNarkh"], QStringLiteral("1234.5"));
    // No total in the footers.
    ASSERT_EQ(rec.footers().size(), 2u);
    for (const PrintedRow& f : rec.footers())
        EXPECT_EQ(f.texts["fldSumGheymat"], QString());
    // The recorder has its own copies of the texts, but the layout's handlers still point to it,
    // so the layout is unloaded while the recorder lives.
    layout.unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(RateTypesProcedure, ColumnsAndRefusedKeyLists)
{
    db::pg::PgConnection& s = Host::instance().reportSession();
    // With two-digit years, 000101 to 991229 spans every date the column can hold, so the result
    // does not depend on the sample's year.
    db::Recordset rs = s.executeNative(QStringLiteral(
        "select * from dbo.spr_TypeOfNerkh4(' 3.101', ' 1.101 , 2.101', ' 1 , 2', '000101', '991229', null, null) limit 1"));
    QStringList names;
    for (int i = 0; i < rs.fieldCount(); ++i)
        names << rs.field(i).name;
    // Names and order are both compared. The same ten names head the in-test table of the layout
    // test, so a renamed column must be changed in both places.
    EXPECT_EQ(names, (QStringList{"KalaCode", "aKalaDsc", "aVahedeSanjeshDsc", "MINGheymateVaredeh", "MAXGheymateVaredeh",
                                  "AVGGheymateVaredeh", "LastNerkh", "EnherafTedad", "Enherafdarsad", "SanadSN"}));
    EXPECT_FALSE(rs.isEOF());
    // Quotes are doubled before the text is put into the statement, so '1' reaches the function
    // with its quotes and has to be refused there.
    for (const char* junk : {"1.101); delete from aKala; --", "1.101 , x", "'1'"})
        EXPECT_ANY_THROW(s.executeNative(QStringLiteral("select * from dbo.spr_TypeOfNerkh4('%1', ' 1.101', ' 1', '000101', '991229')")
                                             .arg(QString::fromLatin1(junk).replace(u'\'', QStringLiteral("''")))))
            << junk;
    // An empty warehouse list: no rows.
    EXPECT_TRUE(s.executeNative(QStringLiteral("select * from dbo.spr_TypeOfNerkh4('', ' 1.101', ' 1', '000101', '991229')")).isEOF());
}

TEST_F(RateTypes, ASecondRunOnTheOpenPreviewGivesTheSamePages)
{
    frmTypeOfNerkh& d = open();
    anchorYear(d);
    ASSERT_EQ(press(d).size(), 1u);
    arTypeOfNerkh* layout = engine::Report::sharedIfLoaded<arTypeOfNerkh>();
    ASSERT_TRUE(layout);
    // The texts are copied before the second press, because that press prints into the same layout
    // object and its pages are then read again.
    const std::vector<QStringList> first = documentTexts(layout->pages());
    ASSERT_EQ(press(d).size(), 1u);
    // The same address shows that the open preview was run again and not replaced by a second
    // layout.
    EXPECT_EQ(engine::Report::sharedIfLoaded<arTypeOfNerkh>(), layout);
    const std::vector<QStringList> second = documentTexts(layout->pages());
    // Fatal, because the loop indexes both results by the page count of the first.
    ASSERT_EQ(second.size(), first.size());
    // Page by page the same, but for the print time.
    for (size_t i = 0; i < first.size(); ++i) {
        QStringList a = first[i], b = second[i];
        // A print time such as 14:05 has five characters and a colon, and may change between the
        // runs. Any other text of that shape is left out of the comparison too.
        a.removeIf([](const QString& t) { return t.contains(u':') && t.size() == 5; });
        b.removeIf([](const QString& t) { return t.contains(u':') && t.size() == 5; });
        EXPECT_EQ(a, b) << "page " << i + 1;
    }
}
