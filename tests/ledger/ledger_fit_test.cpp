// Every text of the ledger layouts fits its box when printed on the sample data.

#include "ledger/kardex_layout.h"
#include "ledger/kardex_query.h"
#include "tests/documents/support.h"
#include "tests/support/fit_check.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace zt;
using namespace zt::test;

// The filter names eight warehouses and four types by key, so that the layout meets long and short
// texts from the whole sample.
TEST(LedgerFit, QuantityLedgerOfEveryWarehouseAndType)
{
    Host& h = Host::instance();
    // With an anchor of 14030315, mid(2, 2) gives "03", and the period runs from 030101 to 031229.
    const QString year = qEnvironmentVariable("ZT_PGANCHOR").mid(2, 2);
    ledger::KardexFilter f;
    f.warehouseKeys = QStringLiteral(" 1.101 , 2.101 , 3.101 , 4.101 , 5.101 , 6.101 , 7.101 , 8.101");
    f.warehouseTypeKeys = QStringLiteral(" 1.101 , 2.101 , 3.101 , 5.101");
    f.fromDate = year + QStringLiteral("0101");
    f.toDate = year + QStringLiteral("1229");
    ledger::arKardexNew& layout = engine::Report::shared<ledger::arKardexNew>();
    layout.dataControl().setConnection(&h.reportConnection());
    layout.dataControl().setSource(ledger::KardexNewSql(f));
    layout.run();
    // A report with few or no rows would pass the fit check without proving much, hence the demand
    // for at least four pages.
    EXPECT_GT(layout.pages().pages.size(), 3u);
    const QStringList problems = fitProblems(layout.pages(), layout, QStringLiteral("arKardexNew"));
    layout.unload();
    // Qt carries out deleteLater when control returns to an event loop, and this test body runs
    // none, so the deferred deletes are sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}
