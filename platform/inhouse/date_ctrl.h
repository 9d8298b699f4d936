#pragma once
// CDateCtrl: a date-entry object that drives a text box (QLineEdit).
//
//   TextBox  (put by reference) the text box to drive; a second one replaces the first.
//   Value    written as yymmdd ("030101") or yy/mm/dd ("90/01/01"), or "" to clear; read as
//            yymmdd, "" when the box is empty or holds no valid solar date.
//   Text     the date as the box displays it ("03/01/01").
//   Done     ends the service of the text box (its text stays).
//
// The box takes digits and "/" only; Persian and Arabic-Indic digits are the digits they
// show (typed "۰۳/۰۱/۰۵" is 030105 and is shown as "03/01/05" once checked). Typed text is checked as a solar date when the box
// loses the focus: a valid date is shown as yy/mm/dd ("3/1/5" and "030105" become
// "03/01/05"); a bad one stays as typed, drawn in red, with the Persian hint below as its
// tool tip, and Value reads "" until it is mended. A two-digit year is taken in the century
// of today's solar year (shamsi::fullYear). A four-digit year is kept: one of the hundred years
// a two-digit year stands for is shown and read as yymmdd ("1403/01/05" is "03/01/05"), any
// other ("1304/01/01", "2806/12/30") is refused like a bad date, its hint naming the years the
// box holds, since yymmdd would read it back as another year.

#include "platform/com/object.h"

#include <QLineEdit>
#include <QObject>
#include <QPalette>
#include <QPointer>


namespace zt::inhouse {

class CDateCtrl : public QObject, public com::Object {
    Q_OBJECT
public:
    CDateCtrl();
    ~CDateCtrl() override;
    QString className() const override { return QStringLiteral("CDateCtrl"); }

    // The hint shown on a text that is not a valid solar date.
    static QString badDateHint();
    // The hint on a date whose four-digit year yymmdd cannot hold (it names the held years).
    static QString yearNotHeldHint(int year);
    // The hint a refused text gets: yearNotHeldHint for such a year, badDateHint otherwise.
    static QString hintFor(const QString& text);
    // Whether the text is a date refused for its four-digit year alone.
    static bool yearNotHeld(const QString& text);
    // The years a box holds today (the hundred years a two-digit year stands for).
    static int firstHeldYear();
    static int lastHeldYear();
    // yymmdd of a typed or written text, "" when it is no valid date (an empty text also
    // gives ""; *ok tells the two apart).
    static QString parse(const QString& text, bool* ok = nullptr);

    void setTextBox(QLineEdit* box);
    QLineEdit* textBox() const { return box_; }
    void setValue(const QString& value); // com::Error InvalidArgument for a bad date
    QString value() const;
    QString text() const;
    bool isValid() const; // the box is empty or holds a valid date
    void done();

protected:
    const QList<com::Member>& members() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void check(); // normalise or flag the box's text
    void detach();

    QPointer<QLineEdit> box_;
    QPointer<QObject> watched_; // box_ as an object, compared while the box is being destroyed
    QString unattached_; // the date while no box is attached
    mutable QList<com::Member> members_;
    QPalette originalPalette_;
    QString originalToolTip_;
    bool flagged_ = false;
};

} // namespace zt::inhouse
