#pragma once
// The documents tests' part of the sample-database host (tests/support/host/report_host.h):
// arResid's row shape and columns, and the rendered documents one by one.

#include "documents/resid_layout.h"
#include "tests/support/host/report_host.h"

namespace zt::test {

// The one row shape of the row procedures (spr_ResidOrHavaleh_3 and _New): the columns arResid
// binds, in order.
extern const QStringList kResidRowShape;

// Page positions (twips from the page's left edge) of three of arResid's detail columns (row
// number, weight, quantity): the margin, the column and the field's inset.
constexpr double kResidRowNumberColumn = 720 + 10800 - 700 + 40;
constexpr double kResidWeightColumn = 720 + 1400 + 40;
constexpr double kResidQuantityColumn = 720 + 40;

// A Currency value from its decimal text ("7", "1.101").
QVariant cur(const char* text);

// The shared arResid, loaded (nullptr when it is not).
documents::arResid* loadedResid();
// Unloads the shared arResid when it is loaded (its end runs: print-log clean-up).
void unloadResid();

// The texts of a rendered document, one list per printed document (split at each title
// block's logo), in page order, top to bottom, right to left.
std::vector<QStringList> documentTexts(const engine::Document& doc);

} // namespace zt::test
