#pragma once
// What both stock summary dialogs ask of a data combo before its value reaches a query.

#include "platform/controls/data_combo.h"

#include <QString>

namespace zt::summary {

// The bound value of the listed entry the combo shows, or empty (quietly: for choosing a list,
// not for a query, which reads its combos through core::listedKey).
inline QString shownEntryKey(const controls::DataCombo* c)
{
    if (c->Text().trimmed().isEmpty() || !c->MatchedWithList())
        return {};
    return c->BoundText().trimmed();
}

// The host language's IsNumeric for a combo's bound text.
inline bool isNumericText(const QString& text)
{
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok;
}

} // namespace zt::summary
