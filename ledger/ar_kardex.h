#pragma once
// arKardex, the item ledger of the general warehouse report ("Kardex"): per item a line with
// its code, name, unit and stock before the period, one line per document row of the period
// (row number, date, number, document kind, received, issued, party, balance after the row)
// and the item's totals: received, issued and their difference, the net movement.
//
// The balance, the stock before the period and the order of the rows come from _spr_Cardex.
// Every quantity, the stock before the period included, prints in the shared number form with
// "/" for the decimal point.

#include "ledger/general_layout.h"

namespace zt::ledger {

namespace kardex_text {
extern const QString Name; // "كاردكس كالا"
} // namespace kardex_text

class arKardex : public GeneralLayout {
public:
    arKardex();
    void initialize() override;
    void activate() override;

private:
    void SetKardexDataFields();
    void GroupFooter1_Format();
};

} // namespace zt::ledger
