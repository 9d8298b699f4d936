#pragma once
// The runtime's Format (report fields, grid columns), with the semantics of the classic
// Visual Basic `Format` function for the formats that the layouts and grids use:
//
//   numbers      "#,###", "#,#", "#,###.##", "#.###", "0.###", "###,###", "#,##0", "0", "0.00",
//                "#%", up to four sections "positive;negative;zero;null", literal characters,
//                "\x" escapes and "quoted" literals, "," after the last digit placeholder
//                scaling by 1000
//   masks        "##/##/##" on a six-digit date text gives "02/01/15"
//   text         "@" (character or blank), "&" (character or nothing), "!" (fill from the left),
//                "<" lower case, ">" upper case, sections "text;null or empty"
//   date, time   "HH:mm", "hh:nn:ss", "yyyy/mm/dd", "AM/PM" on date and time values
//   named        "General Number", "Fixed", "Standard", "Percent", "Currency"
//
// The thousands separator is always "," and the decimal point always "." whatever the locale:
// the layouts rewrite these characters themselves where they want others.
//
// Numbers are formatted from their decimal digits: Currency values and integers exactly,
// doubles from their shortest 15-significant-digit decimal form (as the classic function does),
// numeric texts from their own digits. Rounding is half away from zero.
//
// Null and Empty give an empty text (a fourth "null" section, where present, is shown for Null).
// A text that is not a number is returned unchanged by a number format; a text made only of
// digits keeps its leading zeros under a pure digit mask (a format of digit placeholders and
// literals only), so "020115" with "##/##/##" gives "02/01/15".

#include <QString>
#include <QVariant>

#include <optional>

namespace zt::com {

// Format(value, format) of the host language; an empty format gives the value's CStr text.
QString formatValue(const QVariant& value, const QString& format);

// The number a text stands for under a number format: blanks around, an optional sign, digits
// grouped by "," in threes or plain, an optional "." and digits, an optional exponent
// ("1e3"); nullopt for any other text.
std::optional<double> numberOfText(const QString& text);

} // namespace zt::com
