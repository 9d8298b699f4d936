#pragma once
// Fonts and text measurement shared by the runner (can-grow) and the painter, so that what
// is measured is what is drawn. Fonts are sized in twips (a point is 20 twips) and drawn in a
// twip coordinate system, so measurement does not depend on the device.

#include "platform/engine/document.h"

#include <QFont>
#include <QSizeF>
#include <QString>
#include <QTextLine>

#include <functional>

namespace zt::engine {

// Registers the substitutes of the layouts' font names (Tahoma and the Persian faces they ask
// for) once per process.
void ensureFontSubstitutions();

// The QFont of a spec, sized in twips; cached per thread.
const QFont& fontFor(const FontSpec& spec);

// Qt alignment flags of an item's alignment (horizontal flags are visual, not mirrored).
int alignmentFlags(HAlign h, VAlign v, bool wordWrap);

// Lays a text out as the painter lays it out (below) and calls f with each line, placed from
// the top of the first (lines apart by the font's leading), and the laid-out text (line breaks
// as line separators) that line positions refer to.
void forEachLine(const FontSpec& spec, const QString& text, double width, bool wordWrap, bool rightToLeft,
                 const std::function<void(const QTextLine&, const QString&)>& f);

// What a text's laid-out lines take, as the painter lays them out: wrapped at word boundaries
// (inside a word only where one word is wider than the box) or on one line, in the given
// direction; width the widest line, height the lines with their leading.
QSizeF textExtent(const FontSpec& spec, const QString& text, double width, bool wordWrap, bool rightToLeft);

// Whether a text is a figure: digits (any script's) with the separators, signs and blanks that
// quantities, rial values and dates are written with, and at least one digit.
bool isFigureText(const QString& text);

// The font a shrink-to-fit text is drawn in: its own when the text fits the width on one line,
// else the largest size in quarter points, down to floor points, at which it does.
FontSpec fontToFit(const FontSpec& spec, const QString& text, double width, bool rightToLeft, double floor);

// The font a shrink-to-fit text of a fixed, wrapping box is drawn in (a name on a form whose
// boxes cannot grow): its own when the text's wrapped lines fit the box, else the largest size
// in quarter points, down to floor points, at which they do.
FontSpec fontToFitBox(const FontSpec& spec, const QString& text, double width, double height, bool rightToLeft, double floor);

// The height a text needs in a box of the given width, in whole twips (rounded up).
double measureTextHeight(const FontSpec& spec, const QString& text, double width, bool wordWrap, bool rightToLeft);

} // namespace zt::engine
