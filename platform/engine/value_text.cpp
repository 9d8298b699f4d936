/*
 * Turns variant values into field text and back into numbers, and recognises negative numbers in
 * finished text. Both converters deal with Null, missing and Currency values before they switch on
 * the meta type. A field without a format takes the plain text; otherwise formatValue does the
 * work.
 */
#include "platform/engine/value_text.h"

#include "platform/com/variant.h"
#include "platform/engine/format/vbformat.h"


#include <cmath>


namespace zt::engine {

QString plainText(const QVariant& v)
{
    if (!v.isValid() || com::isNull(v) || com::isMissing(v))
        return {};
    if (com::isCurrency(v))
        return v.value<com::Currency>().toString();
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        double d = v.toDouble();
        // The bound keeps the cast to qint64 in range, and going through the integer prints -0.0
        // as 0. NaN and infinities fail the test and take the general form below.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return v.toString();
    }
}

std::optional<double> numberOf(const QVariant& v)
{
    if (!v.isValid() || com::isNull(v) || com::isMissing(v))
        return std::nullopt;
    if (com::isCurrency(v))
        return v.value<com::Currency>().toDouble();
    switch (v.metaType().id()) {
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        const QString s = v.toString().trimmed();
        qsizetype i = 0;
        if (i < s.size() && (s[i] == u'-' || s[i] == u'+'))
            ++i;
        qsizetype digits = 0;
        while (i < s.size() && (s[i].isDigit() || s[i] == u'.')) {
            if (s[i].isDigit())
                ++digits;
            ++i;
        }
        if (!digits)
            return std::nullopt;
        bool ok = false;
        double d = s.left(i).toDouble(&ok);
        return ok ? std::optional<double>(d) : std::nullopt;
    }
    default: {
        bool ok = false;
        double d = v.toDouble(&ok);
        return ok ? std::optional<double>(d) : std::nullopt;
    }
    }
}

QString formatFieldValue(const QVariant& v, const QString& format)
{
    if (format.isEmpty())
        return plainText(v);
    return formatValue(v, format);
}

bool isNegativeNumberText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.size() < 2 || t[0] != u'-')
        return false;
    bool digit = false;
    for (qsizetype i = 1; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.isDigit())
            digit = true;
        else if (c != u',' && c != u'.' && c != u'/')
            return false;
    }
    // A digit must follow the minus directly: "-3/5" passes, "-.5" does not.
    return digit && t[1].isDigit();
}

} // namespace zt::engine
