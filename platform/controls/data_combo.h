#pragma once
// The data combo: an editable combo box whose list comes from the rows of a query. Each
// entry shows the list column; the bound column of the chosen entry is the combo's bound
// value (BoundText); the code column, when the binder names one, lets the user type an
// entry's code instead of picking it. The binder (CConnection::BindComponent) fills the list
// and keeps its rows in source(); the combo itself knows nothing of the database.
//
//   BoundText   the bound column of the entry whose list text equals the displayed text;
//               when the text matches no entry, the typed text itself. Writing it selects
//               the entry with that bound value, or clears the combo when none has it.
//   Text        the displayed (or typed) text.
//   MatchedWithList  whether the displayed text is the list text of an entry.
//   gotFocus / lostFocus  raised when the combo gains and loses the keyboard focus (not when
//               its own drop-down list takes it, nor when the window goes to the back or
//               comes to the front). Leaving the combo first resolves a typed
//               code into its entry.

#include <QComboBox>
#include <QList>
#include <QString>
#include <QVariant>

class QCompleter;

namespace zt::controls {

class DataCombo : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(QString BoundText READ BoundText WRITE setBoundText)
    Q_PROPERTY(QString Text READ Text WRITE setText)
    Q_PROPERTY(bool MatchedWithList READ MatchedWithList)
public:
    struct Entry {
        QString bound;
        QString text;
        QString code; // empty without a code column
    };
    // Typed-text search of a bound list (the two trailing options of BindComponent).
    enum SearchMode { SearchPrefix = 1, SearchAnywhere = 3 };

    explicit DataCombo(QWidget* parent = nullptr);

    // Fills the list. The current choice survives when its bound value is still listed; a
    // typed text that matches nothing is kept as it is.
    void setList(const QList<Entry>& entries, const QString& boundColumn, const QString& listColumn,
                 const QString& codeColumn = {}, const QVariant& source = {});
    void clearList(); // unbinds: no entries, no source, empty text
    bool isBound() const { return bound_; }
    const QList<Entry>& entries() const { return entries_; }
    QString boundColumn() const { return boundColumn_; }
    QString listColumn() const { return listColumn_; }
    QString codeColumn() const { return codeColumn_; }
    QVariant source() const { return source_; }

    // Typed-text search: once the user has typed minChars characters (0: off) the matching
    // entries drop down, matched at the start of the list text or anywhere in it.
    void setSearch(int minChars, int mode);
    int searchMinChars() const { return searchMinChars_; }
    int searchMode() const { return searchMode_; }

    QString BoundText() const;
    void setBoundText(const QString& value);
    QString Text() const { return currentText(); }
    void setText(const QString& text);
    bool MatchedWithList() const { return matchedRow() >= 0; }
    // Index of the entry the displayed text names, -1 when none.
    int matchedRow() const;

    // Chooses the entry whose code equals the typed text (trimmed; numbers compared as
    // numbers) when the text matches no list entry. True when an entry was chosen.
    bool resolveTypedCode();

Q_SIGNALS:
    void gotFocus();
    void lostFocus();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int findBound(const QString& value) const;

    QList<Entry> entries_;
    QString boundColumn_, listColumn_, codeColumn_;
    QVariant source_;
    bool bound_ = false;
    int searchMinChars_ = 0;
    int searchMode_ = 0;
    QCompleter* search_ = nullptr;
};

// Values compared as a bound value or code is: equal texts after trimming, or equal numbers
// when both read as plain decimal numbers ("012" equals "12", "1.1010" equals "1.101").
bool sameKeyText(const QString& a, const QString& b);

} // namespace zt::controls
