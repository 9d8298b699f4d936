/*
 * Adds index-based access to QListWidget for callers that expect an error when an index is out of
 * range. Calls on an existing entry go through itemAt, which throws before Qt is asked; AddItem
 * checks its own range, because one past the end is allowed there. The data word is stored in the
 * item itself, so it moves and disappears with it. Layouts read the two size hints, both widened
 * by fitWidth.
 */
#include "platform/controls/list_box.h"

#include "platform/com/error.h"

#include <QScrollBar>

#include <algorithm>

namespace zt::controls {

namespace {
constexpr int DataRole = Qt::UserRole + 1;

[[noreturn]] void badIndex(int i)
{
    throw com::Error(381, QStringLiteral("ListBox"),
                     QStringLiteral("رديف %1 در فهرست نيست (Invalid property array index)").arg(i));
}
} // namespace

ListBox::ListBox(QWidget* parent, int multiSelect) : QListWidget(parent)
{
    setMultiSelect(multiSelect);
    setLayoutDirection(Qt::RightToLeft);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setTextElideMode(Qt::ElideNone);
}

ListBox::ListBox(const QString& objectName, QWidget* parent, int multiSelect) : ListBox(parent, multiSelect)
{
    setObjectName(objectName);
}

void ListBox::setMultiSelect(int mode)
{
    multiSelect_ = mode;
    switch (mode) {
    case 0: setSelectionMode(QAbstractItemView::SingleSelection); break;
    case 2: setSelectionMode(QAbstractItemView::ExtendedSelection); break;
    // A mode other than 0 or 2 is stored as 1: after setMultiSelect(7), MultiSelect() answers 1.
    default: setSelectionMode(QAbstractItemView::MultiSelection); multiSelect_ = 1; break;
    }
}

QListWidgetItem* ListBox::itemAt(int i) const
{
    if (i < 0 || i >= count())
        badIndex(i);
    return item(i);
}

void ListBox::AddItem(const QString& text, int index)
{
    auto* it = new QListWidgetItem(text);
    it->setData(DataRole, qint32(0));
    // With three entries, index 2 inserts before the last, 3 or a negative index appends, and 4
    // raises error 381.
    if (index < 0 || index >= count()) {
        if (index > count())
            badIndex(index);
        addItem(it);
    } else {
        insertItem(index, it);
    }
    updateGeometry();
}

QString ListBox::List(int i) const { return itemAt(i)->text(); }
bool ListBox::Selected(int i) const { return itemAt(i)->isSelected(); }
void ListBox::setSelected(int i, bool on) { itemAt(i)->setSelected(on); }
qint32 ListBox::ItemData(int i) const { return itemAt(i)->data(DataRole).toInt(); }
void ListBox::setItemData(int i, qint32 data) { itemAt(i)->setData(DataRole, data); }

void ListBox::setListIndex(int i)
{
    if (i == -1) {
        setCurrentRow(-1);
        return;
    }
    // Called only for its range check; NoUpdate then moves the current row without changing the
    // selection.
    itemAt(i);
    setCurrentRow(i, QItemSelectionModel::NoUpdate);
}

// takeItem gives up the list's ownership of the item, so it has to be deleted here.
void ListBox::RemoveItem(int i) { delete takeItem(row(itemAt(i))); }

int ListBox::SelCount() const
{
    int n = 0;
    for (int i = 0; i < count(); ++i)
        n += item(i)->isSelected() ? 1 : 0;
    return n;
}

int ListBox::fitWidth() const
{
    const int entries = count() > 0 ? sizeHintForColumn(0) : 0;
    // Entries 200 wide with a frame of 1 and a scroll bar of 16 ask for 200 + 2 + 16 + 6 = 224;
    // entries 500 wide are held at 420.
    const int chrome = 2 * frameWidth() + verticalScrollBar()->sizeHint().width() + 6;
    return std::min(entries + chrome, MaxFitWidth);
}

QSize ListBox::sizeHint() const
{
    QSize s = QListWidget::sizeHint();
    s.setWidth(std::max(s.width(), fitWidth()));
    return s;
}

QSize ListBox::minimumSizeHint() const
{
    QSize s = QListWidget::minimumSizeHint();
    s.setWidth(std::max(s.width(), fitWidth()));
    return s;
}

} // namespace zt::controls
