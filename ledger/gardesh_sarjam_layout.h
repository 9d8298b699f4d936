#pragma once
// arGardesh_SarJam: the turnover summary of the three fixed warehouses ("گزارش گردش اقلام
// انبارها    سرجمع"), a cross-tab. Every item prints on two lines, quantities over rial
// values: the opening, received, issued and closing stock of each of the three warehouses,
// and the closing stock of the three together (the layout's own sum; an empty value adds 0).
// Values print as the procedure returns them, unformatted. Fan-fold paper (code 39).
//
// frmGardeshAghlamSar gives the data control the recordset of spr_GardeshRiali_Sarjam and sets
// lblFDate and lblTDate.

#include "platform/engine/report.h"

namespace zt::ledger {

class arGardesh_SarJam : public engine::Report {
public:
    arGardesh_SarJam();

    void initialize() override;
    void toolbarClick(engine::Tool& tool) override;

    // The bound column of each detail field, quantities then rial values, right to left.
    static const std::vector<std::pair<QString, QString>>& BoundFields();

private:
    void Detail_Format();
};

} // namespace zt::ledger
