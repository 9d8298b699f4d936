/*
 * Splits a procedure name into its parts in one pass over the trimmed text, collecting the current
 * part in cur until a dot ends it.
 */
#include "platform/db/procedure_name.h"

namespace zt::db {

std::optional<QStringList> splitProcedureName(const QString& text, qsizetype maxParts)
{
    QStringList parts;
    QString cur;
    const QString t = text.trimmed();
    qsizetype i = 0;
    while (i < t.size()) {
        const QChar c = t[i];
        if (c == QLatin1Char('[') || c == QLatin1Char('"')) {
            // The quoted text is added to cur, so dots inside it do not split: [a.b].[c]]d];1
            // gives a.b and c]d.
            const std::optional<qsizetype> end = readQuotedPart(t, i, cur);
            if (!end)
                return std::nullopt;
            i = *end;
        } else if (c == QLatin1Char('.')) {
            parts << cur;
            cur.clear();
            ++i;
        } else if (c == QLatin1Char(';')) {
            if (t.mid(i + 1) != QLatin1String("1"))
                return std::nullopt;
            break;
        } else if (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#')
                   || c == QLatin1Char('@')) {
            cur += c;
            ++i;
        } else {
            return std::nullopt;
        }
    }
    // Refuses empty text and a trailing dot; earlier parts may be empty.
    if (cur.isEmpty())
        return std::nullopt;
    parts << cur;
    if (parts.size() > maxParts)
        return std::nullopt;
    return parts;
}

} // namespace zt::db
