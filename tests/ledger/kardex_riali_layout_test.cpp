// arKardexRiali's arithmetic over small in-test results: running quantity and rial balances,
// the average and unit prices, "0" for balances at or below zero, the colours, the opening-
// only row, the restart per warehouse and type, the period totals, the empty result.

#include "ledger/kardex_layout.h"
#include "ledger/kardex_riali_layout.h"
#include "platform/com/currency.h"
#include "platform/com/variant.h"
#include "platform/controls/message_box.h"
#include "tests/documents/support.h"
#include "tests/ledger/ledger_support.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace zt;
using namespace zt::test;
using ledger::arKardexRiali;

namespace {

const QString kFinal = QStringLiteral("نهائي");
const QString kTemp = QStringLiteral("موقت");
const QStringList kColumns = {
    "anbarsn", "anbar", "noeanbarsn", "noeanbar", "anbarnoeanbar", "kalasn", "kalacode", "kala", "goroohekalacode", "GKala",
    "vahed", "moaserdate", "shomareh", "tarafesanad", "Taraf", "Tarakonesh", "Tartib", "MojoodiBefore", "MojoodiBeforeRiali",
    "varede", "sadere", "Vaziyat", "GheymateVaredeh", "GheymateSadereh"};
const QStringList kDetail = {"txtMande", "fldRadif", "txtDate", "fldMandeRiali", "fldMid", "fld_GheymateVahed"};
const QStringList kFooter = {"txtSumMande", "fldSumMandeRiali", "txtSumVarede", "txtSumSadere"};

// One row: group, item, opening quantity and rial, date, received, issued (quantity, rial), status.
QVariantList row(const QString& group, const QString& item, double before, double beforeRial, const QVariant& date,
                 const QVariant& varede, const QVariant& rialIn, const QVariant& sadere, const QVariant& rialOut,
                 const QVariant& vaziyat = kFinal)
{
    return {1.101, QStringLiteral("انبار مركزي"), 1.101, QStringLiteral("مواد اوليه"), group, 10.101, item,
            QStringLiteral("پيچ فولادي 12"), 1, QStringLiteral("اتصالات"), QStringLiteral("عدد"), date, 1001, com::null(),
            QStringLiteral("شركت نمونه"), QStringLiteral("رسيد خريد داخلي"), 2, before, beforeRial, varede, sadere, vaziyat,
            rialIn, rialOut};
}

struct Printed {
    std::vector<PrintedRow> detail, footers;
};

Printed print(const std::vector<QVariantList>& rows)
{
    Host::instance();
    arKardexRiali layout;
    layout.load();
    PrintRecorder rec(layout, kDetail, kFooter);
    layout.dataControl().setDataSource(std::make_shared<engine::RowTable>(kColumns, rows));
    layout.run();
    Printed p{rec.detail(), rec.footers()};
    layout.unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return p;
}

const QVariant N = com::null();

} // namespace

