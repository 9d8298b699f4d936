/*
 * Works out, without a connection, the text and type codes that pass between the program and a
 * PostgreSQL server. SQL text has its question marks numbered by a scanner that steps over quoted
 * text and comments. Procedure names are parsed, folded and quoted, then joined with placeholders
 * into a SELECT. Column type codes are mapped to field types, parameter types are mapped to codes,
 * and parameter values are written out as server text. The functions keep no state between calls.
 */
#include "platform/db/pg/pg_text.h"

#include "platform/com/variant.h"
#include "platform/db/error.h"
#include "platform/db/procedure_name.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace zt::db::pg {

static bool isIdentStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

// The dollar sign counts as a name character, so a$b is read as one name and its dollar does not
// open a dollar-quoted string.
static bool isIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// The end of the quoted text that opens at `open` (a string or a quoted name): just past the
// closing quote, where a doubled quote stands for itself and, with `backslashEscapes`, a
// backslash escapes the next character; the end of the text when the quote is never closed.
static qsizetype quotedEnd(const QString& sql, qsizetype open, bool backslashEscapes)
{
    const QChar quote = sql[open];
    const qsizetype len = sql.size();
    qsizetype j = open + 1;
    while (j < len) {
        // A backslash in the last place has nothing to escape and is passed as an ordinary
        // character, which keeps j from going beyond len.
        if (backslashEscapes && sql[j] == QLatin1Char('\\') && j + 1 < len) {
            j += 2;
            continue;
        }
        if (sql[j] == quote) {
            // In 'it''s' the quotes at 3 and 4 are skipped as a pair and the one at 6 closes the
            // text, so the result is 7.
            if (j + 1 < len && sql[j + 1] == quote) {
                j += 2;
                continue;
            }
            break;
        }
        ++j;
    }
    // j stands on the closing quote, or at len when there is none; in that case the extra step is
    // cut back.
    return qMin(j + 1, len);
}

// Copies the text token by token and replaces a question mark only when it is met outside the
// tokens copied whole. For example, a = ? AND b = '?' AND c = ? becomes a = $1 AND b = '?' AND c =
// $2, with a count of 2.
QString numberPlaceholders(const QString& sql, int* count)
{
    QString out;
    out.reserve(sql.size() + 16);
    int n = 0;
    const qsizetype len = sql.size();
    qsizetype i = 0;
    while (i < len) {
        const QChar c = sql[i];
        // The E must stand alone to be a prefix: in date'2024-01-01' the e ends a longer word, so
        // backslashes in that literal stay ordinary characters.
        if (c == QLatin1Char('\'')) {
            // String literal; E'...' strings also escape with a backslash.
            const bool escapes = i > 0 && (sql[i - 1] == QLatin1Char('E') || sql[i - 1] == QLatin1Char('e'))
                                 && (i < 2 || !isIdentChar(sql[i - 2]));
            const qsizetype j = quotedEnd(sql, i, escapes);
            out += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('"')) {
            const qsizetype j = quotedEnd(sql, i, false);
            out += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('-') && i + 1 < len && sql[i + 1] == QLatin1Char('-')) {
            // The newline is not part of the comment's copy; the next round copies it as an
            // ordinary character.
            qsizetype j = sql.indexOf(QLatin1Char('\n'), i);
            if (j < 0)
                j = len;
            out += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('/') && i + 1 < len && sql[i + 1] == QLatin1Char('*')) {
            int depth = 0;
            qsizetype j = i;
            while (j < len) {
                if (sql[j] == QLatin1Char('/') && j + 1 < len && sql[j + 1] == QLatin1Char('*')) {
                    ++depth;
                    j += 2;
                } else if (sql[j] == QLatin1Char('*') && j + 1 < len && sql[j + 1] == QLatin1Char('/')) {
                    j += 2;
                    if (--depth == 0)
                        break;
                } else {
                    ++j;
                }
            }
            out += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('$') && (i == 0 || !isIdentChar(sql[i - 1]))) {
            // A dollar-quoted string: $$...$$ or $tag$...$tag$ (a tag never starts with a digit).
            qsizetype j = i + 1;
            // Without a tag, j stays on the character after the first dollar, which must then be a
            // dollar too. $1 fails that test, so only its dollar is copied here and the digit
            // follows as ordinary text.
            if (j < len && isIdentStart(sql[j])) {
                while (j < len && isIdentChar(sql[j]) && sql[j] != QLatin1Char('$'))
                    ++j;
            }
            if (j < len && sql[j] == QLatin1Char('$')) {
                // The tag keeps both its dollars, so text opened by $a$ is closed by $a$ alone,
                // and a $$ or a quote inside it has no meaning. Without a closing tag the rest of
                // the text is copied unchanged.
                const QString tag = sql.mid(i, j - i + 1);
                qsizetype end = sql.indexOf(tag, j + 1);
                end = end < 0 ? len : end + tag.size();
                out += QStringView(sql).mid(i, end - i);
                i = end;
            } else {
                out += c;
                ++i;
            }
        } else if (c == QLatin1Char('?')) {
            out += QLatin1Char('$') + QString::number(++n);
            ++i;
        } else {
            out += c;
            ++i;
        }
    }
    if (count)
        *count = n;
    return out;
}

