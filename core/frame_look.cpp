/*
 * Puts the option buttons of a dialog's frames on a coloured surface with a separate caption
 * label, and can undo this. ChangeCtlContainer first runs RollbackTuning, then picks the frames
 * that directly hold an option button and hands them to FrameTuning, which builds surface and
 * label and moves the contents with ChangeContainer. What was changed is recorded in the widgets
 * themselves: name prefixes mark the added controls and a dynamic property keeps the frame's
 * title. A follower object owned by the surface repeats the placement after a resize.
 */
#include "core/frame_look.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace zt::core {

const QString ClsManiFest::PicPrefix = QStringLiteral("FrameTuning_pic");
const QString ClsManiFest::LabelPrefix = QStringLiteral("FrameTuning_lbl");

namespace {

constexpr int kCaptionInsetTwips = 70;

// An inch has 1440 twips. The caption inset of 70 gives 70 * 96 / 1440 = 4.67, rounded to 5
// pixels, at 96 dpi, and 7 pixels at 144 dpi.
int twipsToPixels(int twips, const QWidget* w)
{
    const double dpi = w ? w->logicalDpiX() : 96.0;
    return int(std::lround(twips * dpi / 1440.0));
}

// Keeps a surface over its whole frame and its caption at the surface's top right.
class SurfaceFollower : public QObject {
public:
    // The surface is the parent, so the follower is destroyed with it and needs no clean-up in
    // RollbackTuning.
    SurfaceFollower(QGroupBox* frame, QFrame* surface, QLabel* label)
        : QObject(surface), frame_(frame), surface_(surface), label_(label)
    {
        frame->installEventFilter(this);
        surface->installEventFilter(this);
    }

