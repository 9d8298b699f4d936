// The multi-select list box and the masked edit box.

#include "platform/com/error.h"
#include "platform/controls/list_box.h"
#include "platform/controls/masked_edit.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace zt;

// Drives both widgets the way a form does, through their own accessors and through simulated
// clicks and key presses, and checks that the two routes change the same state. List rows count
// from zero, and a row outside the list surfaces as a com::Error. The width test lays the list out
// in a real window, so events have to be processed before a size is read. The masked box is
// followed from its empty prompts through assignment to typing.
TEST(ListBox, ItemsSelectionAndDataWords)
{
    controls::ListBox list(QStringLiteral("lstAnbar"), nullptr);
    EXPECT_EQ(list.objectName(), "lstAnbar");
    list.AddItem(QStringLiteral("انبار مركزي"));
    list.AddItem(QStringLiteral("انبار محصول"));
    list.AddItem(QStringLiteral("انبار قطعات يدكي"), 1); // inserted before the second
    ASSERT_EQ(list.ListCount(), 3);
    EXPECT_EQ(list.List(1), QStringLiteral("انبار قطعات يدكي"));
    // The insertion at row 1 pushed the second entry down to row 2, so that entry gets the 105;
    // row 0 was given no data word and reads 0.
    list.setItemData(2, 105);
    EXPECT_EQ(list.ItemData(2), 105);
    EXPECT_EQ(list.ItemData(0), 0);
    // Several items selectable, by code and by clicks (a click toggles one item).
    list.setSelected(0, true);
    list.setSelected(2, true);
    EXPECT_TRUE(list.Selected(0));
    EXPECT_FALSE(list.Selected(1));
    EXPECT_EQ(list.SelCount(), 2);
    list.show();
    // visualItemRect is in viewport coordinates, so the click goes to the viewport and not to the
    // list itself.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(1)).center());
    EXPECT_TRUE(list.Selected(1));
    EXPECT_TRUE(list.Selected(0)) << "a click adds to the selection";
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(0)).center());
    EXPECT_FALSE(list.Selected(0));
    EXPECT_EQ(list.layoutDirection(), Qt::RightToLeft);
    // An index outside the list is the host's error 381.
    for (int bad : {-1, 3}) {
        try {
            (void)list.Selected(bad);
            // Reached only if nothing was thrown. With three entries the valid rows are 0 to 2, so
            // -1 and 3 are the nearest bad ones.
            ADD_FAILURE() << bad;
        } catch (const com::Error& e) {
            EXPECT_EQ(e.code(), 381);
        }
    }
    list.RemoveItem(0);
    EXPECT_EQ(list.ListCount(), 2);
    list.Clear();
    EXPECT_EQ(list.ListCount(), 0);
}

// In a window laid out narrower than its entries, the box takes the width of its longest entry
// (up to its cap); a longer entry scrolls into view.
TEST(ListBox, WideEnoughForItsLongestEntryOrScrolls)
{
    const QString warehouse = QStringLiteral("انبار فروشگاه مركزي شماره دو - شعبه خيابان انقلاب");
    const QString longest = QStringLiteral("كالاي معيوب و برگشتي از فروشگاه‌هاي زنجيره‌اي شهرستان‌هاي استان خراسان رضوي و شمالي");
    struct Case {
        QString entry;
        bool scrolls;
    } cases[] = {{warehouse, false}, {longest, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry.toStdString());
        QWidget window;
        auto* row = new QHBoxLayout(&window);
        auto* list = new controls::ListBox(QStringLiteral("lstAnbar"), &window);
        row->addWidget(list);
        list->AddItem(QStringLiteral("انبار"));
        list->AddItem(c.entry);
        window.resize(80, 200);
        window.show();
        // Delivers the pending show and layout events; widths read earlier could predate the
        // layout.
        QApplication::processEvents();
        const int needed = list->fontMetrics().horizontalAdvance(c.entry);
        if (c.scrolls) {
            EXPECT_EQ(list->width(), controls::ListBox::MaxFitWidth);
            // A scroll range above zero means part of the entry lies beyond the viewport.
            EXPECT_GT(list->horizontalScrollBar()->maximum(), 0);
        } else {
            EXPECT_GE(list->viewport()->width(), needed);
            EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
        }
        EXPECT_GE(list->visualItemRect(list->item(1)).width(), needed) << "never cut";
    }
}

TEST(MaskedEdit, TimeBoxShowsPromptsAndTakesDigitsOnly)
{
    controls::MaskedEdit box(QStringLiteral("txtFTime"), QStringLiteral("##:##"), nullptr);
    // Each # becomes Qt's optional digit 0, and ";_" makes the underscore the blank character.
    EXPECT_EQ(box.inputMask(), "00:00;_");
    EXPECT_EQ(box.Text(), "__:__");
    EXPECT_EQ(box.ClipText(), "");
    box.setText(QStringLiteral("24:00"));
    EXPECT_EQ(box.Text(), "24:00");
    EXPECT_EQ(box.ClipText(), "2400");
    box.setText(QString());
    box.show();
    box.setFocus();
    box.setCursorPosition(0);
    // The 1 fills the first place, the refused "a" uses up none, and the 2 lands in the second.
    QTest::keyClicks(&box, QStringLiteral("1a2"));
    EXPECT_EQ(box.Text(), "12:__") << "letters are refused";
    QTest::keyClicks(&box, QStringLiteral("3"));
    EXPECT_EQ(box.Text(), "12:3_");
    // Text without the colon is spread over the digit places, replacing "12:3_".
    box.setText(QStringLiteral("0930"));
    EXPECT_EQ(box.Text(), "09:30");
}
