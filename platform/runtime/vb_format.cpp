/*
 * Renders a value as text under a format string. formatValue() takes the format's parsed form from
 * a per-thread cache, then picks one of three paths by the value's type and the format's symbols:
 * formatNumber(), formatText() or formatDateTime(). The number path turns its input into a
 * Decimal, chooses a section by sign or zero, and lets renderNumber() shift, round and lay out the
 * digits. Number and text formats run on the token sections made by splitSections() and
 * tokenize(), while date formats are read straight from the resolved string. generalText() is the
 * shared fallback when a format does not apply to the value.
 */
#include "platform/runtime/vb_format.h"

#include "platform/com/variant.h"

#include <QDate>
#include <QHash>
#include <QDateTime>
#include <QTime>

#include <cmath>
#include <optional>
#include <vector>

namespace zt::com {
namespace {

// ---------------------------------------------------------------------------------------------
// A decimal number as its digits: value = 0.d1d2d3... * 10^intDigits, sign apart.
struct Decimal {
    bool negative = false;
    QByteArray digits;   // significant digits, no leading or trailing zeros; empty for zero
    // May be negative or larger than digits.size(): 0.0025 is "25" with -2, and 1200 is "12" with
    // 4.
    int intDigits = 0;   // digits before the decimal point

    bool isZero() const { return digits.isEmpty(); }

    // Brings the digits to their one canonical form. "0050" with intDigits 2 loses two leading
    // zeros, which lowers intDigits to 0, then the trailing zero, leaving "5" for 0.5. Zero ends
    // as empty digits without a sign, and isZero() relies on that, so code that edits digits or
    // intDigits must call this afterwards.
    void normalise()
    {
        int lead = 0;
        while (lead < digits.size() && digits[lead] == '0')
            ++lead;
        digits.remove(0, lead);
        intDigits -= lead;
        while (!digits.isEmpty() && digits.back() == '0')
            digits.chop(1);
        if (digits.isEmpty()) {
            intDigits = 0;
            negative = false;
        }
    }

    // Rounds half away from zero to `frac` fraction digits.
    void round(int frac)
    {
        // Number of leading digits that survive. For 9.95 at one fraction digit, "995" with
        // intDigits 1 keeps 2; the dropped 5 rounds up, the nines carry, and the result is 10.
        const int keep = intDigits + frac;
        if (keep >= digits.size())
            return;
        // The first significant digit lies beyond the rounding digit, as with 0.004 at one place,
        // so the value is below half a unit and becomes zero.
        if (keep < 0) {
            digits.clear();
            normalise();
            return;
        }
        const bool up = digits[keep] >= '5';
        digits.truncate(keep);
        if (up) {
            int i = digits.size() - 1;
            while (i >= 0 && digits[i] == '9') {
                digits[i] = '0';
                --i;
            }
            if (i >= 0) {
                digits[i] = char(digits[i] + 1);
            } else {
                // The carry ran through all the kept digits, or none were kept: 0.6 at zero places
                // keeps nothing and becomes "1" with intDigits 1.
                digits.prepend('1');
                ++intDigits;
            }
        }
        normalise();
    }

    // The integer digits without leading zeros ("" for a value below 1).
    QByteArray integerPart() const
    {
        if (intDigits <= 0)
            return {};
        QByteArray s = digits.left(intDigits);
        // Trailing zeros are not stored, so they are put back here: "12" with intDigits 4 gives
        // "1200".
        while (s.size() < intDigits)
            s.append('0');
        return s;
    }

    // The fraction digit at position i (0 = tenths).
    char fractionDigit(int i) const
    {
        // Negative for the zeros between the point and the first stored digit: in 0.0025 position
        // 0 gives index -2 and so '0', position 2 gives index 0 and so '2'.
        const int idx = intDigits + i;
        return idx >= 0 && idx < digits.size() ? digits[idx] : '0';
    }

