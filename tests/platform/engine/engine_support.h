#pragma once
// Helpers of the engine tests: tables of rows, texts of rendered pages.

#include "platform/com/variant.h"
#include "platform/engine/report.h"

#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace zt::engine::test {

inline std::shared_ptr<RowTable> table(QStringList columns, std::vector<QVariantList> rows)
{
    return std::make_shared<RowTable>(std::move(columns), std::move(rows));
}

// Texts of one page in the order they were placed.
inline QStringList pageTexts(const Document& doc, int page)
{
    QStringList out;
    const Page& p = doc.pages.at(size_t(page));
    for (int i = 0; i < p.itemCount(); ++i)
        if (p.kindAt(i) == ItemKind::Text)
            out << p.textAt(i);
    return out;
}

inline QStringList allTexts(const Document& doc)
{
    QStringList out;
    for (int p = 0; p < int(doc.pages.size()); ++p)
        out << pageTexts(doc, p);
    return out;
}

// The first text item that reads `text` on a page, or nothing.
inline std::optional<TextItem> findText(const Document& doc, int page, const QString& text)
{
    const Page& p = doc.pages.at(size_t(page));
    for (int i = 0; i < p.itemCount(); ++i)
        if (p.kindAt(i) == ItemKind::Text && p.textAt(i) == text)
            return std::get<TextItem>(p.item(i));
    return std::nullopt;
}

// The page (0-based) on which a text first appears, -1 if nowhere.
inline int pageOf(const Document& doc, const QString& text)
{
    for (int p = 0; p < int(doc.pages.size()); ++p)
        if (findText(doc, p, text))
            return p;
    return -1;
}

} // namespace zt::engine::test
