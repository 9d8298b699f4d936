// The identity-card dialog through GetReport on the sample database: the kinds and their
// filters as query text and parameters (run on the server), the printed cards, the
// remaining quantity, and the refusals.

#include "core/dialog_services.h"
#include "core/report_dialog.h"
#include "platform/controls/data_combo.h"
#include "platform/controls/list_box.h"
#include "platform/controls/message_box.h"
#include "platform/controls/seam.h"
#include "stocktaking/card_dialog.h"
#include "stocktaking/card_layouts.h"
#include "tests/stocktaking/support.h"
#include "tests/support/testdb.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QKeyEvent>
#include <QTimer>

#include <gtest/gtest.h>

using namespace zt;
using namespace zt::test::st;
using stocktaking::frmRptKartShenasaee;
using stocktaking::Rpt_KartShenasaee;
using stocktaking::RptKartShenasaeeKala;

namespace {

// Types the text into the box one key press at a time, as a keyboard sends it.
void typeText(QWidget* box, const QString& text)
{
    // sendEvent delivers straight to the box and returns once the press is handled, so the box
    // needs no focus and sees each character with the earlier ones already taken in or dropped.
    // The key code is unknown on purpose: only the event's text carries the character, which lets
    // Persian and Arabic-Indic digits pass as they are.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
    }
}

// Each test starts with a freshly loaded dialog, opened by report name as the host opens it, and
// ends with the dialog and both card layouts unloaded. All three are shared instances, so anything
// left loaded would carry its state into the next test.
class CardDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        host().setWarehouse(QStringLiteral("1.101"));
        getReport(QStringLiteral("RptKartShenasaee"));
        // getReport hands nothing back here, so the dialog is fetched as the shared instance. A
        // failed assertion in SetUp makes gtest skip the test body, which is why the tests use d
        // without checking it again.
        d = core::SharedDialog<frmRptKartShenasaee>::loaded();
        ASSERT_NE(d, nullptr);
    }
    void TearDown() override
    {
        // The shared instance is asked for again instead of using d, since a test may have
        // unloaded the dialog SetUp found.
        if (auto* p = core::SharedDialog<frmRptKartShenasaee>::loaded())
            p->unload();
        unloadIfLoaded<RptKartShenasaeeKala>();
        unloadIfLoaded<Rpt_KartShenasaee>();
        // No event loop runs between tests, so deletions requested with deleteLater are carried
        // out here, before the next SetUp loads a new dialog.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The number of rows the dialog's query gives on the server.
    int rows(const frmRptKartShenasaee::Query& q)
    {
        // Runs on a connection of its own with the values bound to the question marks, so a text
        // the server can't parse or a wrong number of parameters shows up here and not only in the
        // text checks.
        auto c = test::openTestDatabase();
        db::Recordset rs = c->executeParams(q.sql, q.params);
        return rs.RecordCount();
    }
    // Presses OK; the modal preview is read and closed as soon as it shows.
    std::shared_ptr<engine::Document> press()
    {
        // Stays null when neither layout has a preview window by the time the timer fires; callers
        // assert on it to learn whether anything was printed.
        std::shared_ptr<engine::Document> doc;
        // Must be set before the click: click() returns only after the modal preview closes, so
        // the reading has to happen inside the preview's own event loop. The by-item layout is
        // looked for first, then the plain one.
        QTimer::singleShot(0, [&] {
            engine::Report* r = engine::Report::sharedIfLoaded<RptKartShenasaeeKala>();
            if (!r || !r->previewWindow())
                r = engine::Report::sharedIfLoaded<Rpt_KartShenasaee>();
            if (r && r->previewWindow()) {
                // Sharing ownership of the pages keeps them readable after the preview and its
                // report are gone.
                doc = r->sharedPages();
                if (const engine::Control* m = r->findControl(u"Mandeh"))
                    mandeh = m->text;
                // Ends the modal loop; without this click() below would never return.
                r->previewWindow()->close();
            }
        });
        d->cmdTaeed->click();
        return doc;
    }
    // Not owned. Set by SetUp, and set again by a test that reloads the dialog.
    frmRptKartShenasaee* d = nullptr;
    QString mandeh; // the remainder field of the last print by item, as the preview closed
    // As a fixture member it is in place before SetUp and until after TearDown, so messages shown
    // while the dialog loads are recorded too, and no real box waits for a user.
    controls::ScopedSeam<controls::ScriptedMessageBox> box;
};

} // namespace

