/*
 * Builds the recurring pieces of a dialog's form and works out the order in which the Tab key
 * walks through it. The builders create widgets under a given parent, which then owns them, and
 * hand back pointers for the caller to wire up. The tab order comes from a recursive walk over the
 * visible children by their positions, so it needs a finished layout; push buttons are then moved
 * to the end and each control is chained to the next.
 */
#include "core/dialog_controls.h"

#include "core/report_dialog.h"
#include "platform/com/currency.h"
#include "platform/controls/list_box.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace zt::core {

namespace {

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setMinimumWidth(90);
    return b;
}

// Selects the box's whole text when it gains the keyboard focus.
class SelectWholeOnFocus : public QObject {
public:
    // The filter is a child of the box it watches, so it is freed with the box and box_ stays
    // valid for as long as the filter lives.
    explicit SelectWholeOnFocus(QLineEdit* box) : QObject(box), box_(box) { box->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) {
            selectWholeText(box_);
            // A click places the caret after the focus arrives: select again once it has.
            if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
                QTimer::singleShot(0, box_, [box = box_] { selectWholeText(box); });
        }
        // The event is only observed: the box must still handle its own focus change.
        return false;
    }

private:
    QLineEdit* box_;
};

} // namespace

QPushButton* ButtonRow::insertButton(int index, const QString& name, const QString& text) const
{
    // Without a host the parent is the widget that the row's layout was installed on, so the row
    // has to be in the dialog's layout by then. The new button is not entered in between; the
    // return value is the way to reach it.
    QPushButton* b = makeButton(host ? host : layout->parentWidget(), name, text);
    layout->insertWidget(index, b);
    return b;
}

ButtonRow addButtonRow(QWidget* dialog, QBoxLayout* into, const QString& hostName, std::initializer_list<RowButton> between)
{
    ButtonRow row;
    QWidget* parent = dialog;
    if (!hostName.isEmpty()) {
        row.host = new QWidget(dialog);
        row.host->setObjectName(hostName);
        row.layout = new QHBoxLayout(row.host);
        parent = row.host;
    } else {
        row.layout = new QHBoxLayout;
    }
    auto add = [&](const QString& name, const QString& text) {
        QPushButton* b = makeButton(parent, name, text);
        row.layout->addWidget(b);
        return b;
    };
    row.ok = add(QStringLiteral("cmdTaeed"), frame_text::OkCaption);
    for (const RowButton& b : between)
        row.between.append(add(QString::fromLatin1(b.name), b.text));
    row.close = add(QStringLiteral("cmdClose"), frame_text::CloseCaption);
    // The stretch takes the spare width and pushes the version label to the far end of the row.
    row.layout->addStretch(1);
    // The label holds only the caption at this point; the version number is not added here.
    row.version = new QLabel(frame_text::VersionCaption, parent);
    row.version->setObjectName(QStringLiteral("lblReportVersion"));
    row.layout->addWidget(row.version);
    if (row.host)
        into->addWidget(row.host);
    else
        into->addLayout(row.layout);
    return row;
}

controls::ListBox* addListColumn(QBoxLayout* row, QWidget* parent, const ListColumn& c)
{
    auto* column = new QVBoxLayout;
    auto* label = new QLabel(c.caption, parent);
    if (c.labelName)
        label->setObjectName(QString::fromLatin1(c.labelName));
    auto* box = new controls::ListBox(QString::fromLatin1(c.name), parent);
    box->setMinimumHeight(c.minimumHeight);
    if (c.minimumWidth > 0)
        box->setMinimumWidth(c.minimumWidth);
    if (c.buddy)
        label->setBuddy(box);
    column->addWidget(label);
    column->addWidget(box, 1);
    row->addLayout(column, c.stretch);
    return box;
}

QGroupBox* framedControl(QWidget* parent, const QString& caption, QWidget* control)
{
    auto* frame = new QGroupBox(caption, parent);
    auto* l = new QHBoxLayout(frame);
    control->setParent(frame);
    l->addWidget(control);
    return frame;
}

void selectWholeOnFocus(QLineEdit* box) { new SelectWholeOnFocus(box); }

void selectWholeText(QLineEdit* box) { box->setSelection(0, int(box->text().size())); }

