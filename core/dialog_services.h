#pragma once
// What every report dialog does around its buttons and its input, built once.
//
// The guard. A button handler runs inside runGuarded (or is connected with onClicked): when
// a query, a procedure call, a layout run or a file save inside it fails, the pointer comes
// back (the hourglass on the dialog and any pointer the handler put over the application),
// a Persian message shows the reason (ErrorText) and the handler ends there: no preview
// opens, nothing is unloaded, every list selection, date and text stays as the user left
// it. No exception leaves a Qt slot.
//
//   onClicked(cmdTaeed, this, [this] { printSelection(); });
//   bool done = runGuarded(this, [&] { layout.run(); layout.show(); });
//
// Checked input. The readers below give what a control holds or refuse it by throwing
// InputRefused; inside a guarded handler the refusal is shown (exclamation, the field named)
// with the focus on the field and its text selected, and nothing after it runs, so no SQL is
// sent. Outside a guard, catch InputRefused and call showRefusal.
//
//   const QString party = listedKey(dbcTarafeSanad, QStringLiteral("طرف حساب"));  // "" when empty
//   const std::optional<qint64> from = wholeNumber(txtFSanad, QStringLiteral("از شماره"));
//   const QString date = checkedDate(fromBox, QStringLiteral("از تاريخ"), Blank::Refused);
//
// Persian and Arabic-Indic digits are the digits they show in every reader (and in Val).

#include "platform/com/object.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <exception>
#include <functional>
#include <optional>

class QAbstractButton;
class QLineEdit;

namespace zt::controls {
class DataCombo;
}

