// The controls many report dialogs build alike, on real widgets: the button row in both of
// its forms (a plain row and a named container) with its captions, names and order, a list
// column, a framed control, the tab chain, the default warehouse types picked from a type
// list, the whole text selected on entering a box, and the trimming of a box's blanks.

#include "core/dialog_controls.h"
#include "core/report_dialog.h"
#include "platform/com/currency.h"
#include "platform/controls/list_box.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

using namespace zt;

namespace {

// The row's widgets, left to right in layout order: object name and shown text ("|" for the stretch).
QStringList rowContents(const QHBoxLayout* layout)
{
    QStringList items;
    for (int i = 0; i < layout->count(); ++i) {
        QWidget* w = layout->itemAt(i)->widget();
        if (!w) {
            items << QStringLiteral("|");
        } else if (auto* b = qobject_cast<QPushButton*>(w)) {
            items << b->objectName() + QLatin1Char('=') + b->text();
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            items << l->objectName() + QLatin1Char('=') + l->text();
        }
    }
    return items;
}

QList<com::Currency> keys(const QStringList& texts)
{
    QList<com::Currency> list;
    for (const QString& t : texts)
        list << *com::Currency::parse(t);
    return list;
}

} // namespace

TEST(DialogControls, TheButtonRowInBothFormsWithItsCaptionsAndOrder)
{
    const QString ok = QStringLiteral("cmdTaeed=تائيد");
    const QString close = QStringLiteral("cmdClose=بازگشت");
    const QString version = QStringLiteral("lblReportVersion=نسخه گزارش :   ");
    const struct {
        const char* hostName;
        std::initializer_list<core::RowButton> between;
        QStringList expected;
    } cases[] = {
        {"", {}, {ok, close, QStringLiteral("|"), version}},
        {"Picture2", {}, {ok, close, QStringLiteral("|"), version}},
        {"", {{"cmdExcel", QStringLiteral("ارسال به Excel ")}},
         {ok, QStringLiteral("cmdExcel=ارسال به Excel "), close, QStringLiteral("|"), version}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hostName);
        QWidget dialog;
        auto* root = new QVBoxLayout(&dialog);
        const core::ButtonRow row = core::addButtonRow(&dialog, root, QString::fromLatin1(c.hostName), c.between);
        EXPECT_EQ(rowContents(row.layout), c.expected);
        const bool hosted = *c.hostName != 0;
        ASSERT_EQ(row.host != nullptr, hosted);
        ASSERT_EQ(root->count(), 1);
        QWidget* owner = hosted ? row.host : &dialog;
        if (hosted) {
            EXPECT_EQ(row.host->objectName(), QString::fromLatin1(c.hostName));
            EXPECT_EQ(row.host->parentWidget(), &dialog);
            EXPECT_EQ(root->itemAt(0)->widget(), row.host);
        } else {
            EXPECT_EQ(root->itemAt(0)->layout(), row.layout);
        }
        for (QWidget* w : std::initializer_list<QWidget*>{row.ok, row.close, row.version})
            EXPECT_EQ(w->parentWidget(), owner) << w->objectName().toStdString();
        EXPECT_EQ(row.ok->minimumWidth(), 90);
        EXPECT_EQ(row.close->minimumWidth(), 90);
        EXPECT_EQ(row.between.size(), qsizetype(c.between.size()));
        // The frame finds the buttons by name wherever they sit.
        EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("cmdTaeed")), row.ok);
        EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("lblReportVersion")), row.version);

        // A further button inserted later goes where it is told, with the row's owner.
        QPushButton* later = row.insertButton(1, QStringLiteral("CmdRefresh"), QStringLiteral("بازخواني"));
        EXPECT_EQ(later->parentWidget(), owner);
        EXPECT_EQ(later->minimumWidth(), 90);
        EXPECT_EQ(rowContents(row.layout).at(1), QStringLiteral("CmdRefresh=بازخواني"));
    }
}

