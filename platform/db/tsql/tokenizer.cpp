/*
 * Scans T-SQL text once from left to right and cuts it into a flat token list. A turn of the main
 * loop looks at the character at `i` and either skips blank space or a comment, appends one token
 * and moves `i` past it, or throws. The order of the tests decides the meaning: comments come
 * before operators, and N'...' before words. The `space` flag carries a skipped gap over to the
 * next token.
 */
#include "platform/db/tsql/tokenizer.h"

#include "platform/db/error.h"

namespace zt::db::tsql {

namespace {

// Never returns, so a caller needs no exit path after it; the error carries the whole text, not
// just the part being read.
[[noreturn]] void refuse(const QString& what, const QString& tsql)
{
    throw DbError(DbError::Kind::Untranslatable, Engine::PostgreSQL,
                  QStringLiteral("T-SQL text not understood: %1").arg(what), tsql);
}

bool isWordStart(QChar c)
{
    const ushort u = c.unicode();
    if (u < 0x80)
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_';
    return c.isLetter() || c.isMark();
}

bool isWordPart(QChar c)
{
    const ushort u = c.unicode();
    if (u < 0x80)
        return isWordStart(c) || (u >= '0' && u <= '9') || u == '@' || u == '#' || u == '$';
    // Persian words carry the zero-width non-joiner (and sometimes the joiner) inside them.
    return c.isLetterOrNumber() || c.isMark() || u == 0x200C || u == 0x200D;
}

// ASCII digits only: a Persian digit may continue a word but starts neither a word nor a number,
// so standing alone it is refused.
bool isDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

} // namespace

QList<Token> tokenize(const QString& s)
{
    QList<Token> out;
    const int n = int(s.size());
    int i = 0;
    bool space = false;
    // Using up the gap flag here means only the first token after a gap reports it. The position
    // is passed in because `delimited` has already moved `i`.
    auto push = [&](TokenKind k, QString text, int pos) {
        Token t;
        t.kind = k;
        t.text = std::move(text);
        t.pos = pos;
        t.spaceBefore = space;
        space = false;
        out.append(std::move(t));
    };
    // Reads a delimited run ending in `close`, where a doubled `close` stands for itself.
    auto delimited = [&](int from, QChar close, const char* what) {
        // `from` is the first character after the opening mark. On return `i` stands just past the
        // closing one, so callers must not advance it again.
        QString v;
        int j = from;
        for (;;) {
            if (j >= n)
                refuse(QStringLiteral("unterminated %1").arg(QLatin1String(what)), s);
            if (s[j] == close) {
                // For 'it''s' the pair adds one quote and reading goes on, giving it's; a single
                // quote ends the run.
                if (j + 1 < n && s[j + 1] == close) {
                    v += close;
                    j += 2;
                    continue;
                }
                break;
            }
            v += s[j++];
        }
        i = j + 1;
        return v;
    };

    while (i < n) {
        const QChar c = s[i];
        const ushort u = c.unicode();
        // U+FEFF, the byte order mark, does not count as space in Qt, so it is named here.
        if (c.isSpace() || u == 0xFEFF) {
            space = true;
            ++i;
            continue;
        }
        // Stops at the newline, which the next turn skips as space; a comment that runs to the end
        // of the text is complete.
        if (u == '-' && i + 1 < n && s[i + 1] == u'-') {
            while (i < n && s[i] != u'\n')
                ++i;
            space = true;
            continue;
        }
        if (u == '/' && i + 1 < n && s[i + 1] == u'*') {
            int depth = 0;
            int j = i;
            while (j < n) {
                if (s[j] == u'/' && j + 1 < n && s[j + 1] == u'*') {
                    ++depth;
                    j += 2;
                } else if (s[j] == u'*' && j + 1 < n && s[j + 1] == u'/') {
                    --depth;
                    j += 2;
                    if (depth == 0)
                        break;
                } else {
                    ++j;
                }
            }
            if (depth != 0)
                refuse(QStringLiteral("unterminated comment"), s);
            i = j;
            space = true;
            continue;
        }
        const int start = i;
        // Must precede the word test, which would otherwise take the N as a word of its own.
        if ((u == 'N' || u == 'n') && i + 1 < n && s[i + 1] == u'\'') {
            QString v = delimited(i + 2, u'\'', "string");
            push(TokenKind::String, std::move(v), start);
            out.last().national = true;
            continue;
        }
        if (u == '\'') {
            push(TokenKind::String, delimited(i + 1, u'\'', "string"), start);
            continue;
        }
        if (u == '"') {
            QString v = delimited(i + 1, u'"', "quoted name");
            // A name needs at least one character, whereas '' is a valid string token with empty
            // text.
            if (v.isEmpty())
                refuse(QStringLiteral("empty quoted name"), s);
            push(TokenKind::QuotedName, std::move(v), start);
            continue;
        }
        if (u == '[') {
            QString v = delimited(i + 1, u']', "bracketed name");
            if (v.isEmpty())
                refuse(QStringLiteral("empty bracketed name"), s);
            push(TokenKind::BracketName, std::move(v), start);
            continue;
        }
        if (isDigit(c) || (u == '.' && i + 1 < n && isDigit(s[i + 1]))) {
            int j = i;
            if (u == '0' && j + 1 < n && (s[j + 1] == u'x' || s[j + 1] == u'X')) {
                j += 2;
                // No digit is required here, so a bare 0x is also a number.
                while (j < n && (isDigit(s[j]) || (s[j].toLower() >= u'a' && s[j].toLower() <= u'f')))
                    ++j;
            } else {
                while (j < n && isDigit(s[j]))
                    ++j;
                if (j < n && s[j] == u'.') {
                    ++j;
                    while (j < n && isDigit(s[j]))
                        ++j;
                }
                if (j < n && (s[j] == u'e' || s[j] == u'E')) {
                    int k = j + 1;
                    if (k < n && (s[k] == u'+' || s[k] == u'-'))
                        ++k;
                    // The exponent counts only when a digit follows: 1e+ leaves `j` at the e and
                    // yields 1, e and + as three tokens.
                    if (k < n && isDigit(s[k])) {
                        j = k;
                        while (j < n && isDigit(s[j]))
                            ++j;
                    }
                }
            }
            push(TokenKind::Number, s.mid(i, j - i), start);
            i = j;
            continue;
        }
        if (isWordStart(c) || u == '@' || u == '#') {
            int j = i + 1;
            if (u == '@' || u == '#') {
                while (j < n && s[j] == c)
                    ++j;
            }
            while (j < n && isWordPart(s[j]))
                ++j;
            const TokenKind k = u == '@' ? TokenKind::Variable : u == '#' ? TokenKind::TempName : TokenKind::Word;
            if (k != TokenKind::Word && j == i + 1)
                refuse(QStringLiteral("a lone '%1'").arg(c), s);
            push(k, s.mid(i, j - i), start);
            i = j;
            continue;
        }
        switch (u) {
        case '.': push(TokenKind::Dot, QStringLiteral("."), start); ++i; continue;
        case ',': push(TokenKind::Comma, QStringLiteral(","), start); ++i; continue;
        case '(': push(TokenKind::LParen, QStringLiteral("("), start); ++i; continue;
        case ')': push(TokenKind::RParen, QStringLiteral(")"), start); ++i; continue;
        case ';': push(TokenKind::Semicolon, QStringLiteral(";"), start); ++i; continue;
        case '?': push(TokenKind::Placeholder, QStringLiteral("?"), start); ++i; continue;
        default: break;
        }
        // Tried before the single characters, or <= would come out as < and =. A lone ! or :
        // matches neither set and is refused.
        static const char* const two[] = {"<=", ">=", "<>", "!=", "!<", "!>", "::"};
        bool matched = false;
        for (const char* op : two) {
            if (u == uchar(op[0]) && i + 1 < n && s[i + 1] == QLatin1Char(op[1])) {
                push(TokenKind::Operator, QString::fromLatin1(op, 2), start);
                i += 2;
                matched = true;
                break;
            }
        }
        if (matched)
            continue;
        if (QStringLiteral("+-*/%=<>&|^~").contains(c)) {
            push(TokenKind::Operator, QString(c), start);
            ++i;
            continue;
        }
        refuse(QStringLiteral("unexpected character '%1' at %2").arg(c).arg(i), s);
    }
    // There is no end marker, and blank or comment-only text gives an empty list.
    return out;
}

} // namespace zt::db::tsql