static QByteArray escapeOptionValue(const QString& value)
{
    QByteArray out;
    for (char ch : value.toUtf8()) {
        if (ch == ' ' || ch == '\\' || ch == '\t')
            out += '\\';
        out += ch;
    }
    return out;
}

QByteArray sessionOptions(const QString& workstation, qint64 processId, int statementTimeoutMs)
{
    QByteArray o;
    o += "-c zentrove.host_name=" + escapeOptionValue(workstation);
    o += " -c zentrove.host_id=" + QByteArray::number(processId);
    // In PostgreSQL a statement_timeout of 0 means no limit, so a negative value also turns the
    // limit off.
    o += " -c statement_timeout=" + QByteArray::number(qMax(0, statementTimeoutMs));
    return o;
}

QString quoteIdentifier(const QString& name)
{
    QString s = name;
    s.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// Only A to Z are changed, by adding 32 to the code; accented and other letters keep their case
// whatever the locale.
static QString foldAscii(QString s)
{
    for (QChar& c : s) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    }
    return s;
}

std::optional<ProcedureName> parseProcedureName(const QString& text)
{
    const std::optional<QStringList> split = splitProcedureName(text, 3);
    if (!split)
        return std::nullopt;
    const QStringList& parts = *split;
    // [database.][schema.]name: an empty schema is the default one, except that a store
    // database named before it ("Pos..X") is the schema of that name here.
    ProcedureName n;
    n.name = foldAscii(parts.last());
    const QString schema = parts.size() >= 2 ? parts[parts.size() - 2] : QString();
    // A schema that is given wins and the database is dropped: Pos.dbo.X gives dbo.x, Pos..X gives
    // pos.x, and a plain X gives dbo.x. Bracketed parts are folded as well.
    const QString database = parts.size() == 3 ? parts[0] : QString();
    if (!schema.isEmpty())
        n.schema = foldAscii(schema);
    else if (!database.isEmpty())
        n.schema = foldAscii(database);
    else
        n.schema = QStringLiteral("dbo");
    return n;
}

// Missing values at the end can simply be left off, but one with a given value after it leaves a
// gap that positions cannot express. So (1, Missing) gives false and (Missing, 2) gives true.
bool callNeedsParameterNames(const QVariantList& args)
{
    bool missingSeen = false;
    for (const QVariant& a : args) {
        if (com::isMissing(a))
            missingSeen = true;
        else if (missingSeen)
            return true;
    }
    return false;
}

// With arguments 5, Missing, 7 and parameters @a, @b, @c, where @b has a default, the argument
// list is $1, "c" => $2 and argIndex holds 0 and 2. The caller binds values through argIndex,
// since placeholder numbers and argument positions part at the first gap.
ProcedureCall buildProcedureCall(const ProcedureName& name, const QVariantList& args,
                                 const QList<ProcParam>* params, bool questionMarks)
{
    ProcedureCall call;
    QStringList parts;
    bool named = false;
    for (int i = 0; i < args.size(); ++i) {
        const QVariant& a = args[i];
        const ProcParam* p = params && i < params->size() ? &(*params)[i] : nullptr;
        if (com::isMissing(a)) {
            // Stays set for the rest of the loop: after a gap the positions no longer match, and
            // PostgreSQL takes no positional argument after a named one.
            named = true;
            if (params && p && !p->hasDefault) {
                throw DbError(DbError::Kind::Statement, Engine::PostgreSQL,
                              QStringLiteral("Procedure or function '%1' expects parameter '%2', which was not supplied.")
                                  .arg(name.name, p->name));
            }
            continue;
        }
        // Must come before the placeholder is built, because the new size is its one-based number.
        call.argIndex.push_back(i);
        const QString placeholder =
            questionMarks ? QStringLiteral("?") : QLatin1Char('$') + QString::number(call.argIndex.size());
        if (!named) {
            parts << placeholder;
            continue;
        }
        // Only named notation needs the parameter's entry, so this test stands after the
        // positional case.
        if (!p) {
            throw DbError(DbError::Kind::Statement, Engine::PostgreSQL,
                          QStringLiteral("Procedure or function '%1' has too many arguments specified.").arg(name.name));
        }
        QString pname = p->name;
        if (pname.startsWith(QLatin1Char('@')))
            pname.remove(0, 1);
        parts << quoteIdentifier(pname) + QStringLiteral(" => ") + placeholder;
    }
    call.sql = QStringLiteral("SELECT * FROM ") + name.qualified() + QLatin1Char('(') + parts.join(QStringLiteral(", "))
               + QLatin1Char(')');
    return call;
}

