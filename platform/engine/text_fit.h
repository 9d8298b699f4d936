#pragma once
// Whether a rendered text fits its box. The painter draws a text whole when its laid-out lines
// fit the box and cuts it at the box otherwise; this tells, as data, which texts are cut and
// what of them is lost — for tests that guard every layout, and for anyone checking a design.

#include "platform/engine/document.h"

#include <QString>

#include <vector>

namespace zt::engine {

struct TextFit {
    bool fits = true;
    double neededWidth = 0;   // twips the laid-out lines take across (the widest line)
    double neededHeight = 0;  // twips they take down
    QString lost;             // the words on lines that fall below the box ("" when none)
};

// Lays the text out as the painter does (font, wrap mode, direction, box width) and compares
// what it takes with its box. Whole twips are allowed half a twip of rounding.
TextFit fitOf(const FontSpec& font, const TextItem& item);

struct Overflow {
    int page = 0;             // 0-based
    int item = 0;             // index on the page
    TextItem text;
    TextFit fit;
};

// Every text of the document that does not fit its box, page by page.
std::vector<Overflow> overflowingTexts(const Document& doc);

} // namespace zt::engine
