/*
 * Turns a QVariant of whatever kind into a Boolean, an integer, a double, a Currency or a text,
 * and compares one with a number. Most readings meet in numericValue, which settles Empty, Null,
 * Booleans and texts in one place. Currency values and 64-bit integers take paths of their own
 * where a double would lose digits. Failures leave as a thrown Error, so a function that returns
 * has a usable result.
 */
#include "platform/com/variant.h"

#include "platform/com/error.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace zt::com {

namespace {

const QString kSource = QStringLiteral("Variant");

} // namespace

void raiseOverflow()
{
    throw Error(Error::Overflow, kSource, QStringLiteral("سرريز عددي (Overflow)"));
}

namespace {

[[noreturn]] void overflowError() { raiseOverflow(); }

[[noreturn]] void conversionError()
{
    throw Error(Error::ConversionFailed, kSource, QStringLiteral("مقدار به نوع خواسته شده تبديل نمي شود (Type mismatch)"));
}

[[noreturn]] void nullError()
{
    throw Error(Error::InvalidUseOfNull, kSource, QStringLiteral("استفاده نادرست از مقدار تهي (Invalid use of Null)"));
}

// A text read as a number: blanks around it allowed, "." as the point, an exponent allowed.
bool parseNumber(const QString& text, double* out)
{
    // The output is written only on success; callers must look at the result before using it.
    bool ok = false;
    const double d = QLocale::c().toDouble(text.trimmed(), &ok);
    if (ok)
        *out = d;
    return ok;
}

// Round half to even, as the host language rounds into integers.
double roundHalfEven(double d)
{
    return std::nearbyint(d); // the default floating-point mode rounds to nearest, ties to even
}

// Every numeric reading of a value, for the integer and double conversions.
double numericValue(const QVariant& v)
{
    if (isEmpty(v))
        return 0.0;
    if (isNull(v))
        nullError();
    if (isBoolean(v))
        return v.toBool() ? -1.0 : 0.0;
    if (isCurrency(v))
        return v.value<Currency>().toDouble();
    if (isString(v)) {
        double d = 0;
        if (!parseNumber(v.toString(), &d))
            conversionError();
        return d;
    }
    if (isNumeric(v)) // the integers of every width, Double and Single
        return v.toDouble();
    conversionError();
}

// Reads Currency and 64-bit integers without passing through double, which holds whole numbers
// exactly only up to 2^53. Each path checks the range of T before the cast, because a cast out of
// range would not report anything.
template <typename T>
T toInteger(const QVariant& v)
{
    if (isCurrency(v)) {
        // Exact: round the ten-thousandths half to even.
        const std::int64_t raw = v.value<Currency>().raw();
        std::int64_t q = raw / Currency::Scale, r = raw % Currency::Scale;
        // The remainder carries the sign of raw, hence the two mirrored tests. A tie moves away
        // from zero only when q is odd: 2.5 stays 2, 3.5 becomes 4 and -3.5 becomes -4.
        if (r * 2 > Currency::Scale || (r * 2 == Currency::Scale && (q & 1))) ++q;
        else if (r * 2 < -Currency::Scale || (r * 2 == -Currency::Scale && (q & 1))) --q;
        if (q < std::numeric_limits<T>::min() || q > std::numeric_limits<T>::max())
            overflowError();
        return T(q);
    }
    switch (v.metaType().id()) {
    case QMetaType::LongLong: {
        const qint64 x = v.toLongLong();
        if (x < std::numeric_limits<T>::min() || x > std::numeric_limits<T>::max())
            overflowError();
        return T(x);
    }
    case QMetaType::ULongLong: {
        const quint64 x = v.toULongLong();
        // An unsigned value needs no lower bound, and comparing as quint64 keeps large values from
        // turning negative.
        if (x > quint64(std::numeric_limits<T>::max()))
            overflowError();
        return T(x);
    }
    default:
        break;
    }
    // Rounding comes before the range check: for a qint16, 32767.4 becomes 32767 and fits, while
    // 32767.5 becomes 32768 and overflows.
    const double d = roundHalfEven(numericValue(v));
    // A NaN would slip through both comparisons, since each is false for it, so finiteness is
    // tested first.
    if (!std::isfinite(d) || d < double(std::numeric_limits<T>::min()) || d > double(std::numeric_limits<T>::max()))
        overflowError();
    return T(d);
}

} // namespace

