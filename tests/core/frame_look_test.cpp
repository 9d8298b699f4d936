// The frame look: option buttons of a frame on a surface of the frame's colour, the frame's
// caption at the top right, underlined, in the frame's fore colour; one set of surfaces
// however often a dialog is tuned; frames without option buttons of their own untouched.

#include "core/frame_look.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using zt::core::ClsManiFest;

namespace {

QStringList tuningNames(QWidget* w)
{
    QStringList names;
    for (QWidget* c : w->findChildren<QWidget*>())
        if (c->objectName().startsWith("FrameTuning_"))
            names << c->objectName();
    names.sort();
    return names;
}

QGroupBox* frame(QWidget* parent, const QString& name, const QString& title, QRect geometry)
{
    auto* f = new QGroupBox(title, parent);
    f->setObjectName(name);
    f->setGeometry(geometry);
    return f;
}

template <class W>
W* child(QWidget* parent, const QString& name, QRect geometry)
{
    auto* w = new W(parent);
    w->setObjectName(name);
    w->setGeometry(geometry);
    return w;
}

// A report dialog's filters: a frame with three option buttons, a check box and a text
// box; a frame without option buttons; a frame whose option button sits in an inner panel;
// a borderless frame with option buttons; a frame with its buttons in a layout.
struct Dialog {
    QDialog dlg;
    QGroupBox *kind, *plain, *nested, *flat, *laidOut;
    QRadioButton *opt0, *opt1, *opt2, *inner, *flat0, *laid0, *laid1;
    QCheckBox* chk;
    QLineEdit* txt;

    Dialog()
    {
        dlg.setLayoutDirection(Qt::RightToLeft);
        dlg.resize(600, 500);
        plain = frame(&dlg, "Frame1", QString::fromUtf8("تاريخ"), {10, 10, 280, 80});
        child<QLineEdit>(plain, "txtFDate", {10, 30, 100, 24});
        kind = frame(&dlg, "Frame2", QString::fromUtf8("نوع گزارش"), {300, 10, 280, 160});
        QPalette pal = kind->palette();
        pal.setColor(QPalette::Window, QColor(0xE0, 0xF0, 0xD0));
        pal.setColor(QPalette::WindowText, QColor(0x80, 0x00, 0x00));
        kind->setPalette(pal);
        kind->setAutoFillBackground(true);
        opt0 = child<QRadioButton>(kind, "optKind0", {20, 30, 200, 22});
        opt1 = child<QRadioButton>(kind, "optKind1", {20, 55, 200, 22});
        opt2 = child<QRadioButton>(kind, "optKind2", {20, 80, 200, 22});
        chk = child<QCheckBox>(kind, "chkSep", {20, 105, 200, 22});
        txt = child<QLineEdit>(kind, "txtNote", {20, 128, 200, 24});
        opt0->setText(QString::fromUtf8("خلاصه"));
        opt1->setChecked(true);
        nested = frame(&dlg, "Frame3", "nested", {10, 100, 280, 100});
        auto* panel = child<QWidget>(nested, "picInner", {5, 20, 200, 60});
        inner = child<QRadioButton>(panel, "optInner", {0, 0, 150, 22});
        flat = frame(&dlg, "Frame4", QString::fromUtf8("بدون حاشيه"), {10, 210, 280, 80});
        flat->setFlat(true);
        flat0 = child<QRadioButton>(flat, "optFlat", {10, 30, 150, 22});
        laidOut = frame(&dlg, "Frame5", QString::fromUtf8("مرتب"), {300, 200, 280, 120});
        auto* lay = new QVBoxLayout(laidOut);
        laid0 = new QRadioButton(QString::fromUtf8("يك"));
        laid1 = new QRadioButton(QString::fromUtf8("دو"));
        lay->addWidget(laid0);
        lay->addWidget(laid1);
        dlg.show();
        QApplication::processEvents();
    }
};

} // namespace