namespace zt::core {

namespace dialog_text {
extern const QString Failed;     // "عمليات انجام نشد."
extern const QString NotListed;  // "آنچه در «%1» وارد شده در فهرست نيست. يكي از موارد فهرست را انتخاب كنيد."
extern const QString BlankField; // "«%1» را وارد كنيد."
extern const QString BadDate;    // "تاريخ وارد شده در «%1» معتبر نيست. تاريخ را به شكل سال/ماه/روز وارد كنيد، مانند 03/01/15"
extern const QString NotWhole;   // "در «%1» يك عدد صحيح وارد كنيد."
extern const QString NotACode;   // "آنچه در «%1» وارد شده كد نيست. كد را بنويسيد يا يكي از موارد فهرست را انتخاب كنيد."
extern const QString CodeNotNumber; // "كد «%2» در «%1» عدد نيست و مرز بازه نمي شود. مورد ديگري انتخاب كنيد."
extern const QString TooLarge;   // "عدد وارد شده در «%1» بيش از اندازه بزرگ است."
extern const QString BadCharacter; // "در «%1» نويسه اي هست كه نمي توان فرستاد. آن را پاك كنيد."
extern const QString YearNotHeld; // "سال تاريخ «%1» را نمي توان نگه داشت. سال را از %2 تا %3 وارد كنيد."
} // namespace dialog_text

// Message-box flags of the two kinds of message.
inline constexpr qint32 RefusalFlags = 48 | 0x80000 | 0x100000; // exclamation, right-aligned, right to left
inline constexpr qint32 FailureFlags = 16 | 0x80000 | 0x100000; // critical, right-aligned, right to left

// What the user typed, refused: the message names the field; field() gets the focus.
class InputRefused : public std::exception {
public:
    InputRefused(QString message, QWidget* field);
    const char* what() const noexcept override { return utf8_.constData(); }
    const QString& message() const { return message_; }
    QWidget* field() const { return field_; }

private:
    QString message_;
    QByteArray utf8_;
    QPointer<QWidget> field_;
};

// Whether a control may be left empty.
enum class Blank { Allowed, Refused };

// ---- the guard ---------------------------------------------------------------------------

// Runs handler; true when it ended normally. On InputRefused: showRefusal. On any other
// exception: the pointer restored, then SysMsgBox(failureCaption, CR LF, the reason) with
// FailureFlags, titled with the dialog's window title. The message box itself falls back to
// the plain one when the system object is gone.
bool runGuarded(QWidget* dialog, const std::function<void()>& handler, const QString& failureCaption = dialog_text::Failed);
// The handler wrapped for a signal.
std::function<void()> guarded(QWidget* dialog, std::function<void()> handler, QString failureCaption = dialog_text::Failed);
// A guarded slot that takes the signal's arguments, for the grid views' commands:
//   connect(vi.get(), &CXViewer::CommandClick, this,
//           guardedSlot(this, [this](qint32 command, bool& cancel) { ... }));
template <class F>
auto guardedSlot(QWidget* dialog, F handler, QString failureCaption = dialog_text::Failed)
{
    return [d = QPointer<QWidget>(dialog), handler = std::move(handler), caption = std::move(failureCaption)](auto&&... args) {
        runGuarded(d, [&] { handler(std::forward<decltype(args)>(args)...); }, caption);
    };
}
// button.clicked -> the guarded handler (the dialog is the connection's context).
void onClicked(QAbstractButton* button, QWidget* dialog, std::function<void()> handler,
               QString failureCaption = dialog_text::Failed);
// The refusal: its message with RefusalFlags, then the focus on its field, text selected.
void showRefusal(const InputRefused& refusal, QWidget* dialog);

// ---- checked input -------------------------------------------------------------------------

// The bound key of the listed entry the combo shows. A typed code names its entry, which the
// combo then shows: the code column's value, or the bound value of a combo without a code
// column (its bound column is then what the user types). A combo with a code column takes
// codes only: its bound key typed ("1.101" for the item of code 60001) names nothing. An
// empty combo gives "" when blank is Allowed. Anything else - a text that names no entry -
// is refused (NotListed, or BlankField for a refused blank).
QString listedKey(controls::DataCombo* combo, const QString& fieldName, Blank blank = Blank::Allowed);

// How a combo's typed text that names no entry is read.
enum class Unlisted {
    Refused,     // refused naming the box (NotListed)
    NoFilter,    // no value: the dialog's own rule for a text that matches no entry
    LeadingCode, // a text that starts with a whole number is that code, as the host language
                 // reads a number (digits only: "60001", "12ab" -> "12"); a key ("1.101") is
                 // refused (NotACode), a text without a leading number too (NotListed)
};

// The code a code-bound combo (its bound column is a code: KalaCode, GorooheKalaCode, ...)
// gives a query that compares codes as numbers: std::nullopt for an empty combo or an
// unlisted text read as no filter; otherwise the code as plain decimal digits. The listed
// entry's code is read after a typed code is resolved; an entry whose code is not digits (bad
// master data) cannot bound a numeric range and is refused (CodeNotNumber).
std::optional<QString> rangeCode(controls::DataCombo* combo, const QString& fieldName, Unlisted unlisted);

// The code of a listed entry as plain decimal digits, or CodeNotNumber naming the field.
QString numericCode(const QString& code, const QString& fieldName, QWidget* field);

// A box's text without blanks around it, as it goes into a query as text: a control character
// (NUL, which no driver sends whole) is refused naming the box (BadCharacter).
QString plainText(const QLineEdit* box, const QString& fieldName);

// A box read by its leading number (the host language's Val): std::nullopt for a blank box;
// the number as plain decimal text (no exponent, whatever its length: "0012" -> "12",
// "12.50ab" -> "12.5"); a text without a leading number reads "0". With maxDigits, a whole
// part longer than that is refused (TooLarge) - a number that must fit a numeric type.
std::optional<QString> leadingNumberText(const QLineEdit* box, const QString& fieldName, int maxDigits = 0);

// A box that must hold a whole number: digits only (Persian and Arabic-Indic digits count),
// Val's blanks around them ignored (com::trimValBlanks: a carriage return, a form feed or a
// typographic space is refused, as Val reads no number after it); std::nullopt for an empty box when blank is Allowed. Anything
// else, and a number beyond 18 digits, is refused (NotWhole or BlankField).
std::optional<qint64> wholeNumber(const QLineEdit* box, const QString& fieldName, Blank blank = Blank::Allowed);
// The same rule on a text: the number, or std::nullopt for a text that holds none (*blank
// tells a text of blanks alone, or none).
std::optional<qint64> readWholeNumber(const QString& typed, bool* blank = nullptr);
// Makes the box take digits only (ASCII, Persian, Arabic-Indic), at most maxDigits of them.
void makeWholeNumberBox(QLineEdit* box, int maxDigits = 18);

// The yymmdd of a date box (a CDateCtrl object driving its text box): "" for a blank box when
// blank is Allowed; a text that is no valid solar date (31 Esfand of a common year, month
// 13, letters) is refused with BadDate, one whose four-digit year yymmdd cannot hold
// ("1304/01/01") with YearNotHeld, the focus on the box's text box.
QString checkedDate(const com::ObjectPtr& dateBox, const QString& fieldName, Blank blank);

} // namespace zt::core
