#pragma once
// Run-time functions of the host language that the layouts and dialogs rely on.
//
//   Val    the leading number of a text: blanks, tabs and line feeds are skipped wherever they
//          stand, then an optional sign, digits with one "." as the point (whatever the locale)
//          and an optional exponent (E or D); reading stops at the first character that cannot
//          continue the number, and a text with no number gives 0. "&H" and "&O" read
//          hexadecimal and octal whole numbers, as 16-bit values when they fit in four hex
//          digits ("&HFFFF" is -1) and as 32-bit values otherwise. A number beyond the range of
//          a double fails with Overflow. Persian (U+06F0-U+06F9) and Arabic-Indic
//          (U+0660-U+0669) digits are the digits they show: "۱۲۵۰" reads as 1250.
//   CStr   the text of a value (toText of variant.h): a Double with up to 15 significant digits,
//          in E notation below 0.0001 or from 1E+15 on ("1E-05", "1.5E+20"); a Currency with
//          up to four decimals, trailing zeros dropped; "True"/"False"; Null fails.
//   CInt   a 16-bit and CLng a 32-bit integer, halves rounded to the even neighbour, Overflow
//   CLng   (6) out of range (toInt16/toInt32 of variant.h).
//
// Int16Counter is a 16-bit signed integer that overflows as the host language does: adding
// past 32767 (or below -32768) fails with Overflow and leaves the counter as it was.

#include "platform/com/val_blank.h"
#include "platform/com/variant.h"

#include <QString>
#include <QVariant>

namespace zt::com {

double Val(const QString& text);
// Val's blanks (platform/com/val_blank.h) around the text dropped.
QString trimValBlanks(const QString& text);
// The text with every Persian and Arabic-Indic digit written as the ASCII digit it shows;
// every other character unchanged. What a user types into a number, date or time box goes
// through it before it is read.
QString latinDigits(const QString& text);
bool isPersianOrArabicDigit(QChar c);
// Val of any value: the value's CStr text read as above.
double Val(const QVariant& value);

QString CStr(double value);
inline QString CStr(Currency value) { return value.toString(); }
inline QString CStr(const QVariant& value) { return toText(value); }

inline qint16 CInt(const QVariant& value) { return toInt16(value); }
inline qint16 CInt(double value) { return toInt16(QVariant(value)); }
inline qint32 CLng(const QVariant& value) { return toInt32(value); }
inline qint32 CLng(double value) { return toInt32(QVariant(value)); }

class Int16Counter {
public:
    constexpr Int16Counter() = default;
    constexpr explicit Int16Counter(qint16 value) : value_(value) {}

    constexpr qint16 value() const { return value_; }
    // value + n, checked; Overflow when the sum leaves the 16-bit range.
    Int16Counter& operator+=(int n);
    Int16Counter& operator++() { return *this += 1; }
    void reset() { value_ = 0; }
    // The value as decimal text without blanks.
    QString text() const { return QString::number(value_); }

private:
    qint16 value_ = 0;
};

} // namespace zt::com
