#include "platform/engine/value_text.h"

#include "platform/com/variant.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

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

#ifndef ZT_HAVE_VBFORMAT
namespace {

// Numeric pictures made of '#', '0', ',' and '.': digits, grouping, decimals.
QString formatNumber(double d, const QString& f)
{
    const qsizetype dot = f.indexOf(u'.');
    const QString intPart = dot < 0 ? f : f.left(dot);
    const QString fracPart = dot < 0 ? QString() : f.mid(dot + 1);
    const bool group = intPart.contains(u',');
    const int minInt = int(intPart.count(u'0'));
    const int maxFrac = int(fracPart.count(u'0') + fracPart.count(u'#'));
    const int minFrac = int(fracPart.count(u'0'));
    QString s = QString::number(std::fabs(d), 'f', maxFrac);
    QString ip = s, fp;
    if (maxFrac > 0) {
        ip = s.section(u'.', 0, 0);
        fp = s.section(u'.', 1);
        while (fp.size() > minFrac && fp.endsWith(u'0'))
            fp.chop(1);
    }
    if (ip == u"0" && minInt == 0)
        ip.clear();
    while (ip.size() < minInt)
        ip.prepend(u'0');
    if (group && ip.size() > 3) {
        for (qsizetype i = ip.size() - 3; i > 0; i -= 3)
            ip.insert(i, u',');
    }
    QString out = ip;
    if (!fp.isEmpty() || (dot >= 0 && minFrac > 0))
        out += u'.' + fp;
    const bool negative = d < 0 && !out.isEmpty() && out.contains(QRegularExpression(QStringLiteral("[1-9]")));
    return negative ? u'-' + out : out;
}

// A picture of '#' placeholders with literal characters between ("##/##/##"): the value's
// characters fill the placeholders from the right.
QString formatPicture(const QString& text, const QString& f)
{
    QString out;
    qsizetype ti = text.size() - 1;
    for (qsizetype i = f.size() - 1; i >= 0; --i) {
        if (f[i] == u'#') {
            if (ti >= 0)
                out.prepend(text[ti--]);
        } else if (ti >= 0) {
            out.prepend(f[i]);
        }
    }
    if (ti >= 0)
        out.prepend(text.left(ti + 1));
    return out;
}

} // namespace
#endif

QString formatFieldValue(const QVariant& v, const QString& format)
{
    if (format.isEmpty())
        return plainText(v);
    if (!v.isValid() || com::isNull(v))
        return {};
#ifdef ZT_HAVE_VBFORMAT
    return formatValue(v, format);
#else
    const bool numericPicture = !format.contains(QRegularExpression(QStringLiteral("[^#0,.]")));
    const bool isNumber = v.metaType().id() != QMetaType::QString || numberOf(v).has_value();
    if (numericPicture && isNumber) {
        if (auto d = numberOf(v))
            return formatNumber(*d, format);
        return plainText(v);
    }
    if (v.metaType().id() == QMetaType::QDate || v.metaType().id() == QMetaType::QDateTime)
        return QLocale::c().toString(v.toDateTime(), format);
    return formatPicture(plainText(v), format);
#endif
}

} // namespace zt::engine