namespace {

// A widget with a focus proxy hands its focus on, so it does not count as a stop itself and the
// walk looks among its children instead.
bool takesTab(const QWidget* w) { return (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy(); }

// Whether the widget is a control itself or holds controls (a label holds none).
bool holdsControls(const QWidget* w, const QWidget* window)
{
    if (takesTab(w))
        return true;
    for (const QObject* c : w->children())
        if (c->isWidgetType()) {
            auto* cw = static_cast<const QWidget*>(c);
            // isVisibleTo() asks whether the child would show if the window did, so the answer
            // does not depend on the window being on screen yet. Child windows of their own are
            // left out.
            if (!cw->isWindow() && cw->isVisibleTo(window) && holdsControls(cw, window))
                return true;
        }
    return false;
}

// Appends the container's tab stops to out, one visual line at a time. A frame is entered at its
// place in the line and finished before the next item, so its controls stay together.
void collect(QWidget* container, QWidget* window, QList<QWidget*>& out)
{
    QList<QWidget*> items;
    for (QObject* c : container->children())
        if (c->isWidgetType()) {
            auto* w = static_cast<QWidget*>(c);
            if (!w->isWindow() && w->isVisibleTo(window) && holdsControls(w, window))
                items << w;
        }
    const bool rtl = container->layoutDirection() == Qt::RightToLeft;
    // The topmost item left always opens the next line; a stable sort keeps items of equal height
    // in child order.
    std::stable_sort(items.begin(), items.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
    while (!items.isEmpty()) {
        const QRect lead = items.first()->geometry();
        // With a first item at y 10 and 24 pixels high the middle is 22: an item at 18 joins the
        // line, one at 30 waits for a later line. The first item itself qualifies, so each pass
        // removes something and the loop ends.
        const int middle = lead.top() + lead.height() / 2;
        QList<QWidget*> line;
        // takeAt() closes the gap, so i moves on only when the item stays.
        for (qsizetype i = 0; i < items.size();) {
            if (items[i]->y() <= middle)
                line << items.takeAt(i);
            else
                ++i;
        }
        // Across the line in reading order; controls in one column from the top down.
        std::stable_sort(line.begin(), line.end(), [rtl](QWidget* a, QWidget* b) {
            // Right edges are negated so that ascending order runs from the right: edges at 300
            // and 200 become -300 and -200, and the one at 300 comes first.
            const int ea = rtl ? -(a->geometry().right()) : a->x();
            const int eb = rtl ? -(b->geometry().right()) : b->x();
            // Edges up to 4 pixels apart count as the same column.
            if (std::abs(ea - eb) > 4)
                return ea < eb;
            return a->y() < b->y();
        });
        for (QWidget* w : line) {
            if (takesTab(w))
                out << w;
            else
                collect(w, window, out);
        }
    }
}

} // namespace

QList<QWidget*> readingOrder(QWidget* window)
{
    QList<QWidget*> order;
    if (!window)
        return order;
    collect(window, window, order);
    QList<QWidget*> buttons;
    for (qsizetype i = 0; i < order.size();) {
        if (qobject_cast<QPushButton*>(order[i]))
            buttons << order.takeAt(i);
        else
            ++i;
    }
    return order + buttons;
}

void setReadingTabOrder(QWidget* window)
{
    const QList<QWidget*> order = readingOrder(window);
    // Goes from front to back, since each call links onto the control placed by the one before.
    // With fewer than two controls nothing is changed.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void preselectDefaultTypes(controls::ListBox* list, const QList<com::Currency>& keys)
{
    if (!list)
        return;
    // keys[i] must belong to row i of the list. The shorter of the two ends the loop, so surplus
    // keys or rows are ignored.
    for (int i = 0; i < keys.size() && i < list->ListCount(); ++i) {
        const QString k = keys[i].toString();
        if (k == QLatin1String("1.101") || k == QLatin1String("2.101") || k == QLatin1String("5.101"))
            list->setSelected(i, true);
    }
}

// Takes off the space character alone, unlike QString::trimmed(), so tabs and line breaks at the
// ends survive.
QString trimBlanks(const QString& text)
{
    qsizetype from = 0, to = text.size();
    while (from < to && text[from] == QLatin1Char(' '))
        ++from;
    // The test against from ends the loop for a text of spaces only, where from has already
    // reached the end; the result is then empty.
    while (to > from && text[to - 1] == QLatin1Char(' '))
        --to;
    return text.mid(from, to - from);
}

} // namespace zt::core
