#pragma once
// The item identity-card layouts, fed by frmRptKartShenasaee:
//
//   RptKartShenasaeeKala  the cards grouped by item code in the query's order, with the
//                         remaining quantity of each card while the dialog lists received cards
//                         with stock
//   Rpt_KartShenasaee     one card per detail band: the card number framed at the top, the
//                         item, batch and expiry dates below (the usual print: "گزارش به تفكيك
//                         كالا" unticked)

#include "platform/engine/report.h"

#include <functional>

namespace zt::stocktaking {

class RptKartShenasaeeKala : public engine::Report {
public:
    RptKartShenasaeeKala();
    void reportStart() override;
    void toolbarClick(engine::Tool& tool) override;

    // Asks whether the remaining quantity is computed (the dialog's optMojodi); the dialog
    // installs it when it feeds the layout.
    std::function<bool()> remainingWanted;

private:
    void Detail_Format();
};

class Rpt_KartShenasaee : public engine::Report {
public:
    Rpt_KartShenasaee();
    void reportStart() override;
    void toolbarClick(engine::Tool& tool) override;
};

} // namespace zt::stocktaking
