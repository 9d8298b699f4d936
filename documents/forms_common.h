#pragma once
// Small helpers shared by the single-document forms.

#include <QString>
#include <QVariant>

namespace zt::documents::forms {

// The leading decimal number of a value as the forms read codes and statuses: a number as it
// is, a text by its leading digits (blanks first skipped, an optional sign and one decimal
// point); 0 when there is none. Null and empty give 0.
double leadingNumber(const QVariant& value);

} // namespace zt::documents::forms
