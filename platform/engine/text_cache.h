#pragma once
// Texts laid out once and drawn many times. A report repeats most of its texts — the warehouse,
// the unit, the document type, the captions of every page — and shaping and line breaking are
// the dearest part of drawing a text. The painter keeps one TextLayoutCache for a document it
// draws (an export, a print, the preview's pages): each distinct text, in one font, box width,
// wrap mode and direction, is shaped and broken into lines once, and every item that shows it
// draws that layout. What is drawn is what QPainter::drawText(rect, text, option) draws: the
// same lines, at the same places, clipped to the box only where they do not fit in it.

#include <QRectF>
#include <QString>

#include <memory>

class QPainter;
class QTextOption;

namespace zt::engine {

class TextLayoutCache {
public:
    TextLayoutCache();
    ~TextLayoutCache();
    TextLayoutCache(const TextLayoutCache&) = delete;
    TextLayoutCache& operator=(const TextLayoutCache&) = delete;

    // Draws `text` in `rect` with `option` (alignment, wrap mode, direction) in the painter's
    // font, which `fontKey` names (the same key always with the same font on this painter).
    void draw(QPainter& p, int fontKey, const QRectF& rect, const QString& text, const QTextOption& option);

    // A page ends: texts that neither this page nor the one before it drew are let go, so the
    // cache holds about two pages' texts (the texts every page repeats among them).
    void endPage();

    // Lets every layout go (the painter's device or fonts change).
    void clear();

    // Distinct texts held, and how many draws found their layout already made.
    int size() const;
    long long hits() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace zt::engine
