#pragma once
// ClsManiFest: the look of option buttons inside frames. Every frame (QGroupBox) of a dialog
// that holds an option button (QRadioButton) of its own gets a surface of the frame's size and
// colour laid over it ("FrameTuning_pic" + n, a QFrame, with a single-line border on request)
// that takes over the frame's controls (and its layout, if it has one), and a label
// ("FrameTuning_lbl" + n) with the frame's caption at the surface's top right, underlined, in
// the frame's fore colour. Frames are numbered 1, 2, ... in the order of the dialog's
// widgets. Tuning a dialog again first undoes the earlier tuning, so one set remains.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>

class QGroupBox;

namespace zt::core {

class ClsManiFest {
public:
    ClsManiFest();
    ~ClsManiFest();

    // Tunes every frame of frm that holds an option button; blnBorder gives the surfaces a
    // single-line border.
    void ChangeCtlContainer(QWidget* frm, bool blnBorder);
    // Undoes an earlier tuning of frm: controls back into their frames, surfaces removed.
    void RollbackTuning(QWidget* frm);
    // Tunes one frame with number n.
    void FrameTuning(QWidget* frm, QGroupBox* fra, int n, bool blnBorder);
    // Moves every control of frm whose container is ctlFrom into ctlTo (ctlTo itself and
    // controls that cannot move stay where they are).
    void ChangeContainer(QWidget* frm, QWidget* ctlFrom, QWidget* ctlTo);
    // Gives the surfaces of frm, and their option buttons, their frames' colour again.
    void ChangeCtlContainer_DataView(QWidget* frm);

    // The surface made last for frame number n (1 to 20); 0 or above 20: the last one made
    // for any frame after the twentieth.
    QWidget* vPic(int n) const;

    static const QString PicPrefix; // "FrameTuning_pic"
    static const QString LabelPrefix; // "FrameTuning_lbl"

private:
    std::array<QPointer<QWidget>, 21> pics_;
};

} // namespace zt::core