    void place()
    {
        if (!frame_ || !surface_)
            return;
        // A frame with a layout sizes the surface through that layout, so the geometry is set by
        // hand only without one.
        if (!frame_->layout())
            surface_->setGeometry(frame_->rect());
        if (label_) {
            label_->adjustSize();
            // With a surface 200 wide, a label 60 wide and an inset of 5, the caption starts at
            // 135 and ends 5 pixels before the right edge.
            const int x = surface_->width() - label_->width() - twipsToPixels(kCaptionInsetTwips, surface_);
            label_->move(x, 0);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Resizing the surface from place() comes back here once more; the second pass sets the
        // same rectangle, which sends no further resize, so it ends there.
        if (event->type() == QEvent::Resize && (watched == frame_ || watched == surface_))
            place();
        // Returning false lets the watched widget still handle its own event.
        return false;
    }

private:
    QPointer<QGroupBox> frame_;
    QPointer<QFrame> surface_;
    QPointer<QLabel> label_;
};

// The frame's own title while its caption is shown by the tuning label.
constexpr const char* SavedTitleProperty = "zt_frameTitle";

bool isTuningControl(const QWidget* w)
{
    return w->objectName().startsWith(ClsManiFest::PicPrefix) || w->objectName().startsWith(ClsManiFest::LabelPrefix);
}

void reparentKeepingVisibility(QWidget* w, QWidget* to)
{
    // setParent hides a widget and moves it to the origin of its new parent, so both states are
    // saved first. isHidden is used because isVisible would be false for any control of a dialog
    // not yet shown.
    const bool hidden = w->isHidden();
    const QRect geometry = w->geometry();
    w->setParent(to);
    w->setGeometry(geometry);
    if (!hidden)
        w->show();
}

} // namespace

ClsManiFest::ClsManiFest() = default;
ClsManiFest::~ClsManiFest() = default;

void ClsManiFest::ChangeCtlContainer(QWidget* frm, bool blnBorder)
{
    if (!frm)
        return;
    // The rollback has to come first: on a tuned dialog the option buttons are children of the
    // surfaces, and the parent test below would find no frame.
    RollbackTuning(frm);
    QList<QGroupBox*> withButtons; // one entry per option button, as the frames hold them
    for (QWidget* w : frm->findChildren<QWidget*>()) {
        if (qobject_cast<QRadioButton*>(w))
            if (auto* frame = qobject_cast<QGroupBox*>(w->parentWidget()))
                withButtons.append(frame);
    }
    int n = 0;
    // The list is taken before any surface is made. A frame with three option buttons is in
    // withButtons three times but appears here once, so it is tuned once and takes one number.
    for (QWidget* w : frm->findChildren<QWidget*>()) {
        auto* frame = qobject_cast<QGroupBox*>(w);
        if (frame && withButtons.contains(frame))
            FrameTuning(frm, frame, ++n, blnBorder);
    }
}

void ClsManiFest::RollbackTuning(QWidget* frm)
{
    if (!frm)
        return;
    // Guarded pointers, because widgets are deleted while the list is being worked through.
    QList<QPointer<QWidget>> controls;
    for (QWidget* w : frm->findChildren<QWidget*>())
        if (isTuningControl(w))
            controls.append(w);
    for (const QPointer<QWidget>& ctl : controls) {
        if (!ctl)
            continue;
        QWidget* container = ctl->parentWidget();
        // The layout inside the frame at this point is the holder made by FrameTuning. It must be
        // deleted before setLayout, since Qt refuses a second layout on a widget.
        if (auto* frame = qobject_cast<QGroupBox*>(container); frame && ctl->layout()
            && ctl->objectName().startsWith(PicPrefix)) {
            // The frame's own layout goes back to the frame.
            delete frame->layout();
            frame->setLayout(ctl->layout());
        }
        // This moves the caption label into the frame along with the controls. The label is a
        // tuning control itself and is deleted in its own turn of the loop.
        if (container)
            ChangeContainer(frm, ctl, container);
        delete ctl.data();
    }
    for (QGroupBox* frame : frm->findChildren<QGroupBox*>()) {
        const QVariant title = frame->property(SavedTitleProperty);
        if (title.isValid()) {
            frame->setTitle(title.toString());
            // Setting an invalid variant removes the dynamic property, so the next tuning reads
            // the frame's current title again.
            frame->setProperty(SavedTitleProperty, QVariant());
        }
    }
}

void ClsManiFest::FrameTuning(QWidget* frm, QGroupBox* fra, int n, bool blnBorder)
{
    if (!frm || !fra)
        return;
    auto* pic = new QFrame(fra);
    pic->setObjectName(PicPrefix + QString::number(n));
    // Numbers 1 to 20 use entries 0 to 19; any other number shares entry 20, so 21 and 25
    // overwrite each other.
    pics_[std::size_t(n >= 1 && n <= 20 ? n - 1 : 20)] = pic;
    auto* lbl = new QLabel(pic);
    lbl->setObjectName(LabelPrefix + QString::number(n));

    QPalette pal = pic->palette();
    pal.setColor(QPalette::Window, fra->palette().color(fra->backgroundRole()));
    pic->setPalette(pal);
    pic->setAutoFillBackground(true);

    // A frame drawn without a border (a flat group box) shows no caption. The caption moves
    // to the label: the frame's own title is kept aside so it is not drawn twice.
    const QVariant saved = fra->property(SavedTitleProperty);
    // When this frame was tuned before without a rollback, its title is already empty and the
    // saved one supplies the caption.
    if (!fra->isFlat())
        lbl->setText(saved.isValid() ? saved.toString() : fra->title());
    if (!saved.isValid())
        fra->setProperty(SavedTitleProperty, fra->title());
    fra->setTitle(QString());
    lbl->setAutoFillBackground(false);

    pic->setGeometry(fra->rect());
    pic->setFrameShape(blnBorder ? QFrame::Box : QFrame::NoFrame);
    pic->setLineWidth(1);
    pic->lower();
    pic->show();

    QFont f = lbl->font();
    f.setUnderline(true);
    lbl->setFont(f);
    QPalette lp = lbl->palette();
    lp.setColor(QPalette::WindowText, fra->palette().color(fra->foregroundRole()));
    lbl->setPalette(lp);
    lbl->setLayoutDirection(fra->layoutDirection());
    lbl->adjustSize();
    lbl->show();

    if (QLayout* own = fra->layout()) {
        // The frame's layout moves onto the surface (below the caption); the frame lays
        // out the surface alone.
        pic->setLayout(own);
        pic->setContentsMargins(0, lbl->sizeHint().height(), 0, 0);
        auto* holder = new QVBoxLayout(fra);
        holder->setContentsMargins(0, 0, 0, 0);
        holder->setSpacing(0);
        holder->addWidget(pic);
    }
    auto* follower = new SurfaceFollower(fra, pic, lbl);
    follower->place();

    // Picks up the controls that no layout moved. The surface starts at the frame's origin, so
    // their positions stay valid.
    ChangeContainer(frm, fra, pic);
}

void ClsManiFest::ChangeContainer(QWidget* frm, QWidget* ctlFrom, QWidget* ctlTo)
{
    if (!frm || !ctlFrom || !ctlTo)
        return;
    QList<QPointer<QWidget>> moving;
    // Only direct children of ctlFrom move. An ancestor of ctlTo is left out because it cannot
    // become a child of its own descendant, and separate windows stay where they are.
    for (QWidget* w : frm->findChildren<QWidget*>())
        if (w->parentWidget() == ctlFrom && w != ctlTo && !w->isAncestorOf(ctlTo) && !w->isWindow())
            moving.append(w);
    for (const QPointer<QWidget>& w : moving)
        if (w)
            reparentKeepingVisibility(w, ctlTo);
}

void ClsManiFest::ChangeCtlContainer_DataView(QWidget* frm)
{
    if (!frm)
        return;
    for (QFrame* pic : frm->findChildren<QFrame*>()) {
        if (!pic->objectName().startsWith(PicPrefix) || !pic->parentWidget())
            continue;
        const QColor frameColour = pic->parentWidget()->palette().color(pic->parentWidget()->backgroundRole());
        if (pic->palette().color(QPalette::Window) == frameColour)
            continue;
        QPalette pal = pic->palette();
        pal.setColor(QPalette::Window, frameColour);
        pic->setPalette(pal);
        // Direct children only, so the buttons of a nested frame keep the colour of their own
        // surface.
        for (QRadioButton* b : pic->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)) {
            QPalette bp = b->palette();
            bp.setColor(QPalette::Window, frameColour);
            bp.setColor(QPalette::Button, frameColour);
            b->setPalette(bp);
        }
    }
}

QWidget* ClsManiFest::vPic(int n) const
{
    // Uses the same index rule as FrameTuning. The entry reads as null once its surface has been
    // deleted.
    return pics_[std::size_t(n >= 1 && n <= 20 ? n - 1 : 20)];
}

} // namespace zt::core