TEST_F(CardDialog, LoadsTheUsersListsWithTheDefaultTypesAndTheStockKind)
{
    EXPECT_EQ(d->windowTitle(), QStringLiteral("گزارش کارتهاي شناسايي"));
    EXPECT_EQ(d->lblReportVersion->text(), QStringLiteral("نسخه گزارش :   ")); // no version added
    EXPECT_TRUE(d->optMojodi->isChecked());
    EXPECT_TRUE(d->txtNumMandehDayExpire->isEnabled());
    EXPECT_FALSE(d->txtAsMeghdareVaredeh->isEnabled());
    EXPECT_GT(d->lstAnbar->ListCount(), 0);
    // warehouseTypeKeys() runs parallel to the list's rows: entry i is the key of row i, so the
    // selection can be compared by key and not by position.
    QStringList selected;
    for (int i = 0; i < d->lstAnbarType->ListCount(); ++i)
        if (d->lstAnbarType->Selected(i))
            selected << d->warehouseTypeKeys()[i].toString();
    EXPECT_EQ(selected, (QStringList{"1.101", "2.101", "5.101"}));
    EXPECT_FALSE(d->ChkTafkikKala->isChecked());
    dialogScreenshot(*d, QStringLiteral("frmRptKartShenasaee"));

    // The enable table.
    d->optVaredeh->click();
    // The days-left box belongs to the stock kind alone and the quantity boxes to the received
    // kind alone; the issued kind disables both.
    EXPECT_TRUE(d->txtAsMeghdareVaredeh->isEnabled());
    EXPECT_FALSE(d->txtNumMandehDayExpire->isEnabled());
    d->optSadereh->click();
    EXPECT_FALSE(d->txtAsMeghdareVaredeh->isEnabled());
    EXPECT_FALSE(d->txtNumMandehDayExpire->isEnabled());
}