    // Plain text: "1234.5", "-0.25", "0".
    QString plain() const
    {
        if (isZero())
            return QStringLiteral("0");
        QByteArray s = integerPart();
        if (s.isEmpty())
            s = "0";
        // With a negative intDigits this also counts the zeros after the point: 0.0025 has 2 -
        // (-2) = 4 fraction digits.
        const int fracCount = digits.size() - intDigits;
        if (fracCount > 0) {
            s.append('.');
            for (int i = 0; i < fracCount; ++i)
                s.append(fractionDigit(i));
        }
        if (negative)
            s.prepend('-');
        return QString::fromLatin1(s);
    }
};

// The value is magnitude / 10^scaleDigits, without any floating-point step: 12345 with scale 4 has
// intDigits 1 and reads as 1.2345.
Decimal fromUnsigned(std::uint64_t magnitude, bool negative, int scaleDigits)
{
    Decimal d;
    d.negative = negative;
    d.digits = QByteArray::number(qulonglong(magnitude));
    d.intDigits = d.digits.size() - scaleDigits;
    d.normalise();
    return d;
}

Decimal fromSigned(std::int64_t v, int scaleDigits)
{
    const bool neg = v < 0;
    // Negating in unsigned arithmetic also works for the smallest 64-bit value, whose magnitude
    // does not fit in a signed one.
    const std::uint64_t mag = neg ? std::uint64_t(0) - std::uint64_t(v) : std::uint64_t(v);
    return fromUnsigned(mag, neg, scaleDigits);
}

std::optional<Decimal> fromDouble(double v)
{
    // NaN and the infinities have no digits; formatNumber() then falls back to the general text.
    if (!std::isfinite(v))
        return std::nullopt;
    Decimal d;
    if (v == 0)
        return d;
    // Fifteen significant digits, as the classic function sees a Double.
    const QByteArray e = QByteArray::number(v, 'e', 14);   // "-1.23450000000000e+03"
    const int ePos = e.indexOf('e');
    QByteArray mant = e.left(ePos);
    const int exp = e.mid(ePos + 1).toInt();
    if (mant.startsWith('-')) {
        d.negative = true;
        mant.remove(0, 1);
    }
    mant.remove(1, 1);   // the point after the first digit
    d.digits = mant;
    // The exponent form has one digit before its point, so an exponent of 3 means four integer
    // digits.
    d.intDigits = exp + 1;
    d.normalise();
    return d;
}

// A numeric text: blanks around, an optional sign, digits in groups of three separated by ","
// or plain, an optional "." and fraction digits, an optional exponent. Only ASCII digits count.
std::optional<Decimal> fromText(const QString& text)
{
    const QString t = text.trimmed();
    int i = 0;
    Decimal d;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) {
        d.negative = t[i] == u'-';
        ++i;
    }
    QByteArray intDigits;
    bool grouped = false;
    int groupLen = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c >= u'0' && c <= u'9') {
            intDigits.append(char(c.unicode()));
            ++groupLen;
        } else if (c == u',') {
            // A comma needs digits before it. The first group may hold one to three digits and
            // each later group exactly three, so "1,234" passes while "1234,567" and "12,34,567"
            // are refused.
            if (intDigits.isEmpty() || (grouped && groupLen != 3) || (!grouped && groupLen > 3))
                return std::nullopt;
            grouped = true;
            groupLen = 0;
        } else {
            break;
        }
    }
    // The loop checks a group when the next comma arrives, so the last group has to be checked
    // here; this refuses "1,23".
    if (grouped && groupLen != 3)
        return std::nullopt;
    QByteArray fracDigits;
    if (i < t.size() && t[i] == u'.') {
        for (++i; i < t.size() && t[i] >= u'0' && t[i] <= u'9'; ++i)
            fracDigits.append(char(t[i].unicode()));
    }
    if (intDigits.isEmpty() && fracDigits.isEmpty())
        return std::nullopt;
    // An exponent: "1e3", "2.5E-2", "1D3".
    int exponent = 0;
    if (i < t.size() && QStringView(u"eEdD").contains(t[i])) {
        const qsizetype start = ++i;
        if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
            ++i;
        const qsizetype digitsFrom = i;
        while (i < t.size() && t[i] >= u'0' && t[i] <= u'9')
            ++i;
        bool ok = false;
        exponent = QStringView(t).mid(start, i - start).toInt(&ok);
        // Beyond the range of a double the text is no number.
        if (i == digitsFrom || !ok || exponent > 400 || exponent < -400)
            return std::nullopt;
    }
    // The whole trimmed text must be used up; a trailing letter or a second point makes it no
    // number.
    if (i != t.size())
        return std::nullopt;
    d.digits = intDigits + fracDigits;
    // The exponent just moves the point: "2.5E-2" gives digits "25" with intDigits 1 - 2 = -1,
    // which is 0.025.
    d.intDigits = intDigits.size() + exponent;
    d.normalise();
    return d;
}

