#pragma once
// Value conventions shared by every layer.
//
//   Empty    an invalid QVariant (a variable never assigned)
//   Null     a QVariant holding std::nullptr_t (a database NULL)
//   Missing  a QVariant holding com::Missing: an argument left out, so that the callee's
//            own default applies (for a stored procedure: the parameter's default, which
//            differs from Null)
//   Currency a QVariant holding com::Currency

#include "platform/com/currency.h"

#include <QVariant>

namespace zt::com {

struct Missing {
    bool operator==(const Missing&) const { return true; }
};

} // namespace zt::com

namespace zt::com {

inline QVariant null() { return QVariant::fromValue(nullptr); }
inline QVariant missing() { return QVariant::fromValue(Missing{}); }
inline QVariant currency(Currency c) { return QVariant::fromValue(c); }

inline bool isEmpty(const QVariant& v) { return !v.isValid(); }
inline bool isNull(const QVariant& v) { return v.metaType() == QMetaType::fromType<std::nullptr_t>(); }
inline bool isMissing(const QVariant& v) { return v.metaType() == QMetaType::fromType<Missing>(); }
inline bool isCurrency(const QVariant& v) { return v.metaType() == QMetaType::fromType<Currency>(); }

} // namespace zt::com
