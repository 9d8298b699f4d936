// CDateCtrl on a real text box: values written by the dialogs, dates typed by the user, the
// hint on a bad date, and Done.

#include "platform/inhouse/date_ctrl.h"
#include "platform/inhouse/system.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace zt;
using inhouse::CDateCtrl;

namespace {

struct DateForm {
    QWidget window;
    QLineEdit* txtFDate;
    QLineEdit* other;
    std::shared_ptr<CDateCtrl> ctrl = std::make_shared<CDateCtrl>();
    DateForm()
    {
        auto* l = new QVBoxLayout(&window);
        txtFDate = new QLineEdit(&window);
        txtFDate->setObjectName("txtFDate");
        other = new QLineEdit(&window);
        l->addWidget(txtFDate);
        l->addWidget(other);
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        ctrl->putRef("TextBox", QVariant::fromValue<QObject*>(txtFDate));
    }
    // Types into the date box and leaves it with Tab.
    void type(const QString& text)
    {
        txtFDate->setFocus(Qt::TabFocusReason);
        txtFDate->selectAll();
        QTest::keyClick(txtFDate, Qt::Key_Delete);
        QTest::keyClicks(txtFDate, text);
        QTest::keyClick(txtFDate, Qt::Key_Tab);
        QApplication::processEvents();
    }
};

TEST(CDateCtrl, ValueWrittenAsSixDigitsOrYearWithFirstOfFarvardin)
{
    DateForm f;
    f.ctrl->put("Value", "030105");
    EXPECT_EQ(f.txtFDate->text(), QStringLiteral("03/01/05"));
    EXPECT_EQ(f.ctrl->get("Value").toString(), QStringLiteral("030105"));
    EXPECT_EQ(f.ctrl->get("Text").toString(), QStringLiteral("03/01/05"));
    f.ctrl->put("Value", "90/01/01");
    EXPECT_EQ(f.ctrl->get("Value").toString(), QStringLiteral("900101"));
    f.ctrl->put("Value", "");
    EXPECT_EQ(f.ctrl->get("Value").toString(), QString());
    EXPECT_EQ(f.txtFDate->text(), QString());
    // A bad date written by code is refused and changes nothing.
    f.ctrl->put("Value", "030105");
    EXPECT_THROW(f.ctrl->put("Value", "031301"), com::Error);
    EXPECT_THROW(f.ctrl->put("Value", "abc"), com::Error);
    EXPECT_EQ(f.ctrl->get("Value").toString(), QStringLiteral("030105"));
}

TEST(CDateCtrl, TypedDatesAreCheckedAsSolarDates)
{
    struct Case { const char* typed; const char* value; const char* shown; };
    const Case cases[] = {
        {"030105", "030105", "03/01/05"},
        {"3/1/5", "030105", "03/01/05"},
        {"03/12/30", "031230", "03/12/30"},   // 1403 is leap
        {"1403/06/31", "030631", "03/06/31"},
        {"02/12/30", "", "02/12/30"},          // 1402 is not
        {"03/07/31", "", "03/07/31"},          // the second half-year has 30 days
        {"03/13/01", "", "03/13/01"},
        {"03/00/10", "", "03/00/10"},
        {"0301", "", "0301"},
        {"", "", ""},
    };
    DateForm f;
    const QPalette normal = f.txtFDate->palette();
    for (const Case& c : cases) {
        f.type(QString::fromLatin1(c.typed));
        const bool bad = QByteArray(c.value).isEmpty() && !QByteArray(c.typed).isEmpty();
        EXPECT_EQ(f.ctrl->get("Value").toString(), QString::fromLatin1(c.value)) << c.typed;
        EXPECT_EQ(f.ctrl->get("Text").toString(), QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(f.ctrl->isValid(), !bad) << c.typed;
        EXPECT_EQ(f.txtFDate->toolTip(), bad ? CDateCtrl::badDateHint() : QString()) << c.typed;
        EXPECT_EQ(f.txtFDate->palette().color(QPalette::Text),
                  bad ? QColor(Qt::red) : normal.color(QPalette::Text)) << c.typed;
        EXPECT_TRUE(f.other->hasFocus()) << c.typed; // a bad date never holds the focus
    }
    EXPECT_TRUE(CDateCtrl::badDateHint().contains(QStringLiteral("معتبر نيست")));
}

// Four-digit years typed or written: a year yymmdd holds is kept (shown in two digits, read
// back as the same year), any other is refused with a hint that names the years the box holds;
// no date that does not exist in the year typed is ever read as a Value.
TEST(CDateCtrl, FourDigitYearsAreKeptOrRefused)
{
    struct Case { const char* typed; const char* value; };
    const Case cases[] = {
        {"1404/01/01", "040101"},
        {"1403/12/30", "031230"},   // leap
        {"1404/12/30", ""},         // common
        {"1304/01/01", ""},         // not 040101
        {"1503/01/01", ""},
        {"0003/01/01", ""},
        {"2806/12/30", ""},         // not 061230, a day that does not exist
    };
    DateForm f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = QString::fromLatin1(c.typed);
        const QString value = QString::fromLatin1(c.value);
        f.type(typed);
        EXPECT_EQ(f.ctrl->get("Value").toString(), value);
        const int year = typed.left(4).toInt();
        const bool held = year >= CDateCtrl::firstHeldYear() && year <= CDateCtrl::lastHeldYear();
        if (!value.isEmpty()) {
            EXPECT_EQ(f.txtFDate->text(), value.left(2) + '/' + value.mid(2, 2) + '/' + value.right(2));
            EXPECT_TRUE(f.txtFDate->toolTip().isEmpty());
        } else {
            EXPECT_EQ(f.txtFDate->text(), typed); // kept as typed, in red
            EXPECT_EQ(f.txtFDate->palette().color(QPalette::Text), QColor(Qt::red));
            EXPECT_EQ(f.txtFDate->toolTip(), held ? CDateCtrl::badDateHint() : CDateCtrl::yearNotHeldHint(year));
        }
        // The host's Value is refused the same way, and leaves the box as it was.
        f.ctrl->put("Value", "030105");
        if (value.isEmpty()) {
            try {
                f.ctrl->put("Value", typed);
                ADD_FAILURE() << "accepted";
            } catch (const com::Error& e) {
                EXPECT_EQ(e.description(), held ? CDateCtrl::badDateHint() : CDateCtrl::yearNotHeldHint(year));
            }
            EXPECT_EQ(f.ctrl->get("Value").toString(), QStringLiteral("030105"));
        } else {
            f.ctrl->put("Value", typed);
            EXPECT_EQ(f.ctrl->get("Value").toString(), value);
        }
    }
    EXPECT_TRUE(CDateCtrl::yearNotHeldHint(1304).contains(QStringLiteral("1304")));
    EXPECT_TRUE(CDateCtrl::yearNotHeldHint(1304).contains(QString::number(CDateCtrl::firstHeldYear())));
}

// A box that dies while it has the focus loses it from its widget destructor: the date object
// must not treat it as a text box then.
TEST(CDateCtrl, AFocusedBoxMayDieFirst)
{
    QWidget window;
    auto* box = new QLineEdit(&window);
    auto* other = new QLineEdit(&window);
    (new QVBoxLayout(&window))->addWidget(box);
    window.layout()->addWidget(other);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto ctrl = std::make_shared<CDateCtrl>();
    ctrl->setTextBox(box);
    box->setFocus();
    box->setText(QStringLiteral("99/99/99"));
    ASSERT_TRUE(box->hasFocus());
    delete box;
    EXPECT_EQ(ctrl->textBox(), nullptr);
    EXPECT_EQ(ctrl->value(), QString());
    ctrl->done();
}

TEST(CDateCtrl, BoxTakesOnlyDigitsAndSlashes)
{
    DateForm f;
    f.txtFDate->setFocus();
    QTest::keyClicks(f.txtFDate, "03a/0b1/-05");
    EXPECT_EQ(f.txtFDate->text(), QStringLiteral("03/01/05"));
}

TEST(CDateCtrl, DoneReleasesTheBoxAndKeepsItsText)
{
    DateForm f;
    f.type("9/1/1");
    EXPECT_EQ(f.txtFDate->text(), QStringLiteral("09/01/01"));
    f.type("99/99/99");
    EXPECT_FALSE(f.txtFDate->toolTip().isEmpty());
    f.ctrl->call("Done");
    EXPECT_EQ(f.txtFDate->text(), QStringLiteral("99/99/99"));
    EXPECT_TRUE(f.txtFDate->toolTip().isEmpty());
    EXPECT_EQ(f.txtFDate->validator(), nullptr);
    f.type("3/1/5");
    EXPECT_EQ(f.txtFDate->text(), QStringLiteral("3/1/5")); // no longer served
    // The object outlives its box without harm.
    auto ctrl = std::make_shared<CDateCtrl>();
    {
        QLineEdit box;
        ctrl->setTextBox(&box);
        ctrl->setValue("030101");
    }
    EXPECT_EQ(ctrl->value(), QString());
    ctrl->done();
}

TEST(CDateCtrl, TextBoxMustBeATextBox)
{
    auto ctrl = std::make_shared<CDateCtrl>();
    QWidget notABox;
    EXPECT_THROW(ctrl->putRef("TextBox", QVariant::fromValue<QObject*>(&notABox)), com::Error);
}

} // namespace