FieldType fieldTypeOf(unsigned oid, int typmod, int* precision, int* scale)
{
    int prec = 0, sc = 0;
    FieldType t = FieldType::Text;
    switch (oid) {
    case 16: t = FieldType::Boolean; break;            // bool
    case 21: t = FieldType::SmallInt; break;           // int2
    case 23: t = FieldType::Integer; prec = 10; break; // int4
    case 20: t = FieldType::BigInt; prec = 19; break;  // int8
    case 26: t = FieldType::BigInt; break;             // oid
    case 700:                                          // float4
    case 701: t = FieldType::Double; break;            // float8
    case 1700:                                         // numeric
        // The modifier holds precision and scale in two 16-bit halves, plus 4. For numeric(10,2)
        // it is 655366: less 4, the upper half is 10 and the lower half 2, which gives Currency. A
        // scale of 6 would give Decimal, since Currency keeps four places.
        if (typmod >= 4) {
            prec = ((typmod - 4) >> 16) & 0xffff;
            sc = (typmod - 4) & 0xffff;
            t = sc <= 4 ? FieldType::Currency : FieldType::Decimal;
        } else {
            // No declared scale (sums, function results): exact values of four places or
            // fewer come back as Currency; the first value that needs more turns the
            // column into Decimal.
            t = FieldType::Currency;
        }
        break;
    case 1082: t = FieldType::Date; break;     // date
    case 1114:                                 // timestamp
    case 1184: t = FieldType::DateTime; break; // timestamptz
    case 17: t = FieldType::Binary; break;     // bytea
    case 1042:                                 // bpchar
    case 1043:                                 // varchar
        t = FieldType::Text;
        // The modifier is the declared length plus 4, so varchar(50) arrives as 54; without a
        // declared length it is below 4 and prec stays 0.
        if (typmod >= 4)
            prec = typmod - 4;
        break;
    default: t = FieldType::Text; break;
    }
    if (precision) *precision = prec;
    if (scale) *scale = sc;
    return t;
}

// Not a full inverse of fieldTypeOf: Currency and Decimal share numeric, and DateTime is sent as a
// timestamp without zone, which matches the zone-less text that parameterText writes.
unsigned parameterOid(FieldType type)
{
    switch (type) {
    case FieldType::Boolean: return 16;
    case FieldType::SmallInt: return 21;
    case FieldType::Integer: return 23;
    case FieldType::BigInt: return 20;
    case FieldType::Currency:
    case FieldType::Decimal: return 1700;
    case FieldType::Double: return 701;
    case FieldType::Date: return 1082;
    case FieldType::DateTime: return 1114;
    case FieldType::Binary: return 17;
    case FieldType::Empty:
    case FieldType::Text: return 0;
    }
    return 0;
}

std::optional<QByteArray> parameterText(const QVariant& v, FieldType type)
{
    if (!v.isValid() || com::isNull(v))
        return std::nullopt;
    // Tested before the switch because Currency is a type of its own that no case there names.
    if (com::isCurrency(v))
        return v.value<com::Currency>().toString().toLatin1();
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        return QByteArray(v.toBool() ? "true" : "false");
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
        // The server's boolean input accepts 1 and 0 but not other numbers such as 5, so an
        // integer is reduced to true or false first.
        if (type == FieldType::Boolean)
            return QByteArray(v.toLongLong() != 0 ? "true" : "false");
        return QByteArray::number(v.toLongLong());
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UChar:
        return QByteArray::number(v.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        // 17 significant digits are enough for a double to be read back as exactly the same value.
        return QByteArray::number(v.toDouble(), 'g', 17);
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate).toLatin1();
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1();
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss.zzz")).toLatin1();
    case QMetaType::QByteArray:
        // The hex form of bytea: the bytes 01 AB become \x01ab. For other types the bytes go out
        // as they are.
        if (type == FieldType::Binary)
            return QByteArray("\\x") + v.toByteArray().toHex();
        return v.toByteArray();
    default:
        return v.toString().toUtf8();
    }
}

} // namespace zt::db::pg
