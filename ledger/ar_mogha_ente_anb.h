#pragma once
// The transfer reconciliation layouts of the general warehouse report ("MoghaEnteAnbars"):
// what a warehouse issued to other warehouses against what they recorded as received.
//
//   arMoghaEnteAnbTaf  detailed: per item, each issue beside the receipt that answers it, then
//                      the item's totals sent and received and their discrepancy
//   arMoghaEnteAnbKol  summary: one line per item and receiving warehouse with the totals and
//                      their discrepancy
//
// The discrepancy is sent minus received, computed exactly from the values (not re-read from
// printed texts), printed in the layout's number form, red when it is not zero and blue when
// it is. The dialog fills the period, the sending warehouse and the warehouse type.

#include "ledger/general_layout.h"
#include "platform/com/currency.h"

#include <optional>

namespace zt::ledger {

namespace mogha_text {
extern const QString DetailName;  // "گزارش تفصيلي انتقال بين انبارها"
extern const QString SummaryName; // "سرجمع انتقال بين انبارها"
} // namespace mogha_text

// Sent minus received, exactly; nullopt when a value is not a number.
std::optional<com::Currency> discrepancyOf(const QVariant& sent, const QVariant& received);

class arMoghaEnteAnbTaf : public GeneralLayout {
public:
    arMoghaEnteAnbTaf();
    void initialize() override;

private:
    void Detail_Format();
    void GroupFooter2_Format();
};

class arMoghaEnteAnbKol : public GeneralLayout {
public:
    arMoghaEnteAnbKol();
    void initialize() override;

private:
    void Detail_Format();
};

// The discrepancy into `field`: its value, the number form with "/", its colour.
void showDiscrepancy(engine::Control& field, const QVariant& sent, const QVariant& received);

} // namespace zt::ledger