// True for one or more ASCII digits and nothing else. A sign, blank or comma makes it false, which
// keeps such texts out of the digit mask in formatNumber().
bool isDigitText(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

std::optional<Decimal> toDecimal(const QVariant& v)
{

    // The raw integer of a Currency counts ten-thousandths, hence the scale of 4.
    if (isCurrency(v))
        return fromSigned(v.value<Currency>().raw(), 4);
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        // True counts as -1, so under a number format it takes the negative section if there is
        // one.
        return fromSigned(v.toBool() ? -1 : 0, 0);
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::SChar:
    case QMetaType::Char:
        return fromSigned(v.toLongLong(), 0);
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return fromUnsigned(v.toULongLong(), false, 0);
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(v.toDouble());
    case QMetaType::QString:
        return fromText(v.toString());
    case QMetaType::QByteArray:
        return fromText(QString::fromUtf8(v.toByteArray()));
    default:
        return std::nullopt;
    }
}

bool isDateTime(const QVariant& v)
{
    const int id = v.metaType().id();
    return id == QMetaType::QDate || id == QMetaType::QTime || id == QMetaType::QDateTime;
}

// The text of a value without a format: numbers as plain decimals, Booleans as True/False.
QString generalText(const QVariant& v)
{
    if (isEmpty(v) || isNull(v) || isMissing(v))
        return {};
    switch (v.metaType().id()) {
    case QMetaType::QString:
        return v.toString();
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy/MM/dd"));
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    default:
        break;
    }
    if (isNumeric(v))
        return toText(v);   // CStr: 15 significant digits of a Double, E notation at the ends
    return v.toString();
}

// ---------------------------------------------------------------------------------------------
// Format text: sections and tokens.

enum class Tok { Literal, Zero, Hash, Point, Comma, Percent, At, Amp, Lower, Upper, Bang };

struct Token {
    Tok kind;
    QString text;   // the literal text, or the character of the token
};

using Section = std::vector<Token>;