TEST(FrameLook, TunesFramesWithOptionButtonsInOrder)
{
    Dialog d;
    ClsManiFest m;
    m.ChangeCtlContainer(&d.dlg, true);
    QApplication::processEvents();

    // Frame2 is the first frame with option buttons of its own, then Frame4 and Frame5.
    EXPECT_EQ(tuningNames(&d.dlg), (QStringList{"FrameTuning_lbl1", "FrameTuning_lbl2", "FrameTuning_lbl3",
                                                "FrameTuning_pic1", "FrameTuning_pic2", "FrameTuning_pic3"}));
    auto* pic = d.dlg.findChild<QFrame*>("FrameTuning_pic1");
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->parentWidget(), d.kind);
    EXPECT_EQ(pic->geometry(), d.kind->rect());
    EXPECT_EQ(pic->frameShape(), QFrame::Box);
    EXPECT_EQ(m.vPic(1), pic);
    // Every control of the frame moved, where it was.
    for (QWidget* w : std::initializer_list<QWidget*>{d.opt0, d.opt1, d.opt2, d.chk, d.txt})
        EXPECT_EQ(w->parentWidget(), pic) << w->objectName().toStdString();
    EXPECT_EQ(d.opt1->geometry(), QRect(20, 55, 200, 22));
    EXPECT_TRUE(d.opt1->isVisible());
    EXPECT_TRUE(d.opt1->isChecked());
    // Untouched: no option button, or only one inside an inner container.
    EXPECT_EQ(d.dlg.findChild<QWidget*>("txtFDate")->parentWidget(), d.plain);
    EXPECT_EQ(d.inner->parentWidget()->objectName(), "picInner");
    EXPECT_EQ(d.inner->parentWidget()->parentWidget(), d.nested);

    // The caption: the frame's, top right, underlined, in the frame's fore colour.
    auto* lbl = d.dlg.findChild<QLabel*>("FrameTuning_lbl1");
    ASSERT_NE(lbl, nullptr);
    EXPECT_EQ(lbl->parentWidget(), pic);
    EXPECT_EQ(lbl->text(), QString::fromUtf8("نوع گزارش"));
    EXPECT_TRUE(lbl->font().underline());
    EXPECT_EQ(lbl->palette().color(QPalette::WindowText), QColor(0x80, 0x00, 0x00));
    EXPECT_EQ(lbl->y(), 0);
    const int inset = int(std::lround(70 * pic->logicalDpiX() / 1440.0));
    EXPECT_EQ(lbl->geometry().right() + 1, pic->width() - inset);
    EXPECT_EQ(lbl->layoutDirection(), Qt::RightToLeft);
    EXPECT_FALSE(d.opt0->font().underline()); // only the caption is underlined
    EXPECT_TRUE(d.kind->title().isEmpty()) << "the caption must not be drawn twice";

    // A frame without a border shows no caption.
    EXPECT_TRUE(d.dlg.findChild<QLabel*>("FrameTuning_lbl2")->text().isEmpty());

    // What shows: the surface in the frame's colour behind the option buttons.
    const QImage shot = d.kind->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(250, 140)), QColor(0xE0, 0xF0, 0xD0));
    EXPECT_EQ(pic->palette().color(QPalette::Window), QColor(0xE0, 0xF0, 0xD0));
}

TEST(FrameLook, TuningTwiceLeavesOneSetAndRollbackRestores)
{
    Dialog d;
    ClsManiFest m;
    m.ChangeCtlContainer(&d.dlg, true);
    const QStringList once = tuningNames(&d.dlg);
    m.ChangeCtlContainer(&d.dlg, false);
    QApplication::processEvents();
    EXPECT_EQ(tuningNames(&d.dlg), once);
    EXPECT_EQ(d.dlg.findChild<QLabel*>("FrameTuning_lbl1")->text(), QString::fromUtf8("نوع گزارش"));
    EXPECT_EQ(d.dlg.findChild<QFrame*>("FrameTuning_pic1")->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(d.opt0->parentWidget()->objectName(), "FrameTuning_pic1");

    m.RollbackTuning(&d.dlg);
    QApplication::processEvents();
    EXPECT_TRUE(tuningNames(&d.dlg).isEmpty());
    EXPECT_EQ(d.kind->title(), QString::fromUtf8("نوع گزارش"));
    for (QWidget* w : std::initializer_list<QWidget*>{d.opt0, d.opt1, d.opt2, d.chk, d.txt})
        EXPECT_EQ(w->parentWidget(), d.kind);
    EXPECT_EQ(d.flat0->parentWidget(), d.flat);
    EXPECT_EQ(d.laid0->parentWidget(), d.laidOut);
    EXPECT_EQ(d.laidOut->layout()->indexOf(d.laid1), 1); // the frame's own layout is back
    EXPECT_TRUE(d.opt2->isVisible());
}

TEST(FrameLook, LaidOutFrameAndResizing)
{
    Dialog d;
    ClsManiFest m;
    m.ChangeCtlContainer(&d.dlg, true);
    QApplication::processEvents();
    auto* pic = d.dlg.findChild<QFrame*>("FrameTuning_pic3");
    auto* lbl = d.dlg.findChild<QLabel*>("FrameTuning_lbl3");
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(d.laid0->parentWidget(), pic);
    EXPECT_EQ(pic->layout()->indexOf(d.laid1), 1);
    EXPECT_GE(d.laid0->y(), lbl->height()); // below the caption
    // The surface follows its frame, the caption stays at the top right.
    d.kind->resize(400, 200);
    QApplication::processEvents();
    auto* pic1 = d.dlg.findChild<QFrame*>("FrameTuning_pic1");
    EXPECT_EQ(pic1->size(), QSize(400, 200));
    auto* lbl1 = d.dlg.findChild<QLabel*>("FrameTuning_lbl1");
    const int inset = int(std::lround(70 * pic1->logicalDpiX() / 1440.0));
    EXPECT_EQ(lbl1->geometry().right() + 1, 400 - inset);
}

TEST(FrameLook, DialogWithoutFramesAndRecolouring)
{
    QDialog plain;
    child<QRadioButton>(&plain, "optLoose", {0, 0, 100, 20});
    ClsManiFest m;
    m.ChangeCtlContainer(&plain, true);
    EXPECT_TRUE(tuningNames(&plain).isEmpty());

    Dialog d;
    m.ChangeCtlContainer(&d.dlg, true);
    QPalette pal = d.kind->palette();
    pal.setColor(QPalette::Window, QColor(10, 20, 30));
    d.kind->setPalette(pal);
    m.ChangeCtlContainer_DataView(&d.dlg);
    EXPECT_EQ(d.dlg.findChild<QFrame*>("FrameTuning_pic1")->palette().color(QPalette::Window), QColor(10, 20, 30));
    EXPECT_EQ(d.opt0->palette().color(QPalette::Window), QColor(10, 20, 30));
}
