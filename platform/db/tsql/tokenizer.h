#pragma once
// Tokens of T-SQL text. The bridge never looks at raw SQL text any other way: strings,
// quoted names and comments are recognised here once, so nothing inside them can be
// mistaken for SQL.

#include <QList>
#include <QString>

namespace zt::db::tsql {

enum class TokenKind {
    Word,        // identifier or keyword: letters (Persian too), digits, _ (and @ # $ after the first)
    QuotedName,  // "x" (text: the name, "" undone)
    BracketName, // [x] (text: the name, ]] undone)
    String,      // 'x' or N'x' (text: the value, '' undone; national: N prefix)
    Number,      // 12, 1.101, .5, 1e3, 0x1F
    Variable,    // @x, @@x (text with the @)
    TempName,    // #x, ##x (text with the #)
    Placeholder, // ?
    Operator,    // + - * / % = < > <= >= <> != !< !> & | ^ ~ ::
    Dot,
    Comma,
    LParen,
    RParen,
    Semicolon,
};

struct Token {
    TokenKind kind = TokenKind::Word;
    QString text;
    int pos = 0;              // offset in the T-SQL text
    bool spaceBefore = false; // whitespace or a comment came before it
    bool national = false;    // N'...'
};

// Splits T-SQL text into tokens; whitespace and comments (--, nested /* */) are dropped and
// leave spaceBefore on the next token. Throws DbError(Untranslatable) on an unterminated
// string, name or comment, or a character that T-SQL does not allow outside them.
QList<Token> tokenize(const QString& tsql);

} // namespace zt::db::tsql
