/*
 * Runs dialog handlers so that their exceptions end in a message, and reads input controls into
 * checked values. A reader that cannot accept an input throws InputRefused with the message and
 * the field; runGuarded, which guarded and onClicked put around a handler, catches it, restores
 * the mouse pointer, shows the message and moves the focus to the field. The readers are therefore
 * meant to be called from within a guarded handler. An empty optional or an empty text stands for
 * a blank that was allowed.
 */
#include "core/dialog_services.h"

#include "core/conventions.h"
#include "core/dialog_controls.h"
#include "core/form_services.h"
#include "platform/controls/data_combo.h"
#include "platform/controls/message_box.h"
#include "platform/inhouse/date_ctrl.h"
#include "platform/runtime/vb_runtime.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QWidget>

namespace zt::core {

namespace dialog_text {
const QString Failed = QStringLiteral("عمليات انجام نشد.");
// In these texts %1 takes the field's name. CodeNotNumber also takes the code as %2, and
// YearNotHeld the first and last year as %2 and %3; the order of the arg() values must match.
const QString NotListed = QStringLiteral("آنچه در «%1» وارد شده در فهرست نيست. يكي از موارد فهرست را انتخاب كنيد.");
const QString BlankField = QStringLiteral("«%1» را وارد كنيد.");
const QString BadDate = QStringLiteral("تاريخ وارد شده در «%1» معتبر نيست. تاريخ را به شكل سال/ماه/روز وارد كنيد، مانند 03/01/15");
const QString NotWhole = QStringLiteral("در «%1» يك عدد صحيح وارد كنيد.");
const QString NotACode = QStringLiteral("آنچه در «%1» وارد شده كد نيست. كد را بنويسيد يا يكي از موارد فهرست را انتخاب كنيد.");
const QString CodeNotNumber = QStringLiteral("كد «%2» در «%1» عدد نيست و مرز بازه نمي شود. مورد ديگري انتخاب كنيد.");
const QString TooLarge = QStringLiteral("عدد وارد شده در «%1» بيش از اندازه بزرگ است.");
const QString BadCharacter = QStringLiteral("در «%1» نويسه اي هست كه نمي توان فرستاد. آن را پاك كنيد.");
const QString YearNotHeld = QStringLiteral("سال تاريخ «%1» را نمي توان نگه داشت. سال را از %2 تا %3 وارد كنيد.");
} // namespace dialog_text

// Members are initialised in the order of their declaration, so message_ has to be declared before
// utf8_, which is converted from it. The parameter has been moved from by then and must not be
// read again.
InputRefused::InputRefused(QString message, QWidget* field)
    : message_(std::move(message)), utf8_(message_.toUtf8()), field_(field)
{
}

namespace {

QString titleOf(QWidget* dialog) { return dialog ? dialog->window()->windowTitle() : QString(); }

// SysMsgBox, or the plain message box when the system object cannot show it.
void tell(const QString& text, qint32 flags, QWidget* dialog)
{
    try {
        SysMsgBox(text, flags, titleOf(dialog));
    } catch (...) {
        controls::messageBox(text, flags, titleOf(dialog), dialog);
    }
}

// The pointer as it was before a handler, put back after it failed.
class PointerState {
public:
    // Has to be built before the handler can change anything. WA_SetCursor records whether the
    // dialog had a cursor of its own, because cursor() also returns one inherited from a parent;
    // restore() uses it to choose between setting and unsetting.
    explicit PointerState(QWidget* dialog)
        : dialog_(dialog), hadCursor_(dialog && dialog->testAttribute(Qt::WA_SetCursor)),
          cursor_(dialog ? dialog->cursor() : QCursor()), override_(QGuiApplication::overrideCursor())
    {
    }
    void restore() const
    {
        // Takes at most 64 override cursors off the stack; a null override cursor means that the
        // stack is empty and ends the loop sooner.
        for (int i = 0; i < 64 && QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor() != override_; ++i)
            QGuiApplication::restoreOverrideCursor();
        if (!dialog_)
            return;
        if (hadCursor_)
            dialog_->setCursor(cursor_);
        else
            dialog_->unsetCursor();
    }

private:
    // Becomes null when the dialog is deleted during the handler; restore() then deals with the
    // application's override cursor only.
    QPointer<QWidget> dialog_;
    bool hadCursor_;
    QCursor cursor_;
    const QCursor* override_;
};

// Digits are converted first, so the patterns applied to the result need to know 0 to 9 only.
QString trimmedTyped(const QString& text) { return com::trimValBlanks(com::latinDigits(text)); }

} // namespace

void showRefusal(const InputRefused& refusal, QWidget* dialog)
{
    tell(refusal.message(), RefusalFlags, dialog);
    // The refused text ends up selected, so the next key typed replaces it. A refusal without a
    // field shows its message only, and a combo without a line edit just receives the focus.
    if (QWidget* field = refusal.field()) {
        field->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(field))
            edit->selectAll();
        else if (auto* combo = qobject_cast<QComboBox*>(field); combo && combo->lineEdit())
            combo->lineEdit()->selectAll();
    }
}

