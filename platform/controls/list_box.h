#pragma once
// The list box of the report dialogs: several items selectable, each item with a 32-bit data
// word of its own. Indexes are 0-based, as the dialogs use them.
//
//   AddItem(text [, index])  appends, or inserts before index
//   ListCount                the number of items
//   List(i)                  the text of item i
//   Selected(i)              whether item i is selected (read and write)
//   ItemData(i)              the item's data word (read and write)
//   ListIndex                the current item, -1 when none
//   Clear, RemoveItem(i)
//
// The box asks its layout for the width of its longest entry, up to MaxFitWidth pixels; an
// entry wider than that scrolls into view horizontally.
//
// An index outside the list raises com::Error 381 ("Invalid property array index") with a
// Persian text, as the rest of the platform's controls do.

#include <QListWidget>
#include <QString>

namespace zt::controls {

class ListBox : public QListWidget {
    Q_OBJECT
public:
    // MultiSelect 0: one item; 1: a click toggles an item (the default of the report
    // dialogs); 2: extended (Shift and Ctrl).
    explicit ListBox(QWidget* parent = nullptr, int multiSelect = 1);
    ListBox(const QString& objectName, QWidget* parent, int multiSelect = 1);

    void AddItem(const QString& text, int index = -1);
    int ListCount() const { return count(); }
    QString List(int i) const;
    bool Selected(int i) const;
    void setSelected(int i, bool on);
    qint32 ItemData(int i) const;
    void setItemData(int i, qint32 data);
    int ListIndex() const { return currentRow(); }
    void setListIndex(int i);
    void Clear() { clear(); }
    void RemoveItem(int i);
    int MultiSelect() const { return multiSelect_; }
    void setMultiSelect(int mode);
    // The number of selected items.
    int SelCount() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    static constexpr int MaxFitWidth = 420;

private:
    QListWidgetItem* itemAt(int i) const;
    // The width that shows the longest entry whole, capped at MaxFitWidth.
    int fitWidth() const;
    int multiSelect_ = 1;
};

} // namespace zt::controls
