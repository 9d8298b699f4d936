#pragma once
// arKardexRiali: the item ledger in quantity and rial ("كاردكس مقداري/ريالي كالا"). Per
// warehouse and warehouse type (group "anbarnoeanbar") and per item (group "KalaCode"): the
// opening quantity and rial value, each document row of the period with its received and
// issued quantity and rial value, the running quantity and rial balances, the average price
// of the stock and the unit price of each receipt, and the item's totals of the period. The
// balances are the layout's own: the query (KardexRialiSql) delivers the opening balances and
// the rows. Printed on a fan-fold sheet of 20400 x 15874 twips.
//
// Every row moves both balances by received less issued (quantity and rial), as the
// quantity ledger does, so the two ledgers agree on the same rows. A balance at or below
// zero prints "0" for both balances and the average, and a negative one colours the row
// green; rows of temporary documents print red. An empty result shows "گزارشي موجود نيست"
// and the layout closes.

#include "core/conventions.h"
#include "platform/com/currency.h"
#include "platform/engine/report.h"
#include "platform/runtime/vb_runtime.h"

#include <QString>

namespace zt::ledger {

// value / quantity rounded to three decimals, a half going to the even digit.
double UnitPrice(double value, double quantity);

class arKardexRiali : public engine::Report {
public:
    arKardexRiali();

    void initialize() override;
    void activate() override;
    void toolbarClick(engine::Tool& tool) override;

    com::Currency balance() const { return curMande; }
    double rialBalance() const { return dblMandeRiali; }

private:
    void ReportHeader_Format();
    void GroupHeader1_Format();
    void Detail_Format();
    void GroupFooter1_Format();
    void SetKardexDataFields();

    core::GroupRowCounter intRadif;
    com::Currency curMande;
    double dblMandeRiali = 0;
    bool blnLoadBefore = true;
};

} // namespace zt::ledger
