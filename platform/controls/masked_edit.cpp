/*
 * Runs a QLineEdit under a Qt input mask translated from the classic one, and turns Persian and
 * Arabic digits into ASCII in key presses, input method commits and setText. The untranslated mask
 * stays in mask_; setText and ClipText walk it beside the text to tell placeholders from literals.
 * A new mask or prompt takes effect through apply, which installs the translated mask and writes
 * the text again.
 */
#include "platform/controls/masked_edit.h"

#include "platform/runtime/vb_runtime.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

namespace zt::controls {

MaskedEdit::MaskedEdit(QWidget* parent) : QLineEdit(parent) {}

MaskedEdit::MaskedEdit(const QString& objectName, const QString& mask, QWidget* parent) : QLineEdit(parent)
{
    setObjectName(objectName);
    setMask(mask);
}

// Each mask character yields exactly one position in the box, which ClipText relies on. "##D" with
// "_" becomes "00\D;_"; without the escape Qt would read the D as a digit placeholder.
QString MaskedEdit::qtInputMask(const QString& mask, QChar prompt)
{
    QString out;
    for (QChar ch : mask) {
        switch (ch.unicode()) {
        case '#': out += QLatin1Char('0'); break; // a digit, not required
        case '?': out += QLatin1Char('a'); break; // a letter, not required
        case 'A': out += QLatin1Char('n'); break; // a letter or digit, not required
        case '&': out += QLatin1Char('x'); break; // any character, not required
        default:
            // Characters Qt reads as mask placeholders or meta characters are escaped.
            if (QStringLiteral("AaNnXx90Dd#HhBb><!;[]{}\\").contains(ch))
                out += QLatin1Char('\\');
            out += ch;
        }
    }
    return out + QLatin1Char(';') + prompt;
}

void MaskedEdit::setMask(const QString& mask)
{
    mask_ = mask;
    apply();
}

void MaskedEdit::setPromptChar(QChar prompt)
{
    prompt_ = prompt;
    apply();
}

void MaskedEdit::apply()
{
    const QString text = ClipText();
    setInputMask(mask_.isEmpty() ? QString() : qtInputMask(mask_, prompt_));
    setText(text);
    setLayoutDirection(Qt::LeftToRight); // times and codes read left to right
}

// QLineEdit::text() drops empty positions, giving "12:3" where displayText() gives "12:3_".
QString MaskedEdit::Text() const { return mask_.isEmpty() ? QLineEdit::text() : displayText(); }

void MaskedEdit::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    if (text.size() == 1 && com::isPersianOrArabicDigit(text[0])) {
        const QString latin = com::latinDigits(text);
        // The copy carries the ASCII digit and its matching key code: "۸" becomes "8" with
        // Qt::Key_8.
        QKeyEvent digit(event->type(), Qt::Key_0 + (latin[0].unicode() - u'0'), event->modifiers(), latin,
                        event->isAutoRepeat(), ushort(event->count()));
        QLineEdit::keyPressEvent(&digit);
        // Qt looks at the original event to decide whether the parent gets the key, so the copy's
        // outcome is passed back.
        event->setAccepted(digit.isAccepted());
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void MaskedEdit::inputMethodEvent(QInputMethodEvent* event)
{
    const QString commit = com::latinDigits(event->commitString());
    if (commit == event->commitString()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent latin(event->preeditString(), event->attributes());
    latin.setCommitString(commit, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&latin);
}

// QLineEdit::setText is not virtual: a call through a QLineEdit pointer bypasses the digit
// conversion and the filling done here.
void MaskedEdit::setText(const QString& written)
{
    const QString text = com::latinDigits(written);
    if (mask_.isEmpty()) {
        QLineEdit::setText(text);
        return;
    }
    // A text written with its literals ("00:00") fills the positions as they stand; one
    // without them ("0000") fills the placeholders in order.
    QString clip;
    // Under "##:##", "08:30" passes and gives the clip "0830"; "08305" has the right length but no
    // colon in its place, so it counts as plain characters.
    bool withLiterals = text.size() == mask_.size();
    for (int i = 0; withLiterals && i < mask_.size(); ++i) {
        const QChar m = mask_[i];
        if (!QStringLiteral("#?A&").contains(m) && text[i] != m)
            withLiterals = false;
    }
    if (withLiterals) {
        for (int i = 0; i < mask_.size(); ++i)
            if (QStringLiteral("#?A&").contains(mask_[i]))
                clip += text[i] == prompt_ ? QLatin1Char(' ') : text[i];
    } else {
        clip = text;
    }
    // Placeholders beyond the end of clip get blanks and surplus characters are dropped: "083"
    // gives "08:3 ", "08305" gives "08:30".
    QString filled;
    int k = 0;
    for (QChar m : mask_) {
        if (QStringLiteral("#?A&").contains(m))
            filled += k < clip.size() ? clip[k++] : QLatin1Char(' ');
        else
            filled += m;
    }
    QLineEdit::setText(filled);
}

QString MaskedEdit::ClipText() const
{
    if (mask_.isEmpty())
        return QLineEdit::text();
    const QString shown = displayText();
    QString out;
    for (int i = 0; i < mask_.size() && i < shown.size(); ++i)
        if (QStringLiteral("#?A&").contains(mask_[i]) && shown[i] != prompt_)
            out += shown[i];
    return out;
}

} // namespace zt::controls
