/*
 * Implements index checks and variant conversions for arrays with their own lower bound. Element
 * access goes through offsetOf, the one place where an index becomes a list position.
 */
#include "platform/com/safearray.h"

namespace zt::com {

void SafeArray::subscriptError()
{
    throw Error(Error::SubscriptOutOfRange, QStringLiteral("SafeArray"),
                QStringLiteral("انديس خارج از محدوده آرايه است (Subscript out of range)"));
}

int SafeArray::lowerBound() const
{
    if (!allocated_)
        subscriptError();
    return lowerBound_;
}

int SafeArray::upperBound() const
{
    if (!allocated_)
        subscriptError();
    // With lower bound 1 and three elements this gives 3; with no elements it gives 0, one below
    // the lower bound.
    return int(qint64(lowerBound_) + elements_.size() - 1);
}

int SafeArray::offsetOf(int index) const
{
    // Widened to 64 bits so the subtraction cannot overflow. With lower bound 1, index 3 becomes
    // offset 2.
    const qint64 offset = qint64(index) - lowerBound_;
    if (!allocated_ || offset < 0 || offset >= elements_.size())
        subscriptError();
    return int(offset);
}

const QVariant& SafeArray::at(int index) const { return elements_[offsetOf(index)]; }

// Replaces an existing element only; it never grows the array.
void SafeArray::set(int index, const QVariant& value) { elements_[offsetOf(index)] = value; }

QVariant toVariant(const SafeArray& array) { return QVariant::fromValue(array); }

bool isArray(const QVariant& v)
{
    return v.metaType() == QMetaType::fromType<SafeArray>() || v.metaType() == QMetaType::fromType<QVariantList>();
}

SafeArray toArray(const QVariant& v)
{
    // The caller gets a copy, so changes to it do not reach the variant.
    if (v.metaType() == QMetaType::fromType<SafeArray>())
        return v.value<SafeArray>();
    if (v.metaType() == QMetaType::fromType<QVariantList>())
        return SafeArray(v.toList(), 0);
    throw Error(Error::ConversionFailed, QStringLiteral("SafeArray"),
                QStringLiteral("مقدار آرايه نيست (Type mismatch)"));
}

} // namespace zt::com
