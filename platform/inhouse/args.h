#pragma once
// Reading late-bound arguments: what the in-house objects accept for each kind of value.

#include "platform/com/error.h"
#include "platform/com/variant.h"

#include <QDate>
#include <QString>
#include <QVariant>

class QWidget;

namespace zt::inhouse::args {

// An argument left out (Missing) or never assigned (Empty).
bool absent(const QVariant& v);
// Text of a value: Empty, Missing and Null give "", a Currency its plain decimal text.
QString text(const QVariant& v);
// A whole number; a text that is not one is a type mismatch raised by `source`.
long number(const QVariant& v, const QString& source, const QString& what);
bool boolean(const QVariant& v);
// A date (QDate or QDateTime).
QDate date(const QVariant& v, const QString& source);
// A widget passed as QWidget*, QObject* or any pointer to a QObject subclass; nullptr when
// the value holds none.
QWidget* widget(const QVariant& v);
QObject* object(const QVariant& v);

// The argument at index i, Missing when the call passed fewer.
inline QVariant at(const QVariantList& a, int i) { return i < a.size() ? a[i] : com::missing(); }

[[noreturn]] void fail(long code, const QString& source, const QString& text);

} // namespace zt::inhouse::args
