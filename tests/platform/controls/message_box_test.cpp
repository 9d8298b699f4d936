// The message box: flags decoded into buttons, icon, default button and reading order, the
// scripted seam, and one real right-to-left QMessageBox.

#include "platform/controls/message_box.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace zt::controls;

namespace {

// The box being shown, found from inside its own event loop; a box that is open but not the
// active modal widget is still found, so that a failing test never leaves one waiting.
QMessageBox* shownBox()
{
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
        return box;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            return box;
    return nullptr;
}

struct FlagCase {
    int flags;
    QList<int> buttons;
    int defaultButton;
    int escapeButton;
    MsgBoxIcon icon;
    bool right;
    bool rtl;
};

class MsgBoxFlags : public ::testing::TestWithParam<FlagCase> {};

TEST_P(MsgBoxFlags, DecodeIntoButtonsIconAndDirection)
{
    const FlagCase& c = GetParam();
    const MsgBoxLayout l = decodeMsgBoxFlags(c.flags);
    EXPECT_EQ(l.buttons, c.buttons);
    EXPECT_EQ(l.defaultButton, c.defaultButton);
    EXPECT_EQ(l.escapeButton, c.escapeButton);
    EXPECT_EQ(l.icon, c.icon);
    EXPECT_EQ(l.alignRight, c.right);
    EXPECT_EQ(l.rightToLeft, c.rtl);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, MsgBoxFlags,
    ::testing::Values(
        FlagCase{0, {vbOK}, vbOK, vbOK, MsgBoxIcon::None, false, false},
        // OK and Cancel with the critical stop (the registration failure message).
        FlagCase{17, {vbOK, vbCancel}, vbOK, vbCancel, MsgBoxIcon::Critical, false, false},
        FlagCase{2 | 512, {vbAbort, vbRetry, vbIgnore}, vbIgnore, 0, MsgBoxIcon::None, false, false},
        FlagCase{3 | 32 | 256, {vbYes, vbNo, vbCancel}, vbNo, vbCancel, MsgBoxIcon::Question, false, false},
        FlagCase{4 | 48, {vbYes, vbNo}, vbYes, 0, MsgBoxIcon::Exclamation, false, false},
        // A default button beyond the last button falls back to the first.
        FlagCase{5 | 768, {vbRetry, vbCancel}, vbRetry, vbCancel, MsgBoxIcon::None, false, false},
        // The flags the system uses most: information with right-to-left reading, and
        // right-aligned right-to-left text.
        FlagCase{0x100040, {vbOK}, vbOK, vbOK, MsgBoxIcon::Information, false, true},
        FlagCase{0x180000, {vbOK}, vbOK, vbOK, MsgBoxIcon::None, true, true},
        FlagCase{0x80010, {vbOK}, vbOK, vbOK, MsgBoxIcon::Critical, true, false},
        // Unknown button group and icon values: OK only, no icon.
        FlagCase{9 | 0x70, {vbOK}, vbOK, vbOK, MsgBoxIcon::None, false, false}));

TEST(ScriptedMessageBox, RecordsPromptsAndAnswersFromTheScriptThenTheDefault)
{
    ScopedSeam<ScriptedMessageBox> box;
    box->answer(vbNo);
    EXPECT_EQ(messageBox(QStringLiteral("ذخيره شود؟"), vbYesNo, QStringLiteral("EXCEL")), vbNo);
    EXPECT_EQ(messageBox(QStringLiteral("گزارشي موجود نيست"), 0x100040 | vbOKCancel | vbDefaultButton2), vbCancel);
    ASSERT_EQ(box->shown().size(), 2);
    EXPECT_EQ(box->shown()[0].request.prompt, QStringLiteral("ذخيره شود؟"));
    EXPECT_EQ(box->shown()[0].request.title, QStringLiteral("EXCEL"));
    EXPECT_EQ(box->shown()[1].request.flags, 0x100040 | vbOKCancel | vbDefaultButton2);
    EXPECT_TRUE(box->shown()[1].layout.rightToLeft);
    EXPECT_EQ(box->shown()[1].answer, vbCancel);
}

TEST(ScriptedMessageBox, GuardPutsThePreviousImplementationBack)
{
    ScopedSeam<ScriptedMessageBox> outer;
    {
        ScopedSeam<ScriptedMessageBox> inner;
        messageBox(QStringLiteral("a"));
        EXPECT_EQ(inner->shown().size(), 1);
    }
    messageBox(QStringLiteral("b"));
    ASSERT_EQ(outer->shown().size(), 1);
    EXPECT_EQ(outer->shown()[0].request.prompt, QStringLiteral("b"));
}

TEST(RealMessageBox, BuildsRightToLeftBoxWithPersianButtonsAndDefault)
{
    auto box = buildMessageBox({QStringLiteral("عمليات انجام شد"), vbYesNoCancel | vbQuestion | vbDefaultButton2 | vbMsgBoxRtlReading,
                                QStringLiteral("EXCEL"), nullptr});
    EXPECT_EQ(box->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(box->icon(), QMessageBox::Question);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("EXCEL"));
    EXPECT_EQ(box->text(), QStringLiteral("عمليات انجام شد"));
    QStringList captions;
    for (QAbstractButton* b : box->buttons())
        captions << b->text();
    captions.sort();
    QStringList expected{QStringLiteral("بله"), QStringLiteral("خير"), QStringLiteral("انصراف")};
    expected.sort();
    EXPECT_EQ(captions, expected);
    ASSERT_NE(box->defaultButton(), nullptr);
    EXPECT_EQ(box->defaultButton()->text(), QStringLiteral("خير"));
    ASSERT_NE(box->escapeButton(), nullptr);
    EXPECT_EQ(box->escapeButton()->text(), QStringLiteral("انصراف"));

    // Lines joined with carriage return and line feed, as the missing-filter messages are.
    auto lines = buildMessageBox({QStringLiteral("انبار مشخص نشده است\r\nنوع انبار مشخص نشده است\r\n"), 0x80010, {}, nullptr});
    EXPECT_EQ(lines->text(), QStringLiteral("انبار مشخص نشده است\nنوع انبار مشخص نشده است\n"));

    auto plain = buildMessageBox({QStringLiteral("x"), vbMsgBoxRight | vbCritical, {}, nullptr});
    EXPECT_EQ(plain->layoutDirection(), Qt::RightToLeft); // the library's boxes are Persian
    EXPECT_EQ(plain->icon(), QMessageBox::Critical);
    auto* label = plain->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->alignment() & Qt::AlignRight);
}

