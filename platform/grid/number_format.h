#pragma once
// The numeric column formats of the grid ("###,###", "#,#", "0.00", "#,##0.###"):
// digit placeholders 0 (always shown) and # (shown when significant), "," between
// placeholders for digit grouping, "." before the decimals, literal text before and after.
// Rounding is half away from zero on the decimal digits of the text, so "1234.5" in
// "###,###" gives "1,235" and a zero in "###,###" gives the empty text. A text that is not a
// number, or a format without digit placeholders, leaves the text as it is.

#include <QString>

namespace zt::grid {

// The display text of a cell text under a column format.
QString applyNumberFormat(const QString& text, const QString& format);

// A plain decimal number: optional sign, digits with optional "," grouping, optional "."
// and digits, or a number with an exponent. Surrounding blanks are ignored.
bool parseNumber(const QString& text, double* value = nullptr);

} // namespace zt::grid