TEST(DialogControls, AListColumnWithItsLabelAndSizes)
{
    const struct {
        core::ListColumn column;
        const char* labelName;
    } cases[] = {
        {{.name = "lstAnbar", .caption = QStringLiteral("انتخاب انبار "), .buddy = true}, ""},
        {{.name = "lstAnbarType", .caption = QStringLiteral("نوع انبار "), .labelName = "Label2", .minimumHeight = 140,
          .minimumWidth = 200},
         "Label2"},
        {{.name = "lstTarakonesh", .caption = QStringLiteral("نوع تراكنش"), .minimumHeight = 150, .buddy = true, .stretch = 4}, ""},
        {{.name = "lstNoeKala", .caption = QStringLiteral("نوع كالا "), .labelName = "Label3(6)", .minimumHeight = 120}, "Label3(6)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column.name);
        QWidget dialog;
        auto* row = new QHBoxLayout(&dialog);
        row->addStretch(1); // something already in the row
        controls::ListBox* box = core::addListColumn(row, &dialog, c.column);
        EXPECT_EQ(box->objectName(), QString::fromLatin1(c.column.name));
        EXPECT_EQ(box->parentWidget(), &dialog);
        EXPECT_EQ(box->minimumHeight(), c.column.minimumHeight);
        EXPECT_EQ(box->minimumWidth(), c.column.minimumWidth);
        ASSERT_EQ(row->count(), 2);
        EXPECT_EQ(row->stretch(1), c.column.stretch);
        auto* column = row->itemAt(1)->layout();
        ASSERT_NE(column, nullptr);
        ASSERT_EQ(column->count(), 2);
        auto* label = qobject_cast<QLabel*>(column->itemAt(0)->widget());
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), c.column.caption);
        EXPECT_EQ(label->objectName(), QString::fromLatin1(c.labelName));
        EXPECT_EQ(label->buddy(), c.column.buddy ? box : nullptr);
        EXPECT_EQ(column->itemAt(1)->widget(), box);
        EXPECT_EQ(static_cast<QVBoxLayout*>(column)->stretch(1), 1);
    }
}

TEST(DialogControls, AControlInAFrameOfItsOwn)
{
    for (const char* caption : {" طرف حساب ", "توضيح:", ""}) {
        SCOPED_TRACE(caption);
        QWidget dialog;
        auto* box = new QLineEdit(&dialog);
        QGroupBox* frame = core::framedControl(&dialog, QString::fromUtf8(caption), box);
        EXPECT_EQ(frame->title(), QString::fromUtf8(caption)); // byte for byte, blanks kept
        EXPECT_EQ(frame->parentWidget(), &dialog);
        EXPECT_EQ(box->parentWidget(), frame);
        ASSERT_NE(frame->layout(), nullptr);
        ASSERT_EQ(frame->layout()->count(), 1);
        EXPECT_EQ(frame->layout()->itemAt(0)->widget(), box);
    }
}

// The reading order: right to left along a line, lines top to bottom, a frame read whole where
// it stands (its boxes in a column from the top down), hidden controls and labels left out,
// the push buttons last in their own reading order; a left-to-right window reads left to right.
TEST(DialogControls, TheReadingOrderIsRightToLeftTopToBottomFramesWholeButtonsLast)
{
    for (const Qt::LayoutDirection direction : {Qt::RightToLeft, Qt::LeftToRight}) {
        QWidget w;
        w.setLayoutDirection(direction);
        auto named = [](QWidget* x, const char* name) {
            x->setObjectName(QString::fromLatin1(name));
            return x;
        };
        auto* root = new QVBoxLayout(&w);
        auto* top = new QHBoxLayout;
        top->addWidget(named(new QPushButton(QStringLiteral("OK"), &w), "cmdTaeed")); // a button first in the line
        top->addWidget(named(new QLineEdit(&w), "first"));
        top->addWidget(named(new QLineEdit(&w), "second"));
        root->addLayout(top);
        auto* frames = new QHBoxLayout;
        auto* dates = new QGroupBox(QStringLiteral("تاريخ"), &w);
        auto* dl = new QVBoxLayout(dates);
        dl->addWidget(named(new QLineEdit(dates), "from"));
        dl->addWidget(named(new QLineEdit(dates), "to"));
        frames->addWidget(dates);
        frames->addWidget(named(new QLabel(QStringLiteral("برچسب"), &w), "label"));
        frames->addWidget(named(new QCheckBox(QStringLiteral("جمع"), &w), "check"));
        auto* hidden = named(new QLineEdit(&w), "hidden");
        frames->addWidget(hidden);
        hidden->hide();
        root->addLayout(frames);
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(named(new QPushButton(QStringLiteral("Excel"), &w), "cmdExcel"));
        buttons->addWidget(named(new QPushButton(QStringLiteral("بازگشت"), &w), "cmdClose"));
        root->addLayout(buttons);
        w.resize(600, 300);
        w.show();
        QApplication::processEvents();

        QStringList order;
        for (QWidget* x : core::readingOrder(&w))
            order << x->objectName();
        // The first widget of each layout line stands at the right of a right-to-left window
        // and at the left of a left-to-right one: either way it is read first.
        const QStringList expected{"first", "second", "from", "to", "check", "cmdTaeed", "cmdExcel", "cmdClose"};
        EXPECT_EQ(order, expected) << (direction == Qt::RightToLeft ? "right to left" : "left to right");

        core::setReadingTabOrder(&w);
        QStringList walked;
        QWidget* at = w.findChild<QWidget*>(QStringLiteral("first"));
        for (int i = 0; i < expected.size(); ++i) {
            walked << at->objectName();
            do
                at = at->nextInFocusChain();
            while (!(at->focusPolicy() & Qt::TabFocus) || !at->isVisible() || at == &w);
        }
        EXPECT_EQ(walked, expected);
    }
}