TEST(KardexRialiLayout, BalancesAveragesAndColours)
{
    const QString g = QStringLiteral("1.1011.101");
    const Printed p = print({
        row(g, "101", 10, 1000, "030105", 5, 600, 0, N),   // 15 / 1600, unit 120, average 106.67
        row(g, "101", 10, 1000, "030106", 0, N, 15, 1600), // 0 / 0: prints "0", average "0"
        row(g, "101", 10, 1000, "030107", 0, N, 2, 200),   // -2 / -200 held, prints "0", green
        row(g, "101", 10, 1000, "030108", 5, 500, 0, N),   // 3 / 300
        row(g, "101", 10, 1000, "030109", 1, 100, 0, N, kTemp), // red
    });
    ASSERT_EQ(p.detail.size(), 5u);
    struct Want {
        const char *mande, *rial, *mid, *unit;
        std::uint32_t colour;
    };
    // An issue has no unit price: the empty text that FormatNumberField shows as "0".
    const Want want[] = {{"15", "1,600", "106.666666666667", "120", ledger::kRowBlack},
                         {"0", "0", "0", "0", ledger::kRowBlack},
                         {"0", "0", "0", "0", ledger::kRowGreen},
                         {"3", "300", "100", "100", ledger::kRowBlack},
                         {"4", "400", "100", "100", ledger::kRowRed}};
    for (size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(i);
        const PrintedRow& r = p.detail[i];
        EXPECT_EQ(r.texts["fldRadif"], QString::number(i + 1));
        EXPECT_EQ(r.texts["txtMande"], QString::fromLatin1(want[i].mande));
        EXPECT_EQ(r.texts["fldMandeRiali"], QString::fromLatin1(want[i].rial));
        EXPECT_EQ(r.texts["fldMid"], QString::fromLatin1(want[i].mid));
        EXPECT_EQ(r.texts["fld_GheymateVahed"], QString::fromLatin1(want[i].unit));
        EXPECT_EQ(r.colour, want[i].colour);
    }
    EXPECT_EQ(p.detail[0].texts["txtDate"], QStringLiteral("03/01/05"));
    // Period totals: in 11, out 17, net -6 and the rial net.
    ASSERT_EQ(p.footers.size(), 1u);
    EXPECT_EQ(p.footers[0].texts["txtSumMande"], QStringLiteral("-6"));
    EXPECT_EQ(p.footers[0].texts["fldSumMandeRiali"], QStringLiteral("-600"));
}

TEST(KardexRialiLayout, EdgeCases)
{
    const QString g1 = QStringLiteral("1.1011.101"), g2 = QStringLiteral("2.1011.101");
    const Printed p = print({
        // Opening only: one row, "//", the opening balances, average "0", net "0".
        row(g1, "101", 7, 700, N, N, N, N, N),
        // Received equals issued: net 0 and net rial "0" though the rial sums differ.
        row(g1, "102", 0, 0, "030110", 4, 400, 0, N),
        row(g1, "102", 0, 0, "030111", 0, N, 4, 480),
        // A row that carries both quantities moves the balance by both, as the quantity ledger does.
        row(g1, "103", 10, 1000, "030112", 6, 600, 2, 200),
        // A new warehouse and type: the same item starts from its own opening balances.
        row(g2, "101", 3, 330, "030113", 0, N, 1, 110),
        // Half a thousandth goes to the even digit: 1 / 8 = 0.125, 0.0625 * 3 = ...
        row(g2, "104", 0, 0, "030114", 8, 1, 0, N),
        row(g2, "105", 0, 0, "030114", 2000, 1, 0, N),
    });
    ASSERT_EQ(p.detail.size(), 7u);
    EXPECT_EQ(p.detail[0].texts["fldRadif"], QStringLiteral("1"));
    EXPECT_EQ(p.detail[0].texts["txtDate"], QStringLiteral("//"));
    EXPECT_EQ(p.detail[0].texts["txtMande"], QStringLiteral("7"));
    EXPECT_EQ(p.detail[0].texts["fldMandeRiali"], QStringLiteral("700"));
    EXPECT_EQ(p.detail[0].texts["fldMid"], QStringLiteral("0"));
    EXPECT_EQ(p.footers[0].texts["txtSumMande"], QStringLiteral("0"));
    EXPECT_EQ(p.footers[0].texts["fldSumMandeRiali"], QStringLiteral("0"));
    EXPECT_EQ(p.detail[1].texts["fldRadif"], QStringLiteral("1")) << "numbering restarts per item";
    EXPECT_EQ(p.footers[1].texts["fldSumMandeRiali"], QStringLiteral("0"));
    EXPECT_EQ(p.detail[3].texts["txtMande"], QStringLiteral("14"));
    EXPECT_EQ(p.detail[3].texts["fldMandeRiali"], QStringLiteral("1,400"));
    EXPECT_EQ(p.detail[4].texts["txtMande"], QStringLiteral("2"));
    EXPECT_EQ(p.detail[4].texts["fldMandeRiali"], QStringLiteral("220"));
    EXPECT_EQ(p.detail[5].texts["fld_GheymateVahed"], QStringLiteral("0.125"));
    // 1 / 2000 = 0.0005: the half goes to the even digit, 0.
    EXPECT_EQ(p.detail[6].texts["fld_GheymateVahed"], QStringLiteral("0"));
}

