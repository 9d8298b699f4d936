/*
 * Turns message-box flags into a layout of buttons, icon, default and escape answer, then shows or
 * simulates the box. messageBox hands the request to whichever implementation Seam holds. The Qt
 * one builds a QMessageBox, runs it and reads the result code back from the clicked button; the
 * scripted one decodes the same flags but only records the request and answers at once. An
 * escapeButton of 0 in the layout marks a box that must be answered with a button.
 */
#include "platform/controls/message_box.h"
#include "platform/controls/right_to_left.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace zt::controls {

// The flags are packed fields: the low four bits choose the buttons, the next four the icon, the
// next four the index of the default button. 292 is 4 + 32 + 256: Yes/No, the question icon, and
// index 1, so vbNo is the default.
MsgBoxLayout decodeMsgBoxFlags(int flags)
{
    MsgBoxLayout l;
    switch (flags & 0xF) {
    case vbOKCancel: l.buttons = {vbOK, vbCancel}; l.escapeButton = vbCancel; break;
    case vbAbortRetryIgnore: l.buttons = {vbAbort, vbRetry, vbIgnore}; break;
    case vbYesNoCancel: l.buttons = {vbYes, vbNo, vbCancel}; l.escapeButton = vbCancel; break;
    case vbYesNo: l.buttons = {vbYes, vbNo}; break;
    case vbRetryCancel: l.buttons = {vbRetry, vbCancel}; l.escapeButton = vbCancel; break;
    default: l.buttons = {vbOK}; l.escapeButton = vbOK; break;
    }
    const int def = (flags & 0xF00) >> 8;
    l.defaultButton = def < l.buttons.size() ? l.buttons[def] : l.buttons.first();
    switch (flags & 0xF0) {
    case vbCritical: l.icon = MsgBoxIcon::Critical; break;
    case vbQuestion: l.icon = MsgBoxIcon::Question; break;
    case vbExclamation: l.icon = MsgBoxIcon::Exclamation; break;
    case vbInformation: l.icon = MsgBoxIcon::Information; break;
    default: l.icon = MsgBoxIcon::None; break;
    }
    l.alignRight = (flags & vbMsgBoxRight) != 0;
    l.rightToLeft = (flags & vbMsgBoxRtlReading) != 0;
    return l;
}

QString msgBoxButtonCaption(int result)
{
    switch (result) {
    case vbOK: return QStringLiteral("تائيد");
    case vbCancel: return QStringLiteral("انصراف");
    case vbAbort: return QStringLiteral("لغو");
    case vbRetry: return QStringLiteral("تكرار");
    case vbIgnore: return QStringLiteral("صرف نظر");
    case vbYes: return QStringLiteral("بله");
    case vbNo: return QStringLiteral("خير");
    }
    return {};
}

namespace {

// QMessageBox arranges its buttons by role in the platform's order, so the role, not only the
// order of adding, decides where a button stands.
QMessageBox::ButtonRole roleOf(int result)
{
    switch (result) {
    case vbOK: case vbYes: case vbRetry: return QMessageBox::AcceptRole;
    case vbNo: return QMessageBox::NoRole;
    case vbIgnore: return QMessageBox::ActionRole;
    default: return QMessageBox::RejectRole;
    }
}

// Each button carries its result code under this dynamic property, because exec() returns no
// usable code for buttons added with a caption of their own.
const char* const ResultProperty = "ztMsgBoxResult";

// A box whose buttons give Esc no meaning (Yes/No, Abort/Retry/Ignore) ignores Esc and
// cannot be closed from its title bar: the user answers with a button.
class AnswerRequired : public QObject {
public:
    using QObject::QObject;
    // Esc is swallowed before QMessageBox can act on it. A close is refused only while
    // clickedButton() is null, so the box can still close once a button has been pressed. The
    // parent must be the message box itself, as the cast relies on it.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            return true;
        if (event->type() == QEvent::Close && watched == parent() && !static_cast<QMessageBox*>(parent())->clickedButton()) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

class QtMessageBox : public MessageBox {
public:
    int show(const MsgBoxRequest& request) override
    {
        auto box = buildMessageBox(request);
        const MsgBoxLayout layout = decodeMsgBoxFlags(request.flags);
        box->exec();
        if (QAbstractButton* clicked = box->clickedButton())
            return clicked->property(ResultProperty).toInt();
        // Closed without a button (only possible where Esc has a meaning).
        return layout.escapeButton ? layout.escapeButton : layout.defaultButton;
    }
};

} // namespace

std::unique_ptr<QMessageBox> buildMessageBox(const MsgBoxRequest& request)
{
    const MsgBoxLayout layout = decodeMsgBoxFlags(request.flags);
    auto box = std::make_unique<QMessageBox>(request.parent);
    box->setObjectName(QStringLiteral("ztMessageBox"));
    box->setWindowTitle(request.title);
    // Prompts build their lines with carriage return and line feed.
    QString text = request.prompt;
    // The pairs go first: replacing single carriage returns before them would turn each "\r\n"
    // into two line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box->setText(text);
    // Without this QMessageBox guesses the format, and a prompt containing tags could be drawn as
    // rich text.
    box->setTextFormat(Qt::PlainText);
    switch (layout.icon) {
    case MsgBoxIcon::Critical: box->setIcon(QMessageBox::Critical); break;
    case MsgBoxIcon::Question: box->setIcon(QMessageBox::Question); break;
    case MsgBoxIcon::Exclamation: box->setIcon(QMessageBox::Warning); break;
    case MsgBoxIcon::Information: box->setIcon(QMessageBox::Information); break;
    case MsgBoxIcon::None: box->setIcon(QMessageBox::NoIcon); break;
    }
    // Every box of the library speaks Persian: right to left whether or not the flags ask for
    // right-to-left reading, and whatever the application's direction.
    ownRightToLeft(box.get());
    if (layout.alignRight) {
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    for (int result : layout.buttons) {
        QPushButton* b = box->addButton(msgBoxButtonCaption(result), roleOf(result));
        b->setProperty(ResultProperty, result);
        if (result == layout.defaultButton)
            box->setDefaultButton(b);
        if (result == layout.escapeButton)
            box->setEscapeButton(b);
    }
    // Leaving the escape button unset is not enough: Qt then picks a sole button with the reject
    // or no role by itself, so Esc would answer No in a Yes/No box. The filter prevents that, and
    // being a child of the box it is deleted with it.
    if (layout.escapeButton == 0) {
        box->setWindowFlag(Qt::WindowCloseButtonHint, false);
        box->installEventFilter(new AnswerRequired(box.get()));
    }
    return box;
}

std::shared_ptr<MessageBox> MessageBox::makeReal() { return std::make_shared<QtMessageBox>(); }

int messageBox(const QString& prompt, int flags, const QString& title, QWidget* parent)
{
    return Seam<MessageBox>::current().show(MsgBoxRequest{prompt, flags, title, parent});
}

int ScriptedMessageBox::show(const MsgBoxRequest& request)
{
    Shown s{request, decodeMsgBoxFlags(request.flags), 0};
    if (!script_.empty()) {
        s.answer = script_.front();
        script_.pop_front();
    } else {
        // With flags 292 and an empty script the answer is vbNo, 7.
        s.answer = s.layout.defaultButton;
    }
    shown_.append(s);
    return s.answer;
}

} // namespace zt::controls
