#pragma once
// arSarjam_Last_Nerkh: the stock valued at the last rate (" گزارش آخرين مقدار و آخرين نرخ").
// One line per item: its stock at the date, its last rate and the value stock x rate, which
// the layout computes; the grand total of the values after the last line. The result has no
// "SanadSN" column, so the headings print once at the top and the total once at the end.
//
// frmSarjam_Last_Nerkh gives the data control the procedure's recordset and sets lblTDate,
// txtAnbar and txtNoeAnbar. The total and the row numbers start afresh with each run.

#include "core/conventions.h"
#include "platform/engine/report.h"

namespace zt::ledger {

class arSarjam_Last_Nerkh : public engine::Report {
public:
    arSarjam_Last_Nerkh();

    void initialize() override;
    void toolbarClick(engine::Tool& tool) override;

    double total() const { return dblSumGheymat; }

private:
    void Detail_Format();
    void GroupFooter1_Format();

    core::GroupRowCounter intRadif;
    double dblSumGheymat = 0;
};

} // namespace zt::ledger