// Splits at ";" outside quotes and escapes, keeping the raw text of each section.
QStringList splitSections(const QString& f)
{
    QStringList out;
    QString cur;
    bool quoted = false;
    for (int i = 0; i < f.size(); ++i) {
        const QChar c = f[i];
        if (quoted) {
            cur += c;
            if (c == u'"')
                quoted = false;
        } else if (c == u'"') {
            quoted = true;
            cur += c;
        } else if (c == u'\\' && i + 1 < f.size()) {
            cur += c;
            cur += f[++i];
        } else if (c == u';') {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last section is added even when empty, so the result has at least one entry and callers
    // may read the first without a check. "0;;" gives three sections, the last two empty.
    out << cur;
    return out;
}

Section tokenize(const QString& s)
{
    Section out;
    // Adjacent literals merge into one token. An empty quoted literal still leaves a token in an
    // empty section, so "0;\"\"" has a non-empty second section that shows nothing for negatives,
    // whereas "0;" falls back to the first section.
    auto literal = [&out](const QString& t) {
        if (!out.empty() && out.back().kind == Tok::Literal)
            out.back().text += t;
        else
            out.push_back({Tok::Literal, t});
    };
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        const QString own(c);
        switch (c.unicode()) {
        case '0': out.push_back({Tok::Zero, own}); break;
        case '#': out.push_back({Tok::Hash, own}); break;
        case '.': out.push_back({Tok::Point, own}); break;
        case ',': out.push_back({Tok::Comma, own}); break;
        case '%': out.push_back({Tok::Percent, own}); break;
        case '@': out.push_back({Tok::At, own}); break;
        case '&': out.push_back({Tok::Amp, own}); break;
        case '<': out.push_back({Tok::Lower, own}); break;
        case '>': out.push_back({Tok::Upper, own}); break;
        case '!': out.push_back({Tok::Bang, own}); break;
        case '\\':
            // A backslash at the very end has nothing to escape and yields no token.
            if (i + 1 < s.size())
                literal(QString(s[++i]));
            break;
        case '"': {
            const int end = s.indexOf(u'"', i + 1);
            // Without a closing quote the literal runs to the end of the section. The index is
            // left on the closing quote because the loop's own step moves past it.
            literal(s.mid(i + 1, (end < 0 ? s.size() : end) - i - 1));
            i = end < 0 ? s.size() : end;
            break;
        }
        default:
            literal(QString(c));
        }
    }
    return out;
}

bool hasKind(const Section& s, std::initializer_list<Tok> kinds)
{
    for (const Token& t : s)
        for (Tok k : kinds)
            if (t.kind == k)
                return true;
    return false;
}

// The literal text of a section (for sections shown without a value, such as the null one).
QString literalsOf(const Section& s)
{
    QString out;
    for (const Token& t : s) {
        if (t.kind == Tok::Literal)
            out += t.text;
        else if (t.kind == Tok::Percent)
            out += u'%';
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Numbers.

// Renders the magnitude of `value` (its sign is the caller's) with one number section.
// `maskDigits`, when given, are the integer digits to place as they stand (a digit text under a
// pure digit mask).
QString renderNumber(const Section& sec, Decimal value, const QByteArray* maskDigits,
                     bool* roundedToZero)
{
    // formatNumber() adds the minus sign, since a negative section shows the magnitude alone.
    value.negative = false;
    int pointAt = -1;
    std::vector<int> intPlaces, fracPlaces;   // token indexes
    int percents = 0;
    for (int i = 0; i < int(sec.size()); ++i) {
        const Tok k = sec[i].kind;
        if (k == Tok::Point && pointAt < 0)
            pointAt = i;
        else if (k == Tok::Zero || k == Tok::Hash)
            (pointAt < 0 ? intPlaces : fracPlaces).push_back(i);
        else if (k == Tok::Percent)
            ++percents;
    }
    // Commas between integer placeholders group thousands; commas after the last integer
    // placeholder (before the point) divide by 1000 each.
    bool grouping = false;
    int scaling = 0;
    const int intEnd = pointAt < 0 ? int(sec.size()) : pointAt;
    if (!intPlaces.empty()) {
        // Commas before the first integer placeholder are passed over. In "#,##0," the first comma
        // groups and the last one scales, so 1234567 becomes 1234.567 and shows as "1,235".
        for (int i = intPlaces.front() + 1; i < intEnd; ++i) {
            if (sec[i].kind != Tok::Comma)
                continue;
            if (i < intPlaces.back())
                grouping = true;
            else
                ++scaling;
        }
    }
    // Multiplying by 100 or dividing by 1000 is a shift of the point, so no precision is lost. It
    // has to come before rounding: 0.256 under "0%" becomes 25.6 and then "26%".
    value.intDigits += 2 * percents - 3 * scaling;
    const int fracCount = int(fracPlaces.size());
    value.round(fracCount);
    // A zero shifted by a percent sign has no digits but intDigits 2, and round() returns early
    // for it. Without this reset integerPart() would pad it to "00".
    value.normalise();
    *roundedToZero = value.isZero();

    // Integer digits, one string per placeholder.
    const QByteArray intStr = maskDigits ? *maskDigits : value.integerPart();
    const int n = int(intPlaces.size());
    std::vector<QByteArray> placed(n);
    int forcedFrom = n;
    // From the first "0" onwards every integer placeholder shows a digit, also a later "#": 5
    // under "0##" gives "005", but under "##0" just "5".
    for (int i = 0; i < n; ++i)
        if (sec[intPlaces[i]].kind == Tok::Zero) {
            forcedFrom = i;
            break;
        }
    const int len = intStr.size();
    QByteArray leading;   // integer digits with no placeholder to hold them
    if (n == 0) {
        leading = intStr;
    } else {
        for (int i = 0; i < n; ++i) {
            // Digits are matched to placeholders from the right, so the last placeholder holds the
            // units whatever the length of the number.
            const int fromRight = n - 1 - i;
            if (fromRight < len)
                placed[i] = QByteArray(1, intStr[len - 1 - fromRight]);
            else if (i >= forcedFrom)
                placed[i] = "0";
        }
        // Surplus digits go to the first placeholder so that none are lost: 1234 under "#0" places
        // "123" and "4".
        if (len > n)
            placed[0] = intStr.left(len - n + 1);
    }
    // The grouping in emitDigits() counts from the right while writing from the left, so the
    // total, forced zeros included, must be known before the first digit is written.
    int totalInt = leading.size();
    for (const QByteArray& p : placed)
        totalInt += p.size();

    // Fraction digits: a "#" shows a digit only up to the last significant one; a "0" forces.
    int fracShown = 0;
    // Takes the last position that must show, so earlier zeros show as well: 1.203 under "0.###"
    // keeps its middle zero, and 1.5 under "0.0##" stops at "1.5".
    for (int j = 0; j < fracCount; ++j)
        if (value.fractionDigit(j) != '0' || sec[fracPlaces[j]].kind == Tok::Zero)
            fracShown = j + 1;

    QString out;
    int emitted = 0;   // integer digits written so far
    auto emitDigits = [&](const QByteArray& ds) {
        for (char ch : ds) {
            out += QLatin1Char(ch);
            ++emitted;
            // Digits still to come. For 1234567 it is 6 after the first digit and 3 after the
            // fourth, which puts the commas in "1,234,567". Literals between placeholders do not
            // change the count.
            const int fromRight = totalInt - emitted;
            if (grouping && fromRight > 0 && fromRight % 3 == 0)
                out += u',';
        }
    };
    // A section without digit placeholders (such as a zero or negative section of literals
    // only) shows its literals alone.
    int intIdx = 0, fracIdx = 0;
    for (int i = 0; i < int(sec.size()); ++i) {
        const Token& t = sec[i];
        switch (t.kind) {
        case Tok::Literal:
            out += t.text;
            break;
        case Tok::Percent:
            out += u'%';
            break;
        case Tok::Point:
            if (i == pointAt && n == 0)
                emitDigits(leading);   // ".00": the integer digits stand before the point
            out += u'.';
            break;
        case Tok::Zero:
        case Tok::Hash:
            // Placeholders are met here in the order in which they were collected, so the two
            // running indexes stay in step with placed and fracPlaces. The split at pointAt must
            // match the one made there.
            if (pointAt < 0 || i < pointAt) {
                emitDigits(placed[intIdx++]);
            } else {
                if (fracIdx < fracShown)
                    out += QLatin1Char(value.fractionDigit(fracIdx));
                ++fracIdx;
            }
            break;
        default:   // commas, text placeholders and case marks have no text of their own here
            break;
        }
    }
    return out;
}

QString formatNumber(const QVariant& v, const std::vector<Section>& secs)
{
    // Null must be handled before toDecimal(), or its fourth section would never be reached.
    if (isNull(v))
        return secs.size() >= 4 ? literalsOf(secs[3]) : QString();
    std::optional<Decimal> d = toDecimal(v);
    if (!d)
        return generalText(v);   // a text that is not a number stays as it is

    // The section is chosen from the value before rounding: -0.004 under "0.00;(0.00)" counts as
    // negative and shows "(0.00)".
    const bool zero = d->isZero();
    const bool negative = d->negative && !zero;
    const Section* sec = &secs[0];
    bool sign = negative;
    // A negative section brings its own marks, so the automatic minus is dropped. When that
    // section is missing or empty the first one serves and keeps the minus.
    if (negative && secs.size() >= 2 && !secs[1].empty()) {
        sec = &secs[1];
        sign = false;
    } else if (zero && secs.size() >= 3 && !secs[2].empty()) {
        sec = &secs[2];
    }
    // The second and third sections are chosen only when they have tokens, so this is the case of
    // an empty first section, as in ";(0)" with the value 5.
    if (sec->empty())
        return generalText(v);

    // A digit text under a pure digit mask keeps its own digits, leading zeros included.
    QByteArray mask;
    // A point, comma or percent sign asks for arithmetic on the value, so such sections use the
    // Decimal, where leading zeros are gone.
    const bool pureMask = v.metaType().id() == QMetaType::QString && isDigitText(v.toString())
                          && !hasKind(*sec, {Tok::Point, Tok::Comma, Tok::Percent});
    if (pureMask)
        mask = v.toString().toLatin1();

    bool roundedToZero = false;
    QString out = renderNumber(*sec, *d, pureMask ? &mask : nullptr, &roundedToZero);
    // Avoids a minus before a value that rounded away: -0.004 under "0.00" gives "0.00".
    if (sign && !roundedToZero)
        out.prepend(u'-');
    return out;
}

// ---------------------------------------------------------------------------------------------
// Text.

QString formatText(const QVariant& v, const std::vector<Section>& secs)
{
    QString src = generalText(v);
    const Section& sec = secs[0];
    // Null, Empty and an empty string share the second section. Without one, Null and Empty give
    // nothing, but an empty string goes on, so "@@" turns it into two blanks.
    if ((isNull(v) || isEmpty(v) || src.isEmpty())) {
        if (secs.size() >= 2)
            return literalsOf(secs[1]);
        if (isNull(v) || isEmpty(v))
            return {};
    }
    bool fromLeft = false;
    int places = 0;
    // Case marks act on the whole source text wherever they stand, and if both occur the later one
    // decides. Literals of the format keep their own case.
    for (const Token& t : sec) {
        if (t.kind == Tok::Lower)
            src = src.toLower();
        else if (t.kind == Tok::Upper)
            src = src.toUpper();
        else if (t.kind == Tok::Bang)
            fromLeft = true;
        else if (t.kind == Tok::At || t.kind == Tok::Amp)
            ++places;
    }
    if (places == 0)
        return literalsOf(sec) + src;

    // Which characters of the source each placeholder shows.
    std::vector<QString> placed(places);
    const int len = src.size();
    for (int i = 0; i < places; ++i) {
        // By default the text is aligned to the right: "ab" under "@@@" gives indexes -1, 0 and 1,
        // so " ab". With "!" it starts at the first placeholder and gives "ab ".
        const int idx = fromLeft ? i : len - places + i;
        if (idx >= 0 && idx < len)
            placed[i] = src[idx];
    }
    // Characters beyond the placeholders are kept at the open end: "abcd" under "@@" places "abc"
    // and "d", and with "!" it places "a" and "bcd".
    if (len > places) {
        if (fromLeft)
            placed[places - 1] += src.mid(places);
        else
            placed[0] = src.left(len - places + 1);
    }
    QString out;
    int p = 0;
    for (const Token& t : sec) {
        if (t.kind == Tok::Literal) {
            out += t.text;
        } else if (t.kind == Tok::At || t.kind == Tok::Amp) {
            const QString& s = placed[p++];
            out += s.isEmpty() && t.kind == Tok::At ? QStringLiteral(" ") : s;
        } else if (t.kind != Tok::Lower && t.kind != Tok::Upper && t.kind != Tok::Bang) {
            out += t.text;   // number symbols stand for themselves in a text format
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Dates and times.

bool looksLikeDateFormat(const QString& f)
{
    bool quoted = false;
    // The first deciding symbol settles the matter: a placeholder means no date, a date letter
    // means a date. Separators decide nothing, and quoted or escaped characters are skipped so
    // that a literal "d" does not count.
    for (int i = 0; i < f.size(); ++i) {
        const QChar c = f[i].toLower();
        if (quoted) {
            if (c == u'"')
                quoted = false;
            continue;
        }
        if (c == u'"')
            quoted = true;
        else if (c == u'\\')
            ++i;
        else if (c == u'0' || c == u'#' || c == u'@' || c == u'&')
            return false;
        else if (c == u'd' || c == u'm' || c == u'y' || c == u'h' || c == u'n' || c == u's')
            return true;
    }
    return false;
}

QString formatDateTime(const QVariant& v, const QString& f)
{
    // Day zero of the classic date type stands in when the value is a time alone; a date alone
    // gets midnight.
    QDate date(1899, 12, 30);
    QTime time(0, 0);
    switch (v.metaType().id()) {
    case QMetaType::QDate: date = v.toDate(); break;
    case QMetaType::QTime: time = v.toTime(); break;
    default: date = v.toDateTime().date(); time = v.toDateTime().time(); break;
    }
    const QString lower = f.toLower();
    // The marker may come after the hour, so the whole format is searched before the first hour is
    // written.
    const bool twelve = lower.contains(u"am/pm") || lower.contains(u"a/p");
    static const char* const months[] = {"January", "February", "March", "April", "May", "June",
                                         "July", "August", "September", "October", "November",
                                         "December"};
    static const char* const days[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday",
                                       "Saturday", "Sunday"};
    QString out;
    bool afterHour = false;   // "m" right after an hour token means minutes
    auto run = [&](int i, QChar c) {
        int n = 0;
        while (i + n < f.size() && f[i + n].toLower() == c)
            ++n;
        return n;
    };
    for (int i = 0; i < f.size();) {
        const QChar c = f[i].toLower();
        // Both markers must be tested before the letter runs; otherwise the "m" in "am/pm" would
        // be read as a month. The case of the marker's first letter sets the case of the output.
        if (f.mid(i, 5).compare(u"am/pm", Qt::CaseInsensitive) == 0) {
            const QString t = time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            out += f[i].isUpper() ? t : t.toLower();
            i += 5;
            continue;
        }
        if (f.mid(i, 3).compare(u"a/p", Qt::CaseInsensitive) == 0) {
            const QString t = time.hour() < 12 ? QStringLiteral("A") : QStringLiteral("P");
            out += f[i].isUpper() ? t : t.toLower();
            i += 3;
            continue;
        }
        if (c == u'\\' && i + 1 < f.size()) {
            out += f[i + 1];
            i += 2;
            continue;
        }
        if (c == u'"') {
            const int end = f.indexOf(u'"', i + 1);
            out += f.mid(i + 1, (end < 0 ? f.size() : end) - i - 1);
            i = end < 0 ? f.size() : end + 1;
            continue;
        }
        const int n = run(i, c);
        // Pads to the width but never cuts: 12 at width 1 stays "12", and 5 at width 2 becomes
        // "05".
        auto num = [](int value, int width) {
            return QString::number(value).rightJustified(width, u'0');
        };
        if (c == u'y') {
            out += n >= 3 ? num(date.year(), 4) : num(date.year() % 100, 2);
        } else if (c == u'd') {
            if (n == 1 || n == 2)
                out += num(date.day(), n);
            else if (n == 3)
                out += QString::fromLatin1(days[date.dayOfWeek() - 1]).left(3);
            else
                out += QString::fromLatin1(days[date.dayOfWeek() - 1]);
        } else if (c == u'm') {
            // In "hh:mm" the "m" run means minutes, in "yyyy/mm" the month. Three or more letters
            // name the month even after an hour.
            if (afterHour && n <= 2)
                out += num(time.minute(), n);
            else if (n <= 2)
                out += num(date.month(), n);
            else if (n == 3)
                out += QString::fromLatin1(months[date.month() - 1]).left(3);
            else
                out += QString::fromLatin1(months[date.month() - 1]);
        } else if (c == u'h') {
            int h = time.hour();
            if (twelve) {
                // Maps 0 and 12 to 12, and 13 to 1.
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            out += num(h, qMin(n, 2));
        } else if (c == u'n') {
            out += num(time.minute(), qMin(n, 2));
        } else if (c == u's') {
            out += num(time.second(), qMin(n, 2));
        } else {
            // Separators and letters without a meaning here are copied as they stand, a whole run
            // at a time.
            out += f.mid(i, n);
        }
        // A colon or blank keeps the hour in force, so "hh : mm" still gives minutes. Anything
        // else ends it, including the minutes run itself, so a second "mm" is the month. Literals
        // and AM/PM markers skip this step and leave the flag alone.
        if (c == u'h')
            afterHour = true;
        else if (c != u':' && c != u' ')
            afterHour = false;
        i += n;
    }
    return out;
}

// ---------------------------------------------------------------------------------------------

QString namedFormat(const QString& f)
{
    // An empty result means that the format is no named one; parsedFormat() depends on this.
    const QString n = f.trimmed().toLower();
    if (n == u"fixed")
        return QStringLiteral("0.00");
    if (n == u"standard")
        return QStringLiteral("#,##0.00");
    if (n == u"percent")
        return QStringLiteral("0.00%");
    if (n == u"currency")
        return QStringLiteral("#,##0.00;(#,##0.00)");
    return {};
}

} // namespace

std::optional<double> numberOfText(const QString& text)
{
    const std::optional<Decimal> d = fromText(text);
    if (!d)
        return std::nullopt;
    return d->plain().toDouble();
}

namespace {

// What formatValue reads from a format text, which depends on the text alone: a report
// formats the same few texts hundreds of thousands of times, so each is read once per thread.
struct ParsedFormat {
    bool generalNumber = false;
    bool named = false;
    bool dateLike = false;     // of the format after a named one is resolved
    QString resolved;          // the format, a named one resolved
    // Holds at least one section, so the formatters read the first one unchecked.
    std::vector<Section> sections;
    bool textFormat = false;
};

const ParsedFormat& parsedFormat(const QString& format)
{
    // One cache per thread needs no lock. The returned reference points into it and may be
    // invalidated by a later call that inserts or clears, so it must not be kept across calls.
    thread_local QHash<QString, ParsedFormat> cache;
    if (const auto it = cache.constFind(format); it != cache.constEnd())
        return *it;
    if (cache.size() >= 512) // formats built from data: keep the memo small
        cache.clear();
    ParsedFormat p;
    p.generalNumber = format.trimmed().compare(u"General Number", Qt::CaseInsensitive) == 0;
    const QString named = namedFormat(format);
    p.named = !named.isEmpty();
    p.resolved = p.named ? named : format;
    p.dateLike = looksLikeDateFormat(p.resolved);
    for (const QString& section : splitSections(p.resolved))
        p.sections.push_back(tokenize(section));
    const Section& first = p.sections[0];
    // The first section alone decides. "@" or "&" makes a text format even beside digit
    // placeholders; "<", ">" and "!" do so only without them, so "<0" stays a number format.
    p.textFormat = hasKind(first, {Tok::At, Tok::Amp})
                   || (!hasKind(first, {Tok::Zero, Tok::Hash}) && hasKind(first, {Tok::Lower, Tok::Upper, Tok::Bang}));
    return *cache.insert(format, std::move(p));
}

} // namespace

QString formatValue(const QVariant& value, const QString& format)
{
    if (isMissing(value))
        return {};
    if (format.isEmpty())
        return generalText(value);
    const ParsedFormat& f = parsedFormat(format);
    if (f.generalNumber) {
        if (const auto d = toDecimal(value); d && isString(value))
            return d->plain();   // a numeric text by its digits: "1,234" shows as 1234
        return generalText(value);
    }

    // Dates are settled before the text and number paths: under a format such as "0.00" they give
    // their general text, not a number.
    if (isDateTime(value)) {
        if (f.dateLike)
            return formatDateTime(value, f.resolved);
        return generalText(value);
    }
    if (!f.named && f.dateLike)
        return generalText(value);   // a date format on a value that is no date

    // Empty must still reach formatText(), which may show a second section for it, so the check
    // for Empty comes after this.
    if (f.textFormat)
        return formatText(value, f.sections);
    if (isEmpty(value))
        return {};
    return formatNumber(value, f.sections);
}

} // namespace zt::com
