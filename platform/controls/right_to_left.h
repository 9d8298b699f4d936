#pragma once
// The library's windows read right to left by themselves, whatever the layout direction of
// the application that hosts them.
//
// A widget's layout direction mirrors its layout, but Qt's styles draw the texts of buttons,
// check boxes, option buttons, frame titles, combo boxes and headings in the direction of the
// application: in a host that leaves its application left to right, "گروه كالا :" on a check box
// reads ": گروه كالا" and "ارسال به Excel" reads "Excel ارسال به". ownRightToLeft makes the window
// right to left and gives it and every widget in it, now and later, a style that draws each
// text in its own widget's direction (a box set left to right, such as a time box, stays so).
//
//   ownRightToLeft(this);   // in the constructor of a window of the library

class QStyle;
class QWidget;

namespace zt::controls {

void ownRightToLeft(QWidget* window);

// The style the widgets of such windows draw with (one per application).
QStyle* rightToLeftStyle();

} // namespace zt::controls
