#pragma once
// ARpt_HazineHaml: the freight cost report ("گزارش هزينه حمل كالاها"). Per warehouse (group on
// its name, "Dsc") and warehouse type (group on its name, "noeanbar"): each receipt row that
// sp_ViewHazineHaml returns with its document number, item, quantity received and freight
// cost, and the type's totals of quantity and cost. Quantities and costs print as they come.
// The title block prints on the first page only. An empty result shows "گزارشي موجود نيست"
// and the layout closes.

#include "platform/engine/report.h"

namespace zt::ledger {

class ARpt_HazineHaml : public engine::Report {
public:
    ARpt_HazineHaml();

    void initialize() override;
    void activate() override;
    void toolbarClick(engine::Tool& tool) override;

private:
    void ReportHeader_Format();
};

} // namespace zt::ledger
