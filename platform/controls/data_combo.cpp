/*
 * Runs a combo box whose items mirror entries_ row by row, so an index into one is an index into
 * the other. The displayed text decides what is chosen: matchedRow looks it up, and BoundText and
 * MatchedWithList follow from that. Setting a bound value, a text or a typed code moves the index
 * and the text together. Keys are compared through sameKeyText, so different spellings of one
 * number find the same entry.
 */
#include "platform/controls/data_combo.h"

#include "platform/controls/message_box.h"
#include "platform/runtime/vb_runtime.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFocusEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalBlocker>

namespace zt::controls {

namespace {

// Plain decimal number text, normalised (leading zeros and trailing fraction zeros cut).
bool normaliseNumber(const QString& s, QString* out)
{
    // Digits are required before the point: "5." is accepted, ".5" is not. The pattern knows only
    // Latin digits, so callers convert others first.
    static const QRegularExpression re(QStringLiteral("^([+-]?)(\\d+)(?:\\.(\\d*))?$"));
    const QRegularExpressionMatch m = re.match(s);
    if (!m.hasMatch())
        return false;
    QString whole = m.captured(2);
    // Stops at one digit, so "000" becomes "0" and not an empty text.
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    QString frac = m.captured(3);
    while (frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    // A plus is dropped, and so is the minus of a zero: "-0.00" and "0" come out alike.
    QString sign = m.captured(1) == QLatin1String("-") && (whole != QLatin1String("0") || !frac.isEmpty())
                       ? QStringLiteral("-") : QString();
    *out = sign + whole + (frac.isEmpty() ? QString() : QLatin1Char('.') + frac);
    return true;
}

} // namespace

bool sameKeyText(const QString& a, const QString& b)
{
    // A code typed with Persian or Arabic-Indic digits is the code it shows.
    const QString x = com::latinDigits(a).trimmed(), y = com::latinDigits(b).trimmed();
    if (x == y)
        return true;
    QString nx, ny;
    // The normalised texts are compared, not doubles, so long codes that differ in the last digit
    // stay different.
    return normaliseNumber(x, &nx) && normaliseNumber(y, &ny) && nx == ny;
}

DataCombo::DataCombo(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    // Keeps the combo from adding typed text as an item, which would have no row in entries_.
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(15);
}

void DataCombo::setList(const QList<Entry>& entries, const QString& boundColumn, const QString& listColumn,
                        const QString& codeColumn, const QVariant& source)
{
    // The old choice has to be read before the refill, because all three values depend on the old
    // entries or the displayed text.
    const bool wasMatched = MatchedWithList();
    const QString previousBound = BoundText();
    const QString previousText = currentText();
    {
        QSignalBlocker block(this);
        clear();
        for (const Entry& e : entries)
            addItem(e.text, e.bound);
        // Adding items to an empty combo can select the first one; this leaves nothing chosen.
        setCurrentIndex(-1);
        setEditText(QString());
    }
    entries_ = entries;
    boundColumn_ = boundColumn;
    listColumn_ = listColumn;
    codeColumn_ = codeColumn;
    source_ = source;
    bound_ = true;
    // findBound already searches the new entries here. An entry whose list text has changed is
    // shown with its new text. If the old bound value is gone, the old text stays as though typed,
    // and BoundText returns it unless a new entry shows the same text.
    if (wasMatched && findBound(previousBound) >= 0)
        setBoundText(previousBound);
    else
        setEditText(previousText);
}

void DataCombo::clearList()
{
    {
        QSignalBlocker block(this);
        clear();
        setEditText(QString());
    }
    entries_.clear();
    boundColumn_.clear();
    listColumn_.clear();
    codeColumn_.clear();
    source_ = QVariant();
    bound_ = false;
    setSearch(0, 0);
}

void DataCombo::setSearch(int minChars, int mode)
{
    searchMinChars_ = minChars > 0 ? minChars : 0;
    searchMode_ = mode;
    if (searchMinChars_ == 0) {
        if (search_) {
            setCompleter(nullptr); // restores nothing: an editable combo then completes inline
            search_ = nullptr;
            auto* c = new QCompleter(model(), this);
            c->setCaseSensitivity(Qt::CaseInsensitive);
            c->setCompletionMode(QCompleter::InlineCompletion);
            setCompleter(c);
        }
        return;
    }
    if (!search_) {
        search_ = new QCompleter(model(), this);
        search_->setObjectName(QStringLiteral("ztComboSearch"));
        search_->setCaseSensitivity(Qt::CaseInsensitive);
        search_->setCompletionMode(QCompleter::PopupCompletion);
        setCompleter(search_);
        // This connection outlives the search being switched off, hence the test of search_. It
        // hides the list again when the text gets shorter than the minimum.
        connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
            if (search_ && text.size() < searchMinChars_)
                search_->popup()->hide();
        });
    }
    // Set on every call, so the mode can change while the same completer stays in use. Any mode
    // but SearchAnywhere matches at the start.
    search_->setFilterMode(mode == SearchAnywhere ? Qt::MatchContains : Qt::MatchStartsWith);
}

