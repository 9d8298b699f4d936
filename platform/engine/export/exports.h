#pragma once
// Exports of a rendered document to Excel (.xls), RTF and plain text. The PDF export lives
// with the painter. Each function writes the whole file or nothing: on a path that cannot be
// written it raises com::Error with a Persian message naming the path, and a file already
// there is left as it was.
//
// All three read only the text items of the pages (lines, shapes and pictures have no place in
// them) and arrange them by visual lines: the text items whose vertical middles lie within half
// a line of each other form one line, read from right to left in a right-to-left document.
// docs/engine-exports.md describes the mappings.

#include "platform/engine/document.h"

#include <QString>

namespace zt::engine {

// One worksheet (continued on further sheets past 65536 rows); one row per visual line,
// columns from the text positions of the whole document; right to left when the document is.
void exportXls(const Document& document, const QString& path);

// An RTF document: one paragraph per visual line, its items at tab stops; a page break between
// pages; texts as Unicode escapes, right-to-left paragraphs in a right-to-left document.
void exportRtf(const Document& document, const QString& path);

// UTF-8 text with a byte-order mark: one line per visual line (CR LF), items separated by a tab
// in reading order, a form feed before every page after the first.
void exportText(const Document& document, const QString& path);

} // namespace zt::engine
