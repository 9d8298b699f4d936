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

// The other value kinds the system passes around, and their conversions.
//
//   Boolean  bool
//   Integer  qint16 (a 16-bit integer, QMetaType::Short)
//   Long     qint32 (int)
//   Double   double
//   String   QString
//   Object   com::ObjectPtr (object.h)
//   Array    com::SafeArray (safearray.h): one dimension, its own lower bound
//
// The conversions follow the host language: Empty converts to 0, "" or False; Null fails
// with InvalidUseOfNull; a text converts when it reads as a number (or, for a Boolean, as
// "True"/"False"); fractions round half to even into integers; a value out of the target's
// range fails with Overflow; anything else fails with ConversionFailed.

#include <QtGlobal>

namespace zt::com {

inline QVariant boolean(bool v) { return QVariant(v); }
inline QVariant int16(qint16 v) { return QVariant::fromValue<qint16>(v); }
inline QVariant int32(qint32 v) { return QVariant::fromValue<qint32>(v); }

inline bool isBoolean(const QVariant& v) { return v.metaType() == QMetaType::fromType<bool>(); }
inline bool isInt16(const QVariant& v) { return v.metaType() == QMetaType::fromType<qint16>(); }
inline bool isInt32(const QVariant& v) { return v.metaType() == QMetaType::fromType<qint32>(); }
inline bool isString(const QVariant& v) { return v.metaType() == QMetaType::fromType<QString>(); }
// Boolean, integers of any width, double, float or Currency.
bool isNumeric(const QVariant& v);

bool toBoolean(const QVariant& v);
qint16 toInt16(const QVariant& v);
qint32 toInt32(const QVariant& v);
double toDouble(const QVariant& v);
Currency toCurrency(const QVariant& v);
// The text of a value (CStr): "True"/"False", decimal digits with "." as the point, a Double
// with up to 15 significant digits and in E notation below 0.0001 or from 1E+15 on.
QString toText(const QVariant& v);

// The text of a Double as toText writes it: fifteen significant digits, the fixed form from
// 0.0001 up to 15 integer digits and the E form ("1E-05", "1.23456789012346E+17") beyond.
QString doubleText(double value);

// v = number, as the host language compares a variant with a numeric literal: Empty reads
// as 0, a Boolean as -1 or 0, a text as the number it reads as (ConversionFailed when it
// reads as none); Null is never equal.
bool equalsNumber(const QVariant& v, double number);

// The Overflow error (6) of the conversions, for helpers that compute like them.
[[noreturn]] void raiseOverflow();
// v = True / v = False (True being -1).
inline bool equalsBoolean(const QVariant& v, bool b) { return equalsNumber(v, b ? -1.0 : 0.0); }

} // namespace zt::com
