// The guard around a dialog's button handlers and the checked readers of its input, on real
// widgets: a failing handler gives a Persian message with the reason, the pointer comes back
// and the user's choices stay; a refusal names the field and puts the focus on it.

#include "core/dialog_services.h"
#include "core/form_services.h"
#include "platform/com/error.h"
#include "platform/controls/data_combo.h"
#include "platform/controls/list_box.h"
#include "platform/controls/masked_edit.h"
#include "platform/controls/message_box.h"
#include "platform/db/error.h"
#include "platform/inhouse/date_ctrl.h"
#include "platform/inhouse/system.h"
#include "platform/runtime/vb_runtime.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace zt;
using core::Blank;
using core::InputRefused;

namespace {

// Runs the guards (runGuarded, onClicked, guarded, guardedSlot) and the input readers (listedKey,
// wholeNumber, checkedDate) against a shown dialog with one list, one combo, two text boxes and a
// button. A reader that rejects its input throws InputRefused with a message and the widget
// concerned; a guard around it catches that, or another exception, and turns it into a message
// box. The scripted box in the fixture records the request, and the tests compare its prompt,
// flags and title. The dialog and its widgets are new for each test, while the system object is
// shared by the whole process.
class DialogServices : public ::testing::Test {
protected:
    void SetUp() override
    {
        inhouse::registerClasses();
        // The system object outlives the fixture, so it is made only when none is there: the first
        // test creates it and later ones find it.
        if (!core::gSystem())
            core::CreateSystemObject();
        // The guard titles its message box with this caption, which the first test compares.
        dialog.setWindowTitle(QStringLiteral("مرور اسناد"));
        auto* l = new QVBoxLayout(&dialog);
        list = new controls::ListBox(QStringLiteral("lstAnbar"), &dialog);
        list->AddItem(QStringLiteral("انبار مركزي"));
        list->AddItem(QStringLiteral("انبار قطعات"));
        combo = new controls::DataCombo(&dialog);
        combo->setObjectName(QStringLiteral("dbcTarafeSanad"));
        // The first and third values of a row are equal, so a test that expects "30" does not show
        // which of the two columns it came from.
        combo->setList({{"12", "شركت البرز", "12"}, {"30", "شركت پارس", "30"}}, "TarafeSanadCode", "Dsc", "Code");
        number = new QLineEdit(&dialog);
        date = new QLineEdit(&dialog);
        ok = new QPushButton(QStringLiteral("تائيد"), &dialog);
        // The element type is spelled out because the pointers have different classes, and a bare
        // braced list of them would not deduce a common one.
        for (QWidget* w : std::initializer_list<QWidget*>{list, combo, number, date, ok})
            l->addWidget(w);
        dialog.show();
        // QApplication::focusWidget() answers only for the active window, so the focus checks and
        // setFocus() calls in the tests depend on this.
        QApplication::setActiveWindow(&dialog);
    }

    // Parent of the widgets below and so their owner: the raw pointers are never deleted here and
    // are valid only as long as the dialog is.
    QDialog dialog;
    controls::ListBox* list = nullptr;
    controls::DataCombo* combo = nullptr;
    QLineEdit* number = nullptr;
    QLineEdit* date = nullptr;
    QPushButton* ok = nullptr;
    // Declared last, so it is destroyed first, while the dialog still exists. Its record grows
    // with each message until clear() is called.
    controls::ScopedSeam<controls::ScriptedMessageBox> box;
};

// Types each character as a key press of its own (QTest::keyClicks takes Latin-1 only).
void type(QWidget* w, const QString& text)
{
    // Goes by UTF-16 unit, which is one character for the Persian and Arabic digits used here; a
    // character outside the basic plane would be split in two.
    for (QChar ch : text) {
        // An ASCII character gets its real key code, "1" giving Key_1. Other characters have no
        // code to look up, so the receiving widget must go by the event's text.
        const int key = ch.unicode() < 128 ? QKeySequence(QString(ch)).operator[](0).key() : Qt::Key_unknown;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        // sendEvent delivers before it returns, so the event can live on the stack and the text is
        // in the widget when type() ends.
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
    }
}

} // namespace

