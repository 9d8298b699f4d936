/*
 * Turns a number held as text into display text under a pattern of 0 and # placeholders. The text
 * is parsed into a sign and two digit strings, and rounding carries through those digits, so a
 * plain decimal is formatted without passing through a double; a text with an exponent does pass
 * through one. applyNumberFormat then fits the digits to the pattern and puts the literal text
 * back around them.
 */
#include "platform/grid/number_format.h"

#include <QRegularExpression>

namespace zt::grid {

namespace {

struct Decimal {
    bool negative = false;
    QString whole;    // digits, no leading zeros ("" for zero)
    QString fraction; // digits
};

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool parseDecimal(const QString& input, Decimal& out)
{
    const QString t = input.trimmed();
    if (t.isEmpty())
        return false;
    int i = 0;
    Decimal d;
    if (t[0] == u'-' || t[0] == u'+') {
        d.negative = t[0] == u'-';
        ++i;
    }
    QString whole, fraction;
    bool point = false, digits = false, exponent = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (isDigit(c)) {
            (point ? fraction : whole).append(c);
            digits = true;
        } else if (c == u',' && !point) {
            // Commas before the point are dropped wherever they stand, so "1,2,3" reads as 123;
            // one among the decimals makes the text invalid.
            continue;
        } else if (c == u'.' && !point) {
            point = true;
        } else if ((c == u'e' || c == u'E') && digits) {
            exponent = true;
            break;
        } else {
            return false;
        }
    }
    if (!digits)
        return false;
    if (exponent) {
        bool ok = false;
        QString plain = t;
        plain.remove(u',');
        const double v = plain.toDouble(&ok);
        if (!ok)
            return false;
        // Fixed notation has no exponent, so this recurses once: "1.5e3" becomes
        // "1500.0000000000". Digits beyond ten decimals are lost.
        return parseDecimal(QString::number(v, 'f', 10), out);
    }
    while (whole.startsWith(u'0'))
        whole.remove(0, 1);
    d.whole = whole;
    d.fraction = fraction;
    out = d;
    return true;
}

// Rounds to `places` decimals, half away from zero.
void roundTo(Decimal& d, int places)
{
    if (d.fraction.size() <= places)
        return;
    const bool up = d.fraction[places] >= u'5';
    d.fraction.truncate(places);
    if (!up)
        return;
    QString digits = d.whole + d.fraction;
    int k = digits.size() - 1;
    // Carries through trailing nines: 9.96 to one place keeps "99", turns it to "00", gains a
    // leading 1 and splits into whole "10" and fraction "0".
    while (k >= 0 && digits[k] == u'9') {
        digits[k] = u'0';
        --k;
    }
    if (k < 0)
        digits.prepend(u'1');
    else
        digits[k] = QChar(digits[k].unicode() + 1);
    d.whole = digits.left(digits.size() - places);
    d.fraction = digits.right(places);
    while (d.whole.startsWith(u'0'))
        d.whole.remove(0, 1);
}

bool isPlaceholder(QChar c) { return c == u'#' || c == u'0'; }

} // namespace

bool parseNumber(const QString& text, double* value)
{
    Decimal d;
    if (!parseDecimal(text, d))
        return false;
    if (value) {
        QString plain = (d.negative ? QStringLiteral("-") : QString()) + (d.whole.isEmpty() ? QStringLiteral("0") : d.whole);
        if (!d.fraction.isEmpty())
            plain += u'.' + d.fraction;
        *value = plain.toDouble();
    }
    return true;
}

QString applyNumberFormat(const QString& text, const QString& format)
{
    int first = -1, last = -1;
    for (int i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        // Commas and points count after the first placeholder; the first other character ends the
        // pattern, and it and what follows are literal suffix.
        if (isPlaceholder(c) || ((c == u',' || c == u'.') && first >= 0)) {
            if (first < 0)
                first = i;
            last = i;
        } else if (first >= 0) {
            break;
        }
    }
    if (first < 0)
        return text;
    Decimal d;
    if (!parseDecimal(text, d))
        return text;

    const QString prefix = format.left(first);
    const QString suffix = format.mid(last + 1);
    const QString core = format.mid(first, last - first + 1);
    const int point = core.indexOf(u'.');
    const QString intPattern = point < 0 ? core : core.left(point);
    const QString fracPattern = point < 0 ? QString() : core.mid(point + 1);

    bool grouping = false;
    // A comma groups when a placeholder follows it in the whole part: "#,#" does, "#," does not.
    for (int i = 0; i < intPattern.size(); ++i)
        if (intPattern[i] == u',' && intPattern.indexOf(QRegularExpression(QStringLiteral("[#0]")), i) > i)
            grouping = true;
    const int minWhole = int(intPattern.count(u'0'));
    int maxFrac = 0, minFrac = 0;
    for (QChar c : fracPattern) {
        if (c == u'0') {
            ++maxFrac;
            // The last 0 sets the minimum, so "0.0##" shows one to three decimals and "0.#0"
            // exactly two.
            minFrac = maxFrac;
        } else if (c == u'#') {
            ++maxFrac;
        }
    }

    roundTo(d, maxFrac);
    QString whole = d.whole;
    while (whole.size() < minWhole)
        whole.prepend(u'0');
    QString fraction = d.fraction;
    while (fraction.size() > minFrac && fraction.endsWith(u'0'))
        fraction.chop(1);
    while (fraction.size() < minFrac)
        fraction.append(u'0');
    if (grouping && whole.size() > 3) {
        QString grouped;
        const int n = int(whole.size());
        for (int i = 0; i < n; ++i) {
            // For 1234567, n is 7 and commas go before indexes 1 and 4, giving 1,234,567.
            if (i > 0 && (n - i) % 3 == 0)
                grouped.append(u',');
            grouped.append(whole[i]);
        }
        whole = grouped;
    }
    // Tested after rounding, so -0.4 under "0" gives "0" and not "-0".
    const bool zero = d.whole.isEmpty() && !d.fraction.contains(QRegularExpression(QStringLiteral("[1-9]")));
    QString out = prefix;
    if (d.negative && !zero)
        out += u'-';
    out += whole;
    if (point >= 0)
        out += u'.' + fraction;
    out += suffix;
    return out;
}

} // namespace zt::grid
