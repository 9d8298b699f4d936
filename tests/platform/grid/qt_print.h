/*
 * GoogleTest prints QString and QByteArray values through these overloads, as quoted text.
 */
#pragma once
// Readable failure messages for Qt texts.

#include <QByteArray>
#include <QString>

#include <ostream>

// Argument-dependent lookup finds PrintTo only in Qt's own namespace.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QByteArray& b, std::ostream* os) { *os << '"' << b.toStdString() << '"'; }
QT_END_NAMESPACE