// The item's net is the difference of its exact totals: quantities of millions with three
// decimals (Currency, as the database's numeric columns arrive) print the thousandths the rows
// add up to, not a double's rounding of them (0.887999999999977 and the like).
TEST(KardexRialiLayout, TheNetOfLargeQuantitiesIsExact)
{
    const QString g = QStringLiteral("1.1011.101");
    auto q = [](const char* text) { return QVariant::fromValue(*com::Currency::parse(QString::fromLatin1(text))); };
    const struct {
        const char *in1, *in2, *out, *net;
    } cases[] = {
        {"9999999.999", "9999999.999", "19999999.11", "0.888"},
        {"5000000.548", "0", "4999999.999", "0.549"},
        {"1234567.193", "7654321.001", "8888888", "0.194"},
        {"0.001", "0", "9999999.999", "-9999999.998"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.net);
        const Printed p = print({
            row(g, "101", 0, 0, "030105", q(c.in1), qlonglong(999999999999999LL), QVariant(), QVariant()),
            row(g, "101", 0, 0, "030106", q(c.in2), qlonglong(1), q(c.out), qlonglong(999999999999998LL)),
        });
        ASSERT_EQ(p.footers.size(), 1u);
        EXPECT_EQ(p.footers[0].texts["txtSumMande"], QString::fromLatin1(c.net));
        EXPECT_EQ(p.footers[0].texts["fldSumMandeRiali"], QStringLiteral("2"));
    }
}

TEST(KardexRialiLayout, UnitPriceRoundsHalvesToEven)
{
    EXPECT_EQ(ledger::UnitPrice(600, 5), 120);
    EXPECT_EQ(ledger::UnitPrice(1, 2000), 0);      // 0.0005
    EXPECT_EQ(ledger::UnitPrice(3, 2000), 0.002);  // 0.0015
    EXPECT_EQ(ledger::UnitPrice(10, 3), 3.333);
    EXPECT_EQ(ledger::UnitPrice(20, 3), 6.667);
}

TEST(KardexRialiLayout, AnEmptyResultSaysSoAndCloses)
{
    controls::ScopedSeam<controls::ScriptedMessageBox> box;
    Host::instance();
    arKardexRiali& layout = engine::Report::shared<arKardexRiali>();
    layout.dataControl().setDataSource(std::make_shared<engine::RowTable>(kColumns, std::vector<QVariantList>{}));
    layout.run();
    ASSERT_EQ(box->shown().size(), 1);
    EXPECT_EQ(box->shown()[0].request.prompt, QStringLiteral("گزارشي موجود نيست"));
    EXPECT_FALSE(layout.isLoaded());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// One item of 40,000 lines prints every line, numbered on past 32767.
TEST(KardexRialiLayout, AnItemOfFortyThousandLinesPrintsWhole)
{
    const QString g = QStringLiteral("1.1011.101");
    std::vector<QVariantList> rows(40000, row(g, "101", 10, 1000, "030105", 1, 100, 0, N));
    const Printed p = print(rows);
    ASSERT_EQ(p.detail.size(), 40000u);
    EXPECT_EQ(p.detail[32767].texts["fldRadif"], QStringLiteral("32768"));
    EXPECT_EQ(p.detail.back().texts["fldRadif"], QStringLiteral("40000"));
    ASSERT_EQ(p.footers.size(), 1u);
    EXPECT_EQ(p.footers[0].texts["txtSumMande"], QStringLiteral("40000"));
}
