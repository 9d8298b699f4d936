#include "platform/inhouse/shamsi.h"

#include "platform/runtime/vb_runtime.h"

#include <QRegularExpression>

namespace zt::inhouse::shamsi {

int fullYear(int twoDigitYear, int currentYear)
{
    int y = currentYear - currentYear % 100 + twoDigitYear;
    if (y > currentYear + 50)
        y -= 100;
    else if (y < currentYear - 50)
        y += 100;
    return y;
}

int firstHeldYear(int currentYear)
{
    // fullYear maps the two-digit years 0..99 onto a hundred consecutive years; the first of
    // them is the year of the smallest result.
    int first = fullYear(0, currentYear);
    for (int yy = 1; yy < 100; ++yy)
        first = qMin(first, fullYear(yy, currentYear));
    return first;
}

TypedDate readTypedDate(const QString& input, int currentYear)
{
    TypedDate out;
    const QString t = com::trimValBlanks(com::latinDigits(input));
    if (t.isEmpty())
        return out;
    out.kind = TypedDate::Invalid;
    static const QRegularExpression compact(QStringLiteral("^([0-9]{2})([0-9]{2})([0-9]{2})$"));
    static const QRegularExpression slashed(QStringLiteral("^([0-9]{1,2}|[0-9]{4})/([0-9]{1,2})/([0-9]{1,2})$"));
    QRegularExpressionMatch m = compact.match(t);
    if (!m.hasMatch())
        m = slashed.match(t);
    if (!m.hasMatch())
        return out;
    const int month = m.captured(2).toInt();
    const int day = m.captured(3).toInt();
    int year = m.captured(1).toInt();
    if (m.captured(1).size() <= 2) {
        year = fullYear(year, currentYear);
    } else if (fullYear(year % 100, currentYear) != year) {
        // A year that yymmdd would read back as another: refused, never cut to two digits.
        out.year = year;
        out.kind = isValid(year, month, day) ? TypedDate::YearNotHeld : TypedDate::Invalid;
        return out;
    }
    out.year = year;
    if (!isValid(year, month, day))
        return out;
    out.kind = TypedDate::Valid;
    out.six = sixDigits({year, month, day});
    return out;
}

} // namespace zt::inhouse::shamsi