TEST_F(CardDialog, KindsAndFiltersAsTextAndParameters)
{
    // An independent count for the first case below: final documents, cards not cancelled, with
    // something still left. It names no warehouse, so equality also needs the dialog's warehouse
    // list to leave out no such card.
    const int stockCards = scalar(QStringLiteral(
        "select count(*) from aKarteShenasaee1 c join aSanad s on s.SanadSN = c.SanadID where s.Vaziyat = 4 "
        "and c.MeghdareSadereh is null and c.Ebtal is null and c.MeghdareVaredeh - dbo.GetsumSadereh(c.KarteShenasaeeSN1) > 0 "
        "and c.NoeAnbarID in (1.101, 2.101, 5.101)")).toInt();
    // With no such cards the equality would hold for an empty result and prove nothing.
    ASSERT_GT(stockCards, 0);
    // One row of the table: the kind's button as a pointer to member, the boxes to fill, fragments
    // the text must contain, the number of bound values, and a judgement on the server's row
    // count.
    struct Case {
        const char* name;
        QRadioButton* frmRptKartShenasaee::*kind;
        std::function<void(frmRptKartShenasaee&)> set;
        QStringList textHas;
        int params;
        std::function<bool(int)> rowsOk;
    };
    // Warehouse and type lists are written into the text as numbers, so a case without filters has
    // 0 parameters. A check of n >= 0 asks only that the server runs the query. The range 50 to 10
    // isn't swapped, so it finds nothing, and a quantity in a disabled box still filters.
    const Case cases[] = {
        {"stock, no filter", &frmRptKartShenasaee::optMojodi, [](frmRptKartShenasaee&) {},
         {"dbo.GetsumSadereh(KarteShenasaeeSN1)as MeghdareSadereh", " and aKarteShenasaee1.AnbarID in( ",
          " and aKarteShenasaee1.NoeAnbarID in( 1.101 , 2.101 , 5.101)", " And Ebtal Is Null ",
          " order by ShExpireDate,MExpireDate"}, 0, [&](int n) { return n == stockCards; }},
        {"issued", &frmRptKartShenasaee::optSadereh, [](frmRptKartShenasaee&) {},
         {" And MeghdareSadereh  Is Not Null ", " And Ebtal Is Null "}, 0, [](int n) { return n > 0; }},
        {"received", &frmRptKartShenasaee::optVaredeh, [](frmRptKartShenasaee&) {},
         {" And  MeghdareVaredeh is Not Null "}, 0, [](int n) { return n > 0; }},
        {"batch range as text", &frmRptKartShenasaee::optVaredeh,
         [](frmRptKartShenasaee& x) { x.txtAsBatchNum->setText(QStringLiteral(" 8 ")); x.txtToBatchNum->setText(QStringLiteral("85")); },
         {" and BatchNum>=?", " and BatchNum<=?"}, 2, [](int n) { return n > 0; }},
        {"a quote in a batch", &frmRptKartShenasaee::optVaredeh,
         [](frmRptKartShenasaee& x) { x.txtAsBatchNum->setText(QStringLiteral("8'1")); },
         {" and BatchNum>=?"}, 1, [](int n) { return n >= 0; }},
        {"days left 0", &frmRptKartShenasaee::optMojodi,
         [](frmRptKartShenasaee& x) { x.txtNumMandehDayExpire->setText(QStringLiteral("0")); },
         {"dbo.JAddDay( dbo.JToday(Getdate(),''),?,'')"}, 1, [](int n) { return n >= 0; }},
        {"quantities from above to", &frmRptKartShenasaee::optVaredeh,
         [](frmRptKartShenasaee& x) { x.txtAsMeghdareVaredeh->setText(QStringLiteral("50")); x.txtToMeghdareVaredeh->setText(QStringLiteral("10")); },
         {" and MeghdareVaredeh>=?", " and MeghdareVaredeh<=?"}, 2, [](int n) { return n == 0; }},
        {"quantities under stock, boxes disabled", &frmRptKartShenasaee::optMojodi,
         [](frmRptKartShenasaee& x) { x.txtAsMeghdareVaredeh->setText(QStringLiteral("1")); },
         {" and MeghdareVaredeh>=?"}, 1, [](int n) { return n > 0; }},
    };
    for (const Case& c : cases) {
        // All cases share one dialog, and text left in a box still adds its condition. Without
        // this the 85 of the batch range would stay in the upper box and give the quote case 2
        // parameters where it expects 1.
        d->txtAsBatchNum->clear();
        d->txtToBatchNum->clear();
        d->txtNumMandehDayExpire->clear();
        d->txtAsMeghdareVaredeh->clear();
        d->txtToMeghdareVaredeh->clear();
        (d->*c.kind)->click();
        c.set(*d);
        const std::optional<frmRptKartShenasaee::Query> q = d->buildQuery();
        ASSERT_TRUE(q) << c.name;
        for (const QString& part : c.textHas)
            EXPECT_TRUE(q->sql.contains(part)) << c.name << ": " << part.toStdString() << "\n" << q->sql.toStdString();
        // The text has quotes of its own, as in dbo.JToday(Getdate(),''), so a quote alone is no
        // failure; the typed 8'1 must appear only as a parameter, never in the text.
        EXPECT_FALSE(q->sql.contains(QLatin1Char('\'')) && q->sql.contains(QStringLiteral("8'1"))) << c.name;
        EXPECT_EQ(q->params.size(), c.params) << c.name;
        const int n = rows(*q);
        EXPECT_TRUE(c.rowsOk(n)) << c.name << ": " << n;
    }
    // The batch text is compared as text: "A10" lies between "A1" and "B9".
    d->optVaredeh->click();
    // As text A10 >= A1, because A1 is its beginning, and A10 <= B9, because A sorts before B.
    d->txtAsBatchNum->setText(QStringLiteral("A1"));
    d->txtToBatchNum->setText(QStringLiteral("B9"));
    const auto q = d->buildQuery();
    ASSERT_TRUE(q);
    EXPECT_EQ(q->params[0].value.toString(), QStringLiteral("A1"));
    EXPECT_EQ(q->params[0].type, db::FieldType::Text);
    auto c = test::openTestDatabase();
    // The dialog's own two parameters go to the server, so their bound type decides how it
    // compares; 1 means A10 lies within both.
    db::Recordset rs = c->executeParams(QStringLiteral("SELECT CASE WHEN 'A10' >= ? AND 'A10' <= ? THEN 1 ELSE 0 END"),
                                        {q->params[0], q->params[1]});
    EXPECT_EQ(rs.value(0).toInt(), 1);
}

