#pragma once
// The visual lines of a rendered page: what the text-like exports arrange.

#include "platform/engine/document.h"

#include <vector>

namespace zt::engine::exporting {

struct VisualLine {
    double top = 0;
    double bottom = 0;
    std::vector<TextItem> items;          // in reading order
};

// Text items with some visible text, grouped into lines from the top of the page down: an item
// joins a line when its vertical middle lies within half the smaller height of that line's first
// item. Within a line, items read from the right edge leftwards in a right-to-left document,
// from the left edge rightwards otherwise.
std::vector<VisualLine> visualLines(const Page& page, bool rightToLeft);

// The horizontal position an item is aligned on: its right edge when right-aligned, its left
// edge when left-aligned, its middle when centred; a justified item counts from the edge its
// direction starts at.
double anchorOf(const TextItem& item);

// An item's text on one line: line breaks and tabs become blanks.
QString flatText(const QString& text);

} // namespace zt::engine::exporting
