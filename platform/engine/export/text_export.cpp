/*
 * Writes the document as plain UTF-8 text with a byte order mark: exporting::visualLines gives the
 * lines of each page, items are joined by tabs, and a form feed stands between pages.
 */
#include "platform/engine/export/exports.h"

#include "platform/runtime/file_writer.h"
#include "platform/engine/export/visual_lines.h"

namespace zt::engine {

void exportText(const Document& document, const QString& path)
{
    QString out;
    for (size_t p = 0; p < document.pages.size(); ++p) {
        if (p > 0)
            out += u'\f';
        for (const exporting::VisualLine& line :
             exporting::visualLines(document.pages[p], document.rightToLeft)) {
            QStringList texts;
            // flatText turns tabs and breaks into blanks, so a tab in the file marks an item
            // boundary.
            for (const TextItem& item : line.items)
                texts << exporting::flatText(item.text);
            out += texts.join(u'\t');
            out += QStringLiteral("\r\n");
        }
    }
    com::writeFile(path, QByteArray("\xEF\xBB\xBF") + out.toUtf8(),
                    QStringLiteral("Zentrove.TextExport"));
}

} // namespace zt::engine
