#pragma once
// Fixed-point money and key values: a signed 64-bit count of ten-thousandths.
// Record keys (1.101, 2.101, ...) and rial amounts travel as Currency so that they are
// never rounded through binary floating point.

#include <QMetaType>
#include <QString>

#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zt::com {

class Currency {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(std::int64_t tenThousandths) { Currency c; c.raw_ = tenThousandths; return c; }
    static constexpr Currency fromInt(std::int64_t whole) { return fromRaw(whole * Scale); }
    // Rounds half away from zero to four places; out-of-range values give nullopt.
    static std::optional<Currency> fromDouble(double value);
    // Plain decimal text: optional sign, digits, optional "." and digits (more than four
    // fraction digits are rounded half away from zero), optional exponent is refused.
    // Surrounding blanks are ignored. The point is always ".", whatever the locale.
    static std::optional<Currency> parse(std::string_view text);
    static std::optional<Currency> parse(const QString& text);

    constexpr std::int64_t raw() const { return raw_; }
    double toDouble() const { return double(raw_) / double(Scale); }
    // Whole part, truncated toward zero.
    constexpr std::int64_t wholePart() const { return raw_ / Scale; }
    constexpr bool isWhole() const { return raw_ % Scale == 0; }

    // The plain decimal text: "1.101", "5", "-0.5", "0". Trailing fraction zeros dropped.
    QString toString() const;

    constexpr auto operator<=>(const Currency&) const = default;
    constexpr Currency operator+(Currency o) const { return fromRaw(raw_ + o.raw_); }
    constexpr Currency operator-(Currency o) const { return fromRaw(raw_ - o.raw_); }
    constexpr Currency operator-() const { return fromRaw(-raw_); }
    Currency& operator+=(Currency o) { raw_ += o.raw_; return *this; }
    Currency& operator-=(Currency o) { raw_ -= o.raw_; return *this; }

private:
    std::int64_t raw_ = 0;
};

} // namespace zt::com

Q_DECLARE_METATYPE(zt::com::Currency)
