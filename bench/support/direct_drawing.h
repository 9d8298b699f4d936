#pragma once
// The benchmarks' comparison for the engine's PDF export: every mark of a rendered document
// drawn with a plain QPainter straight into a QPdfWriter, with nothing of the engine's painter
// in between. Shared by the benchmarks that put an engine figure against it.

#include "platform/engine/document.h"

#include <QPageLayout>
#include <QString>
#include <QtGlobal>

#include <cstddef>

namespace zt::bench {

// What a document holds, by kind of item.
struct ItemCounts {
    std::size_t items = 0;
    std::size_t textItems = 0;   // text items with a text (the ones either side draws)
    std::size_t emptyTexts = 0;  // text items without one
    std::size_t textBackgrounds = 0; // text items with a back colour (not transparent)
    std::size_t lines = 0;
    std::size_t shapes = 0;
    std::size_t pictures = 0;
};
ItemCounts countItems(const engine::Document& doc);

// What the document model itself holds: each page's buffers (item records, styles, pens, the
// text pool; `storage` all of them and the pages themselves), and the size its texts would
// take, each text item's own, as UTF-8 and as UTF-16.
struct ModelBytes {
    std::size_t items = 0, textItems = 0, storage = 0, slots = 0, pool = 0, styles = 0;
    std::size_t utf8 = 0, utf16 = 0;
};
ModelBytes modelBytes(const engine::Document& doc);

// The paper of a page for QPdfWriter: the portrait size in points and the orientation.
QPageLayout pageLayoutOf(const engine::Page& page);

struct DirectDrawing {
    // Each text inside a saved clip of its box (20 twips larger), as the engine's painter
    // once drew every text: shows what that clipping costs in the PDF.
    bool clipped = false;
    // Shapes, pictures and the back colours of texts as well as texts and lines, so that both
    // sides put the same marks on the page; false draws the texts and lines only.
    bool shapesAndPictures = true;
};

// Draws pages 0 .. pageLimit-1 of the document into a PDF file at `path`: a QPdfWriter at 1440
// dots per inch (so the painter's units are the items' twips), every text with the QFont the
// engine draws it in and the same box, alignment, wrap mode and direction (over its back
// colour, when it has one); lines with their colour and width; shapes with their border and
// fill; pictures decoded once each and drawn into their box as their size mode places them.
// Each page's items are decoded from the document before its drawing is timed: the result is
// the drawing alone, in milliseconds.
qint64 drawDirect(const engine::Document& doc, const QString& path, int pageLimit, DirectDrawing how = {});

} // namespace zt::bench
