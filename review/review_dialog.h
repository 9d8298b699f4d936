#pragma once
// What the four document review dialogs share, on top of the report dialog frame:
//
//   ReviewDialog        the input checks before any SQL (a date box holding no valid solar
//                       date, a number box that must start with a number or hold a whole
//                       number), the guard around the buttons' handlers (a failure is shown as
//                       a Persian message, the pointer comes back, the choices stay), the
//                       empty-key-list rule (no warehouse or no warehouse type to report on:
//                       "گزارشي موجود نيست", nothing is sent), and showing a layout's preview
//                       owned by the dialog.
//   ReviewFilterDialog  the controls and behaviour that the two detailed review dialogs
//                       (fRFilter and fRFilterRiali) have in common: the three lists, the date,
//                       document-number, item-group and item ranges, the party and counterpart
//                       warehouse combos, corrections yes/no, the totals box, the three buttons
//                       and the hidden grid; the from→to copies on leaving a from-combo and the
//                       item lists refilled on entering an item combo.

#include "core/report_dialog.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QBoxLayout;

namespace zt::engine {
class Report;
}

namespace zt::controls {
class DataCombo;
class ListBox;
} // namespace zt::controls

namespace zt::review {

namespace review_dialog_text {
extern const QString BadDate;     // a date box without a valid solar date
extern const QString BadNumber;   // a number box that does not start with a number
extern const QString BadWhole;    // a number box that does not hold a whole number
extern const QString Failed;      // the first line of a failed run's message
} // namespace review_dialog_text

// The decimal number at the start of a text ("12x" is 12), or nothing when the text (blanks
// first skipped) does not start with one. Persian and Arabic-Indic digits count as the digits
// they show.
std::optional<double> leadingNumber(const QString& text);
// A whole number written alone (blanks around allowed), within 32-bit range; nothing otherwise.
std::optional<qint32> wholeNumber(const QString& text);
// The text without leading and trailing blanks.
QString trimBlanks(const QString& text);

class ReviewDialog : public core::ReportDialogFrame {
    Q_OBJECT
public:
    using core::ReportDialogFrame::ReportDialogFrame;

protected:
    // Runs a button's work: the hourglass while it runs; a failure shows its reason in a
    // Persian message and leaves the dialog as it was.
    void guarded(const std::function<void()>& work);
    // A message naming the box, the focus on it; always false.
    bool refuse(const QString& text, QWidget* box);
    // The date boxes: a box whose text is not a valid solar date is refused; an empty box is
    // allowed (each dialog says what it means).
    bool checkDates();
    // The number box: "12x" reads 12; text without a leading number is refused. Empty: allowed.
    bool checkLeadingNumber(QLineEdit* box, const QString& caption);
    // The number box must hold a whole number (or nothing).
    bool checkWholeNumber(QLineEdit* box, const QString& caption);
    // "گزارشي موجود نيست" when one of the key lists is empty; true when every one has keys.
    bool haveKeys(std::initializer_list<QString> keyLists);
    // The layout's preview, owned by the dialog (a window above it that outlives it).
    void showOwned(engine::Report& layout);
    // A box in a frame of its own.
    QGroupBox* framed(const QString& caption, QWidget* control);
    // A frame with a from-control and a to-control ("از :", "تا :").
    QGroupBox* rangeFrame(const QString& caption, QWidget* from, QWidget* to);
    controls::ListBox* addList(QBoxLayout* row, const char* name, const QString& caption);
    QPushButton* addButton(QBoxLayout* row, const char* name, const QString& caption);
    QLineEdit* lineEdit(const char* name);
};

class ReviewFilterDialog : public ReviewDialog {
    Q_OBJECT
public:
    struct Options {
        bool riali = false; // fRFilterRiali: its item selects and its own controls
    };
    explicit ReviewFilterDialog(const core::FrameVariant& variant, Options options);

    // Leaving a from-combo, entering an item combo (also raised by the combos themselves).
    void dcmbFGKala_LostFocus();
    void dcmbFKala_LostFocus();
    void dcmbTKala_LostFocus();
    void dcmbFKala_GotFocus();
    void dcmbTKala_GotFocus();
    void txtFSanad_GotFocus();
    void txtTSanad_GotFocus();

    // The item list's select text for the from-combo or the to-combo.
    QString itemSelect(bool toCombo) const;
    // The text of the item list for the current group choice.
    QString itemListSql(bool toCombo) const;

    // A combo's bound code when its text names one of its entries, else nothing.
    static std::optional<QString> chosenCode(const controls::DataCombo* combo);

    controls::ListBox* lstAnbar = nullptr;
    controls::ListBox* lstAnbarType = nullptr;
    controls::ListBox* lstTarakonesh1 = nullptr;
    QLineEdit* txtFDate = nullptr;
    QLineEdit* txtTDate = nullptr;
    QLineEdit* txtFSanad = nullptr;
    QLineEdit* txtTSanad = nullptr;
    controls::DataCombo* dcmbFGKala = nullptr;
    controls::DataCombo* dcmbTGKala = nullptr;
    controls::DataCombo* dcmbFKala = nullptr;
    controls::DataCombo* dcmbTKala = nullptr;
    controls::DataCombo* dbcTarafeSanad = nullptr;
    controls::DataCombo* dbcAnbarED = nullptr;
    QRadioButton* optYes = nullptr;
    QRadioButton* optNo = nullptr;
    QCheckBox* chkSum = nullptr;
    QPushButton* cmdTaeed = nullptr;
    QPushButton* cmdExcel = nullptr;
    QPushButton* cmdClose = nullptr;
    QWidget* picGridRpt = nullptr;
    QLabel* lblReportVersion = nullptr;

protected:
    void loadOwnLists() override;
    // Where each dialog puts its own controls.
    QBoxLayout* ownRow = nullptr;
    QBoxLayout* checkRow = nullptr;

private:
    void refillItems(controls::DataCombo* combo, bool toCombo);
    Options options_;
};

} // namespace zt::review
