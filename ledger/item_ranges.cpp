#include "ledger/item_ranges.h"

#include "core/conventions.h"

#include "platform/controls/data_combo.h"
#include "platform/runtime/vb_runtime.h"

#include <QRegularExpression>

namespace zt::ledger {

namespace {

// A bound value that reads as a number (what an item's code is).
bool isNumeric(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)\\s*$"));
    return number.match(text).hasMatch();
}

} // namespace

void WireItemRanges(QObject* owner, const ItemRangeCombos& c)
{
    using controls::DataCombo;
    if (c.fromGroup && c.toGroup)
        core::LinkRangeCombos(c.fromGroup, c.toGroup);
    core::LinkRangeCombos(c.fromItem, c.toItem);
    if (c.repairToItem)
        QObject::connect(c.toItem, &DataCombo::lostFocus, owner, [c] {
            if (!c.toItem->Text().isEmpty() && !isNumeric(c.toItem->BoundText()))
                c.toItem->setBoundText(c.fromItem->BoundText());
        });
    if (c.rebind && c.itemSource) {
        for (DataCombo* item : {c.fromItem, c.toItem})
            QObject::connect(item, &DataCombo::gotFocus, owner, [c, item] {
                const QString held = item->BoundText();
                c.rebind(item, c.itemSource(c.fromGroup ? c.fromGroup->BoundText() : QString(),
                                            c.toGroup ? c.toGroup->BoundText() : QString()));
                // The entry chosen before stays chosen when the new list still has it.
                if (!held.isEmpty())
                    item->setBoundText(held);
            });
    }
}

} // namespace zt::ledger
