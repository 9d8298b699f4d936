#pragma once
// arTypeOfNerkh: the rate types report (" گزارش انواع نرخ"), one row per item with its
// lowest, highest and average receipt rate, the last rate and the deviation as a rate and in
// percent, as spr_TypeOfNerkh4 returns them; rows numbered within the group "SanadSN".
// Landscape, 16470 twips of print width. frmTypeOfNerkh sets the period and the names of the
// warehouses and types, feeds the data control a recordset, runs and shows it.
//
// The group footer prints the caption "جمع كل       ريال" and no total: the report has no
// rial column that a total could add up, so fldSumGheymat stays empty.

#include "core/conventions.h"
#include "platform/engine/report.h"

namespace zt::ledger {

class arTypeOfNerkh : public engine::Report {
public:
    arTypeOfNerkh();

    void initialize() override;
    void toolbarClick(engine::Tool& tool) override;

private:
    void Detail_Format();

    core::GroupRowCounter intRadif;
};

} // namespace zt::ledger