// The first match wins when several entries share a bound value.
int DataCombo::findBound(const QString& value) const
{
    for (int i = 0; i < entries_.size(); ++i)
        if (sameKeyText(entries_[i].bound, value))
            return i;
    return -1;
}

int DataCombo::matchedRow() const
{
    const QString text = currentText();
    if (text.isEmpty())
        return -1;
    const int cur = currentIndex();
    // The current row is tried first, so when several entries show the same text the one actually
    // picked supplies the bound value. Its text is compared too, since typing can leave the index
    // on an earlier choice.
    if (cur >= 0 && cur < entries_.size() && entries_[cur].text == text)
        return cur;
    for (int i = 0; i < entries_.size(); ++i)
        if (entries_[i].text == text)
            return i;
    return -1;
}

QString DataCombo::BoundText() const
{
    const int row = matchedRow();
    return row >= 0 ? entries_[row].bound : currentText();
}

void DataCombo::setBoundText(const QString& value)
{
    // A blank value clears the combo without a search, even if some entry has a blank bound value.
    const int row = value.trimmed().isEmpty() ? -1 : findBound(value);
    setCurrentIndex(row);
    if (row < 0)
        setEditText(QString());
    else
        setEditText(entries_[row].text);
}

void DataCombo::setText(const QString& text)
{
    int row = -1;
    for (int i = 0; i < entries_.size() && row < 0; ++i)
        if (entries_[i].text == text)
            row = i;
    // The index goes first, because changing it rewrites the edit field and would wipe a text that
    // matches no entry.
    setCurrentIndex(row);
    setEditText(text);
}

bool DataCombo::resolveTypedCode()
{
    // A list text takes precedence: what already names an entry is not tried as a code.
    if (codeColumn_.isEmpty() || MatchedWithList())
        return false;
    const QString typed = currentText().trimmed();
    if (typed.isEmpty())
        return false;
    for (int i = 0; i < entries_.size(); ++i) {
        if (!entries_[i].code.isEmpty() && sameKeyText(entries_[i].code, typed)) {
            setCurrentIndex(i);
            setEditText(entries_[i].text);
            return true;
        }
    }
    return false;
}

void DataCombo::focusInEvent(QFocusEvent* event)
{
    QComboBox::focusInEvent(event);
    // Its own drop-down, or the window coming back to the front, is no entering.
    // What the handlers do there (a list refilled from the database) cannot fail past the event.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        showingFailure(this, [this] { Q_EMIT gotFocus(); });
}

void DataCombo::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    showingFailure(this, [this] {
        // Resolved before the signal, so handlers of lostFocus read the bound value of the entry
        // and not the typed code.
        resolveTypedCode();
        Q_EMIT lostFocus();
    });
}

} // namespace zt::controls