// True only when the handler returned normally. InputRefused is caught ahead of the general cases,
// so a refusal shows its own message and field instead of the failure caption.
bool runGuarded(QWidget* dialog, const std::function<void()>& handler, const QString& failureCaption)
{
    const PointerState pointer(dialog);
    try {
        handler();
        return true;
    } catch (const InputRefused& refusal) {
        // Restored before the message opens, so that the user does not answer it under a wait
        // cursor left on by the handler.
        pointer.restore();
        showRefusal(refusal, dialog);
    } catch (const std::exception& e) {
        pointer.restore();
        tell(failureCaption + QStringLiteral("\r\n") + ErrorText(e), FailureFlags, dialog);
    } catch (...) {
        pointer.restore();
        tell(failureCaption, FailureFlags, dialog);
    }
    return false;
}

std::function<void()> guarded(QWidget* dialog, std::function<void()> handler, QString failureCaption)
{
    // Held weakly, because the returned function can outlive the dialog. If the dialog is gone,
    // the handler still runs and a message appears without a title taken from it.
    QPointer<QWidget> d(dialog);
    return [d, handler = std::move(handler), caption = std::move(failureCaption)] { runGuarded(d, handler, caption); };
}

void onClicked(QAbstractButton* button, QWidget* dialog, std::function<void()> handler, QString failureCaption)
{
    // With the dialog as context object the connection ends when either the button or the dialog
    // is destroyed; without a dialog the button serves as its own context.
    QObject::connect(button, &QAbstractButton::clicked, dialog ? static_cast<QObject*>(dialog) : button,
                     guarded(dialog, std::move(handler), std::move(failureCaption)));
}

// ---- checked input ------------------------------------------------------------------------

namespace {

// The entry the combo names once a typed code is resolved: its code column, or - without a
// code column - its bound column, which is then what the user types. -1 when none.
int resolvedRow(controls::DataCombo* combo)
{
    // Must come before matchedRow(), which is asked for the outcome.
    combo->resolveTypedCode();
    const int row = combo->matchedRow();
    // For a combo with a code column a missing row is final. Only without one is the typed text
    // compared with the bound values below.
    if (row >= 0 || !combo->codeColumn().isEmpty())
        return row;
    const QString typed = combo->Text().trimmed();
    if (typed.isEmpty())
        return -1;
    const QList<controls::DataCombo::Entry>& entries = combo->entries();
    for (int i = 0; i < entries.size(); ++i) {
        if (controls::sameKeyText(entries[i].bound, typed)) {
            // Selects the entry by its own spelling of the key, then lets the combo name the row,
            // so that its display and the returned row agree.
            combo->setBoundText(entries[i].bound);
            return combo->matchedRow();
        }
    }
    return -1;
}

// Plain decimal digits of a code ("0012" -> "12"), or nothing when it is not digits.
std::optional<QString> digitsOf(const QString& code)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    const QString t = com::latinDigits(code).trimmed();
    if (!digits.match(t).hasMatch())
        return std::nullopt;
    // Stays text throughout, so a code too long for an integer type keeps its digits; only leading
    // zeros go.
    return LeadingNumberText(t);
}

} // namespace

