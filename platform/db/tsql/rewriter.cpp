/*
 * Translates a T-SQL text into PostgreSQL text by rewriting a tree of tokens. translateText()
 * tokenizes the text, buildTree() folds parentheses into group nodes, splitStatements() cuts the
 * top level into statements, rewriteStatement() rewrites each one and emit() writes it out.
 * Queries take a detour: parseQuery() takes them apart into branches, select items and ORDER BY,
 * and emitQuery() puts them together in PostgreSQL's order; everything else is edited in place by
 * rewriteSeq(), and the two call each other for subqueries. Finished pieces are marked raw or done
 * so that a later step leaves them alone. One Ctx per text collects the names found and carries
 * the text for errors; a construct with no translation ends the whole run through refuse().
 */
#include "platform/db/tsql/rewriter.h"

#include "platform/db/tsql/tokenizer.h"

#include <QHash>
#include <QSet>

namespace zt::db::tsql {

namespace {

// ---------------------------------------------------------------------------------------------
// The tree: tokens, with every parenthesised run folded into one group node.

struct Node {
    Token tok;           // a group's "(" token
    bool group = false;
    bool raw = false;    // tok.text is finished PostgreSQL text
    bool done = false;   // a group whose query has been rewritten already
    QList<Node> kids;
};
using Seq = QList<Node>;

// What one run of translateText() shares between its steps. A text argument of EXEC is translated
// with a Ctx of its own, so only what rewriteExec() copies back reaches the outer one.
struct Ctx {
    QString tsql;        // the whole text, for errors
    // Number of EXEC text arguments around this text: 0 for the text given to translate(), one
    // more for each text inside it. rewriteExec() holds it against kMaxTextArguments.
    int textDepth = 0;
    QStringList identifiers;
    // The spellings already in identifiers. The comparison is exact, so KalaCode and kalacode are
    // two entries.
    QSet<QString> seen;
    QStringList resultNames;
};

// Does not return, which is why functions such as mapType() and rewriteStatement() may end in a
// call to it without a return value. The error carries the text of this Ctx: for SQL inside an
// EXEC argument that is the inner text, not the whole one.
[[noreturn]] void refuse(const Ctx& ctx, const QString& construct)
{
    throw DbError(DbError::Kind::Untranslatable, Engine::PostgreSQL,
                  QStringLiteral("T-SQL construct not supported on PostgreSQL: %1").arg(construct), ctx.tsql);
}

// The kind is Word, yet isWord() and isKind() answer false for raw nodes, so later steps neither
// rewrite this text nor recognise a keyword in it. The text is written out as it stands, so
// quoting must be finished here.
Node rawNode(const QString& text, bool space = true)
{
    Node n;
    n.raw = true;
    n.tok.kind = TokenKind::Word;
    n.tok.text = text;
    n.tok.spaceBefore = space;
    return n;
}

// Marked done, so rewriteSeq() will not descend into it: the kids must have been rewritten before
// they are handed over.
Node groupNode(Seq kids, bool space = true)
{
    Node n;
    n.group = true;
    n.done = true;
    n.tok.kind = TokenKind::LParen;
    n.tok.text = QStringLiteral("(");
    n.tok.spaceBefore = space;
    n.kids = std::move(kids);
    return n;
}

// For a group node this is "(", the text of its opening token.
QString upper(const Node& n) { return n.tok.text.toUpper(); }

// These tests look at T-SQL tokens that are still as written. Groups and raw nodes fail them, so a
// question about the original spelling has to be asked before rewriteSeq() has turned the node
// into raw text. A group is recognised by its flag; isKind(n, LParen) is false for it.
bool isWord(const Node& n) { return !n.group && !n.raw && n.tok.kind == TokenKind::Word; }
bool isWord(const Node& n, const char* w) { return isWord(n) && n.tok.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0; }
bool isKind(const Node& n, TokenKind k) { return !n.group && !n.raw && n.tok.kind == k; }
bool isOp(const Node& n, const char* op) { return isKind(n, TokenKind::Operator) && n.tok.text == QLatin1String(op); }

// Words that are keywords of the T-SQL the system writes (never a name, never a call).
const QSet<QString>& keywords()
{
    // Entries are upper case, so look-ups go through upper() or toUpper(). LEFT and RIGHT stand
    // here for the joins although they are functions too; rewriteSeq() makes the exception when a
    // parenthesis follows them.
    static const QSet<QString> k = [] {
        QSet<QString> s;
        for (const char* w : {"ADD", "ALL", "AND", "ANY", "AS", "ASC", "BETWEEN", "BY", "CASE", "CHECK",
                              "CONSTRAINT", "CREATE", "CROSS", "DEFAULT", "DELETE", "DESC", "DISTINCT",
                              "DROP", "ELSE", "END", "ESCAPE", "EXCEPT", "EXEC", "EXECUTE", "EXISTS",
                              "FOREIGN", "FROM", "FULL", "GROUP", "HAVING", "IN", "INNER", "INSERT",
                              "INTERSECT", "INTO", "IS", "JOIN", "KEY", "LEFT", "LIKE", "NOT", "NULL",
                              "ON", "OR", "ORDER", "OUTER", "PERCENT", "PRIMARY", "REFERENCES", "RIGHT",
                              "SELECT", "SET", "SOME", "TABLE", "THEN", "TIES", "TOP", "TRUNCATE",
                              "UNION", "UNIQUE", "UPDATE", "VALUES", "WHEN", "WHERE", "WITH", "IF"})
            s.insert(QString::fromLatin1(w));
        return s;
    }();
    return k;
}
bool isKeyword(const Node& n) { return isWord(n) && keywords().contains(upper(n)); }

// T-SQL words the bridge refuses wherever they stand as words.
const QSet<QString>& refusedWords()
{
    // Upper case as well. rewriteSeq() lets such a word pass when a dot stands before or after it,
    // because it is then part of a name: t.Offset goes through, a bare OFFSET is refused.
    static const QSet<QString> k = [] {
        QSet<QString> s;
        for (const char* w : {"GOTO", "WAITFOR", "MERGE", "PIVOT", "UNPIVOT", "APPLY", "COLLATE", "OPTION",
                              "COMPUTE", "RAISERROR", "PRINT", "TRAN", "TRANSACTION", "CONTAINS", "FREETEXT",
                              "OPENQUERY", "OPENROWSET", "OPENDATASOURCE", "OPENXML", "READTEXT",
                              "WRITETEXT", "UPDATETEXT", "DBCC", "FOR", "OVER", "IDENTITY", "CURSOR",
                              "FETCH", "OFFSET", "DECLARE", "GO"})
            s.insert(QString::fromLatin1(w));
        return s;
    }();
    return k;
}

// Words reserved by PostgreSQL but free names in T-SQL: written quoted (folded).
const QSet<QString>& pgReserved()
{
    // Lower case, unlike the two sets above; look up with toLower(). OFFSET and FETCH are in the
    // refused words too, so their entries here matter for qualified names: t.Offset becomes
    // t."offset".
    static const QSet<QString> k = [] {
        QSet<QString> s;
        for (const char* w : {"analyse", "analyze", "array", "asymmetric", "both", "do", "ilike", "lateral",
                              "leading", "limit", "localtime", "localtimestamp", "only", "placing",
                              "returning", "symmetric", "trailing", "variadic", "window", "verbose",
                              "freeze", "concurrently", "similar", "notnull", "current_catalog",
                              "current_role", "offset", "fetch", "user"})
            s.insert(QString::fromLatin1(w));
        return s;
    }();
    return k;
}

// Unqualified functions the bridge lets through, and the name they get on PostgreSQL.
const QHash<QString, QString>& functions()
{
    // Keys are upper case, values are the text to write. An unqualified call that is not found
    // here is refused by rewriteSeq(), so a new function needs an entry. CAST and CONVERT are
    // missing because they are rewritten before the look-up.
    static const QHash<QString, QString> f = [] {
        QHash<QString, QString> h;
        for (const char* w : {"isnull", "len", "replicate", "ltrim", "rtrim", "substring", "upper", "lower",
                              "abs", "floor", "ceiling", "round", "sign", "sum", "count", "min", "max",
                              "coalesce", "nullif", "getdate", "host_name", "host_id", "charindex", "space",
                              "replace", "reverse"})
            h.insert(QString::fromLatin1(w).toUpper(), QString::fromLatin1(w));
        // PostgreSQL's own left/right take a negative length; T-SQL's refuse it.
        h.insert(QStringLiteral("LEFT"), QStringLiteral("dbo.tsql_left"));
        h.insert(QStringLiteral("RIGHT"), QStringLiteral("dbo.tsql_right"));
        return h;
    }();
    return f;
}

// Lowers A to Z and leaves every character from 0x80 up alone. The server folds unquoted names to
// lower case, so a quoted name must be folded too for [KalaCode] and KalaCode to mean the same
// column.
QString foldAscii(const QString& s)
{
    QString r = s;
    for (QChar& c : r)
        if (c.unicode() < 0x80)
            c = c.toLower();
    return r;
}

// Doubles the quote characters inside: a"b becomes "a""b". It does not fold; callers that want a
// folded name pass foldAscii(name), while result aliases are passed with their spelling intact.
QString quoteName(const QString& name) { return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"'); }
// Expects the bare value without its outer quotes and doubles the apostrophes: it's becomes
// 'it''s'.
QString quoteString(const QString& v) { return QLatin1Char('\'') + QString(v).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); }

// Keeps the order of first appearance, which the set alone would lose.
void note(Ctx& ctx, const QString& spelling)
{
    if (!ctx.seen.contains(spelling)) {
        ctx.seen.insert(spelling);
        ctx.identifiers.append(spelling);
    }
}

// ---------------------------------------------------------------------------------------------
// Building the tree.

Seq buildTree(const QList<Token>& toks, Ctx& ctx)
{
    // stack[0] is the top level and each open parenthesis adds one sequence, so opens always holds
    // one token fewer than stack holds sequences. The check for a size of 1 before a ")" is
    // therefore also what keeps takeLast() from running on an empty list.
    QList<Seq> stack;
    QList<Token> opens;
    stack.append(Seq{});
    for (const Token& t : toks) {
        if (t.kind == TokenKind::LParen) {
            // With N groups open the stack holds N + 1 sequences, so exactly kMaxNesting levels
            // pass and the next one is refused. The later steps recurse once or more per level,
            // and this limit bounds their depth.
            if (stack.size() > kMaxNesting)
                refuse(ctx, QStringLiteral("parentheses nested deeper than %1 levels").arg(kMaxNesting));
            stack.append(Seq{});
            opens.append(t);
        } else if (t.kind == TokenKind::RParen) {
            if (stack.size() == 1)
                refuse(ctx, QStringLiteral("an unmatched ')'"));
            Node g;
            g.group = true;
            // The group keeps its "(" token for the space that stood before it; the ")" is not
            // stored, and emitTo() writes it again.
            g.tok = opens.takeLast();
            g.kids = stack.takeLast();
            stack.last().append(std::move(g));
        } else {
            Node n;
            n.tok = t;
            // Names are noted here, before anything is rewritten, because this is the last point
            // where every spelling is still intact. Keywords, temporary table names and variables
            // are not noted.
            if (t.kind == TokenKind::Word && !keywords().contains(t.text.toUpper()))
                note(ctx, t.text);
            else if (t.kind == TokenKind::BracketName || t.kind == TokenKind::QuotedName)
                note(ctx, t.text);
            stack.last().append(std::move(n));
        }
    }
    if (stack.size() != 1)
        refuse(ctx, QStringLiteral("an unmatched '('"));
    return stack.takeFirst();
}

// Splits a sequence at top-level commas.
QList<Seq> splitCommas(const Seq& s)
{
    // Commas inside parentheses are hidden in group nodes and do not split. The result has one
    // part more than there are commas, so an empty sequence gives one empty part: parts[0] exists
    // in every case, but callers must check it for being empty.
    QList<Seq> parts;
    parts.append(Seq{});
    for (const Node& n : s) {
        if (isKind(n, TokenKind::Comma))
            parts.append(Seq{});
        else
            parts.last().append(n);
    }
    return parts;
}

Seq joinCommas(const QList<Seq>& parts)
{
    // The first token of each part keeps its own spaceBefore, so the spacing after the commas
    // survives a split and a join.
    Seq out;
    for (int i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            Node c;
            c.tok.kind = TokenKind::Comma;
            c.tok.text = QStringLiteral(",");
            out.append(c);
        }
        out.append(parts[i]);
    }
    return out;
}

bool isName(const Node& n)
{
    // A keyword counts as a name once it is bracketed or quoted: [Order] is one, Order is not.
    // Temporary table names have a token kind of their own and do not count.
    return (isWord(n) && !isKeyword(n)) || isKind(n, TokenKind::BracketName) || isKind(n, TokenKind::QuotedName);
}

bool isQuery(const Seq& s)
{
    // Only the first node decides, seen through leading parentheses, so (SELECT ...) UNION ... is
    // a query as well. parseQuery() then refuses a sequence that starts like a query but cannot be
    // split into SELECT branches.
    if (s.isEmpty())
        return false;
    if (isWord(s[0], "SELECT"))
        return true;
    return s[0].group && isQuery(s[0].kids);
}

// ---------------------------------------------------------------------------------------------
// Types.

struct MappedType {
    // One of cast and function is filled. The function form is used for the integer types outside
    // a column definition, and the callers test function first.
    QString cast;     // a PostgreSQL type for CAST
    QString function; // or a conversion function (T-SQL's truncating integer conversions)
    // Used to guard code columns and to find the number columns of a UNION.
    bool numeric = false;
};

int intArg(const Seq& s, Ctx& ctx)
{
    // Accepts one whole number from 0 to 100000. A lower limit above 0 is for the caller to check,
    // as mapType() does for precisions and lengths.
    if (s.size() != 1 || !isKind(s[0], TokenKind::Number))
        refuse(ctx, QStringLiteral("a type argument that is not a number"));
    bool ok = false;
    const int v = s[0].tok.text.toInt(&ok);
    if (!ok || v < 0 || v > 100000)
        refuse(ctx, QStringLiteral("a type argument out of range"));
    return v;
}

// typeSeq: the type as written ("varchar(10)", "decimal", "int"...). ddl: a column type of
// CREATE TABLE (default lengths differ from CAST's).
MappedType mapType(const Seq& typeSeq, bool ddl, Ctx& ctx)
{
    // A type is one word with an optional group behind it. A type of two words, such as double
    // precision, is refused here.
    if (typeSeq.isEmpty() || !isWord(typeSeq[0]) || typeSeq.size() > 2 || (typeSeq.size() == 2 && !typeSeq[1].group))
        refuse(ctx, QStringLiteral("a data type it cannot read"));
    const QString t = upper(typeSeq[0]);
    QList<Seq> args;
    if (typeSeq.size() == 2)
        args = splitCommas(typeSeq[1].kids);
    MappedType m;
    auto noArgs = [&] {
        if (!args.isEmpty())
            refuse(ctx, QStringLiteral("the data type %1 with arguments").arg(t));
    };
    if (t == QLatin1String("INT") || t == QLatin1String("INTEGER") || t == QLatin1String("BIGINT")
        || t == QLatin1String("SMALLINT") || t == QLatin1String("TINYINT") || t == QLatin1String("BIT")) {
        noArgs();
        static const QHash<QString, QString> ddlName{{QStringLiteral("INT"), QStringLiteral("integer")},
                                                     {QStringLiteral("INTEGER"), QStringLiteral("integer")},
                                                     {QStringLiteral("BIGINT"), QStringLiteral("bigint")},
                                                     {QStringLiteral("SMALLINT"), QStringLiteral("smallint")},
                                                     {QStringLiteral("TINYINT"), QStringLiteral("smallint")},
                                                     {QStringLiteral("BIT"), QStringLiteral("smallint")}};
        m.numeric = true;
        // As a column type INT becomes integer; in CAST and CONVERT it becomes a call of
        // dbo.tsql_int. INTEGER shares that function, while the other names keep their own, such
        // as dbo.tsql_bigint. TINYINT and BIT columns are stored as smallint.
        if (ddl)
            m.cast = ddlName.value(t);
        else
            m.function = QStringLiteral("dbo.tsql_") + (t == QLatin1String("INTEGER") ? QStringLiteral("int") : t.toLower());
        return m;
    }
    if (t == QLatin1String("DECIMAL") || t == QLatin1String("NUMERIC") || t == QLatin1String("DEC")) {
        // Precision 18 and scale 0 apply when the arguments are left out: decimal becomes
        // numeric(18,0), decimal(5) numeric(5,0) and decimal(10,2) numeric(10,2). A scale above
        // the precision, as in decimal(5,6), is refused.
        int p = 18, s = 0;
        if (args.size() > 2)
            refuse(ctx, QStringLiteral("%1 with more than two arguments").arg(t));
        if (args.size() >= 1)
            p = intArg(args[0], ctx);
        if (args.size() == 2)
            s = intArg(args[1], ctx);
        if (p < 1 || p > 38 || s > p)
            refuse(ctx, QStringLiteral("%1(%2,%3)").arg(t).arg(p).arg(s));
        m.cast = QStringLiteral("numeric(%1,%2)").arg(p).arg(s);
        m.numeric = true;
        return m;
    }
    if (t == QLatin1String("MONEY") || t == QLatin1String("SMALLMONEY")) {
        noArgs();
        m.cast = t == QLatin1String("MONEY") ? QStringLiteral("numeric(19,4)") : QStringLiteral("numeric(10,4)");
        m.numeric = true;
        return m;
    }
    if (t == QLatin1String("FLOAT") || t == QLatin1String("REAL")) {
        // The argument of FLOAT counts bits of the mantissa. Up to 24 fit a real, so float(24)
        // becomes real, and float(25) or a plain FLOAT becomes double precision.
        int bits = t == QLatin1String("REAL") ? 24 : 53;
        if (args.size() > 1 || (t == QLatin1String("REAL") && !args.isEmpty()))
            refuse(ctx, QStringLiteral("%1 with these arguments").arg(t));
        if (args.size() == 1)
            bits = intArg(args[0], ctx);
        m.cast = bits <= 24 ? QStringLiteral("real") : QStringLiteral("double precision");
        m.numeric = true;
        return m;
    }
    if (t == QLatin1String("VARCHAR") || t == QLatin1String("NVARCHAR") || t == QLatin1String("CHAR")
        || t == QLatin1String("NCHAR")) {
        const bool fixed = t == QLatin1String("CHAR") || t == QLatin1String("NCHAR");
        if (fixed && !ddl)
            refuse(ctx, QStringLiteral("conversion to %1").arg(t));
        if (args.size() > 1)
            refuse(ctx, QStringLiteral("%1 with more than one argument").arg(t));
        // Tested before intArg(), which would refuse the word MAX as not being a number.
        if (args.size() == 1 && args[0].size() == 1 && isWord(args[0][0], "MAX")) {
            m.cast = QStringLiteral("text");
            return m;
        }
        // Without a length: 30 characters in CAST and CONVERT, 1 in a column definition.
        const int len = args.isEmpty() ? (ddl ? 1 : 30) : intArg(args[0], ctx);
        if (len < 1)
            refuse(ctx, QStringLiteral("%1(0)").arg(t));
        // The national types lose their N: nvarchar(50) becomes varchar(50). A plain VARCHAR in
        // CONVERT becomes varchar(30), and in a column definition varchar(1).
        m.cast = QStringLiteral("%1(%2)").arg(fixed ? QStringLiteral("char") : QStringLiteral("varchar")).arg(len);
        return m;
    }
    if (t == QLatin1String("TEXT") || t == QLatin1String("NTEXT")) {
        noArgs();
        m.cast = QStringLiteral("text");
        return m;
    }
    if (t == QLatin1String("DATETIME") || t == QLatin1String("SMALLDATETIME") || t == QLatin1String("DATE")) {
        noArgs();
        m.cast = t == QLatin1String("DATETIME") ? QStringLiteral("timestamp(3)")
               : t == QLatin1String("SMALLDATETIME") ? QStringLiteral("timestamp(0)")
                                                     : QStringLiteral("date");
        return m;
    }
    refuse(ctx, QStringLiteral("the data type %1").arg(t));
}

// ---------------------------------------------------------------------------------------------
// Queries: select lists, aliases, TOP, SELECT INTO, set operations, ORDER BY.

struct Item {
    // The expression without its alias, still as written; emitSelect() rewrites a copy.
    Seq expr;
    bool hasAlias = false;
    Node alias;            // the alias as written (word, bracketed or quoted name, string)
    bool bareRef = false;  // expr is a (qualified) column reference
    QString refName;       // its last part as spelled
    bool numeric = false;  // expr is visibly a number
    bool star = false;
    bool textLiteral = false; // expr is one string literal
    // Set by emitQuery() when the same column of another UNION branch is a number; emitSelect()
    // then writes the expression inside dbo.tsql_num(...).
    bool wrapNumeric = false;
};

// One SELECT in pieces, so that emitQuery() can move TOP to the end as LIMIT and INTO to the front
// as CREATE TEMP TABLE. An empty top means there was no TOP; into is filled only with hasInto.
struct Select {
    Seq head;            // SELECT [DISTINCT|ALL]
    Seq top;             // the n of TOP n
    QList<Item> items;
    bool hasInto = false;
    Node into;
    Seq tail;            // FROM ... up to the end of the branch
};

struct Query;

// One operand of a set operation. With paren set, sub holds the parsed query and groupTok its
// parentheses, and sel stays empty; otherwise sel holds the SELECT and sub is null.
struct Branch {
    bool paren = false;
    Node groupTok;
    Select sel;
    std::unique_ptr<Query> sub;
};

struct Query {
    // ops has one entry fewer than branches: ops[i - 1] stands between branches i - 1 and i. A
    // branch owns its subquery through a unique_ptr and can be moved but not copied.
    std::vector<Branch> branches;
    QList<Seq> ops;      // set operators between branches
    Seq orderBy;         // ORDER BY ... of the whole query (without the two words)
    // The two words are kept as nodes, so ORDER BY goes out with its spelling and spacing.
    Node orderTok, byTok;
    bool hasOrder = false;
};

// Declared ahead because the calls form a circle: rewriteSeq() hands a subquery to parseQuery()
// and emitQuery(), and emitQuery() hands the expressions back to rewriteSeq().
void rewriteSeq(Seq& s, Ctx& ctx);
Query parseQuery(Seq s, bool outer, Ctx& ctx);
Seq emitQuery(Query& q, bool outer, Ctx& ctx);

bool isSetOp(const Node& n) { return isWord(n, "UNION") || isWord(n, "EXCEPT") || isWord(n, "INTERSECT"); }

// Tells whether a name right after this node can be an alias without AS. In "Price Total" the word
// Price ends an expression, so Total is an alias; in "a + b" the operator does not, so b is an
// operand. The keywords END and NULL count, for "CASE ... END Total" and "NULL Total".
bool endsExpression(const Node& n)
{
    if (n.group)
        return true;
    switch (n.tok.kind) {
    case TokenKind::Word:
        return !isKeyword(n) || isWord(n, "END") || isWord(n, "NULL");
    case TokenKind::QuotedName:
    case TokenKind::BracketName:
    case TokenKind::String:
    case TokenKind::Number:
    case TokenKind::Placeholder:
    case TokenKind::TempName:
        return true;
    default:
        return false;
    }
}

bool visiblyNumeric(const Seq& e, Ctx& ctx)
{
    // Judges by the form of the expression alone, since no column types are known here. False
    // therefore means "cannot tell", not "is a text": a column, or an expression such as a + 1,
    // gives false.
    if (e.size() == 1 && isKind(e[0], TokenKind::Number))
        return true;
    if (e.size() == 2 && (isOp(e[0], "-") || isOp(e[0], "+")) && isKind(e[1], TokenKind::Number))
        return true;
    if (e.size() == 2 && isWord(e[0]) && e[1].group) {
        const QString f = upper(e[0]);
        if (f == QLatin1String("COUNT") || f == QLatin1String("SUM") || f == QLatin1String("LEN")
            || f == QLatin1String("CHARINDEX"))
            return true;
        if (f == QLatin1String("CONVERT")) {
            const QList<Seq> a = splitCommas(e[1].kids);
            return !a.isEmpty() && mapType(a[0], false, ctx).numeric;
        }
        if (f == QLatin1String("CAST")) {
            const Seq& k = e[1].kids;
            // Searches from the right, because the type follows the last AS. An AS of a nested
            // CAST lies inside a group and is not seen.
            for (int i = int(k.size()) - 1; i > 0; --i)
                if (isWord(k[i], "AS"))
                    return mapType(k.mid(i + 1), false, ctx).numeric;
        }
    }
    return false;
}

Item parseItem(Seq t, Ctx& ctx)
{
    Item it;
    if (t.isEmpty())
        refuse(ctx, QStringLiteral("an empty select list item"));
    // "@x = expr" would assign to a variable and return no column. System values that start with
    // @@ pass this test and are judged by rewriteSeq().
    if (isKind(t[0], TokenKind::Variable) && !t[0].tok.text.startsWith(QLatin1String("@@")))
        refuse(ctx, QStringLiteral("assignment to the variable %1 in a select list").arg(t[0].tok.text));
    // The three ways to write an alias are tried in turn: Total = expr, expr AS Total, expr Total.
    // The first needs three nodes or more and a name or a string in front of the sign.
    if (t.size() >= 3 && isOp(t[1], "=")
        && (isName(t[0]) || isKind(t[0], TokenKind::String))) {
        it.hasAlias = true;
        it.alias = t[0];
        it.expr = t.mid(2);
        // The expression moves to the place of the alias and needs the space in front of it:
        // "SELECT T=-1" would otherwise come out as "SELECT-1".
        if (!it.expr.isEmpty())
            it.expr[0].tok.spaceBefore = true;
    } else if (t.size() >= 3 && isWord(t[t.size() - 2], "AS")
               && (isName(t.last()) || isKind(t.last(), TokenKind::String))) {
        it.hasAlias = true;
        it.alias = t.last();
        it.expr = t.mid(0, t.size() - 2);
    } else if (t.size() >= 2 && isName(t.last()) && endsExpression(t[t.size() - 2])) {
        it.hasAlias = true;
        it.alias = t.last();
        it.expr = t.mid(0, t.size() - 1);
    } else {
        it.expr = t;
    }
    const Seq& e = it.expr;
    if (e.isEmpty())
        refuse(ctx, QStringLiteral("an empty select list item"));
    // Covers * and t.*. The early return leaves bareRef and numeric false, so the item gets no
    // name of its own and no number conversion.
    if (isOp(e.last(), "*")) {
        it.star = true;
        return it;
    }
    // A column reference has an odd number of nodes, names at the even places and dots between
    // them: k.KalaCode has three. Two dots in a row break the pattern.
    bool bare = e.size() % 2 == 1;
    for (int i = 0; bare && i < e.size(); ++i)
        bare = (i % 2 == 0) ? isName(e[i]) : isKind(e[i], TokenKind::Dot);
    if (bare) {
        it.bareRef = true;
        it.refName = e.last().tok.text;
    }
    it.numeric = visiblyNumeric(e, ctx);
    it.textLiteral = e.size() == 1 && isKind(e[0], TokenKind::String);
    return it;
}

bool isClauseEnd(const Node& n)
{
    // Words that end the select list. The set operators are missing because parseQuery() has cut
    // the branches apart before parseSelect() runs, and a FROM inside a subquery is hidden in its
    // group.
    return isWord(n, "FROM") || isWord(n, "INTO") || isWord(n, "WHERE") || isWord(n, "GROUP")
        || isWord(n, "HAVING") || isWord(n, "ORDER");
}

Select parseSelect(const Seq& s, Ctx& ctx)
{
    Select sel;
    int i = 0;
    // The caller has checked that the first node is SELECT.
    sel.head.append(s[i++]); // SELECT
    if (i < s.size() && (isWord(s[i], "DISTINCT") || isWord(s[i], "ALL")))
        sel.head.append(s[i++]);
    // Takes TOP 10, TOP ? and TOP (expr). The value is kept apart from the select list and comes
    // back as LIMIT in emitQuery(); as LIMIT counts rows, PERCENT and WITH TIES are refused.
    if (i < s.size() && isWord(s[i], "TOP")) {
        ++i;
        if (i < s.size() && s[i].group)
            sel.top = s[i].kids;
        else if (i < s.size() && (isKind(s[i], TokenKind::Number) || isKind(s[i], TokenKind::Placeholder)))
            sel.top.append(s[i]);
        else
            refuse(ctx, QStringLiteral("TOP without a number"));
        ++i;
        if (i < s.size() && (isWord(s[i], "PERCENT")))
            refuse(ctx, QStringLiteral("TOP ... PERCENT"));
        if (i + 1 < s.size() && isWord(s[i], "WITH") && isWord(s[i + 1], "TIES"))
            refuse(ctx, QStringLiteral("TOP ... WITH TIES"));
        // Catches TOP (). emitQuery() relies on top being empty only when there is no TOP, and
        // reads its first node otherwise.
        if (sel.top.isEmpty())
            refuse(ctx, QStringLiteral("TOP without a number"));
    }
    int j = i;
    while (j < s.size() && !isClauseEnd(s[j]))
        ++j;
    Seq list = s.mid(i, j - i);
    if (list.isEmpty())
        refuse(ctx, QStringLiteral("an empty select list"));
    for (const Seq& part : splitCommas(list))
        sel.items.append(parseItem(part, ctx));
    if (j < s.size() && isWord(s[j], "INTO")) {
        // The target must be a temporary name right after the select list, since it will be
        // written as CREATE TEMP TABLE.
        if (j + 1 >= s.size() || !(isKind(s[j + 1], TokenKind::TempName)))
            refuse(ctx, QStringLiteral("SELECT ... INTO a permanent table"));
        sel.hasInto = true;
        sel.into = s[j + 1];
        j += 2;
    }
    sel.tail = s.mid(j);
    for (const Node& n : sel.tail)
        if (isWord(n, "INTO"))
            refuse(ctx, QStringLiteral("INTO in this place"));
    return sel;
}

Query parseQuery(Seq s, bool outer, Ctx& ctx)
{
    Query q;
    // ORDER BY of the whole query: the last top-level ORDER BY.
    for (int i = int(s.size()) - 2; i >= 0; --i) {
        // Searched from the right and given up at a set operator, so an ORDER BY that belongs to
        // an earlier branch is not taken for that of the whole query. Those inside subqueries are
        // hidden in groups.
        if (isWord(s[i], "ORDER") && isWord(s[i + 1], "BY")) {
            q.hasOrder = true;
            q.orderTok = s[i];
            q.byTok = s[i + 1];
            q.orderBy = s.mid(i + 2);
            s = s.mid(0, i);
            break;
        }
        if (isSetOp(s[i]))
            break;
    }
    // Cuts at UNION, EXCEPT and INTERSECT and keeps a following ALL or DISTINCT with the operator.
    // A missing operand leaves an empty part, which is refused below.
    QList<Seq> parts;
    parts.append(Seq{});
    for (int i = 0; i < s.size(); ++i) {
        if (isSetOp(s[i])) {
            Seq op{s[i]};
            if (i + 1 < s.size() && (isWord(s[i + 1], "ALL") || isWord(s[i + 1], "DISTINCT")))
                op.append(s[++i]);
            q.ops.append(op);
            parts.append(Seq{});
        } else {
            parts.last().append(s[i]);
        }
    }
    for (Seq& p : parts) {
        Branch b;
        // A branch that is one parenthesised query is parsed on its own, so it may have its own
        // ORDER BY and TOP. outer is passed on because its columns are still columns of the
        // result.
        if (p.size() == 1 && p[0].group && isQuery(p[0].kids)) {
            b.paren = true;
            b.groupTok = p[0];
            b.sub = std::make_unique<Query>(parseQuery(p[0].kids, outer, ctx));
        } else if (!p.isEmpty() && isWord(p[0], "SELECT")) {
            b.sel = parseSelect(p, ctx);
            // The CREATE TEMP TABLE ... AS prefix goes in front of a single SELECT.
            if (b.sel.hasInto && (q.branches.size() > 0 || parts.size() > 1))
                refuse(ctx, QStringLiteral("SELECT ... INTO with UNION"));
            // LIMIT is written at the end of a query and would cut the whole union instead of this
            // branch. In parentheses the branch is a query of its own and its LIMIT stays inside.
            if (!b.sel.top.isEmpty() && parts.size() > 1)
                refuse(ctx, QStringLiteral("TOP in a UNION branch without parentheses"));
        } else {
            refuse(ctx, QStringLiteral("a set operation over something that is not a SELECT"));
        }
        q.branches.push_back(std::move(b));
    }
    return q;
}

// The select list of a branch when it is one plain select (for lining up UNION columns).
QList<Item>* branchItems(Branch& b)
{
    // Pointers into the parsed query, so that emitQuery() can set flags on the items. Null when
    // the parentheses hold a set operation, because no single list stands for the branch then.
    if (!b.paren)
        return &b.sel.items;
    if (b.sub->branches.size() == 1)
        return branchItems(b.sub->branches[0]);
    return nullptr;
}

QStringList outputNames(Branch& b)
{
    // The first branch names the columns of a set operation. A column without a name gives an
    // empty string, which the ORDER BY look-up skips.
    QStringList names;
    if (b.paren)
        return b.sub->branches.empty() ? names : outputNames(b.sub->branches[0]);
    for (const Item& it : b.sel.items) {
        if (it.hasAlias)
            names.append(it.alias.tok.text);
        else if (it.bareRef)
            names.append(it.refName);
        else
            names.append(QString());
    }
    return names;
}

Seq emitSelect(Select& sel, bool outer, Ctx& ctx)
{
    Seq out = sel.head;
    QList<Seq> items;
    for (Item& it : sel.items) {
        Seq e = it.expr;
        // e is a copy: it.expr keeps its nodes as written, and the alias of a bare reference is
        // read from it below with the original spelling.
        rewriteSeq(e, ctx);
        // Qty becomes dbo.tsql_num(Qty). The space before the expression moves to the function
        // name, so that none is left inside the parentheses.
        if (it.wrapNumeric) {
            Seq w{rawNode(QStringLiteral("dbo.tsql_num"), e.isEmpty() || e[0].tok.spaceBefore)};
            if (!e.isEmpty())
                e[0].tok.spaceBefore = false;
            w.append(groupNode(e, false));
            e = w;
        }
        Node alias;
        bool withAlias = false;
        if (it.hasAlias) {
            alias = it.alias;
            // A bare column of the statement's own result is named after its spelling, so KalaCode
            // goes out as KalaCode AS "KalaCode". Inside a subquery a bare column needs an alias
            // only when it was wrapped, because the function call would otherwise give the column
            // another name.
            withAlias = true;
        } else if (it.bareRef && (outer || it.wrapNumeric)) {
            alias = it.expr.last();
            withAlias = true;
        }
        if (withAlias) {
            e.append(rawNode(QStringLiteral("AS")));
            if (outer) {
                e.append(rawNode(quoteName(alias.tok.text)));
                // Each branch of an outer UNION adds its names, so a name may stand in the list
                // more than once.
                ctx.resultNames.append(alias.tok.text);
            } else if (isWord(alias)) {
                // Within a subquery the alias must stay reachable from the query around it, which
                // refers to it by folded names: a plain word is left for the server to fold, and
                // other spellings go out quoted and folded.
                Node a = alias;
                a.tok.spaceBefore = true;
                e.append(a);
            } else {
                e.append(rawNode(quoteName(foldAscii(alias.tok.text))));
            }
        }
        items.append(e);
    }
    out.append(joinCommas(items));
    Seq tail = sel.tail;
    rewriteSeq(tail, ctx);
    out.append(tail);
    return out;
}

Seq emitQuery(Query& q, bool outer, Ctx& ctx)
{
    // UNION columns: T-SQL converts a text column (or a text literal: '' is 0) to the number
    // of the other branches; PostgreSQL refuses to mix them.
    if (q.branches.size() > 1) {
        QList<QList<Item>*> lists;
        for (Branch& b : q.branches)
            lists.append(branchItems(b));
        // If one branch is a parenthesised set operation, no columns are lined up for this query
        // at all.
        if (!lists.contains(nullptr)) {
            // The branches may have lists of different lengths; only the columns present in all of
            // them are compared.
            qsizetype width = lists[0]->size();
            for (auto* l : lists)
                width = std::min(width, l->size());
            for (qsizetype c = 0; c < width; ++c) {
                // One visibly numeric branch decides for the column. In "SELECT Qty FROM a UNION
                // ALL SELECT 0" the 0 is a number, so Qty becomes dbo.tsql_num(Qty); a literal ''
                // in a third branch would be wrapped as well. Other expressions are left as they
                // are.
                bool numeric = false;
                for (auto* l : lists)
                    numeric = numeric || (*l)[c].numeric;
                if (numeric)
                    for (auto* l : lists)
                        if ((*l)[c].bareRef || (*l)[c].textLiteral)
                            (*l)[c].wrapNumeric = true;
            }
        }
    }
    // Output starts after the flags are set: the lists above also point into parenthesised
    // branches, which the loop below emits.
    Seq out;
    for (size_t i = 0; i < q.branches.size(); ++i) {
        if (i > 0)
            out.append(q.ops[int(i) - 1]);
        Branch& b = q.branches[i];
        if (b.paren) {
            Node g = b.groupTok;
            g.kids = emitQuery(*b.sub, outer, ctx);
            g.done = true;
            out.append(g);
        } else {
            if (b.sel.hasInto) {
                // SELECT a INTO #Tmp FROM t becomes CREATE TEMP TABLE "#tmp" AS SELECT a FROM t.
                // parseSelect() has already taken INTO out of the tail.
                Node create = rawNode(QStringLiteral("CREATE TEMP TABLE ") + quoteName(foldAscii(b.sel.into.tok.text))
                                      + QStringLiteral(" AS"), false);
                out.append(create);
                if (!b.sel.head.isEmpty())
                    b.sel.head[0].tok.spaceBefore = true;
            }
            out.append(emitSelect(b.sel, outer, ctx));
        }
    }
    if (q.hasOrder) {
        out.append(q.orderTok);
        out.append(q.byTok);
        QList<Seq> items = splitCommas(q.orderBy);
        // Needed for the statement's own result only: there the aliases are quoted with their
        // exact spelling, and a plain name in ORDER BY, folded by the server, would miss them. In
        // a subquery both sides are folded.
        const QStringList names = outer ? outputNames(q.branches[0]) : QStringList{};
        for (Seq& it : items) {
            // A bare name that is a column of the result means that column, as in T-SQL.
            int n = int(it.size());
            if (n >= 2 && (isWord(it.last(), "ASC") || isWord(it.last(), "DESC")))
                --n;
            // Only a single name, with or without ASC or DESC, can mean a result column; k.Total
            // or an expression is left alone. With "Price AS Total", ORDER BY total DESC becomes
            // ORDER BY "Total" DESC NULLS LAST. The node turns raw, so rewriteSeq() leaves the
            // spelling intact.
            if (outer && n == 1 && isName(it[0])) {
                for (const QString& name : names) {
                    if (!name.isEmpty() && name.compare(it[0].tok.text, Qt::CaseInsensitive) == 0) {
                        it[0] = rawNode(quoteName(name), it[0].tok.spaceBefore);
                        break;
                    }
                }
            }
            rewriteSeq(it, ctx);
            // T-SQL sorts NULL below every value; PostgreSQL above.
            if (!it.isEmpty())
                it.append(rawNode(isWord(it.last(), "DESC") ? QStringLiteral("NULLS LAST") : QStringLiteral("NULLS FIRST")));
        }
        out.append(joinCommas(items));
    }
    // TOP n of a single select: LIMIT after its ORDER BY.
    if (q.branches.size() == 1 && !q.branches[0].paren && !q.branches[0].sel.top.isEmpty()) {
        // SELECT TOP 10 a FROM t ORDER BY a comes out as SELECT a AS "a" FROM t ORDER BY "a" NULLS
        // FIRST LIMIT 10. With several branches there is no TOP to place, as parseQuery() has
        // refused it.
        Seq top = q.branches[0].sel.top;
        rewriteSeq(top, ctx);
        out.append(rawNode(QStringLiteral("LIMIT")));
        top[0].tok.spaceBefore = true;
        out.append(top);
    }
    return out;
}

// outer is true when the rows go back to the caller. Subqueries, the rows of an INSERT and the
// source of a temporary table pass false, so that their column names are folded like other names.
void rewriteQuery(Seq& s, bool outer, Ctx& ctx)
{
    Query q = parseQuery(s, outer, ctx);
    s = emitQuery(q, outer, ctx);
}

// ---------------------------------------------------------------------------------------------
// Everything else, anywhere in a statement.

bool isHintGroup(const Node& g)
{
    if (!g.group || g.kids.isEmpty())
        return false;
    static const QSet<QString> hints{QStringLiteral("NOLOCK"), QStringLiteral("READUNCOMMITTED"),
                                     QStringLiteral("READCOMMITTED"), QStringLiteral("ROWLOCK"),
                                     QStringLiteral("HOLDLOCK"), QStringLiteral("UPDLOCK"),
                                     QStringLiteral("PAGLOCK"), QStringLiteral("TABLOCK"),
                                     QStringLiteral("REPEATABLEREAD"), QStringLiteral("SERIALIZABLE"),
                                     QStringLiteral("READPAST"), QStringLiteral("NOWAIT")};
    // Hints stand at the even places and commas between them, as in (NOLOCK, ROWLOCK). One word
    // that is not in the set makes the group something else, for instance a column list.
    for (int i = 0; i < g.kids.size(); ++i) {
        const Node& k = g.kids[i];
        if (i % 2 == 1 ? !isKind(k, TokenKind::Comma) : !(isWord(k) && hints.contains(upper(k))))
            return false;
    }
    return g.kids.size() % 2 == 1;
}

// A (qualified) column reference whose name ends in "Code": KalaCode, GorooheKalaCode,
// AnbarCode, aKala.KalaCode, [TarafeSanadCode]. The system's codes are texts of digits that its
// queries convert to numbers to compare and to order them.
bool isCodeColumn(const Seq& e)
{
    // The same pattern of names and dots as in parseItem().
    if (e.size() % 2 == 0)
        return false;
    for (int i = 0; i < e.size(); ++i)
        if (!((i % 2 == 0) ? isName(e[i]) : isKind(e[i], TokenKind::Dot)))
            return false;
    const QString& name = e.last().tok.text;
    // The length test leaves out a column named just Code.
    return name.size() > 4 && name.endsWith(QLatin1String("code"), Qt::CaseInsensitive);
}

// A code column converted to a number reads through dbo.tsql_code, which passes a whole number
// on and makes any other text NULL: one bad code in master data is left out of the numeric
// comparisons (and sorts first) instead of failing the whole statement.
void guardCode(Seq& e, const Seq& written, const MappedType& m)
{
    // written is the expression before rewriteSeq(): afterwards a bracketed name is raw text and
    // isName() would miss it. CONVERT(int, [KalaCode]) becomes
    // dbo.tsql_int(dbo.tsql_code("kalacode")); a conversion to a text type is not wrapped.
    if (!m.numeric || !isCodeColumn(written))
        return;
    Seq wrapped{rawNode(QStringLiteral("dbo.tsql_code"), false), groupNode(e, false)};
    e = wrapped;
}

void rewriteConvert(Seq& s, int i, Ctx& ctx)
{
    // CONVERT(type, expr) -> CAST(expr AS type); T-SQL's integer conversions truncate, so
    // they become the compatibility functions dbo.tsql_int(expr) and friends.
    QList<Seq> args = splitCommas(s[i + 1].kids);
    // splitCommas() does not look into the group of the type, so CONVERT(decimal(10,2), x) has two
    // arguments. A third one is the style.
    if (args.size() == 3)
        refuse(ctx, QStringLiteral("CONVERT with a style"));
    if (args.size() != 2 || args[1].isEmpty())
        refuse(ctx, QStringLiteral("CONVERT without a type and a value"));
    const MappedType m = mapType(args[0], false, ctx);
    Seq e = args[1];
    rewriteSeq(e, ctx);
    if (!e.isEmpty())
        e[0].tok.spaceBefore = false;
    guardCode(e, args[1], m);
    const bool space = s[i].tok.spaceBefore;
    // The group node of the call is kept and only its contents change: CONVERT(int, a.Price)
    // becomes dbo.tsql_int(a.Price), and CONVERT(varchar(10), x) becomes CAST(x AS varchar(10)).
    if (!m.function.isEmpty()) {
        s[i] = rawNode(m.function, space);
        s[i + 1].kids = e;
    } else {
        s[i] = rawNode(QStringLiteral("CAST"), space);
        e.append(rawNode(QStringLiteral("AS")));
        e.append(rawNode(m.cast));
        s[i + 1].kids = e;
    }
    // The contents are finished, with the type as raw text. The caller steps over this group as
    // well.
    s[i + 1].done = true;
    s[i + 1].tok.spaceBefore = false;
}

void rewriteCast(Seq& s, int i, Ctx& ctx)
{
    Seq& k = s[i + 1].kids;
    int as = -1;
    // The last AS at this level separates the value from the type. The search stops before index
    // 0, so an AS with no value in front of it counts as missing.
    for (int j = int(k.size()) - 1; j > 0; --j)
        if (isWord(k[j], "AS")) {
            as = j;
            break;
        }
    if (as < 1)
        refuse(ctx, QStringLiteral("CAST without AS"));
    const MappedType m = mapType(k.mid(as + 1), false, ctx);
    // A copy, taken before k is overwritten through s[i + 1].kids, and kept as written for
    // guardCode().
    const Seq written = k.mid(0, as);
    Seq e = written;
    rewriteSeq(e, ctx);
    guardCode(e, written, m);
    if (!m.function.isEmpty()) {
        if (!e.isEmpty())
            e[0].tok.spaceBefore = false;
        s[i] = rawNode(m.function, s[i].tok.spaceBefore);
        s[i + 1].kids = e;
    } else {
        e.append(rawNode(QStringLiteral("AS")));
        e.append(rawNode(m.cast));
        s[i] = rawNode(QStringLiteral("CAST"), s[i].tok.spaceBefore);
        s[i + 1].kids = e;
    }
    s[i + 1].done = true;
}

// Walks a sequence from left to right and edits it in place. It looks at a node together with its
// neighbours, so the order of the tests matters: hints are removed before a name with a
// parenthesis is taken for a call, and CAST and CONVERT come before the function table. Nodes may
// be removed or inserted on the way, and the branches that do so adjust i, look up next again or
// go on to the next node.
void rewriteSeq(Seq& s, Ctx& ctx)
{
    for (int i = 0; i < s.size(); ++i) {
        Node& n = s[i];
        if (n.raw)
            continue;
        if (n.group) {
            if (!n.done) {
                // A group that starts with SELECT is a subquery, whose result is not the
                // statement's own, hence outer = false.
                n.done = true;
                if (isQuery(n.kids))
                    rewriteQuery(n.kids, false, ctx);
                else
                    rewriteSeq(n.kids, ctx);
            }
            continue;
        }
        // Pointers into s: they are stale after a removal or an insertion.
        const Node* prev = i > 0 ? &s[i - 1] : nullptr;
        const Node* next = i + 1 < s.size() ? &s[i + 1] : nullptr;
        switch (n.tok.kind) {
        case TokenKind::Word: {
            const QString u = upper(n);
            // After a dot the word is the last part of a name. It is then neither refused as a
            // word nor looked up as a function, so a call such as dbo.f(x) passes through with its
            // name unchanged.
            const bool qualified = prev && isKind(*prev, TokenKind::Dot);
            if (!qualified && refusedWords().contains(u) && !(next && isKind(*next, TokenKind::Dot)))
                refuse(ctx, u);
            // Table hints: WITH (NOLOCK), With(NoLock), or the old form t (nolock).
            if (u == QLatin1String("WITH") && next && next->group) {
                if (!isHintGroup(*next))
                    refuse(ctx, QStringLiteral("WITH (%1)").arg(next->kids.isEmpty() ? QString() : upper(next->kids[0])));
                // Both nodes go, and stepping back lets the loop visit the node that moves into
                // this place.
                s.remove(i, 2);
                --i;
                continue;
            }
            // Must come before the function test, which would read t (nolock) as a call of a
            // function t and refuse it.
            if (next && next->group && isHintGroup(*next) && !isKeyword(n)) {
                s.remove(i + 1);
                next = i + 1 < s.size() ? &s[i + 1] : nullptr;
            }
            // Database-qualified names: Pos..InvoiceH -> pos.InvoiceH.
            if (next && isKind(*next, TokenKind::Dot) && i + 2 < s.size() && isKind(s[i + 2], TokenKind::Dot)
                && !isKeyword(n)) {
                // With a dot in front as well, as in server.Pos..InvoiceH, the name has a server
                // part.
                if (qualified)
                    refuse(ctx, QStringLiteral("a name with four parts"));
                // Dropping the second dot makes the database name the schema name. The word is
                // written unquoted and folded, and the table name after the remaining dot is
                // handled in its own turn.
                s.remove(i + 2);
                n.raw = true;
                n.tok.text = foldAscii(n.tok.text);
                continue;
            }
            // LEFT and RIGHT are functions when a parenthesis follows directly, and join words
            // otherwise.
            if (next && next->group && !qualified
                && (!isKeyword(n) || u == QLatin1String("LEFT") || u == QLatin1String("RIGHT"))) {
                if (u == QLatin1String("CONVERT")) {
                    rewriteConvert(s, i, ctx);
                    ++i;
                    continue;
                }
                if (u == QLatin1String("CAST")) {
                    rewriteCast(s, i, ctx);
                    ++i;
                    continue;
                }
                // After these words a parenthesis behind a name is a column list, as in INSERT
                // INTO t (a, b), not the arguments of a call.
                const bool tableName = prev && (isWord(*prev, "INTO") || isWord(*prev, "INSERT")
                                                || isWord(*prev, "TABLE") || isWord(*prev, "UPDATE")
                                                || isWord(*prev, "AS") || isWord(*prev, "FROM")
                                                || isWord(*prev, "JOIN"));
                if (!tableName) {
                    const auto f = functions().constFind(u);
                    if (f == functions().constEnd())
                        refuse(ctx, QStringLiteral("the function %1").arg(u));
                    n.raw = true;
                    n.tok.text = f.value();
                    continue;
                }
            }
            if (u == QLatin1String("LIKE") && next && isKind(*next, TokenKind::String)) {
                // T-SQL reads [ ] in a pattern as a set of characters, which LIKE on PostgreSQL
                // does not know; there the pattern would quietly match something else.
                if (next->tok.text.contains(QLatin1Char('[')))
                    refuse(ctx, QStringLiteral("a LIKE pattern with [ ]"));
                // A backslash is an ordinary character in a T-SQL pattern but the default escape
                // character on PostgreSQL. An empty ESCAPE switches that off, so LIKE 'a\b%' keeps
                // its meaning. A pattern with its own ESCAPE is left alone.
                if (next->tok.text.contains(QLatin1Char('\\'))
                    && !(i + 2 < s.size() && isWord(s[i + 2], "ESCAPE")))
                    s.insert(i + 2, rawNode(QStringLiteral("ESCAPE ''")));
                continue;
            }
            // PostgreSQL does not take @ or # in an unquoted name, and reads its reserved words as
            // syntax: a column User goes out as "user". Folding first keeps it equal to the
            // unquoted spelling.
            if (n.tok.text.contains(QLatin1Char('@')) || n.tok.text.contains(QLatin1Char('#'))
                || pgReserved().contains(n.tok.text.toLower())) {
                n.raw = true;
                n.tok.text = quoteName(foldAscii(n.tok.text));
            }
            break;
        }
        case TokenKind::BracketName:
        case TokenKind::QuotedName:
            n.raw = true;
            n.tok.text = quoteName(foldAscii(n.tok.text));
            // The old hint form behind a bracketed table name: [InvoiceH] (nolock).
            if (next && next->group && isHintGroup(*next))
                s.remove(i + 1);
            break;
        case TokenKind::TempName:
            if (n.tok.text.startsWith(QLatin1String("##")))
                refuse(ctx, QStringLiteral("the global temporary table %1").arg(n.tok.text));
            // PostgreSQL keeps the # as part of a quoted name, so #Tmp becomes "#tmp" here as in
            // CREATE TABLE and SELECT INTO, and the statements meet on one spelling.
            n.raw = true;
            n.tok.text = quoteName(foldAscii(n.tok.text));
            break;
        case TokenKind::Variable:
            // The session's own number, the one system function the system reads.
            if (n.tok.text.compare(QLatin1String("@@SPID"), Qt::CaseInsensitive) == 0) {
                n.raw = true;
                n.tok.text = QStringLiteral("pg_backend_pid()");
                break;
            }
            // refuse() does not return, so the case does not run on into the next one.
            refuse(ctx, QStringLiteral("the variable %1").arg(n.tok.text));
        case TokenKind::Number:
            // The second character tells a binary literal such as 0x1F.
            if (n.tok.text.size() > 1 && (n.tok.text[1] == u'x' || n.tok.text[1] == u'X'))
                refuse(ctx, QStringLiteral("the binary literal %1").arg(n.tok.text));
            break;
        case TokenKind::Operator:
            if (n.tok.text == QLatin1String("!<"))
                n.tok.text = QStringLiteral(">=");
            else if (n.tok.text == QLatin1String("!>"))
                n.tok.text = QStringLiteral("<=");
            else if (n.tok.text == QLatin1String("^"))
                n.tok.text = QStringLiteral("#"); // exclusive or
            else if (n.tok.text == QLatin1String("::"))
                refuse(ctx, QStringLiteral("::"));
            break;
        case TokenKind::Semicolon:
            // splitStatements() has used up the semicolons of the top level, so this one stands
            // inside parentheses.
            refuse(ctx, QStringLiteral("';' in this place"));
        default:
            break;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Statements.

bool looksLikeSql(const QString& v)
{
    // Decides whether a text argument of EXEC is translated or passed on as data. The starting
    // word must be followed by a space, "(", "#" or "[", so "selection" and a lone "select" count
    // as data. The size test comes first and keeps t[len] inside the text.
    const QString t = v.trimmed();
    static const char* const starts[] = {"select", "insert", "update", "delete", "exec", "execute",
                                         "create", "drop", "truncate"};
    for (const char* w : starts) {
        const int len = int(qstrlen(w));
        if (t.size() > len && t.startsWith(QLatin1String(w), Qt::CaseInsensitive)
            && (t[len].isSpace() || t[len] == u'(' || t[len] == u'#' || t[len] == u'['))
            return true;
    }
    return false;
}

QString emit(const Seq& s);

Seq rewriteExec(const Seq& st, Ctx& ctx)
{
    // Index 0 is EXEC or EXECUTE; i moves on over the name to the first argument.
    int i = 1;
    if (i < st.size() && isKind(st[i], TokenKind::Variable))
        refuse(ctx, QStringLiteral("EXEC with a return value"));
    if (i < st.size() && (st[i].group || isKind(st[i], TokenKind::String)))
        refuse(ctx, QStringLiteral("EXEC of a text"));
    QStringList parts;
    auto part = [&](const Node& n) { return isWord(n) ? n.tok.text : quoteName(foldAscii(n.tok.text)); };
    if (i < st.size() && isName(st[i])) {
        parts.append(part(st[i++]));
        while (i < st.size() && isKind(st[i], TokenKind::Dot)) {
            ++i;
            if (i < st.size() && isKind(st[i], TokenKind::Dot)) {
                // The empty part marks the missing schema and tells Pos..Proc from a name with
                // three real parts.
                parts.append(QString()); // db..name: no schema between the dots
                ++i;
            }
            if (i >= st.size() || !isName(st[i]))
                refuse(ctx, QStringLiteral("EXEC of a name it cannot read"));
            parts.append(part(st[i++]));
        }
    }
    if (parts.isEmpty())
        refuse(ctx, QStringLiteral("EXEC without a procedure name"));
    QString name;
    // Proc becomes dbo.Proc, Pos..Proc becomes pos.Proc, and dbo.Proc stays. Three written parts,
    // or more, are refused.
    if (parts.size() == 1)
        name = QStringLiteral("dbo.") + parts[0];
    else if (parts.size() == 3 && parts[1].isEmpty())
        name = foldAscii(parts[0]) + QLatin1Char('.') + parts[2];
    else if (parts.size() == 2)
        name = parts[0] + QLatin1Char('.') + parts[1];
    else
        refuse(ctx, QStringLiteral("EXEC of a procedure in another database"));

    QStringList args;
    bool named = false;
    const Seq rest = st.mid(i);
    // Without arguments the call ends in (). The test is needed because splitCommas() gives one
    // empty part for an empty sequence, which would be refused as an argument.
    if (!rest.isEmpty()) {
        for (Seq a : splitCommas(rest)) {
            QString prefix;
            if (a.size() >= 3 && isKind(a[0], TokenKind::Variable) && isOp(a[1], "=")) {
                // @KalaCode = 5 becomes kalacode => 5. Once one argument is named, a positional
                // one after it is refused.
                prefix = foldAscii(a[0].tok.text.mid(1)) + QStringLiteral(" => ");
                a = a.mid(2);
                named = true;
            } else if (named) {
                refuse(ctx, QStringLiteral("EXEC with a positional argument after a named one"));
            }
            if (!a.isEmpty() && (isWord(a.last(), "OUTPUT") || isWord(a.last(), "OUT")))
                refuse(ctx, QStringLiteral("EXEC with an OUTPUT argument"));
            QString v;
            if (a.size() == 1 && isKind(a[0], TokenKind::String)) {
                if (looksLikeSql(a[0].tok.text)) {
                    // The outermost text has depth 0, so kMaxTextArguments texts may lie inside
                    // one another. This bounds the recursion through translateText().
                    if (ctx.textDepth >= kMaxTextArguments)
                        refuse(ctx, QStringLiteral("SQL text nested deeper than %1 levels").arg(kMaxTextArguments));
                    // The names of the inner text are added to this one, so the caller can give
                    // its result columns their spelling back too. Its resultNames are not taken
                    // over. A construct refused in there ends the whole translation.
                    const Translation inner = translateText(a[0].tok.text, ctx.textDepth + 1);
                    for (const QString& id : inner.identifiers)
                        note(ctx, id);
                    // The translated text is a string argument again, so its apostrophes are
                    // doubled once more.
                    v = quoteString(inner.sql);
                } else {
                    v = quoteString(a[0].tok.text);
                }
            } else if (a.size() == 1 && isKind(a[0], TokenKind::Number)) {
                v = a[0].tok.text;
            } else if (a.size() == 2 && (isOp(a[0], "-") || isOp(a[0], "+")) && isKind(a[1], TokenKind::Number)) {
                v = a[0].tok.text + a[1].tok.text;
            } else if (a.size() == 1 && isWord(a[0], "NULL")) {
                v = QStringLiteral("NULL");
            } else if (a.size() == 1 && isKind(a[0], TokenKind::Placeholder)) {
                v = QStringLiteral("?");
            } else if (a.size() == 1 && isWord(a[0], "DEFAULT")) {
                refuse(ctx, QStringLiteral("EXEC with DEFAULT as an argument"));
            } else if (a.size() == 1 && isWord(a[0]) && !isKeyword(a[0])) {
                // T-SQL takes a bare word as a text argument of a procedure.
                v = quoteString(a[0].tok.text);
            } else {
                refuse(ctx, QStringLiteral("an EXEC argument that is not a value"));
            }
            args.append(prefix + v);
        }
    }
    // The whole call is one raw node: exec Foo 1, 'a' becomes SELECT * FROM dbo.Foo(1, 'a').
    Seq out{rawNode(QStringLiteral("SELECT * FROM ") + name + QLatin1Char('(') + args.join(QStringLiteral(", "))
                    + QLatin1Char(')'), false)};
    return out;
}

Seq rewriteCreateTable(Seq st, Ctx& ctx)
{
    // CREATE TEMP TABLE name (...) / AS SELECT: the form scratch tables of tests and tools are
    // written in (no T-SQL statement reads like it). T-SQL column types are mapped, others kept.
    if (st.size() >= 5 && (isWord(st[1], "TEMP") || isWord(st[1], "TEMPORARY")) && isWord(st[2], "TABLE")
        && isName(st[3])) {
        // CREATE, TEMP, TABLE and the name become raw, with the name folded if it was bracketed or
        // quoted, so that rewriteSeq() is not needed for them.
        Seq head = st.mid(0, 4);
        for (Node& n : head)
            n = rawNode(isWord(n) ? n.tok.text : quoteName(foldAscii(n.tok.text)), n.tok.spaceBefore);
        Seq rest = st.mid(4);
        if (isWord(rest[0], "AS") && rest.size() > 1 && isQuery(rest.mid(1))) {
            Seq q = rest.mid(1);
            rewriteQuery(q, false, ctx);
            head.append(rest[0]);
            head.append(q);
            return head;
        }
        if (rest.size() != 1 || !rest[0].group)
            refuse(ctx, QStringLiteral("CREATE TEMP TABLE without a column list"));
        QList<Seq> cols = splitCommas(rest[0].kids);
        for (Seq& c : cols) {
            if (c.size() >= 2 && isName(c[0]) && isWord(c[1])) {
                const int typeLen = (c.size() >= 3 && c[2].group) ? 2 : 1;
                try {
                    // mapType() runs before the column is changed, so a type it refuses leaves c
                    // exactly as written.
                    const MappedType m = mapType(c.mid(1, typeLen), true, ctx);
                    c.remove(1, typeLen);
                    c.insert(1, rawNode(m.cast));
                } catch (const DbError&) {
                    // a PostgreSQL type: kept as written
                }
            }
            // Without this a type with arguments that mapType() does not know would look like a
            // call of an unknown function and be refused. The column name at index 0 is left to
            // rewriteSeq(), which quotes it where needed.
            for (Node& n : c)
                if (isWord(n) && !isKeyword(n) && &n != &c[0])
                    n.raw = true; // type words and constraints stay as written
            rewriteSeq(c, ctx);
        }
        Node g = rest[0];
        g.kids = joinCommas(cols);
        g.done = true;
        head.append(g);
        return head;
    }
    // CREATE TABLE #t (col type ..., ...) -> CREATE TEMP TABLE "#t" (...)
    if (st.size() < 4 || !isWord(st[1], "TABLE"))
        refuse(ctx, QStringLiteral("CREATE %1").arg(st.size() > 1 ? upper(st[1]) : QString()));
    if (!isKind(st[2], TokenKind::TempName))
        refuse(ctx, QStringLiteral("CREATE TABLE of a permanent table"));
    // The statement is exactly CREATE, TABLE, the name and the list; a clause after the list is
    // refused.
    if (!st[3].group || st.size() != 4)
        refuse(ctx, QStringLiteral("CREATE TABLE without a column list"));
    QList<Seq> cols = splitCommas(st[3].kids);
    for (Seq& c : cols) {
        if (c.isEmpty())
            refuse(ctx, QStringLiteral("an empty column definition"));
        // A table constraint has no type to map.
        if (isWord(c[0], "CONSTRAINT") || isWord(c[0], "PRIMARY") || isWord(c[0], "UNIQUE") || isWord(c[0], "CHECK")) {
            rewriteSeq(c, ctx);
            continue;
        }
        if (c.size() < 2 || !isName(c[0]))
            refuse(ctx, QStringLiteral("a column definition it cannot read"));
        for (const Node& n : c)
            if (isWord(n, "IDENTITY"))
                refuse(ctx, QStringLiteral("IDENTITY"));
        // A type with arguments takes two nodes, the word and its group: varchar(10) has typeLen
        // 2, int has 1.
        const int typeLen = (c.size() >= 3 && c[2].group) ? 2 : 1;
        const MappedType m = mapType(c.mid(1, typeLen), true, ctx);
        // Name, type and the rest are handled apart. In one pass rewriteSeq() would take varchar
        // (10) for a function call and refuse it. "Code varchar(10) NOT NULL" keeps its form, and
        // "Qty money" becomes "Qty numeric(19,4)".
        Seq name = c.mid(0, 1);
        Seq rest = c.mid(1 + typeLen);
        rewriteSeq(name, ctx);
        rewriteSeq(rest, ctx);
        Seq def = name;
        def.append(rawNode(m.cast));
        def.append(rest);
        c = def;
    }
    Node g = st[3];
    g.kids = joinCommas(cols);
    g.done = true;
    Seq out{rawNode(QStringLiteral("CREATE TEMP TABLE ") + quoteName(foldAscii(st[2].tok.text)), false), g};
    return out;
}

Seq rewriteStatement(Seq st, Ctx& ctx)
{
    const Node& first = st[0];
    if (isQuery(st)) {
        // With INTO the rows fill a temporary table instead of going to the caller, so the column
        // names must be folded: the query is rewritten as not outer.
        bool into = false;
        for (const Node& n : st)
            into = into || isWord(n, "INTO");
        rewriteQuery(st, !into, ctx);
        return st;
    }
    if (!isWord(first))
        refuse(ctx, QStringLiteral("a statement that starts with '%1'").arg(first.group ? QStringLiteral("(") : first.tok.text));
    const QString u = upper(first);
    if (u == QLatin1String("EXEC") || u == QLatin1String("EXECUTE"))
        return rewriteExec(st, ctx);
    if (u == QLatin1String("INSERT")) {
        int i = 1;
        if (i < st.size() && isWord(st[i], "INTO"))
            ++i;
        // target, optional column list, then the rows.
        ++i;
        // Passes the remaining parts of a qualified target. VALUES and SELECT are keywords, not
        // names, and stop the loop.
        while (i < st.size() && (isKind(st[i], TokenKind::Dot) || isName(st[i])))
            ++i;
        // A group that does not hold a query is the column list. In INSERT INTO #T (a, b) SELECT
        // ... the head takes the first four nodes and the rows begin at SELECT.
        if (i < st.size() && st[i].group && !isQuery(st[i].kids))
            ++i;
        if (i < st.size() && (isWord(st[i], "EXEC") || isWord(st[i], "EXECUTE")))
            refuse(ctx, QStringLiteral("INSERT ... EXEC"));
        Seq head = st.mid(0, i);
        Seq rows = st.mid(i);
        if (i == 1 || rows.isEmpty())
            refuse(ctx, QStringLiteral("INSERT without rows"));
        if (isQuery(rows))
            rewriteQuery(rows, false, ctx);
        else
            rewriteSeq(rows, ctx);
        rewriteSeq(head, ctx);
        // T-SQL lets INTO be left out, PostgreSQL does not. It is added after rewriteSeq() has run
        // on the head: that step knows t (a, b) as a table by the word INSERT in front of it, and
        // a raw INTO in between would make it look like a function call.
        if (!isWord(st[1], "INTO")) {
            head.insert(1, rawNode(QStringLiteral("INTO")));
        }
        head.append(rows);
        return head;
    }
    if (u == QLatin1String("UPDATE")) {
        // Looks at the top level only, so a subquery with its own FROM is allowed.
        for (int i = 2; i < st.size(); ++i)
            if (isWord(st[i], "FROM"))
                refuse(ctx, QStringLiteral("UPDATE ... FROM"));
        rewriteSeq(st, ctx);
        return st;
    }
    if (u == QLatin1String("DELETE")) {
        int froms = 0;
        for (const Node& n : st)
            froms += isWord(n, "FROM") ? 1 : 0;
        // DELETE FROM t may have one FROM and DELETE t none; one more is a join and is refused.
        // For the short form the missing FROM is added after the rewriting.
        const bool fromFirst = st.size() > 1 && isWord(st[1], "FROM");
        if (froms > (fromFirst ? 1 : 0))
            refuse(ctx, QStringLiteral("DELETE ... FROM with a join"));
        rewriteSeq(st, ctx);
        if (!fromFirst)
            st.insert(1, rawNode(QStringLiteral("FROM")));
        return st;
    }
    if (u == QLatin1String("CREATE"))
        return rewriteCreateTable(st, ctx);
    if (u == QLatin1String("DROP") || u == QLatin1String("TRUNCATE")) {
        int i = 1;
        if (i < st.size() && isWord(st[i], "TABLE"))
            ++i;
        else
            refuse(ctx, QStringLiteral("%1 %2").arg(u, st.size() > 1 ? upper(st[1]) : QString()));
        // IF EXISTS is taken for DROP only; after TRUNCATE TABLE the word IF fails the test for
        // temporary names below.
        if (u == QLatin1String("DROP") && i + 1 < st.size() && isWord(st[i], "IF") && isWord(st[i + 1], "EXISTS"))
            i += 2;
        for (int j = i; j < st.size(); ++j)
            if (!isKind(st[j], TokenKind::TempName) && !isKind(st[j], TokenKind::Comma))
                refuse(ctx, QStringLiteral("%1 TABLE of a permanent table").arg(u));
        // rewriteSeq would read IF as a keyword; the names alone need rewriting.
        Seq names = st.mid(i);
        rewriteSeq(names, ctx);
        Seq out = st.mid(0, i);
        // The leading words become raw and upper case: drop table if exists #A, #B gives DROP
        // TABLE IF EXISTS "#a", "#b".
        for (Node& n : out)
            n = rawNode(n.tok.text.toUpper(), n.tok.spaceBefore);
        out.append(names);
        return out;
    }
    refuse(ctx, u);
}

// Splits the top level into statements: at ";" and where T-SQL lets a new statement begin
// without one.
QList<Seq> splitStatements(const Seq& all)
{
    QList<Seq> out;
    Seq cur;
    bool selectSeen = false;
    auto flush = [&] {
        // Empty statements, as between two semicolons, are dropped. rewriteStatement() relies on
        // this when it reads the first node.
        if (!cur.isEmpty())
            out.append(cur);
        cur.clear();
        selectSeen = false;
    };
    // Some of these words have no translation. They still cut the text here, so that
    // rewriteStatement() sees them as the first word and names them in its refusal.
    static const QSet<QString> starters{QStringLiteral("INSERT"), QStringLiteral("UPDATE"), QStringLiteral("DELETE"),
                                        QStringLiteral("CREATE"), QStringLiteral("DROP"), QStringLiteral("TRUNCATE"),
                                        QStringLiteral("EXEC"), QStringLiteral("EXECUTE"), QStringLiteral("DECLARE"),
                                        QStringLiteral("IF"), QStringLiteral("WHILE"), QStringLiteral("BEGIN"),
                                        QStringLiteral("PRINT"), QStringLiteral("GOTO"), QStringLiteral("RETURN"),
                                        QStringLiteral("USE"), QStringLiteral("GO"), QStringLiteral("ALTER")};
    for (int i = 0; i < all.size(); ++i) {
        const Node& n = all[i];
        if (isKind(n, TokenKind::Semicolon)) {
            flush();
            continue;
        }
        // The first word of a statement does not split, and the words inside parentheses are
        // hidden in groups.
        if (!cur.isEmpty() && isWord(n)) {
            const QString u = upper(n);
            const QString first = isWord(cur[0]) ? upper(cur[0]) : QString();
            const Node& prev = cur.last();
            bool split = false;
            if (starters.contains(u)) {
                // DROP/TRUNCATE TABLE, IF EXISTS and "ON DELETE" stay inside their statement.
                split = !(u == QLatin1String("IF") && first == QLatin1String("DROP"))
                     && !(isWord(prev, "ON") || isKind(prev, TokenKind::Dot));
            } else if (u == QLatin1String("SET")) {
                // SET belongs to a running UPDATE; anywhere else it starts a statement of its own.
                split = first != QLatin1String("UPDATE");
            } else if (u == QLatin1String("SELECT")) {
                // SELECT goes on with the statement after a set operator, with or without ALL or
                // DISTINCT, and as the first row source of an INSERT. In "INSERT INTO t SELECT a
                // FROM u SELECT b FROM v" the second SELECT starts a new statement.
                split = !isSetOp(prev) && !isWord(prev, "ALL") && !isWord(prev, "DISTINCT")
                     && !(first == QLatin1String("INSERT") && !selectSeen);
            }
            if (split)
                flush();
        }
        // VALUES counts as the row source too: a SELECT after INSERT ... VALUES (...) is a new
        // statement.
        selectSeen = selectSeen || isWord(n, "SELECT") || isWord(n, "VALUES");
        cur.append(n);
    }
    flush();
    return out;
}

// Characters that would run together into one word if nothing stood between them. Persian letters
// and combining marks count, as does $.
bool wordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c.isMark() || c == u'$'; }

void emitTo(QString& out, const Seq& s)
{
    // Appends to one shared string, so the spacing test at the start of a group sees the "(" just
    // written.
    for (const Node& n : s) {
        QString text;
        if (n.group) {
            text = QStringLiteral("(");
        } else if (n.raw) {
            text = n.tok.text;
        } else {
            switch (n.tok.kind) {
            case TokenKind::String:
                text = quoteString(n.tok.text);
                break;
            case TokenKind::QuotedName:
            case TokenKind::BracketName:
                text = quoteName(foldAscii(n.tok.text));
                break;
            default:
                text = n.tok.text;
            }
        }
        if (!out.isEmpty() && !text.isEmpty()) {
            const QChar last = out.back();
            const QChar first = text.front();
            const bool quote = last == u'"' || last == u'\'';
            // Spaces that must be there even when the source had none or a rewrite has brought two
            // pieces together. Two words would merge, a letter before an apostrophe could turn
            // into a string prefix, two quoted pieces would read as one with a doubled quote, and
            // "-" "-" or "/" "*" would begin a comment.
            const bool fuse = (wordChar(last) && (wordChar(first) || first == u'"' || first == u'\''))
                           || (quote && (wordChar(first) || first == last))
                           || (last == u'-' && first == u'-') || (last == u'/' && first == u'*')
                           || (last == u'*' && first == u'/');
            // No space is written after "(" or after another space, whatever the token says.
            if ((n.tok.spaceBefore || fuse) && last != u' ' && last != u'(')
                out += QLatin1Char(' ');
        }
        out += text;
        if (n.group) {
            emitTo(out, n.kids);
            out += QLatin1Char(')');
        }
    }
}

QString emit(const Seq& s)
{
    QString out;
    emitTo(out, s);
    return out;
}

} // namespace

// Translates one text with a Ctx of its own. The statements share it, so identifiers and
// resultNames run through all of them in order. A refusal in one statement throws out of here, and
// nothing of the others is returned.
Translation translateText(const QString& tsql, int textDepth)
{
    Ctx ctx;
    ctx.tsql = tsql;
    ctx.textDepth = textDepth;
    const Seq all = buildTree(tokenize(tsql), ctx);
    QStringList statements;
    for (Seq& st : splitStatements(all)) {
        Seq out = rewriteStatement(st, ctx);
        statements.append(emit(out).trimmed());
    }
    Translation t;
    t.sql = statements.join(QStringLiteral("; "));
    t.identifiers = std::move(ctx.identifiers);
    t.resultNames = std::move(ctx.resultNames);
    return t;
}

Translation translate(const QString& tsql)
{
    return translateText(tsql, 0);
}

} // namespace zt::db::tsql
