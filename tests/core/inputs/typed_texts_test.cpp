// The detailed review's boxes as a clerk may fill them: long permit numbers go as their digits,
// text with a NUL or a number of ten thousand digits is refused naming its box, a blank
// to-date is refused naming it; nothing reaches the procedure then.

#include "inputs_support.h"

#include "core/dialog_services.h"
#include "core/report_dialog.h"
#include "platform/com/variant.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

using namespace zt;
using namespace zt::test::inputs;

namespace {

// A fresh dialog is opened by SetUp for each test, so text typed by one test cannot reach the
// next. A dialog that does not open stops the test before its body runs.
class ReviewBoxes : public InputsTest {
protected:
    void SetUp() override
    {
        InputsTest::SetUp();
        openKey("ViewAllAsnad");
        dialog = openDialog();
        ASSERT_NE(dialog, nullptr);
    }
    // Finds a box by its object name. findChild gives null for a name that is not there, so a
    // misspelt name shows up as a null pointer.
    QLineEdit* field(const char* name) const { return dialog->findChild<QLineEdit*>(QString::fromLatin1(name)); }
    // OK pressed; the values the procedure received (none when refused).
    std::optional<QVariantList> press()
    {
        (*box).clear();
        // The recorded calls outlive a press. Cleared here, they let the search below find nothing
        // but what this click sent.
        test::Host::instance().calls->clear();
        QTimer closer;
        // A message shown modally keeps click() from returning. The timer still fires inside its
        // event loop and closes the visible windows other than the dialog and report frames.
        closer.setInterval(20);
        QObject::connect(&closer, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w != dialog && w->isVisible() && !qobject_cast<core::ReportDialogFrame*>(w))
                    w->close();
        });
        closer.start();
        dialog->findChild<QAbstractButton*>(QStringLiteral("cmdTaeed"))->click();
        closer.stop();
        for (const test::ProcedureCall& c : *test::Host::instance().calls)
            if (c.name.startsWith(QLatin1String("_spr_MorooreTafsiliAsnad")))
                return c.args;
        return std::nullopt;
    }

    core::ReportDialogFrame* dialog = nullptr;
};

TEST_F(ReviewBoxes, APermitNumberGoesAsItsDigitsWhateverItsLength)
{
    // 17 digits are more than a double holds exactly, and the 30 digits after the zeros are more
    // than a 64-bit integer holds, so a detour through a number would show.
    for (const char* digits : {"125", "12345678901234567", "000123456789012345678901234567890"}) {
        SCOPED_TRACE(digits);
        field("TxtmojavezNo")->setText(QString::fromLatin1(digits));
        const std::optional<QVariantList> sent = press();
        ASSERT_TRUE(sent.has_value()) << prompts().join(QStringLiteral(" | ")).toStdString();
        ASSERT_EQ(sent->size(), 18);
        const QVariant permit = sent->at(17);
        ASSERT_TRUE(com::isString(permit));
        QString want = QString::fromLatin1(digits);
        // Leading zeros do not count: the third text has 33 characters and 30 are expected.
        while (want.startsWith(QLatin1Char('0')))
            want.remove(0, 1);
        EXPECT_EQ(permit.toString(), want);
    }
}

TEST_F(ReviewBoxes, ARefusedBoxIsNamedAndNothingIsSent)
{
    // 19 nines are just above the signed 64-bit maximum of 9223372036854775807, so the limit is
    // met without an extreme length.
    const struct {
        const char* box;
        QString text;
        QString message;
    } cases[] = {
        {"txtShomareh1", QStringLiteral("12") + QChar(0) + QStringLiteral("3"),
         core::dialog_text::BadCharacter.arg(QStringLiteral("شماره ارجاع"))},
        {"txtTozih", QStringLiteral("a\tb"), core::dialog_text::BadCharacter.arg(QStringLiteral("توضيح"))},
        {"txtFSanad", QString(10000, QLatin1Char('9')), core::dialog_text::TooLarge.arg(QStringLiteral("شماره سند - از"))},
        {"txtTSanad", QString(19, QLatin1Char('9')), core::dialog_text::TooLarge.arg(QStringLiteral("شماره سند - تا"))},
        {"txtTDate", QString(), core::dialog_text::BlankField.arg(core::frame_text::ToDateField)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        QLineEdit* b = field(c.box);
        ASSERT_NE(b, nullptr);
        const QString before = b->text();
        b->setText(c.text);
        EXPECT_FALSE(press().has_value()) << "nothing is sent";
        ASSERT_EQ(prompts().size(), 1);
        EXPECT_EQ(prompts().first(), c.message);
        // The old text goes back so that the next case has one faulty box, and its single message
        // is about that box.
        b->setText(before);
    }
}

} // namespace