// Returns the bound value of the listed entry, not what was typed. A null combo gives an empty
// key, even where a blank would be refused.
QString listedKey(controls::DataCombo* combo, const QString& fieldName, Blank blank)
{
    if (!combo)
        return {};
    const int row = resolvedRow(combo);
    if (row >= 0)
        return combo->entries().at(row).bound;
    if (combo->Text().trimmed().isEmpty()) {
        if (blank == Blank::Allowed)
            return {};
        throw InputRefused(dialog_text::BlankField.arg(fieldName), combo);
    }
    throw InputRefused(dialog_text::NotListed.arg(fieldName), combo);
}

// Accepts whole digits only: "0012" gives "12", while "1.101" or "12a" is refused with the code
// quoted in the message.
QString numericCode(const QString& code, const QString& fieldName, QWidget* field)
{
    if (std::optional<QString> d = digitsOf(code))
        return *d;
    throw InputRefused(dialog_text::CodeNotNumber.arg(fieldName, code.trimmed()), field);
}

// An empty result means that this end of the range is not filtered. The key of a listed entry must
// be numeric whatever unlisted says; that setting only governs typed text that matches no entry.
std::optional<QString> rangeCode(controls::DataCombo* combo, const QString& fieldName, Unlisted unlisted)
{
    if (!combo)
        return std::nullopt;
    const int row = resolvedRow(combo);
    if (row >= 0)
        return numericCode(combo->entries().at(row).bound, fieldName, combo);
    const QString typed = trimmedTyped(combo->Text());
    if (typed.isEmpty())
        return std::nullopt;
    switch (unlisted) {
    case Unlisted::NoFilter:
        return std::nullopt;
    case Unlisted::Refused:
        break;
    case Unlisted::LeadingCode: {
        // The leading number as Val reads it (its blanks skipped inside it: "1 2" is 12).
        static const QRegularExpression leading(QStringLiteral("^[+]?([0-9][0-9 \\t\\n]*)(\\.[0-9 \\t\\n]*)?"));
        // "12ab" gives "12". "1.101" is refused because ".101" is longer than the point alone, but
        // "1." passes as "1". Text such as "ab" or "-5" does not match and ends in the refusal at
        // the bottom.
        const QRegularExpressionMatch m = leading.match(typed);
        if (m.hasMatch() && com::trimValBlanks(m.captured(2)).size() > 1) // a fraction: the form of a key, not of a code
            throw InputRefused(dialog_text::NotACode.arg(fieldName), combo);
        if (m.hasMatch())
            return LeadingNumberText(m.captured(1));
        break;
    }
    }
    throw InputRefused(dialog_text::NotListed.arg(fieldName), combo);
}

QString plainText(const QLineEdit* box, const QString& fieldName)
{
    const QString t = box ? trimBlanks(box->text()) : QString();
    // Control characters include tabs and line breaks. They are refused, not removed, even at the
    // ends, since trimBlanks leaves them there.
    for (const QChar c : t)
        if (c.category() == QChar::Other_Control)
            throw InputRefused(dialog_text::BadCharacter.arg(fieldName), const_cast<QLineEdit*>(box));
    return t;
}

