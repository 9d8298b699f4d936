/*
 * Holds a date either in an attached text box or, while there is none, in a string of its own.
 * Text is read through parse with today's solar year: setValue throws on a refused text, whereas
 * check, run when the box loses the focus, leaves it standing and marks it. Attaching saves the
 * palette and tool tip of the box, and detach puts them back, so setTextBox, done and the
 * destructor go through detach. The member table offers the same methods to callers that work by
 * name.
 */
#include "platform/inhouse/date_ctrl.h"

#include "platform/inhouse/args.h"
#include "platform/inhouse/shamsi.h"
#include "platform/runtime/vb_runtime.h"

#include <QEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QToolTip>

namespace zt::inhouse {

namespace {

const QString Source = QStringLiteral("CDateCtrl");

// Asked anew at each call, so the held years move with the calendar: in 1403 they are 1354 to
// 1453, and "54" means 1354 while "53" means 1453.
int currentSolarYear() { return shamsi::fromGregorian(QDate::currentDate()).year; }

} // namespace

CDateCtrl::CDateCtrl() = default;

CDateCtrl::~CDateCtrl() { detach(); }

QString CDateCtrl::badDateHint()
{
    return QStringLiteral("تاريخ وارد شده معتبر نيست. تاريخ را به شكل سال/ماه/روز وارد كنيد، مانند 03/01/15");
}

int CDateCtrl::firstHeldYear() { return shamsi::firstHeldYear(currentSolarYear()); }

int CDateCtrl::lastHeldYear() { return shamsi::lastHeldYear(currentSolarYear()); }

QString CDateCtrl::yearNotHeldHint(int year)
{
    return QStringLiteral("تاريخ وارد شده معتبر نيست: سال %1 را نمي توان در اين جعبه نگه داشت. سال را از %2 تا %3 وارد كنيد.")
        .arg(year).arg(firstHeldYear()).arg(lastHeldYear());
}

bool CDateCtrl::yearNotHeld(const QString& text)
{
    // In 1403 the text "1304/01/01" ends here: its last two digits, 04, would be read back as
    // 1404, not 1304.
    return shamsi::readTypedDate(text, currentSolarYear()).kind == shamsi::TypedDate::YearNotHeld;
}

QString CDateCtrl::hintFor(const QString& text)
{
    const shamsi::TypedDate d = shamsi::readTypedDate(text, currentSolarYear());
    return d.kind == shamsi::TypedDate::YearNotHeld ? yearNotHeldHint(d.year) : badDateHint();
}

QString CDateCtrl::parse(const QString& input, bool* ok)
{
    const shamsi::TypedDate d = shamsi::readTypedDate(input, currentSolarYear());
    // An empty text counts as accepted, which is what lets setValue("") clear the box and check
    // leave an empty one unflagged.
    if (ok)
        *ok = d.kind == shamsi::TypedDate::Empty || d.kind == shamsi::TypedDate::Valid;
    return d.six;
}

void CDateCtrl::setTextBox(QLineEdit* box)
{
    // The old box is released before the saved palette and tool tip are overwritten; otherwise a
    // flagged box would get those of its successor. Null simply detaches.
    detach();
    box_ = box;
    watched_ = box;
    if (!box_)
        return;
    originalPalette_ = box_->palette();
    originalToolTip_ = box_->toolTip();
    // Ten characters are just enough for "1403/01/05". The box is made the validator's parent, the
    // mark by which detach recognises it.
    box_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9\\x{06F0}-\\x{06F9}\\x{0660}-\\x{0669}/]{0,10}")), box_));
    box_->installEventFilter(this);
}

void CDateCtrl::detach()
{
    watched_ = nullptr;
    if (!box_)
        return;
    box_->removeEventFilter(this);
    if (flagged_) {
        box_->setPalette(originalPalette_);
        box_->setToolTip(originalToolTip_);
        flagged_ = false;
    }
    // Only a validator owned by the box is deleted; one with another parent stays installed.
    if (auto* v = box_->validator(); v && v->parent() == box_) {
        box_->setValidator(nullptr);
        delete v;
    }
    box_ = nullptr;
}

