#pragma once
// Windows colour values as the grid keeps them: 0x00BBGGRR (blue in the high byte, red in
// the low byte), or a system colour 0x80000000 | index into the classic system colour table.

#include <QColor>

#include <cstdint>

namespace zt::grid {

using OleColor = std::uint32_t;

// The system colour indices the grid uses (the COLOR_* numbering).
enum SystemColor : int {
    ColorScrollBar = 0, ColorBackground = 1, ColorActiveCaption = 2, ColorInactiveCaption = 3,
    ColorMenu = 4, ColorWindow = 5, ColorWindowFrame = 6, ColorMenuText = 7,
    ColorWindowText = 8, ColorCaptionText = 9, ColorActiveBorder = 10, ColorInactiveBorder = 11,
    ColorAppWorkspace = 12, ColorHighlight = 13, ColorHighlightText = 14, ColorButtonFace = 15,
    ColorButtonShadow = 16, ColorGrayText = 17, ColorButtonText = 18,
    ColorInactiveCaptionText = 19, ColorButtonHighlight = 20, Color3DDarkShadow = 21,
    Color3DLight = 22, ColorInfoText = 23, ColorInfoBackground = 24,
    ColorHotLight = 26, ColorGradientActiveCaption = 27, ColorGradientInactiveCaption = 28,
    ColorMenuHighlight = 29, ColorMenuBar = 30,
};

constexpr OleColor systemColor(int index) { return 0x80000000u | OleColor(index); }
constexpr bool isSystemColor(OleColor c) { return (c & 0xFF000000u) == 0x80000000u; }

// The colour that the classic system colour table holds for an index, as 0x00BBGGRR;
// 0 (black) for an index the table does not hold.
OleColor sysColor(int index);

// A colour value made concrete: system colours looked up, the high byte cleared.
OleColor resolveColor(OleColor c);

// For painting.
QColor toQColor(OleColor c);
OleColor fromQColor(const QColor& c);

constexpr OleColor rgb(int r, int g, int b) { return OleColor(r) | (OleColor(g) << 8) | (OleColor(b) << 16); }

} // namespace zt::grid
