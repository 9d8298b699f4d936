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

} // namespace zt::engine