void CDateCtrl::setValue(const QString& value)
{
    bool ok = false;
    const QString six = parse(value, &ok);
    // Refused before anything is stored or shown, so the previous date survives the error.
    if (!ok)
        args::fail(com::Error::InvalidArgument, Source, hintFor(value));
    // "030105" is cut into 03, 01 and 05 and becomes "03/01/05"; the empty case is kept apart, or
    // clearing would show "//".
    const QString shown = six.isEmpty() ? QString() : six.left(2) + QLatin1Char('/') + six.mid(2, 2) + QLatin1Char('/') + six.right(2);
    if (!box_) {
        unattached_ = shown;
        return;
    }
    box_->setText(shown);
    // Takes away the red and the hint that an earlier bad text may have left.
    check();
}

QString CDateCtrl::value() const { return parse(text()); }

QString CDateCtrl::text() const { return box_ ? box_->text() : unattached_; }

bool CDateCtrl::isValid() const
{
    bool ok = true;
    parse(text(), &ok);
    return ok;
}

void CDateCtrl::check()
{
    if (!box_)
        return;
    bool ok = false;
    const QString six = parse(box_->text(), &ok);
    if (ok) {
        if (!six.isEmpty()) {
            const QString shown = six.left(2) + QLatin1Char('/') + six.mid(2, 2) + QLatin1Char('/') + six.right(2);
            // setText drops the undo history and moves the cursor, so a text already in normal
            // form is not set again.
            if (box_->text() != shown)
                box_->setText(shown);
        }
        if (flagged_) {
            box_->setPalette(originalPalette_);
            box_->setToolTip(originalToolTip_);
            flagged_ = false;
        }
        return;
    }
    const QString hint = hintFor(box_->text());
    // A second bad text finds the box red already; only the hint changes, as it may name another
    // year.
    if (!flagged_) {
        QPalette p = originalPalette_;
        p.setColor(QPalette::Text, Qt::red);
        box_->setPalette(p);
        flagged_ = true;
    }
    box_->setToolTip(hint);
    if (box_->isVisible())
        QToolTip::showText(box_->mapToGlobal(QPoint(0, box_->height())), hint, box_);
}

bool CDateCtrl::eventFilter(QObject* watched, QEvent* event)
{
    // A box being destroyed loses the focus from its QWidget destructor, when it is a text box
    // no longer: it is compared as the object it still is, and left alone then.
    if (event->type() == QEvent::FocusOut && watched == watched_ && qobject_cast<QLineEdit*>(watched))
        check();
    // The base filter returns false, so the box still handles its own loss of focus.
    return QObject::eventFilter(watched, event);
}

void CDateCtrl::done() { detach(); }

const QList<com::Member>& CDateCtrl::members() const
{
    auto* self = const_cast<CDateCtrl*>(this);
    if (members_.isEmpty()) {
        using K = com::InvokeKind;
        members_ = {
            {QStringLiteral("TextBox"), 1, int(K::PropertyPutRef) | int(K::PropertyPut) | int(K::PropertyGet),
             [self](K kind, QVariantList& a) -> QVariant {
                 if (kind == K::PropertyGet)
                     return QVariant::fromValue<QObject*>(self->textBox());
                 // The assigned value is the last argument.
                 QObject* o = args::object(args::at(a, int(a.size()) - 1));
                 auto* box = qobject_cast<QLineEdit*>(o);
                 if (o && !box)
                     args::fail(com::Error::TypeMismatch, Source, QStringLiteral("جعبه متن تاريخ بايد يك جعبه متن باشد"));
                 self->setTextBox(box);
                 return {};
             }},
            {QStringLiteral("Value"), 0, int(K::PropertyGet) | int(K::PropertyPut),
             [self](K kind, QVariantList& a) -> QVariant {
                 if (kind == K::PropertyGet)
                     return self->value();
                 self->setValue(args::text(args::at(a, int(a.size()) - 1)));
                 return {};
             }},
            {QStringLiteral("Text"), 2, int(K::PropertyGet),
             [self](K, QVariantList&) -> QVariant { return self->text(); }},
            {QStringLiteral("Done"), 3, int(K::Method),
             [self](K, QVariantList&) -> QVariant { self->done(); return {}; }},
        };
    }
    return members_;
}

} // namespace zt::inhouse
