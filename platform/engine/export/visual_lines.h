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

// What a character of an item's text is to the exports. Breaks: LF, CR (CR LF counts once),
// VT, FF, NEL (U+0085), the line and paragraph separators (U+2028, U+2029). Controls: every
// other control character (C0, DEL, C1) but the tab. Joiners, direction marks and every other
// character are plain text.
enum class CharKind { Plain, Tab, Break, Control };
CharKind charKind(char16_t c);

// An item's text on one line: every break, tab and control character becomes one blank
// (CR LF one blank), so the words around it never join and no control reaches the file.
QString flatText(const QString& text);

} // namespace zt::engine::exporting
