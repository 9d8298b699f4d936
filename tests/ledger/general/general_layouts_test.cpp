// The six layouts of the general warehouse report on rows made here: the shared number form
// with "/" in rows and totals, the discrepancy computed exactly and coloured by one rule, the
// ledger's numbering per item and net movement, the movement totals each under its column,
// one contents entry per detail line, the headers refilled on every run.

#include "ledger/ar_anbar_be_anbar.h"
#include "ledger/ar_kardex.h"
#include "ledger/ar_mogha_ente_anb.h"
#include "ledger/ar_mojoodi.h"
#include "platform/com/currency.h"
#include "platform/com/variant.h"
#include "platform/engine/data_source.h"
#include "tests/ledger/general/general_support.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cmath>

using namespace zt;
using namespace zt::ledger;
using zt::test::ledger::pageTexts;

namespace {

QVariant cur(const char* text) { return QVariant::fromValue(*com::Currency::parse(QString::fromLatin1(text))); }

template <class T>
T& freshLayout()
{
    zt::test::ledger::host(); // the system object and the report connection
    if (T* old = engine::Report::sharedIfLoaded<T>())
        old->unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return engine::Report::shared<T>();
}

void feed(engine::Report& r, QStringList columns, std::vector<QVariantList> rows)
{
    r.dataControl().setDataSource(std::make_shared<engine::RowTable>(std::move(columns), std::move(rows)));
    r.run();
}

// The rendered texts that start at a control's column (its left edge on the page), in order.
QStringList under(const engine::Report& r, const QString& control)
{
    const engine::Control& c = r.ctl(control);
    const double left = const_cast<engine::Report&>(r).page().leftMargin + c.left;
    QStringList out;
    for (const zt::test::PlacedItem& p : zt::test::placedItems(r.pages()))
        if (!p.image && std::abs(p.left - left) < 2)
            out << p.text;
    return out;
}

// The colour of the rendered text `text` (the first one).
std::uint32_t colourOf(const engine::Report& r, const QString& text)
{
    for (const engine::Page& p : r.pages().pages)
        for (const engine::Item& item : p.items())
            if (const auto* t = std::get_if<engine::TextItem>(&item); t && t->text == text)
                return t->foreColor;
    return 0xFFFFFFFF;
}

struct NumberCase {
    QVariant value;
    const char* shown;
};
const NumberCase kNumbers[] = {{cur("1234.5"), "1,234/5"}, {cur("0.25"), "0/25"}, {cur("1200"), "1,200"}, {cur("0"), "0"}};

} // namespace

TEST(GeneralLayouts, StockListNumbersAndRowNumbers)
{
    auto& l = freshLayout<arMojoodi>();
    std::vector<QVariantList> rows;
    int i = 0;
    for (const NumberCase& n : kNumbers)
        rows.push_back({QString::number(10001 + i++), QStringLiteral("كالا"), QStringLiteral("عدد"), n.value});
    feed(l, {"KalaCode", "KalaDsc", "VahedeSanjesh", "AkharinMojoodi"}, rows);
    QStringList expected;
    for (const NumberCase& n : kNumbers)
        expected << QString::fromUtf8(n.shown);
    EXPECT_EQ(under(l, QStringLiteral("Field5")).mid(1), expected); // after the heading
    EXPECT_EQ(under(l, QStringLiteral("Field1")).mid(1), (QStringList{"1", "2", "3", "4"}));
    // No second number in the quantity's cell, and one contents entry per line.
    EXPECT_EQ(l.pages().contents.size(), 4u);
    EXPECT_FALSE(l.ctl(u"txtMeghdareVaredeh").visible);
    // A second run numbers from 1 again.
    feed(l, {"KalaCode", "KalaDsc", "VahedeSanjesh", "AkharinMojoodi"}, {rows[0]});
    EXPECT_EQ(under(l, QStringLiteral("Field1")).mid(1), QStringList{"1"});
}

TEST(GeneralLayouts, MovementTotalsUnderTheirColumns)
{
    auto& l = freshLayout<arMojoodiAVBSN>();
    const QStringList columns = {"KalaCode", "KalaDsc", "VahedeSanjesh", "MA", "MV", "MB", "MS", "MN"};
    feed(l, columns,
         {{"10001", "الف", "عدد", cur("1234.5"), cur("0.25"), cur("4"), cur("1200"), cur("38.75")},
          {"10002", "ب", "عدد", cur("0"), cur("10"), cur("0"), cur("0"), cur("10")}});
    EXPECT_EQ(l.page().paperSize, 9);
    // Each total under its column, "MB" included, in the same number form as the rows.
    const struct {
        const char* row;
        const char* total;
        QStringList texts;
    } cols[] = {{"Field3", "Field103", {"1,234/5", "0", "1,234/5"}},
                {"Field4", "Field104", {"0/25", "10", "10/25"}},
                {"Field5", "Field105", {"4", "0", "4"}},
                {"Field6", "Field106", {"1,200", "0", "1,200"}},
                {"Field7", "Field107", {"38/75", "10", "48/75"}}};
    for (const auto& c : cols) {
        EXPECT_EQ(l.ctl(QString::fromLatin1(c.row)).left, l.ctl(QString::fromLatin1(c.total)).left) << c.total;
        EXPECT_EQ(under(l, QString::fromLatin1(c.row)).mid(1), c.texts) << c.row;
    }
}

