#pragma once
// What the four document review dialogs share, on top of the report dialog frame:
//
//   ReviewDialog        on top of the frame's guard and checked readers (core/dialog_services.h):
//                       the date boxes checked before any SQL, the number boxes of the
//                       quantity review that must start with a number, the empty-key-list rule
//                       (no warehouse or no warehouse type to report on: "گزارشي موجود نيست",
//                       nothing is sent), and showing a layout's preview owned by the dialog.
//   ReviewFilterDialog  the controls and behaviour that the two detailed review dialogs
//                       (fRFilter and fRFilterRiali) have in common: the three lists, the date,
//                       document-number, item-group and item ranges, the party and counterpart
//                       warehouse combos, corrections yes/no, the totals box, the three buttons
//                       and the hidden grid; the from→to copies on leaving a from-combo and the
//                       item lists refilled on entering an item combo.

#include "core/dialog_controls.h"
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
extern const QString BadNumber;   // "در «%1» بايد عدد وارد شود."
} // namespace review_dialog_text

// The decimal number at the start of a text ("12x" is 12), or nothing when the text (blanks
// first skipped) does not start with one. Persian and Arabic-Indic digits count as the digits
// they show.
std::optional<double> leadingNumber(const QString& text);
// The text without leading and trailing blanks.
using core::trimBlanks;

class ReviewDialog : public core::ReportDialogFrame {
    Q_OBJECT
public:
    using core::ReportDialogFrame::ReportDialogFrame;

protected:
    // Runs a button's work guarded (core::runGuarded), with the hourglass while it runs: a
    // failure or a refused input is shown, the dialog stays as it was.
    void guarded(const std::function<void()>& work);
    // The date boxes: a text that is no valid solar date is refused (core::InputRefused), so is
    // a blank to-date; a blank from-date is allowed (the period open at its start).
    void checkDates() const;
    // The number box: "12x" reads 12; text without a leading number is refused. Empty: allowed.
    void checkLeadingNumber(QLineEdit* box, const QString& caption) const;
    // A number box as its leading number (plain digits, 0 without one), nothing when blank; a
    // text without a leading number is refused (BadNumber), as is a number of more than
    // maxDigits whole digits (0: any length).
    std::optional<QString> boxNumber(QLineEdit* box, const QString& caption, int maxDigits) const;
    // "گزارشي موجود نيست" when one of the key lists is empty; true when every one has keys.
    bool haveKeys(std::initializer_list<QString> keyLists);
    // The layout's preview, owned by the dialog (a window above it that outlives it).
    void showOwned(engine::Report& layout);
    // A frame with a from-control and a to-control ("از :", "تا :").
    QGroupBox* rangeFrame(const QString& caption, QWidget* from, QWidget* to);
    controls::ListBox* addList(QBoxLayout* row, const char* name, const QString& caption);
    QLineEdit* lineEdit(const char* name);
};

class ReviewFilterDialog : public ReviewDialog {
    Q_OBJECT
public:
    struct Options {
        bool riali = false; // fRFilterRiali: its item selects and its own controls
    };
    explicit ReviewFilterDialog(const core::FrameVariant& variant, Options options);

    // Leaving the to-item combo, entering an item combo (raised by the combos themselves).
    // Leaving a from-combo copies it into an empty to-combo (core::LinkRangeCombos).
    void dcmbTKala_LostFocus();
    void dcmbFKala_GotFocus();
    void dcmbTKala_GotFocus();
    void txtFSanad_GotFocus();
    void txtTSanad_GotFocus();

    // The item list's select text for the from-combo or the to-combo.
    QString itemSelect(bool toCombo) const;
    // The text of the item list for the current group choice.
    QString itemListSql(bool toCombo) const;

    // A combo's bound code when its text names one of its entries, else nothing (quietly: for
    // choosing a list).
    static std::optional<QString> chosenCode(const controls::DataCombo* combo);
    // The code a range or party combo sends: its listed entry's code as plain digits, nothing
    // for an empty combo or a typed text that names no entry (no filter); an entry whose code
    // is not digits is refused naming the box.
    std::optional<QString> filterCode(controls::DataCombo* combo) const;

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
