#pragma once
// What the stock summary layouts' designs share: their fonts, colours, the totals' format and
// columns laid right to left.

#include "platform/com/variant.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace zt::summary::parts {

inline const QString kTahoma = QStringLiteral("Tahoma");
inline const QString kKoodak = QStringLiteral("Koodak");
inline const QString kTitr = QStringLiteral("Titr");
inline const QString kNazanin = QStringLiteral("Nazanin");
inline const QString kTraffic = QStringLiteral("Traffic");
inline constexpr std::uint32_t kGreen = 0x00FF00;
inline constexpr std::int64_t kHeadingGrey = 0xE0E0E0;
inline constexpr std::int64_t kSilver = 0xC0C0C0;
// Totals keep grouped whole numbers; a zero total still shows 0.
inline const QString kTotalFormat = QStringLiteral("#,##0");

// Left edges of columns laid right to left from `right`, widths as given.
inline std::vector<double> columnsFrom(double right, std::initializer_list<double> widths)
{
    std::vector<double> lefts;
    for (double w : widths) {
        right -= w;
        lefts.push_back(right);
    }
    return lefts;
}

// A value as text, Null and Empty as the empty text.
inline QString textOf(const QVariant& v) { return com::isNull(v) || !v.isValid() ? QString() : com::toText(v); }

} // namespace zt::summary::parts