TEST_F(DialogServices, AFailingHandlerIsAMessageAndThePointerComesBack)
{
    struct Case {
        const char* name;
        std::function<void()> fail;
        QString reason;
    };
    // One case for each source of the reason: a database error gets a Persian sentence above the
    // server's text, a COM error gives its description alone, and another standard exception gives
    // its what().
    const Case cases[] = {
        {"query", [] { throw db::DbError(db::DbError::Kind::Statement, db::Engine::PostgreSQL, QStringLiteral("relation \"nowhere\" does not exist")); },
         QStringLiteral("پايگاه داده فرمان را اجرا نكرد.\nrelation \"nowhere\" does not exist")},
        {"call", [] { throw com::Error(com::Error::ObjectNotSet, QStringLiteral("CConnection"), QStringLiteral("شيء تعريف نشده است")); },
         QStringLiteral("شيء تعريف نشده است")},
        {"other", [] { throw std::runtime_error("disk full"); }, QStringLiteral("disk full")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder is shared by the three cases; without this the count of one message below
        // would fail from the second case on.
        box->clear();
        list->setSelected(1, true);
        number->setText(QStringLiteral("125"));
        bool previewOpened = false;
        const bool done = core::runGuarded(&dialog, [&] {
            // Both ways of showing a wait pointer are set, the application-wide override and the
            // dialog's own cursor. The throw skips whatever the handler would do to reset them, so
            // the guard has to undo both.
            QApplication::setOverrideCursor(Qt::WaitCursor);
            dialog.setCursor(Qt::WaitCursor);
            c.fail();
            previewOpened = true; // never reached
        });
        EXPECT_FALSE(done);
        EXPECT_FALSE(previewOpened);
        ASSERT_EQ(box->shown().size(), 1);
        EXPECT_EQ(box->shown()[0].request.prompt, core::dialog_text::Failed + QStringLiteral("\r\n") + c.reason);
        EXPECT_EQ(box->shown()[0].request.flags, core::FailureFlags);
        EXPECT_EQ(box->shown()[0].request.title, QStringLiteral("مرور اسناد"));
        // Null means the whole stack of override cursors is empty, so a single one left over would
        // show here.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_NE(dialog.cursor().shape(), Qt::WaitCursor);
        // The choices stay as the user left them.
        EXPECT_TRUE(list->Selected(1));
        EXPECT_FALSE(list->Selected(0));
        EXPECT_EQ(number->text(), QStringLiteral("125"));
        EXPECT_TRUE(dialog.isVisible());
    }
}

TEST_F(DialogServices, AGuardedButtonNeverLetsAnExceptionLeaveItsSlot)
{
    // Counts both handlers: 1 after the click, 2 after the direct call at the end.
    int runs = 0;
    // The last argument replaces the general failure caption as the first line of the message.
    core::onClicked(ok, &dialog, [&] {
        ++runs;
        throw db::DbError(db::DbError::Kind::Timeout, db::Engine::PostgreSQL, QStringLiteral("statement timeout"));
    }, QStringLiteral("گزارش تهيه نشد."));
    // The click is delivered synchronously, so the handler has run and its message is recorded by
    // the next line.
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    ASSERT_EQ(box->shown().size(), 1);
    // The caption, then ErrorText: a time-out leads with its Persian sentence, then the server's text.
    EXPECT_TRUE(box->shown()[0].request.prompt.startsWith(QStringLiteral("گزارش تهيه نشد.\r\n")));
    // Only the two ends of the prompt are compared; the sentence between them is left open.
    EXPECT_TRUE(box->shown()[0].request.prompt.endsWith(QStringLiteral("statement timeout")));
    // A handler that ends normally says nothing.
    box->clear();
    // guarded() only wraps the handler; nothing runs until the result is called.
    auto fine = core::guarded(&dialog, [&] { ++runs; });
    fine();
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(box->shown().isEmpty());
}

TEST_F(DialogServices, ARefusalNamesTheFieldAndTakesTheFocusThere)
{
    // The focus starts elsewhere, so finding it on the number box afterwards proves that the
    // refusal moved it.
    ok->setFocus();
    number->setText(QStringLiteral("12x"));
    bool queried = false;
    EXPECT_FALSE(core::runGuarded(&dialog, [&] {
        core::wholeNumber(number, QStringLiteral("از شماره"));
        // Stays unset only if wholeNumber leaves the handler by its exception, which is how a bad
        // input keeps a query from being run.
        queried = true;
    }));
    EXPECT_FALSE(queried);
    ASSERT_EQ(box->shown().size(), 1);
    EXPECT_EQ(box->shown()[0].request.prompt, QStringLiteral("در «از شماره» يك عدد صحيح وارد كنيد."));
    EXPECT_EQ(box->shown()[0].request.flags, core::RefusalFlags);
    EXPECT_EQ(QApplication::focusWidget(), number);
    // The whole text is selected, so the next key typed replaces the rejected input.
    EXPECT_EQ(number->selectedText(), QStringLiteral("12x"));
}

TEST_F(DialogServices, ACombosKeyIsAListedEntryOrARefusal)
{
    const QString field = QStringLiteral("طرف حساب");
    // Each row sets exactly one of key and refusal, the other being null. An empty key is a result
    // of its own: accepted, with no condition.
    const struct { const char* typed; Blank blank; const char* key; const char* refusal; } cases[] = {
        {"شركت پارس", Blank::Allowed, "30", nullptr},  // a listed entry
        {"12", Blank::Allowed, "12", nullptr},         // its code typed: the entry
        {"۳۰", Blank::Allowed, "30", nullptr},         // in Persian digits
        {"", Blank::Allowed, "", nullptr},             // empty: no condition
        {"  ", Blank::Allowed, "", nullptr},
        {"", Blank::Refused, nullptr, "«طرف حساب» را وارد كنيد."},
        {"شركت", Blank::Allowed, nullptr, "آنچه در «طرف حساب» وارد شده در فهرست نيست. يكي از موارد فهرست را انتخاب كنيد."},
        {"99", Blank::Allowed, nullptr, "آنچه در «طرف حساب» وارد شده در فهرست نيست. يكي از موارد فهرست را انتخاب كنيد."},
        {"1; DROP TABLE aSanad", Blank::Allowed, nullptr, "آنچه در «طرف حساب» وارد شده در فهرست نيست. يكي از موارد فهرست را انتخاب كنيد."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        combo->setText(QString::fromUtf8(c.typed));
        // What the combo alone gives: whatever was typed.
        if (!c.key && *c.typed) {
            // For "99" the combo hands back "99" though no such entry exists, so BoundText() alone
            // is no proof of a listed key; listedKey adds that check.
            EXPECT_EQ(combo->BoundText(), QString::fromUtf8(c.typed));
        }
        try {
            const QString key = core::listedKey(combo, field, c.blank);
            // The null has to be caught before the comparison: fromUtf8(nullptr) is a null
            // QString, which equals an empty one, so a blank wrongly accepted would otherwise
            // pass.
            ASSERT_TRUE(c.key) << "accepted " << key.toStdString();
            EXPECT_EQ(key, QString::fromUtf8(c.key));
        } catch (const InputRefused& r) {
            ASSERT_TRUE(c.refusal) << "refused";
            EXPECT_EQ(r.message(), QString::fromUtf8(c.refusal));
            // The exception carries the widget itself, which lets the guard put the focus there.
            EXPECT_EQ(r.field(), combo);
        }
    }
}

TEST_F(DialogServices, AWholeNumberBoxHoldsDigitsOnly)
{
    const QString field = QStringLiteral("از شماره");
    // No value with refused false means a blank that was accepted; no value with refused true
    // means an exception. The limit is 18 digits: 18 digits always fit in qint64, while the
    // 19-digit row is refused although that number would still fit.
    const struct { const char* text; Blank blank; std::optional<qint64> value; bool refused; } cases[] = {
        {"1250", Blank::Allowed, 1250, false},
        {"۱۲۵۰", Blank::Allowed, 1250, false},
        {"١٢٥٠", Blank::Allowed, 1250, false},
        {" 007 ", Blank::Allowed, 7, false},
        {"", Blank::Allowed, std::nullopt, false},
        {"", Blank::Refused, std::nullopt, true},
        {"12.5", Blank::Allowed, std::nullopt, true},
        {"-3", Blank::Allowed, std::nullopt, true},
        {"1e3", Blank::Allowed, std::nullopt, true},
        {"12 34", Blank::Allowed, std::nullopt, true},
        {"123456789012345678", Blank::Allowed, 123456789012345678LL, false},
        {"1234567890123456789", Blank::Allowed, std::nullopt, true},
        // Val's blanks (space, tab, line feed) around the digits and nothing else: a text
        // after which Val reads no number holds no whole number either.
        {"\t12\n", Blank::Allowed, 12, false},
        {"\r1", Blank::Allowed, std::nullopt, true},
        {"\v00099", Blank::Allowed, std::nullopt, true},
        {"\f4", Blank::Allowed, std::nullopt, true},
        {"\u20004", Blank::Allowed, std::nullopt, true},
        {"\u00a04", Blank::Allowed, std::nullopt, true},
        {"4\u3000", Blank::Allowed, std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        number->setText(QString::fromUtf8(c.text));
        try {
            const std::optional<qint64> n = core::wholeNumber(number, field, c.blank);
            EXPECT_EQ(n, c.value);
            EXPECT_FALSE(c.refused);
            if (n) {
                // An accepted text must mean the same number to Val. Val gives a double, so the
                // 18-digit value, being above 2^53, is compared after rounding on both sides.
                EXPECT_EQ(com::Val(number->text()), double(*n));
            }
        } catch (const InputRefused& r) {
            EXPECT_TRUE(c.refused);
            EXPECT_EQ(r.field(), number);
        }
    }
    // A whole-number box takes digits, Persian ones included, and nothing else.
    core::makeWholeNumberBox(number, 6);
    // Removes the last table row's text, which would otherwise stand among the typed characters
    // and use up part of the six places.
    number->clear();
    number->setFocus();
    // Of the ten characters, "a", "-" and "." are dropped; 1, ۲, ٣, 4, 5 and 6 fill the six places
    // and the 7 finds no room. The digits stay in the script they were typed in, and wholeNumber
    // reads them together as 123456.
    type(number, QStringLiteral("1a۲-٣.4567"));
    EXPECT_EQ(number->text(), QStringLiteral("1۲٣456"));
    EXPECT_EQ(core::wholeNumber(number, field), 123456);
}

TEST_F(DialogServices, ADateBoxHoldsAValidSolarDateOrIsRefused)
{
    auto ctrl = std::make_shared<inhouse::CDateCtrl>();
    // Ties the control to the box: checkedDate is given only the control, yet reads this box's
    // text and names it in a refusal.
    ctrl->setTextBox(date);
    const QString field = QStringLiteral("از تاريخ");
    const QString bad = core::dialog_text::BadDate.arg(field);
    // The value is yymmdd without separators or century, so 03/01/15 and 1403/01/15 both give
    // 030115. The refusals are short tags, turned into the full messages in the catch block below.
    const struct { const char* text; Blank blank; const char* value; const char* refusal; } cases[] = {
        {"03/01/15", Blank::Refused, "030115", nullptr},
        {"۰۳/۰۱/۱۵", Blank::Refused, "030115", nullptr}, // Persian digits
        {"030115", Blank::Refused, "030115", nullptr},
        {"03/12/30", Blank::Refused, "031230", nullptr}, // 1403 is a leap year
        {"02/12/30", Blank::Refused, nullptr, "bad"},    // 1402 is not: no such day
        {"03/13/01", Blank::Refused, nullptr, "bad"},
        {"03/07/31", Blank::Refused, nullptr, "bad"},    // the second half-year has 30 days
        {"abc", Blank::Refused, nullptr, "bad"},
        {"1403/01/15", Blank::Refused, "030115", nullptr},
        {"1304/01/01", Blank::Refused, nullptr, "year"}, // yymmdd would read it as 1404
        {"2806/12/30", Blank::Refused, nullptr, "year"},
        {"", Blank::Allowed, "", nullptr},
        {"", Blank::Refused, nullptr, "blank"},
    };
    // The limits come from the control, so the expected text follows its range of years.
    const QString year = core::dialog_text::YearNotHeld.arg(field, QString::number(inhouse::CDateCtrl::firstHeldYear()),
                                                            QString::number(inhouse::CDateCtrl::lastHeldYear()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        date->setText(QString::fromUtf8(c.text));
        try {
            EXPECT_EQ(core::checkedDate(ctrl, field, c.blank), QString::fromUtf8(c.value));
            // Reports a row that should have been refused but was read.
            EXPECT_FALSE(c.refusal);
        } catch (const InputRefused& r) {
            ASSERT_TRUE(c.refusal);
            const QString kind = QString::fromUtf8(c.refusal);
            EXPECT_EQ(r.message(), kind == QLatin1String("bad") ? bad : kind == QLatin1String("year") ? year : core::dialog_text::BlankField.arg(field));
            EXPECT_EQ(r.field(), date);
        }
    }
    // Typed Persian digits enter the box and read as the date they show.
    date->clear();
    date->setFocus();
    type(date, QStringLiteral("۰۳/۰۲/۰۹"));
    // The box keeps the digits as typed; only value() turns them into ASCII.
    EXPECT_EQ(date->text(), QStringLiteral("۰۳/۰۲/۰۹"));
    EXPECT_EQ(ctrl->value(), QStringLiteral("030209"));
    ctrl->done();
}

TEST_F(DialogServices, ATimeBoxTakesPersianDigitsAsTheDigitsTheyShow)
{
    // A local with the dialog as parent: it is destroyed at the end of the test, before the
    // dialog, and leaves the parent's child list by itself, so it is not deleted twice.
    controls::MaskedEdit time(QStringLiteral("txtFTime"), QStringLiteral("##:##"), &dialog);
    time.show();
    time.setFocus();
    // Typing must begin at the first place of the mask; the four digits then fill the places
    // around the colon, which is not typed.
    time.setCursorPosition(0);
    type(&time, QStringLiteral("۰۸۳۰"));
    EXPECT_EQ(time.Text(), QStringLiteral("08:30"));
    time.setText(QStringLiteral("۲۳:۵۹"));
    EXPECT_EQ(time.Text(), QStringLiteral("23:59"));
    // The same box also takes a text without the colon: four Arabic digits become 12:00.
    time.setText(QStringLiteral("١٢٠٠"));
    EXPECT_EQ(time.Text(), QStringLiteral("12:00"));
}

TEST_F(DialogServices, AGridCommandHandlerIsGuardedWithItsArguments)
{
    // A signal with arguments, as the grid views' CommandClick(command, cancel).
    QObject::connect(combo, &QComboBox::currentIndexChanged, &dialog, core::guardedSlot(&dialog, [](int index) {
        if (index == 1)
            throw com::Error(com::Error::InvalidArgument, QStringLiteral("CXViewer"), QStringLiteral("فرمان اجرا نشد"));
    }));
    // Index 0 passes quietly and index 1 throws. The slot runs inside setCurrentIndex, so an
    // exception that got past the guard would come out of that call.
    combo->setCurrentIndex(0);
    EXPECT_TRUE(box->shown().isEmpty());
    combo->setCurrentIndex(1);
    ASSERT_EQ(box->shown().size(), 1);
    EXPECT_EQ(box->shown()[0].request.prompt, core::dialog_text::Failed + QStringLiteral("\r\nفرمان اجرا نشد"));
    bool seen = false;
    // The wrapper is called directly here, with a reference parameter: if it passed on a copy, the
    // handler's true would never reach the local variable.
    auto slot = core::guardedSlot(&dialog, [&seen](qint32 command, bool& cancel) {
        seen = command == 7;
        cancel = true;
    });
    bool cancel = false;
    slot(7, cancel);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(cancel) << "arguments by reference reach the handler";
}

TEST_F(DialogServices, WithoutTheSystemObjectThePlainBoxStillSaysWhy)
{
    // Takes away the process-wide object, so the guard has to build and show its message without
    // it.
    core::ReleaseSystemObject();
    ASSERT_FALSE(core::gSystem());
    EXPECT_FALSE(core::runGuarded(&dialog, [] { throw std::runtime_error("no server"); }));
    ASSERT_EQ(box->shown().size(), 1);
    EXPECT_EQ(box->shown()[0].request.prompt, core::dialog_text::Failed + QStringLiteral("\r\nno server"));
    EXPECT_EQ(box->shown()[0].request.flags, core::FailureFlags);
    // Puts the object back for the tests that follow. If an assertion above ends the test early,
    // the next SetUp() creates it instead.
    core::CreateSystemObject();
}
