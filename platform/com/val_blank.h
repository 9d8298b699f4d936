#pragma once
// The one blank rule of the system's number reading: Val's blanks are the space, the tab and
// the line feed, and no other character (a carriage return, a form feed, a vertical tab or a
// no-break or typographic space is no blank). What a box holds is read with these blanks
// around it ignored, so a text a box accepts as a number is the number Val reads from it; the
// Currency parser and the dialogs' number texts keep to the same rule.

#include <QChar>

namespace zt::com {

constexpr bool isValBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n'; }
inline bool isValBlank(QChar c) { return isValBlank(c.unicode()); }

} // namespace zt::com
