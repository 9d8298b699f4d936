#pragma once
// The one painter of rendered pages: screen, printer and PDF all draw through paintPage.

#include "platform/engine/document.h"

#include <QColor>
#include <QString>

#include <functional>

class QImage;
class QPainter;
class QPrinter;

namespace zt::engine {

class TextLayoutCache;

// Colour of a Windows BGR value.
QColor colorOf(std::uint32_t bgr);

// Draws page `index` (0-based) with the painter's coordinates in twips from the page's top
// left corner (the caller sets the transform). Each distinct text of the page is laid out once.
void paintPage(QPainter& p, const Document& doc, int index);
// The same, drawing its texts from `cache`, which the caller keeps from page to page of one
// document on one painter (texts repeat from page to page); null: every text is laid out as it
// is drawn (QPainter::drawText), the drawing the cache must match.
void paintPage(QPainter& p, const Document& doc, int index, TextLayoutCache* cache);

// Scales a painter whose device has `dpiX` by `dpiY` dots per inch to twips.
void scaleToTwips(QPainter& p, double dpiX, double dpiY);

// Page `index` (0-based) drawn on white at `dpi` dots per inch, antialiased, as a person
// looks at it; a null image for a page that does not exist.
QImage pageImage(const Document& doc, int index, double dpi);

// Prints pages fromPage..toPage (1-based, toPage -1: the last) on a printer the caller set up;
// `sent` is called with each page's number once it has gone to the printer.
void printDocument(const Document& doc, QPrinter& printer, int fromPage, int toPage,
                   const std::function<void(int)>& sent = {});

// How the PDF export lays its texts out: each distinct text once for the document (the
// export's way), or each text as it is drawn (what the first must match, for the checks).
enum class TextLayouts { Cached, EachTime };

// Writes the document as PDF (fonts embedded, text shaped); a com::Error when the file
// cannot be written.
void exportPdf(const Document& doc, const QString& path, TextLayouts layouts = TextLayouts::Cached);

} // namespace zt::engine