// Goes by the stored type alone; a text is not numeric here even when it reads as a number.
bool isNumeric(const QVariant& v)
{
    if (isBoolean(v) || isCurrency(v))
        return true;
    switch (v.metaType().id()) {
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Int: case QMetaType::UInt:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
    case QMetaType::Double: case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool toBoolean(const QVariant& v)
{
    if (isBoolean(v))
        return v.toBool();
    // Any text other than the two words goes on to numericValue: "0" is False, "5" is True, and
    // one that reads as no number fails.
    if (isString(v)) {
        const QString t = v.toString().trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
    }
    if (isCurrency(v))
        return v.value<Currency>().raw() != 0;
    return numericValue(v) != 0.0;
}

qint16 toInt16(const QVariant& v) { return toInteger<qint16>(v); }
qint32 toInt32(const QVariant& v) { return toInteger<qint32>(v); }

double toDouble(const QVariant& v) { return numericValue(v); }

Currency toCurrency(const QVariant& v)
{
    if (isCurrency(v))
        return v.value<Currency>();
    if (isEmpty(v))
        return Currency();
    if (isNull(v))
        nullError();
    if (isString(v)) {
        // A text that Currency::parse turns down gets a second reading as a double, which allows
        // an exponent. Overflow is raised only when that reading succeeds but the number does not
        // fit a Currency.
        if (auto c = Currency::parse(v.toString()))
            return *c;
        double d = 0;
        if (!parseNumber(v.toString(), &d))
            conversionError();
        if (auto c = Currency::fromDouble(d))
            return *c;
        overflowError();
    }
    switch (v.metaType().id()) {
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Int: case QMetaType::UInt:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::LongLong:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar: {
        const qint64 x = v.toLongLong();
        // Keeps x times Scale within 64 bits. Unsigned 64-bit values are not among these cases, as
        // toLongLong could not hold their upper half; they go through fromDouble below.
        if (x > std::numeric_limits<std::int64_t>::max() / Currency::Scale
            || x < std::numeric_limits<std::int64_t>::min() / Currency::Scale)
            overflowError();
        return Currency::fromInt(x);
    }
    default:
        break;
    }
    if (auto c = Currency::fromDouble(numericValue(v)))
        return *c;
    overflowError();
}

QString doubleText(double value)
{
    // Fifteen digits hide the binary tail of a double: 0.1 + 0.2 prints as 0.3.
    return QString::number(value, 'G', 15);
}

QString toText(const QVariant& v)
{
    if (isEmpty(v))
        return QString();
    if (isNull(v))
        nullError();
    if (isString(v))
        return v.toString();
    if (isBoolean(v))
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (isCurrency(v))
        return v.value<Currency>().toString();
    switch (v.metaType().id()) {
    case QMetaType::Double:
        return doubleText(v.toDouble());
    case QMetaType::Float: // a Single: seven significant digits
        // Widened to double, 0.1f is about 0.10000000149; seven digits bring it back to 0.1.
        return QString::number(double(v.toFloat()), 'G', 7);
    default:
        break;
    }
    if (isNumeric(v))
        return v.toString();
    conversionError();
}

bool equalsNumber(const QVariant& v, double number)
{
    if (isNull(v))
        return false;
    // Compared as Currency, not as doubles; a number that no Currency can hold equals none.
    if (isCurrency(v)) {
        if (auto c = Currency::fromDouble(number))
            return v.value<Currency>() == *c;
        return false;
    }
    if (isString(v)) {
        double d = 0;
        const QString t = v.toString().trimmed();
        if (parseNumber(t, &d))
            return d == number;
        // The words count as -1 and 0, so equalsBoolean works on a text holding "True" or "False".
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return number == -1.0;
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return number == 0.0;
        conversionError();
    }
    return numericValue(v) == number;
}

} // namespace zt::com
