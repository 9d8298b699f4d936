/*
 * Turns a loosely typed database value into a number, so that callers can compare codes without
 * caring how the column is stored.
 */
#include "documents/forms_common.h"

#include "platform/com/currency.h"

namespace zt::documents::forms {

double leadingNumber(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return 0;
    switch (value.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Double: case QMetaType::Float:
    case QMetaType::Bool:
        return value.toDouble();
    default:
        break;
    }
    // Currency is a custom type whose id is known at run time, so it cannot be a case label above.
    if (value.typeId() == qMetaTypeId<com::Currency>())
        return value.value<com::Currency>().toDouble();
    const QString t = value.toString();
    int i = 0;
    while (i < t.size() && (t[i] == QLatin1Char(' ') || t[i] == QLatin1Char('\t')))
        ++i;
    const int start = i;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        ++i;
    bool point = false;
    // Only ASCII digits count, so Persian digits end the number. "12.5.3" gives 12.5, and a lone
    // "-" fails to convert and gives 0.
    while (i < t.size() && ((t[i].isDigit() && t[i].unicode() < 128) || (!point && t[i] == QLatin1Char('.')))) {
        if (t[i] == QLatin1Char('.'))
            point = true;
        ++i;
    }
    bool ok = false;
    const double d = t.mid(start, i - start).toDouble(&ok);
    return ok ? d : 0;
}

} // namespace zt::documents::forms