// Refuses only numbers that are too long: a text without a leading number, such as "abc", gives
// "0", and a blank or a null box gives nothing.
std::optional<QString> leadingNumberText(const QLineEdit* box, const QString& fieldName, int maxDigits)
{
    const QString t = box ? trimmedTyped(box->text()) : QString();
    if (t.isEmpty())
        return std::nullopt;
    const QString number = LeadingNumberText(t);
    const qsizetype point = number.indexOf(QLatin1Char('.'));
    // Counts the digits before the point without the sign: for "-123.45" the point is at 4, less 1
    // for the minus, so 3. Leading zeros are already gone, and a maxDigits of 0 sets no limit.
    const qsizetype whole = (point < 0 ? number.size() : point) - (number.startsWith(QLatin1Char('-')) ? 1 : 0);
    if (maxDigits > 0 && whole > maxDigits)
        throw InputRefused(dialog_text::TooLarge.arg(fieldName), const_cast<QLineEdit*>(box));
    return number;
}

// Blank and malformed text both give an empty result; the blank flag is what tells them apart.
std::optional<qint64> readWholeNumber(const QString& typed, bool* blank)
{
    const QString t = trimmedTyped(typed);
    if (blank)
        *blank = t.isEmpty();
    // Eighteen digits fit in a qint64, whose greatest value has nineteen, so the conversion below
    // cannot overflow. Signs, points and inner blanks do not match.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,18}$"));
    if (!digits.match(t).hasMatch())
        return std::nullopt;
    return t.toLongLong();
}

std::optional<qint64> wholeNumber(const QLineEdit* box, const QString& fieldName, Blank blank)
{
    auto* field = const_cast<QLineEdit*>(box);
    // Starts as true so that a null box is treated as a blank one.
    bool empty = true;
    const std::optional<qint64> n = box ? readWholeNumber(box->text(), &empty) : std::nullopt;
    if (empty) {
        if (blank == Blank::Allowed)
            return std::nullopt;
        throw InputRefused(dialog_text::BlankField.arg(fieldName), field);
    }
    if (!n)
        throw InputRefused(dialog_text::NotWhole.arg(fieldName), field);
    return n;
}

void makeWholeNumberBox(QLineEdit* box, int maxDigits)
{
    if (!box)
        return;
    // Persian and Arabic-Indic digits may be typed too; readWholeNumber converts them later. The
    // lower bound of 0 lets the box be emptied. A maxDigits above 18 would admit numbers that
    // readWholeNumber turns down.
    const QString pattern = QStringLiteral("[0-9\\x{06F0}-\\x{06F9}\\x{0660}-\\x{0669}]{0,%1}").arg(qMax(1, maxDigits));
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), box));
}

QString checkedDate(const com::ObjectPtr& dateBox, const QString& fieldName, Blank blank)
{
    com::Object& box = com::require(dateBox, QStringLiteral("CDateCtrl"));
    // The date control's inner text box receives the focus after a refusal.
    auto* field = qobject_cast<QWidget*>(box.get(QStringLiteral("TextBox")).value<QObject*>());
    const QString shown = trimmedTyped(box.get(QStringLiteral("Text")).toString());
    // Blankness is judged by the text shown, not by Value, so a half-typed date is refused as a
    // bad one and does not pass for a blank.
    if (shown.isEmpty()) {
        if (blank == Blank::Allowed)
            return {};
        throw InputRefused(dialog_text::BlankField.arg(fieldName), field);
    }
    const QString value = box.get(QStringLiteral("Value")).toString();
    // A Value of exactly six characters is the mark of an accepted date. Otherwise the shown text
    // is examined once more, only to choose the message: a year outside the range that can be held
    // is named as such, with its limits.
    if (value.size() != 6) {
        if (inhouse::CDateCtrl::yearNotHeld(shown))
            throw InputRefused(dialog_text::YearNotHeld.arg(fieldName, QString::number(inhouse::CDateCtrl::firstHeldYear()),
                                                            QString::number(inhouse::CDateCtrl::lastHeldYear())), field);
        throw InputRefused(dialog_text::BadDate.arg(fieldName), field);
    }
    return value;
}

} // namespace zt::core
