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
    auto refill = [c](DataCombo* item) {
        const QString held = item->BoundText();
        c.rebind(item, c.itemSource(c.fromGroup ? c.fromGroup->BoundText() : QString(),
                                    c.toGroup ? c.toGroup->BoundText() : QString()));
        // The entry chosen before stays chosen when the new list still has it.
        if (!held.isEmpty())
            item->setBoundText(held);
    };
    const bool refills = c.rebind && c.itemSource;
    if (c.fromGroup && c.toGroup)
        core::LinkRangeCombos(c.fromGroup, c.toGroup);
    core::LinkRangeCombos(c.fromItem, c.toItem, refills ? std::function<void()>([refill, c] { refill(c.toItem); }) : std::function<void()>());
    if (c.repairToItem)
        QObject::connect(c.toItem, &DataCombo::lostFocus, owner, [c] {
            // Typed text that names no item takes the from-item, when the to-list holds it;
            // otherwise the box empties: it never shows an item it would not send.
            if (!c.toItem->Text().isEmpty() && !isNumeric(c.toItem->BoundText())) {
                c.toItem->setBoundText(QString());
                core::CopyRangeEntry(c.fromItem, c.toItem);
            }
        });
    if (refills) {
        for (DataCombo* item : {c.fromItem, c.toItem})
            QObject::connect(item, &DataCombo::gotFocus, owner, [refill, item] { refill(item); });
    }
}

ItemRangeCodes ReadItemRanges(controls::DataCombo* fromGroup, controls::DataCombo* toGroup, controls::DataCombo* fromItem,
                              controls::DataCombo* toItem, core::Unlisted unlisted)
{
    auto read = [unlisted](controls::DataCombo* combo, const char* field) {
        return combo ? core::rangeCode(combo, QString::fromUtf8(field), unlisted).value_or(QString()) : QString();
    };
    ItemRangeCodes r;
    r.fromGroup = read(fromGroup, "از گروه كالا");
    r.toGroup = read(toGroup, "تا گروه كالا");
    r.fromItem = read(fromItem, "از كالا");
    r.toItem = read(toItem, "تا كالا");
    return r;
}

} // namespace zt::ledger
