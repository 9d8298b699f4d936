#pragma once
// A one-dimensional array of variants with its own lower bound, as the host passes one.
//
// An array either has storage ("allocated", possibly with no elements: upper bound =
// lower bound - 1) or has none at all. Elements are addressed by their own index: at(3) is
// the element whose index is 3, whatever the lower bound. Every out-of-range index, and
// every bound asked of an array without storage, fails with com::Error SubscriptOutOfRange.
//
// Arrays travel inside QVariant as SafeArray; toArray() also accepts a QVariantList, read
// as an allocated array with lower bound 0.

#include "platform/com/error.h"

#include <QList>
#include <QMetaType>
#include <QVariant>

namespace zt::com {

class SafeArray {
public:
    SafeArray() = default; // no storage
    explicit SafeArray(QVariantList elements, int lowerBound = 0)
        : elements_(std::move(elements)), lowerBound_(lowerBound), allocated_(true) {}
    // Allocated, with no elements.
    static SafeArray allocatedEmpty(int lowerBound = 0) { return SafeArray(QVariantList{}, lowerBound); }

    bool isAllocated() const { return allocated_; }
    int lowerBound() const;  // LBound
    int upperBound() const;  // UBound
    int count() const { return int(elements_.size()); } // 0 without storage

    const QVariant& at(int index) const;
    void set(int index, const QVariant& value);
    const QVariantList& elements() const { return elements_; }

    bool operator==(const SafeArray& o) const
    {
        return allocated_ == o.allocated_ && lowerBound_ == o.lowerBound_ && elements_ == o.elements_;
    }

private:
    [[noreturn]] static void subscriptError();
    int offsetOf(int index) const;

    QVariantList elements_;
    int lowerBound_ = 0;
    bool allocated_ = false;
};

QVariant toVariant(const SafeArray& array);
bool isArray(const QVariant& v); // a SafeArray or a QVariantList
// The array a variant holds; ConversionFailed when it holds none.
SafeArray toArray(const QVariant& v);

} // namespace zt::com

Q_DECLARE_METATYPE(zt::com::SafeArray)
