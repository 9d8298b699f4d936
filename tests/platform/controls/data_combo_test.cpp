// The data combo as the dialogs use it: bound value, displayed text, list matching, typed
// codes, focus events, and a list refilled under a chosen entry.

#include "platform/controls/data_combo.h"

#include "platform/com/error.h"
#include "platform/controls/message_box.h"

#include <QApplication>
#include <QCompleter>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <stdexcept>

using zt::controls::DataCombo;
using zt::controls::HandlerFailureFlags;
using zt::controls::ScopedSeam;
using zt::controls::ScriptedMessageBox;

namespace {

QList<DataCombo::Entry> warehouses()
{
    return {{"1.101", QStringLiteral("انبار مركزي"), "10"},
            {"2.101", QStringLiteral("انبار قطعات"), "20"},
            {"3.101", QStringLiteral("انبار محصول"), "30"}};
}

struct Form {
    QWidget window;
    DataCombo* combo;
    QLineEdit* next;
    Form()
    {
        auto* layout = new QVBoxLayout(&window);
        combo = new DataCombo(&window);
        combo->setObjectName("dcbAnbarID");
        next = new QLineEdit(&window);
        layout->addWidget(combo);
        layout->addWidget(next);
        combo->setList(warehouses(), "AnbarSN", "Dsc", "AnbarCode");
        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        next->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }
};

// Key presses carrying text (QTest::keyClicks only knows ASCII).
void typeText(QWidget* w, const QString& text)
{
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
    }
}

TEST(DataCombo, BoundTextSelectsTheEntryAndReadsItsBoundColumn)
{
    DataCombo combo;
    combo.setList(warehouses(), "AnbarSN", "Dsc", "AnbarCode");
    EXPECT_TRUE(combo.isBound());
    EXPECT_EQ(combo.BoundText(), QString());
    EXPECT_FALSE(combo.MatchedWithList());

    combo.setBoundText("2.101");
    EXPECT_EQ(combo.Text(), QStringLiteral("انبار قطعات"));
    EXPECT_EQ(combo.BoundText(), QStringLiteral("2.101"));
    EXPECT_TRUE(combo.MatchedWithList());
    EXPECT_EQ(combo.matchedRow(), 1);
    // The same by property name.
    EXPECT_EQ(combo.property("BoundText").toString(), QStringLiteral("2.101"));
    EXPECT_TRUE(combo.property("MatchedWithList").toBool());
    combo.setProperty("BoundText", "1.101");
    EXPECT_EQ(combo.property("Text").toString(), QStringLiteral("انبار مركزي"));
    combo.setBoundText("2.101");

    // A key written with another spelling of the same number still finds its entry.
    combo.setBoundText("3.1010");
    EXPECT_EQ(combo.BoundText(), QStringLiteral("3.101"));

    // A value that no entry has, and the empty value, clear the combo.
    combo.setBoundText("9.101");
    EXPECT_EQ(combo.Text(), QString());
    EXPECT_EQ(combo.BoundText(), QString());
    combo.setBoundText("1.101");
    combo.setBoundText("");
    EXPECT_EQ(combo.Text(), QString());
}

TEST(DataCombo, TextMatchingNoEntryIsItsOwnBoundValue)
{
    DataCombo combo;
    combo.setList(warehouses(), "AnbarSN", "Dsc");
    combo.setText(QStringLiteral("انبار مركزي"));
    EXPECT_TRUE(combo.MatchedWithList());
    EXPECT_EQ(combo.BoundText(), QStringLiteral("1.101"));
    combo.setText("12345");
    EXPECT_FALSE(combo.MatchedWithList());
    EXPECT_EQ(combo.BoundText(), QStringLiteral("12345"));
    // Without a code column a typed code is not resolved.
    combo.setText("20");
    EXPECT_FALSE(combo.resolveTypedCode());
    EXPECT_EQ(combo.BoundText(), QStringLiteral("20"));
}