TEST(DialogControls, TheDefaultWarehouseTypesArePreselected)
{
    const struct {
        QStringList listed;   // the list's keys, in list order
        int shown;            // entries in the list (fewer than keys: the rest is not touched)
        QList<int> selected;  // selected afterwards
    } cases[] = {
        {{"1.101", "2.101", "3.101", "4.101", "5.101", "6.101"}, 6, {0, 1, 4}},
        {{"3.101", "5.101"}, 2, {1}},
        {{"1.1010", "2.1", "11.101", "0.101"}, 4, {0}}, // the key's value decides, not its text
        {{"1.101", "2.101", "5.101"}, 2, {0, 1}},       // a key beyond the list's entries
        {{}, 3, {}},                                    // no keys
        {{"7.101"}, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.listed.join(QLatin1Char(' ')).toStdString());
        QWidget dialog;
        auto* list = new controls::ListBox(QStringLiteral("lstAnbarType"), &dialog);
        for (int i = 0; i < c.shown; ++i)
            list->AddItem(QStringLiteral("نوع %1").arg(i));
        if (c.shown > 1)
            list->setSelected(c.shown - 1, false);
        core::preselectDefaultTypes(list, keys(c.listed));
        QList<int> selected;
        for (int i = 0; i < list->ListCount(); ++i)
            if (list->Selected(i))
                selected << i;
        EXPECT_EQ(selected, c.selected);
    }
    core::preselectDefaultTypes(nullptr, keys({QStringLiteral("1.101")})); // no list: nothing happens
}

TEST(DialogControls, EnteringABoxSelectsItsWholeText)
{
    QWidget w;
    auto* layout = new QVBoxLayout(&w);
    auto* box = new QLineEdit(&w);
    auto* other = new QLineEdit(&w);
    layout->addWidget(other);
    layout->addWidget(box);
    core::selectWholeOnFocus(box);
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    for (const char* text : {"12", "  1234  ", "۱۲۳", ""}) {
        SCOPED_TRACE(text);
        box->setText(QString::fromUtf8(text));
        box->setCursorPosition(0);
        other->setFocus(Qt::TabFocusReason);
        box->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(box->selectedText(), QString::fromUtf8(text));
    }
    // A click: the caret the click places is followed by the whole text selected again.
    box->setText(QStringLiteral("98765"));
    other->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(2, box->height() / 2));
    QApplication::processEvents();
    EXPECT_EQ(box->selectedText(), QStringLiteral("98765"));
    EXPECT_EQ(box->cursorPosition(), 5);

    core::selectWholeText(other);
    other->setText(QStringLiteral("abc"));
    core::selectWholeText(other);
    EXPECT_EQ(other->selectedText(), QStringLiteral("abc"));
}

TEST(DialogControls, BlanksAreTrimmedAsATextBoxHoldsThem)
{
    const struct {
        const char* text;
        const char* trimmed;
    } cases[] = {
        {"", ""},
        {"   ", ""},
        {"  12 ", "12"},
        {"12", "12"},
        {" a b ", "a b"},            // inner blanks stay
        {"\t12\t", "\t12\t"},        // spaces only: a tab is no blank of a box
        {"\u00a012 ", "\u00a012"},  // nor a no-break space
        {" شماره ارجاع ", "شماره ارجاع"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::trimBlanks(QString::fromUtf8(c.text)), QString::fromUtf8(c.trimmed)) << c.text;
}
