#pragma once
// The message box: a prompt with the Windows message-box flags, answered with the VB result
// codes. The real implementation is a QMessageBox laid out right to left when the flags ask
// for right-to-left reading; tests install ScriptedMessageBox, which records every prompt
// and answers from a script.

#include "platform/controls/seam.h"

#include <QList>
#include <QString>

#include <deque>
#include <functional>
#include <memory>

class QMessageBox;
class QWidget;

namespace zt::controls {

// Flags (the buttons argument of MsgBox).
enum MsgBoxFlag : int {
    vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64,
    vbDefaultButton1 = 0, vbDefaultButton2 = 256, vbDefaultButton3 = 512, vbDefaultButton4 = 768,
    vbMsgBoxRight = 0x80000,      // 524288: text aligned right
    vbMsgBoxRtlReading = 0x100000 // 1048576: right-to-left reading order
};

// Results.
enum MsgBoxResult : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

enum class MsgBoxIcon { None, Critical, Question, Exclamation, Information };

// What the flags ask for, decoded once for both implementations.
struct MsgBoxLayout {
    QList<int> buttons;   // result codes, in the order the buttons read
    int defaultButton = vbOK; // result code of the default button
    int escapeButton = 0; // result code that Esc gives; 0 when Esc does nothing
    MsgBoxIcon icon = MsgBoxIcon::None;
    bool alignRight = false;
    bool rightToLeft = false;
};
// A button group above 5 is shown as OK only, an icon value that is none of the four as no
// icon, and a default button beyond the last button as the first one, as Windows does.
MsgBoxLayout decodeMsgBoxFlags(int flags);
// The Persian caption of a button ("تائيد", "انصراف", "بله", ...).
QString msgBoxButtonCaption(int result);

struct MsgBoxRequest {
    QString prompt;
    int flags = 0;
    QString title;
    QWidget* parent = nullptr;
};

class MessageBox {
public:
    using ServiceType = MessageBox;
    virtual ~MessageBox() = default;
    // Shows the box modally and returns the result code of the button chosen.
    virtual int show(const MsgBoxRequest& request) = 0;
    static std::shared_ptr<MessageBox> makeReal();
};

// The box as the real implementation builds it, not yet shown (tests look at it).
std::unique_ptr<QMessageBox> buildMessageBox(const MsgBoxRequest& request);

// Through the installed implementation.
int messageBox(const QString& prompt, int flags = 0, const QString& title = {}, QWidget* parent = nullptr);

// Runs the work of a Qt event handler of the library's own widgets (a combo's entering and
// leaving, a preview tool): an exception cannot pass a Qt event handler (it would end the
// host), so what fails is shown instead, as a critical right-to-left message over `where`
// with the error's text (a com::Error's description), and the handler ends. True when the
// work ended normally. Dialog buttons use core's runGuarded, which says the same with the
// dialog's caption.
bool showingFailure(QWidget* where, const std::function<void()>& work);
inline constexpr int HandlerFailureFlags = 16 | 0x80000 | 0x100000; // critical, right-aligned, right to left

// Records every request; answers with the next scripted result, or, when the script is
// empty, with the default button of the box.
class ScriptedMessageBox : public MessageBox {
public:
    struct Shown {
        MsgBoxRequest request;
        MsgBoxLayout layout;
        int answer = 0;
    };
    int show(const MsgBoxRequest& request) override;
    void answer(int result) { script_.push_back(result); }
    const QList<Shown>& shown() const { return shown_; }
    void clear() { shown_.clear(); script_.clear(); }

private:
    std::deque<int> script_;
    QList<Shown> shown_;
};

} // namespace zt::controls
