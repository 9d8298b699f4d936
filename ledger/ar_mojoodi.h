#pragma once
// The stock layouts of the general warehouse report:
//
//   arMojoodi        the item stock list ("MojoodieKala"): per item its code, name, unit and
//                    stock at the end of the period
//   arMojoodiAVBSN   the stock movement summary ("MojoodiAVBSN"): per item the stock before the
//                    period, received, returns from distribution, issued and final stock, with
//                    grand totals under their columns (A4)
//
// Both print their quantities in the shared number form with "/" for the decimal point, rows
// and totals alike. The dialog fills the period, the warehouse and the warehouse type.

#include "ledger/general_layout.h"

namespace zt::ledger {

namespace mojoodi_text {
extern const QString StockName;    // "موجودي نهايي"
extern const QString MovementName; // "وضعيت عملكرد (ورودي, خروجي, موجودي )" ending in a zero-width non-joiner
} // namespace mojoodi_text

class arMojoodi : public GeneralLayout {
public:
    arMojoodi();
    void initialize() override;
    void activate() override;
};

class arMojoodiAVBSN : public GeneralLayout {
public:
    arMojoodiAVBSN();
    void initialize() override;
    void activate() override;
};

} // namespace zt::ledger