TEST_F(CardDialog, ExpiryDatesCompareAsTextAndItemRangeAsNumbers)
{
    d->optVaredeh->click();
    d->txtFDate->setText(QStringLiteral("03/06/01"));
    // Tab leaves the box as a user would; the assertion on fromDateValue() below makes sure the
    // date was taken over before the query is built.
    QTest::keyClick(d->txtFDate, Qt::Key_Tab);
    d->txtTDate->setText(QStringLiteral("05/12/29"));
    QTest::keyClick(d->txtTDate, Qt::Key_Tab);
    ASSERT_FALSE(d->fromDateValue().isEmpty());
    const auto q = d->buildQuery();
    ASSERT_TRUE(q);
    EXPECT_TRUE(q->sql.contains(QStringLiteral(" and ShExpireDate>=?")));
    // The upper date is the last value bound, so last() is the end of the range.
    EXPECT_EQ(q->params.last().type, db::FieldType::Text);
    EXPECT_EQ(q->params.last().value.toString(), d->toDateValue());
    // The same two dates written as quoted text in a separate query: equal counts show that the
    // bound values select the same cards as a plain text comparison.
    const int expected = scalar(QStringLiteral(
        "select count(*) from aKarteShenasaee1 where MeghdareVaredeh is not null and Ebtal is null and ShExpireDate >= '%1' "
        "and ShExpireDate <= '%2' and NoeAnbarID in (1.101, 2.101, 5.101)").arg(d->fromDateValue(), d->toDateValue())).toInt();
    EXPECT_EQ(rows(*q), expected);

    // A typed item that matches no entry adds no condition; a listed one adds its number.
    d->dcmbFKala->setText(QStringLiteral("no such item"));
    EXPECT_FALSE(d->buildQuery()->sql.contains(QStringLiteral("KalaCode) >=")));
    // The lowest code is taken from the item table so that the list has an entry for it.
    const QString code = scalar(QStringLiteral("select min(KalaCode) from aKala")).toString();
    d->dcmbFKala->setBoundText(code);
    // The item bound stands in the text as a number, not as a parameter; toLongLong() gives the
    // form to expect, without any leading zeros.
    EXPECT_TRUE(d->buildQuery()->sql.contains(QStringLiteral(" and Convert(bigint, KalaCode) >= ") + QString::number(code.toLongLong())));
}

TEST_F(CardDialog, PrintsCardsAndTheRemainingQuantityByItem)
{
    // Unticked (the initial state): one card a band.
    std::shared_ptr<engine::Document> doc = press();
    ASSERT_TRUE(doc);
    screenshot(*doc, QStringLiteral("Rpt_KartShenasaee"));
    EXPECT_TRUE(allTexts(*doc).contains(QStringLiteral("شماره کارت")));

    // Ticked: grouped by item, the remainder computed while the stock kind is chosen.
    d->ChkTafkikKala->setChecked(true);
    doc = press();
    ASSERT_TRUE(doc);
    screenshot(*doc, QStringLiteral("RptKartShenasaeeKala"));
    EXPECT_TRUE(allTexts(*doc).contains(QStringLiteral("مانده")));
    EXPECT_FALSE(mandeh.isEmpty());

    // The tick stays on, so the same by-item layout prints and only the kind differs. Each such
    // print overwrites mandeh, so an empty value here can't be left over from the one before.
    d->optVaredeh->click();
    doc = press();
    ASSERT_TRUE(doc);
    EXPECT_TRUE(mandeh.isEmpty()); // not computed for the other kinds
}

