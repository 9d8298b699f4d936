/*
 * Converts between Currency's integer count of ten-thousandths and doubles or decimal text. Text
 * is parsed digit by digit in integer arithmetic, so a key such as 1.101 becomes exactly 11010 and
 * prints back the same. Input that is malformed or does not fit yields nullopt instead of a
 * clipped value.
 */
#include "platform/com/currency.h"

#include "platform/com/val_blank.h"

#include <cmath>
#include <limits>

namespace zt::com {

std::optional<Currency> Currency::fromDouble(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double scaled = value * double(Scale);
    // Half is added away from zero on either side: a scaled 2.5 becomes 3 and -2.5 becomes -3.
    const double rounded = scaled < 0 ? std::ceil(scaled - 0.5) : std::floor(scaled + 0.5);
    // The bound lies a little inside the 64-bit range, because casting a double beyond that range
    // would be undefined.
    if (rounded >= 9.2e18 || rounded <= -9.2e18)
        return std::nullopt;
    return fromRaw(std::int64_t(rounded));
}

std::optional<Currency> Currency::parse(std::string_view s)
{
    // Val's blanks around the number, and no other character.
    auto isBlank = [](char c) { return isValBlank(char16_t(static_cast<unsigned char>(c))); };
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    if (s.empty())
        return std::nullopt;
    bool negative = false;
    if (s.front() == '-' || s.front() == '+') {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    std::int64_t whole = 0;
    std::size_t i = 0;
    std::size_t wholeDigits = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++wholeDigits) {
        if (__builtin_mul_overflow(whole, 10, &whole) || __builtin_add_overflow(whole, s[i] - '0', &whole))
            return std::nullopt;
    }
    std::int64_t frac = 0;
    int fracDigits = 0;
    // Only a flag is kept for rounding: "1.23456" gives frac 2345 and a fifth digit of 6, hence
    // raw 12346. A carry needs no special case, as "0.99995" adds 9999 + 1 and makes 10000.
    bool roundUp = false;
    std::size_t fracSeen = 0;
    if (i < s.size() && s[i] == '.') {
        ++i;
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++fracSeen) {
            if (fracDigits < 4) {
                frac = frac * 10 + (s[i] - '0');
                ++fracDigits;
            } else if (fracDigits == 4) {
                roundUp = s[i] >= '5';
                fracDigits = 5; // only the fifth digit decides
            }
        }
    }
    // Refuses leftovers such as an exponent or second sign, and a lone "."; "5." and ".5" both
    // pass.
    if (i != s.size() || (wholeDigits == 0 && fracSeen == 0))
        return std::nullopt;
    // Pads to four places, so the 5 of "0.5" becomes 5000.
    for (int d = std::min(fracDigits, 4); d < 4; ++d)
        frac *= 10;
    // Accumulate as a negative number so that the most negative value fits too.
    std::int64_t raw = 0;
    if (__builtin_mul_overflow(-whole, Scale, &raw) || __builtin_sub_overflow(raw, frac + (roundUp ? 1 : 0), &raw))
        return std::nullopt;
    if (!negative) {
        // The magnitude 922337203685477.5808 fits only with a minus sign; negating it here would
        // overflow.
        if (raw == std::numeric_limits<std::int64_t>::min())
            return std::nullopt;
        raw = -raw;
    }
    return fromRaw(raw);
}

std::optional<Currency> Currency::parse(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return parse(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

QString Currency::toString() const
{
    // Work on the magnitude as unsigned so INT64_MIN is printed correctly.
    const bool negative = raw_ < 0;
    const std::uint64_t mag = negative ? std::uint64_t(0) - std::uint64_t(raw_) : std::uint64_t(raw_);
    QString out = QString::number(mag / std::uint64_t(Scale));
    std::uint64_t frac = mag % std::uint64_t(Scale);
    if (frac != 0) {
        // Leading zeros must be restored before trailing ones go: raw 10050 leaves 50, padded to
        // "0050" and cut to "005", giving "1.005".
        QString f = QString::number(frac).rightJustified(4, QLatin1Char('0'));
        while (f.endsWith(QLatin1Char('0')))
            f.chop(1);
        out += QLatin1Char('.') + f;
    }
    // The sign is added last because a whole part of 0 cannot carry it, as in "-0.5".
    if (negative)
        out.prepend(QLatin1Char('-'));
    return out;
}

} // namespace zt::com