TEST(GeneralLayouts, TransferDiscrepancies)
{
    struct Case {
        QVariant sent, received;
        const char* shown;
        bool red;
    };
    const Case cases[] = {{cur("10"), cur("10"), "0", false},
                          {cur("10"), cur("7"), "3", true},
                          {cur("10"), cur("12"), "-2", true},
                          {cur("0.3"), cur("0.3"), "0", false},
                          {cur("2.5"), com::null(), "2/5", true},
                          {cur("12345.5"), cur("0"), "12345/5", true},  // plain: no grouping
                          {cur("7"), cur("1234.25"), "-1227/25", true}};
    // Summary: one line each.
    auto& kol = freshLayout<arMoghaEnteAnbKol>();
    std::vector<QVariantList> rows;
    int i = 0;
    for (const Case& c : cases)
        rows.push_back({QString::number(10001 + i++), "كالا", QVariant(), QVariant(), QVariant(), "انبار", QVariant(), QVariant(),
                        QVariant(), c.sent, c.received});
    const QStringList shape = {"KalaCode", "KalaDsc", "Date", "Shomareh", "MeghdareSadereh", "EDAnbarDsc", "Date2", "Shomareh2",
                               "MeghdareVaredeh", "HAVALEH", "RESID"};
    feed(kol, shape, rows);
    QStringList shown;
    for (const Case& c : cases)
        shown << QString::fromUtf8(c.shown);
    EXPECT_EQ(under(kol, QStringLiteral("txtMeghdareVaredeh")).mid(1), shown);
    // Detailed: 0.1 and 0.2 sent against 0.3 received is exactly 0, blue; an unanswered issue
    // prints empty receipt columns and a red discrepancy.
    auto& taf = freshLayout<arMoghaEnteAnbTaf>();
    feed(taf, shape,
         {{"10001", "كالا", "031110", 9003, cur("0.1"), "انبار", "031111", 9003, cur("0.3"), QVariant(), QVariant()},
          {"10001", "كالا", "031110", 9004, cur("0.2"), "انبار", QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
          {"10002", "كالا", "031110", 9005, cur("2.5"), "انبار", QVariant(), QVariant(), QVariant(), QVariant(), QVariant()}});
    const QStringList mogha = under(taf, QStringLiteral("fldMogha"));
    ASSERT_EQ(mogha.size(), 2) << mogha.join(u' ').toStdString();
    EXPECT_EQ(mogha[0], QStringLiteral("0"));
    EXPECT_EQ(mogha[1], QStringLiteral("2/5"));
    EXPECT_EQ(under(taf, QStringLiteral("fldDate2")).mid(1).first(), QStringLiteral("03/11/11"));
    EXPECT_EQ(under(taf, QStringLiteral("fldDate")).count(QStringLiteral("03/11/10")), 3);
    std::uint32_t blue = 0, red = 0;
    for (const engine::Page& p : taf.pages().pages)
        for (const engine::Item& item : p.items())
            if (const auto* t = std::get_if<engine::TextItem>(&item)) {
                if (t->text == QLatin1String("0") && t->foreColor == kBlue)
                    ++blue;
                if (t->text == QLatin1String("2/5") && t->foreColor == kRed)
                    ++red;
            }
    EXPECT_EQ(blue, 1u);
    EXPECT_GE(red, 1u);
    (void)colourOf;
}

TEST(GeneralLayouts, LedgerNumbersPerItemAndNetMovement)
{
    auto& l = freshLayout<arKardex>();
    const QStringList columns = {"KalaCode", "KalaDsc", "VahedeSanjesh", "Shomareh", "NoeSanad", "SanadDate", "TarafeSanad",
                                 "MA", "MV", "MS", "MN"};
    feed(l, columns,
         {{"10001", "الف", "عدد", 1, "رسيد", "031101", "طرف", cur("1234"), cur("10.5"), cur("0"), cur("1244.5")},
          {"10001", "الف", "عدد", 2, "حواله", "031102", "طرف", cur("1234"), cur("0"), cur("3"), cur("1241.5")},
          {"10002", "ب", "عدد", 3, "رسيد", "031103", QVariant(), cur("0"), cur("5"), cur("0"), cur("5")}});
    EXPECT_EQ(under(l, QStringLiteral("fldRadif")).mid(1), (QStringList{"1", "2", QStringLiteral("رديف"), "1"}));
    // The opening stock in the shared form too: 1234 as 1,234 and 0 as 0.
    EXPECT_EQ(under(l, QStringLiteral("Field111")), (QStringList{"1,234", "0"}));
    // Received per row, then the item's total under it.
    EXPECT_EQ(under(l, QStringLiteral("Field4")),
              (QStringList{QStringLiteral("وارده"), "10/5", "0", "10/5", QStringLiteral("وارده"), "5", "5"}));
    // Net movement 10.5 - 3 = 7/5; the party column of the totals stays empty.
    const QStringList net = under(l, QStringLiteral("Field107"));
    EXPECT_TRUE(net.contains(QStringLiteral("7/5"))) << net.join(u' ').toStdString();
    EXPECT_TRUE(l.ctl(u"Field105").text.isEmpty());
    EXPECT_EQ(l.pages().contents.size(), 3u);
}

TEST(GeneralLayouts, DeliveriesLetterAndTheirTotal)
{
    using namespace anbar_be_anbar_text;
    auto& l = freshLayout<arAnbarBeAnbar>();
    EXPECT_EQ(l.page().paperSize, 1);
    feed(l, {Receiver, ReceiverType, ItemCode, ItemName, Unit, Quantity},
         {{"انبار قطعات يدكي", "مواد اوليه و قطعات", "10001", "الف", "عدد", cur("2.5")},
          {"انبار قطعات يدكي", "مواد اوليه و قطعات", "10002", "ب", "عدد", cur("1200")}});
    EXPECT_EQ(under(l, QStringLiteral("Field4")).mid(1), (QStringList{"2/5", "1,200", "1,202/5"}));
    EXPECT_EQ(under(l, QStringLiteral("fldRadif")).mid(1), (QStringList{"1", "2"}));
}
