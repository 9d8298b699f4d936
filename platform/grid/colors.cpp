#include "platform/grid/colors.h"

#include <array>

namespace zt::grid {

namespace {

// The classic ("Windows Standard") scheme, indexed by the COLOR_* number.
constexpr std::array<OleColor, 31> kClassic = {
    rgb(212, 208, 200), // 0  scroll bar
    rgb(58, 110, 165),  // 1  desktop
    rgb(10, 36, 106),   // 2  active caption
    rgb(128, 128, 128), // 3  inactive caption
    rgb(212, 208, 200), // 4  menu
    rgb(255, 255, 255), // 5  window
    rgb(0, 0, 0),       // 6  window frame
    rgb(0, 0, 0),       // 7  menu text
    rgb(0, 0, 0),       // 8  window text
    rgb(255, 255, 255), // 9  caption text
    rgb(212, 208, 200), // 10 active border
    rgb(212, 208, 200), // 11 inactive border
    rgb(128, 128, 128), // 12 application workspace
    rgb(10, 36, 106),   // 13 highlight
    rgb(255, 255, 255), // 14 highlight text
    rgb(212, 208, 200), // 15 button face
    rgb(128, 128, 128), // 16 button shadow
    rgb(128, 128, 128), // 17 grey text
    rgb(0, 0, 0),       // 18 button text
    rgb(212, 208, 200), // 19 inactive caption text
    rgb(255, 255, 255), // 20 button highlight
    rgb(64, 64, 64),    // 21 3D dark shadow
    rgb(212, 208, 200), // 22 3D light
    rgb(0, 0, 0),       // 23 tooltip text
    rgb(255, 255, 225), // 24 tooltip background
    rgb(181, 181, 181), // 25 (alternate button face)
    rgb(0, 0, 128),     // 26 hot-tracked item
    rgb(166, 202, 240), // 27 gradient of the active caption
    rgb(192, 192, 192), // 28 gradient of the inactive caption
    rgb(10, 36, 106),   // 29 menu highlight
    rgb(212, 208, 200), // 30 menu bar
};

} // namespace

OleColor sysColor(int index)
{
    if (index < 0 || index >= int(kClassic.size()))
        return 0;
    return kClassic[std::size_t(index)];
}

OleColor resolveColor(OleColor c)
{
    if (isSystemColor(c))
        return sysColor(int(c & 0xFFu));
    return c & 0x00FFFFFFu;
}

QColor toQColor(OleColor c)
{
    const OleColor v = resolveColor(c);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

OleColor fromQColor(const QColor& c)
{
    return rgb(c.red(), c.green(), c.blue());
}

} // namespace zt::grid