TEST(DataCombo, RefillKeepsTheChosenEntryAndTypedText)
{
    DataCombo combo;
    combo.setList(warehouses(), "AnbarSN", "Dsc");
    combo.setBoundText("3.101");
    auto fewer = warehouses();
    fewer.removeAt(0);
    combo.setList(fewer, "AnbarSN", "Dsc");
    EXPECT_EQ(combo.BoundText(), QStringLiteral("3.101"));
    EXPECT_EQ(combo.count(), 2);

    combo.setText("abc");
    combo.setList(warehouses(), "AnbarSN", "Dsc");
    EXPECT_EQ(combo.Text(), QStringLiteral("abc"));

    // The chosen entry gone from the new list: its text stays, unmatched.
    combo.setBoundText("1.101");
    combo.setList(fewer, "AnbarSN", "Dsc");
    EXPECT_FALSE(combo.MatchedWithList());

    combo.clearList();
    EXPECT_FALSE(combo.isBound());
    EXPECT_EQ(combo.count(), 0);
    EXPECT_EQ(combo.Text(), QString());
}

TEST(DataCombo, FocusEventsAndTypedCodeResolvedOnLeaving)
{
    Form f;
    QSignalSpy got(f.combo, &DataCombo::gotFocus);
    QSignalSpy lost(f.combo, &DataCombo::lostFocus);
    f.combo->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(got.count(), 1);

    QTest::keyClicks(f.combo, "020");
    EXPECT_EQ(f.combo->Text(), QStringLiteral("020"));
    EXPECT_FALSE(f.combo->MatchedWithList());
    QTest::keyClick(f.combo, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(f.next->hasFocus());
    EXPECT_EQ(lost.count(), 1);
    // The code 020 names the entry with code 20.
    EXPECT_EQ(f.combo->Text(), QStringLiteral("انبار قطعات"));
    EXPECT_EQ(f.combo->BoundText(), QStringLiteral("2.101"));

    // Text matching neither a list entry nor a code stays as typed.
    f.combo->setFocus(Qt::TabFocusReason);
    f.combo->lineEdit()->selectAll();
    QTest::keyClicks(f.combo, "99");
    f.next->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(got.count(), 2);
    EXPECT_EQ(lost.count(), 2);
    EXPECT_EQ(f.combo->BoundText(), QStringLiteral("99"));

    // The window going to the back and coming to the front is neither leaving nor entering.
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(f.combo, &out);
    QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(f.combo, &in);
    EXPECT_EQ(got.count(), 2);
    EXPECT_EQ(lost.count(), 2);
}

// A handler of entering or leaving that fails (a list refilled from a database that went
// away) cannot pass the focus event, which would end the host: the failure is shown, critical
// and right to left, with the error's own text, and the focus moves on.
TEST(DataCombo, AFailingFocusHandlerIsShownAndGoesNoFurther)
{
    Form f;
    ScopedSeam<ScriptedMessageBox> box;
    const QString lost = QStringLiteral("ارتباط با سرور پايگاه داده قطع شد.\nserver closed the connection");
    QObject::connect(f.combo, &DataCombo::gotFocus, [&] { throw zt::com::Error(zt::com::Error::Failed, QStringLiteral("db"), lost); });
    QObject::connect(f.combo, &DataCombo::lostFocus, [] { throw std::runtime_error("refill failed"); });
    f.combo->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    f.next->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(f.next->hasFocus());
    ASSERT_EQ(box->shown().size(), 2);
    EXPECT_EQ(box->shown()[0].request.prompt, lost);
    EXPECT_EQ(box->shown()[1].request.prompt, QStringLiteral("refill failed"));
    for (const auto& shown : box->shown())
        EXPECT_EQ(shown.request.flags, HandlerFailureFlags);
}

TEST(DataCombo, SearchOptionsFilterTheListAnywhereInTheText)
{
    Form f;
    f.combo->setSearch(3, DataCombo::SearchAnywhere);
    QCompleter* c = f.combo->completer();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->filterMode(), Qt::MatchContains);
    EXPECT_EQ(c->completionMode(), QCompleter::PopupCompletion);
    f.combo->setFocus(Qt::TabFocusReason);
    typeText(f.combo, QStringLiteral("قطع"));
    QApplication::processEvents();
    EXPECT_EQ(c->completionCount(), 1);
    EXPECT_EQ(c->currentCompletion(), QStringLiteral("انبار قطعات"));
    f.combo->setSearch(2, DataCombo::SearchPrefix);
    EXPECT_EQ(f.combo->completer()->filterMode(), Qt::MatchStartsWith);
}

} // namespace
