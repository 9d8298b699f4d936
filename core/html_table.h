#pragma once
// MdlFlexGridHtml: a flex grid's shown cells as one HTML page in the Windows-1256 code
// page: a right-to-left body, one table row per shown grid row and one table cell per shown
// cell, with the grid's colours, fonts, merged cells, outline indentation and alignment.

#include "platform/grid/colors.h"

#include <QByteArray>
#include <QString>

namespace zt::grid {
class FlexGrid;
}

namespace zt::core {

namespace MdlFlexGridHtml {

// Writes the page; false when the file cannot be created or written whole (a full disk):
// an existing file is replaced only by a complete page, and stays as it was otherwise;
// `failure`, when given, then receives the message (the file named, the reason in Persian).
// A step of the page that fails is skipped and the page is written without it.
bool FlexGridToHtml(const grid::FlexGrid& grid, const QString& path, QString* failure = nullptr);
// The page as it is written, in Windows-1256.
QByteArray FlexGridHtmlBytes(const grid::FlexGrid& grid);

// "#RRGGBB" between double quotes; system colours through the classic colour table.
QString HtmlColor(grid::OleColor colour);
// "&" "<" ">" escaped (in that order); an empty result is "&nbsp;".
QString HtmlText(const QString& text);
// Digits, commas, at most one point, a minus sign first only; blanks trimmed; empty counts.
bool IsNumber(const QString& text);
// Replaces every occurrence of find in text; an empty find changes nothing.
void ReplaceText(QString& text, const QString& find, const QString& replacement);

} // namespace MdlFlexGridHtml

// Unicode to the Windows-1256 (Arabic) code page. The Persian yeh (U+06CC), which the code
// page lacks, is written as the Arabic yeh; any other character it lacks as "?".
QByteArray toWindows1256(const QString& text);

} // namespace zt::core