TEST_F(CardDialog, NoTypeListMeansNoQuery)
{
    // With the type list empty there is nothing to select from, and the query is refused before
    // any layout is created: the last check finds none loaded.
    d->lstAnbarType->Clear();
    EXPECT_FALSE(d->buildQuery());
    d->cmdTaeed->click();
    ASSERT_EQ(box->shown().size(), 1);
    EXPECT_EQ(box->shown()[0].request.prompt, QStringLiteral("گزارشي موجود نيست"));
    EXPECT_EQ(engine::Report::sharedIfLoaded<Rpt_KartShenasaee>(), nullptr);
}

TEST_F(CardDialog, AUserWithoutWarehousesIsToldAtLoadingAndCannotPrint)
{
    // The warehouses are read at loading, so the dialog must be gone, deferred deletion included,
    // before it is opened for another user.
    d->unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    host().reportManager->call(QStringLiteral("SetUserID"), {4, true, QStringLiteral("4"), test::sampleCompanyName(), QString()});
    // Puts user 1 back when the test ends, also when an ASSERT returns early; the host outlives
    // this test, and the others rely on that user.
    struct Restore {
        ~Restore() { host().reportManager->call(QStringLiteral("SetUserID"), {1, true, QStringLiteral("1"), test::sampleCompanyName(), QString()}); }
    } restore;
    // Drops earlier messages, so the count of 1 below covers this loading alone.
    box->clear();
    getReport(QStringLiteral("RptKartShenasaee"));
    d = core::SharedDialog<frmRptKartShenasaee>::loaded();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(box->shown().size(), 1);
    EXPECT_EQ(box->shown()[0].request.prompt,
              QStringLiteral(" دسترسي به انبار براي شما تعريف نشده است. امكان گرفتن گزارش را نداريد."));
    EXPECT_FALSE(d->cmdTaeed->isEnabled());
    EXPECT_EQ(d->lstAnbar->ListCount(), 0);
    EXPECT_FALSE(d->buildQuery()); // an empty warehouse list: no query
}

TEST_F(CardDialog, AnImpossibleExpiryDateIsRefusedAndPersianDigitsAreDigits)
{
    d->txtFDate->setText(QStringLiteral("03/13/01")); // month 13
    QTest::keyClick(d->txtFDate, Qt::Key_Tab);
    // Called directly, the refusal is an exception and shows nothing; through OK it becomes one
    // message naming the field, hence exactly 1 box after both.
    EXPECT_THROW(d->buildQuery(), core::InputRefused);
    d->cmdTaeed->click();
    ASSERT_EQ(box->shown().size(), 1);
    EXPECT_TRUE(box->shown()[0].request.prompt.contains(QStringLiteral("از تاريخ انقضاء"))) << box->shown()[0].request.prompt.toStdString();
    EXPECT_EQ(engine::Report::sharedIfLoaded<Rpt_KartShenasaee>(), nullptr);
    // The refused date would otherwise make the next buildQuery() throw as well.
    d->txtFDate->clear();
    QTest::keyClick(d->txtFDate, Qt::Key_Tab);

    // Days typed in Persian digits, a quantity in Arabic-Indic ones: the digits they show.
    d->txtNumMandehDayExpire->setFocus();
    typeText(d->txtNumMandehDayExpire, QStringLiteral("۳۰x"));
    d->optVaredeh->click();
    // The letter and the second decimal point are dropped as they are typed: ١٢.٥.a leaves 12.5.
    typeText(d->txtAsMeghdareVaredeh, QStringLiteral("١٢.٥.a"));
    const auto q = d->buildQuery();
    ASSERT_TRUE(q);
    // The days value is still bound although the received kind has disabled its box, and it comes
    // before the quantity.
    EXPECT_EQ(q->params[0].value.toInt(), 30);
    EXPECT_EQ(d->txtAsMeghdareVaredeh->text(), QStringLiteral("12.5"));
    EXPECT_EQ(q->params[1].value.toDouble(), 12.5);
}