// The library's boxes read right to left in a left-to-right application too: the box draws
// exactly as it does in a right-to-left one (its buttons' captions included).
TEST(RealMessageBox, ReadsRightToLeftWhateverTheApplicationsDirection)
{
    auto render = [](Qt::LayoutDirection app) {
        QApplication::setLayoutDirection(app);
        auto box = buildMessageBox({QStringLiteral("گروه كالا : ارسال به Excel"), vbYesNo | vbQuestion, QStringLiteral("EXCEL"), nullptr});
        box->show();
        QApplication::processEvents();
        const QImage image = box->grab().toImage();
        box->hide();
        return image;
    };
    const QImage ltr = render(Qt::LeftToRight);
    const QImage rtl = render(Qt::RightToLeft);
    QApplication::setLayoutDirection(Qt::LeftToRight);
    EXPECT_FALSE(ltr.isNull());
    EXPECT_TRUE(ltr == rtl);
}

TEST(RealMessageBox, EscapeGivesCancelOrNothingWhenTheButtonsHaveNoCancel)
{
    auto previous = Seam<MessageBox>::install(MessageBox::makeReal());
    struct Case { int flags; int answer; };
    for (const Case c : {Case{vbYesNoCancel, vbCancel}, Case{vbOKOnly, vbOK}, Case{vbYesNo, vbNo}, Case{vbAbortRetryIgnore, vbRetry}}) {
        bool stillOpenAfterEscape = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            QTest::keyClick(box, Qt::Key_Escape);
            box->close();
            QApplication::processEvents();
            stillOpenAfterEscape = box->isVisible();
            if (stillOpenAfterEscape) // Esc meant nothing: answer with a button
                for (QAbstractButton* b : box->buttons())
                    if (b->property("ztMsgBoxResult").toInt() == c.answer)
                        b->click();
            if (box->isVisible())
                box->done(0);
        });
        EXPECT_EQ(messageBox(QStringLiteral("?"), c.flags | vbMsgBoxRtlReading), c.answer) << c.flags;
        EXPECT_EQ(stillOpenAfterEscape, decodeMsgBoxFlags(c.flags).escapeButton == 0) << c.flags;
    }
    Seam<MessageBox>::install(previous);
}

TEST(RealMessageBox, ShowsModallyAndReturnsTheClickedButtonsCode)
{
    auto previous = Seam<MessageBox>::install(MessageBox::makeReal());
    Qt::LayoutDirection seenDirection = Qt::LeftToRight;
    int seenButtons = 0;
    // Close the box from inside its own event loop by clicking "خير".
    QTimer::singleShot(0, [&] {
        QMessageBox* box = shownBox();
        ASSERT_NE(box, nullptr);
        seenDirection = box->layoutDirection();
        seenButtons = int(box->buttons().size());
        for (QAbstractButton* b : box->buttons())
            if (b->text() == QStringLiteral("خير"))
                b->click();
        if (box->isVisible())
            box->done(0);
    });
    const int result = messageBox(QStringLiteral("ادامه مي دهيد؟"), vbYesNo | vbMsgBoxRtlReading);
    Seam<MessageBox>::install(previous);
    EXPECT_EQ(result, vbNo);
    EXPECT_EQ(seenDirection, Qt::RightToLeft);
    EXPECT_EQ(seenButtons, 2);
}

} // namespace
