#pragma once
// The masked edit box: a text box that takes only what its mask allows, showing the prompt
// character in every position still to be typed. The mask uses the classic placeholders:
// "#" a digit, "?" a letter, "A" a letter or digit, "&" any character; every other character
// is a literal (":" "/" "-" ...). The time boxes of the documents print dialog use "##:##"
// with the prompt "_".
//
//   Mask, PromptChar   the mask and the prompt character
//   Text               the text as the box shows it, prompts and literals included
//                      ("12:3_" while typing, "__:__" when empty); writing it fills the
//                      positions from the start
//   ClipText           the typed characters only, without literals and prompts
//
// Persian and Arabic-Indic digits, typed or written, are the digits they show: they enter
// the box as the ASCII digits, so "۰۸:۳۰" is the time 08:30.

#include <QLineEdit>
#include <QString>

namespace zt::controls {

class MaskedEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit MaskedEdit(QWidget* parent = nullptr);
    MaskedEdit(const QString& objectName, const QString& mask, QWidget* parent);

    QString Mask() const { return mask_; }
    void setMask(const QString& mask);
    QChar PromptChar() const { return prompt_; }
    void setPromptChar(QChar prompt);
    QString Text() const;
    void setText(const QString& text);
    QString ClipText() const;

    // The mask as a Qt input mask ("##:##" with "_" gives "00:00;_").
    static QString qtInputMask(const QString& mask, QChar prompt);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    void apply();
    QString mask_;
    QChar prompt_ = QLatin1Char('_');
};

} // namespace zt::controls
