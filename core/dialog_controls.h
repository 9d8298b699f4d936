#pragma once
// The small controls and control behaviours that many report dialogs build the same way.
//
//   addButtonRow   OK ("تائيد", cmdTaeed) and close ("بازگشت", cmdClose) at the right, any
//        further buttons between them, the version label (lblReportVersion) at the left:
//            const ButtonRow row = addButtonRow(this, root);                       // a plain row
//            const ButtonRow row = addButtonRow(this, root, QStringLiteral("Picture2")); // in a named container
//            const ButtonRow row = addButtonRow(this, root, {}, {{"cmdExcel", "ارسال به Excel "}});
//   addListColumn   a captioned list box as a column of a row of lists:
//            lstAnbar = addListColumn(lists, this, {.name = "lstAnbar", .caption = QStringLiteral("انتخاب انبار "), .labelName = "Label1"});
//   framedControl   one control in a frame of its own (a group box with the caption).
//   selectWholeOnFocus   entering the box selects its whole text (after a click too, once the
//        click has placed the caret).
//   setReadingTabOrder   the tab order of a window as a clerk reads it (the report dialog
//        frame sets it itself when a dialog is first shown):
//            setReadingTabOrder(this);
//   preselectDefaultTypes   selects the warehouse types 1.101, 2.101 and 5.101 of a type list.
//   trimBlanks   the text without leading and trailing spaces (the blanks of a text box).

#include <QList>
#include <QString>

#include <initializer_list>

class QBoxLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace zt::controls {
class ListBox;
}
namespace zt::com {
class Currency;
}

namespace zt::core {

// A dialog's button row. host is the named container, or nullptr when the row is a plain
// layout of the dialog (the buttons are then the dialog's own children).
struct ButtonRow {
    QWidget* host = nullptr;
    QHBoxLayout* layout = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* close = nullptr;
    QLabel* version = nullptr;
    QList<QPushButton*> between; // the further buttons, in the order given
    // A further button at the layout position index (0 is OK's), made now.
    QPushButton* insertButton(int index, const QString& name, const QString& text) const;
};
struct RowButton {
    const char* name;
    QString text;
};
// The buttons are made in the row's order (OK, the further ones, close), then the label, so
// the default tab order follows the row; each button at least 90 pixels wide.
ButtonRow addButtonRow(QWidget* dialog, QBoxLayout* into, const QString& hostName = QString(),
                       std::initializer_list<RowButton> between = {});

// A list column: the caption's label over the list box, the box taking the height.
struct ListColumn {
    const char* name;                 // the list box's name
    QString caption;                  // the label's text
    const char* labelName = nullptr;  // the label's name, none when nullptr
    int minimumHeight = 140;
    int minimumWidth = 0;             // 0: none set
    bool buddy = false;               // the label is the box's buddy
    int stretch = 1;                  // the column's share of the row
};
controls::ListBox* addListColumn(QBoxLayout* row, QWidget* parent, const ListColumn& column);

// The frame is made in parent and takes the control in.
QGroupBox* framedControl(QWidget* parent, const QString& caption, QWidget* control);

void selectWholeOnFocus(QLineEdit* box);
// The whole text of the box selected, the caret at its end.
void selectWholeText(QLineEdit* box);

// The tab order of a window as a clerk reads the form: its controls right to left, top to
// bottom (left to right in a left-to-right window), each frame or panel read whole where it
// stands, and the push buttons after every other control, in the same reading order (OK,
// then the others, close). Controls side by side whose tops lie above the middle of the
// first of them form one line. The report dialog frame sets it when the dialog is first
// shown, its layout done; hidden controls keep their place at the end.
void setReadingTabOrder(QWidget* window);
// The controls of the window in that order (what setReadingTabOrder chains).
QList<QWidget*> readingOrder(QWidget* window);

void preselectDefaultTypes(controls::ListBox* list, const QList<com::Currency>& keys);

QString trimBlanks(const QString& text);

} // namespace zt::core
