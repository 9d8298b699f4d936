#pragma once
// How the engine turns a value into the text a field shows. Every field's output format goes
// through formatFieldValue, which applies the VB Format rules (format/vbformat.h).

#include <QString>
#include <QVariant>

#include <optional>

namespace zt::engine {

// The value's plain text: numbers with "." as decimal point, Currency as its decimal text,
// Null and Empty as an empty text.
QString plainText(const QVariant& v);

// The value as a number: numbers as they are, Currency exactly, a text by its leading decimal
// number; nullopt for Null, Empty and texts that hold no number.
std::optional<double> numberOf(const QVariant& v);

// The shown text of a value under a field's output format (empty format: plainText).
QString formatFieldValue(const QVariant& v, const QString& format);

// Whether the text is a negative number as the formats write one: a minus, then digits (Latin,
// Persian or Arabic-Indic) with "," grouping and "." or "/" as decimal point. A field of a
// right-to-left layout prints such a text left to right, so the minus stands at the left of
// the digits on every page, in the PDF and in every export, whatever the number's length
// (laid out right to left, "-15" read "15-" beside "-3,750,000" on the same line).
bool isNegativeNumberText(const QString& text);

} // namespace zt::engine
