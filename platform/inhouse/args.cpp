/*
 * Converts loosely typed call arguments to C++ values: missing, unset and Null arguments give
 * empty text, zero or false, while a date must be a real date value and an unreadable number
 * raises a com::Error through fail.
 */
#include "platform/inhouse/args.h"

#include <QDateTime>
#include <QWidget>

namespace zt::inhouse::args {

bool absent(const QVariant& v) { return com::isEmpty(v) || com::isMissing(v); }

QString text(const QVariant& v)
{
    if (absent(v) || com::isNull(v))
        return {};
    if (com::isCurrency(v))
        return v.value<com::Currency>().toString();
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 reads as "0.3".
    if (v.metaType().id() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

long number(const QVariant& v, const QString& source, const QString& what)
{
    if (absent(v) || com::isNull(v))
        return 0;
    if (com::isCurrency(v))
        return long(v.value<com::Currency>().wholePart());
    bool ok = false;
    const long n = v.toString().trimmed().toLong(&ok);
    if (!ok) {
        // Reached by fractions and booleans: "3.7" is cut to 3, and true, whose text is not a
        // number, gives 1.
        const double d = v.toDouble(&ok);
        if (ok)
            return long(d);
        fail(com::Error::TypeMismatch, source, QStringLiteral("مقدار %1 عدد نيست").arg(what));
    }
    return n;
}

bool boolean(const QVariant& v)
{
    if (absent(v) || com::isNull(v))
        return false;
    if (v.metaType().id() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        bool ok = false;
        const long n = s.toLong(&ok);
        // Text other than "true" has to be a nonzero whole number to count as true, so "1.5" and
        // "yes" are false.
        return ok && n != 0;
    }
    return v.toBool();
}

QDate date(const QVariant& v, const QString& source)
{
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    fail(com::Error::TypeMismatch, source, QStringLiteral("مقدار داده شده تاريخ نيست"));
}

QObject* object(const QVariant& v)
{
    if (!v.isValid())
        return nullptr;
    // The flag is set for pointers to QObject subclasses as well, so the stored pointer can be
    // read without knowing its class.
    if (v.metaType().flags() & QMetaType::PointerToQObject)
        return *static_cast<QObject* const*>(v.constData());
    return nullptr;
}

QWidget* widget(const QVariant& v) { return qobject_cast<QWidget*>(object(v)); }

void fail(long code, const QString& source, const QString& text) { throw com::Error(code, source, text); }

} // namespace zt::inhouse::args
