// arKardexNew's arithmetic over small in-test results: running balances per item, the
// colours of temporary and negative rows, the opening-only row, numbering per item, the
// item totals and the empty result.

#include "core/report_dialog.h"
#include "ledger/kardex_layout.h"
#include "platform/com/variant.h"
#include "platform/controls/message_box.h"
#include "tests/documents/support.h"
#include "tests/ledger/ledger_support.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace zt;
using namespace zt::test;
using ledger::arKardexNew;

namespace {

// Feeds hand-built rows to arKardexNew and compares the texts and colours recorded from the
// printed rows. print() loads a layout, attaches the recorder, sets the rows as data source, runs,
// copies the records out and unloads, so the first two tests state only rows and expected results.
// The last test uses the shared layout instead, because it checks the message box and that the
// shared instance is gone afterwards.
const QString kFinal = QStringLiteral("نهائي");
const QString kTemp = QStringLiteral("موقت");
const QStringList kDetail = {"txtMande", "fldRadif", "txtDate", "txtVarede", "txtSadere"};
const QStringList kFooter = {"txtSumMande", "txtSumVarede", "txtSumSadere"};

struct Printed {
    std::vector<PrintedRow> detail, footers;
};

Printed print(const std::vector<QVariantList>& rows)
{
    Host::instance(); // the report manager's shared state (system object, title)
    arKardexNew layout;
    layout.load();
    PrintRecorder rec(layout, kDetail, kFooter);
    layout.dataControl().setDataSource(std::make_shared<engine::RowTable>(kKardexColumns, rows));
    layout.run();
    // Printed holds its own vectors, filled before unload(), so the results outlive both recorder
    // and layout.
    Printed p{rec.detail(), rec.footers()};
    layout.unload();
    // No event loop runs between tests, so any deferred delete left by the unload is carried out
    // here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return p;
}

} // namespace

TEST(KardexLayout, RunningBalanceColoursAndTotals)
{
    const QString g = QStringLiteral("1.1011.101");
    // The opening 10 is repeated on every row but counts once: 10 + 5 = 15, 15 - 20 = -5, and so
    // on down to 5 - 5 = 0.
    const Printed p = print({
        kardexRow(g, "10001", 10, "030105", 5, 0, kFinal),   // 15
        kardexRow(g, "10001", 10, "030106", 0, 20, kFinal),  // -5 green
        kardexRow(g, "10001", 10, "030107", 0, 1, kTemp),    // -6 temporary: red
        kardexRow(g, "10001", 10, "030108", 11, 0, kFinal),  // 5 black
        kardexRow(g, "10001", 10, "030109", 0, 5, kFinal),   // 0 black
    });
    ASSERT_EQ(p.detail.size(), 5u);
    // The third row is both negative and temporary and must be red, so status outranks sign. Zero
    // stays black: green needs a balance below zero.
    const struct {
        const char* mande;
        std::uint32_t colour;
    } want[] = {{"15", ledger::kRowBlack}, {"-5", ledger::kRowGreen}, {"-6", ledger::kRowRed},
                {"5", ledger::kRowBlack},  {"0", ledger::kRowBlack}};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(p.detail[i].texts["txtMande"], QString::fromLatin1(want[i].mande));
        EXPECT_EQ(p.detail[i].colour, want[i].colour);
        EXPECT_EQ(p.detail[i].texts["fldRadif"], QString::number(i + 1));
    }
    EXPECT_EQ(p.detail[0].texts["txtDate"], QStringLiteral("03/01/05"));
    ASSERT_EQ(p.footers.size(), 1u);
    EXPECT_EQ(p.footers[0].texts["txtSumVarede"], QStringLiteral("16"));
    EXPECT_EQ(p.footers[0].texts["txtSumSadere"], QStringLiteral("26"));
    // The net includes the opening, 10 + 16 - 26 = 0, and the temporary issue of 1 is part of the
    // 26.
    EXPECT_EQ(p.footers[0].texts["txtSumMande"], QStringLiteral("0"));
}

TEST(KardexLayout, OpeningOnlyRowsFractionsAndNumberingPerItem)
{
    const QString g1 = QStringLiteral("1.1011.101"), g2 = QStringLiteral("2.1011.101");
    const Printed p = print({
        kardexRow(g1, "10001", 2.5, "030105", 0, 1, kFinal),            // 1.5
        kardexRow(g1, "10001", 2.5, "030106", com::null(), 0.5, kFinal), // 1
        kardexRow(g1, "10002", 7, com::null(), com::null(), com::null(), com::null()), // opening only
        kardexRow(g2, "10001", -3, "030110", 4, 0, kFinal),             // a new warehouse: its own opening
    });
    // A null received counts as zero, 1.5 + 0 - 0.5 = 1, and a null date leaves only the
    // separators.
    ASSERT_EQ(p.detail.size(), 4u);
    EXPECT_EQ(p.detail[0].texts["txtMande"], QStringLiteral("1.5"));
    EXPECT_EQ(p.detail[1].texts["txtMande"], QStringLiteral("1"));
    EXPECT_EQ(p.detail[1].texts["fldRadif"], QStringLiteral("2"));
    EXPECT_EQ(p.detail[2].texts["fldRadif"], QStringLiteral("1"));
    EXPECT_EQ(p.detail[2].texts["txtDate"], QStringLiteral("//"));
    EXPECT_EQ(p.detail[2].texts["txtMande"], QStringLiteral("7"));
    EXPECT_EQ(p.detail[3].texts["fldRadif"], QStringLiteral("1"));
    EXPECT_EQ(p.detail[3].texts["txtMande"], QStringLiteral("1"));
    // A footer closes each group and item pair, so item 10001 gets one per warehouse. Index 1
    // belongs to 10002.
    ASSERT_EQ(p.footers.size(), 3u);
    EXPECT_EQ(p.footers[1].texts["txtSumMande"], QStringLiteral("7"));
}

TEST(KardexLayout, AnEmptyResultSaysSoAndCloses)
{
    Host::instance();
    controls::ScopedSeam<controls::ScriptedMessageBox> box;
    arKardexNew& layout = engine::Report::shared<arKardexNew>();
    layout.dataControl().setDataSource(std::make_shared<engine::RowTable>(kKardexColumns));
    layout.run();
    ASSERT_EQ(box->shown().size(), 1);
    EXPECT_EQ(box->shown()[0].request.prompt, core::frame_text::NoReport);
    EXPECT_EQ(box->shown()[0].request.flags, 0);
    // The empty run unloads the shared layout by itself, so the reference above is not used again.
    EXPECT_EQ(engine::Report::sharedIfLoaded<arKardexNew>(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
