#pragma once
// The item-group and item range combos of the ledger dialogs: leaving a from-combo with a
// value copies it into an empty to-combo; leaving the to-item combo with typed text that names
// no item takes the from-item's value; entering an item combo binds its list again, to the
// items of one group when both group bounds name the same group.

#include "core/dialog_services.h"
#include "core/report_dialog.h"

#include <functional>

namespace zt::controls {
class DataCombo;
}

namespace zt::ledger {

struct ItemRangeCombos {
    controls::DataCombo* fromGroup = nullptr; // may be null: no group range
    controls::DataCombo* toGroup = nullptr;
    controls::DataCombo* fromItem = nullptr;
    controls::DataCombo* toItem = nullptr;
    bool repairToItem = true;                 // the to-item takes the from-item's value on bad text
    // Binds an item combo to a row source (called when an item combo gains the focus); empty:
    // the list is not bound again.
    std::function<void(controls::DataCombo*, const QString& rowSource)> rebind;
    // The row source of the item list for the group bounds.
    std::function<QString(const QString& fromGroup, const QString& toGroup)> itemSource;
};

// Connects the focus handlers of the combos. The from-to copies are core::LinkRangeCombos:
// only an entry the to-list holds (bound again first) is copied.
void WireItemRanges(QObject* owner, const ItemRangeCombos& combos);

// The codes the combos send, as plain digits; "" for no bound (an empty combo, or unlisted
// text where the dialog reads it as no filter). Unlisted text is read as `unlisted` says;
// every refusal names its box ("از گروه كالا", "تا گروه كالا", "از كالا", "تا كالا").
struct ItemRangeCodes {
    QString fromGroup, toGroup, fromItem, toItem;
};
ItemRangeCodes ReadItemRanges(controls::DataCombo* fromGroup, controls::DataCombo* toGroup, controls::DataCombo* fromItem,
                              controls::DataCombo* toItem, core::Unlisted unlisted);

} // namespace zt::ledger
