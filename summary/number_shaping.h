#pragma once
// Number shaping of the stock summary layouts, in two steps. A section's Format handler
// writes each number field through FormatNumberField ("#,#", "0.###" or "#,#.###"); its
// BeforePrint handler then reads the two check boxes of the dialog that belongs to the
// layout, at that moment: chkEslash 1 turns every "." into "/", ChkSep 0 removes every ",".
// A check-box value other than 0 or 1 changes nothing.
//
// The layouts never load a dialog to read it: with the dialog closed the design defaults
// (both ticked) hold. Each dialog supplies its reader (ShapingChecksSource).

#include "platform/engine/report.h"

#include <initializer_list>

namespace zt::summary {

struct ShapingChecks {
    int eslash = 1; // chkEslash.Value
    int sep = 1;    // ChkSep.Value
};
using ShapingChecksSource = ShapingChecks (*)();

// The text reshaped by the two check-box values.
QString shapeNumberText(QString text, const ShapingChecks& checks);

// Format step: FormatNumberField(field, False, False) on each field, in the order given.
void formatNumbers(engine::Report& rpt, std::initializer_list<const char*> fields);
// BeforePrint step: the checks read once, then every field's text reshaped.
void shapeNumbers(engine::Report& rpt, ShapingChecksSource source, std::initializer_list<const char*> fields);

// The quantity stock summary dialog's check boxes (ffRsarjam), or the defaults when it is
// not open.
ShapingChecks quantityDialogChecks();
// The same of the rial stock summary dialog (ffRsarjamRiali).
ShapingChecks rialDialogChecks();

} // namespace zt::summary
