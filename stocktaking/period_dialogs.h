#pragma once
// The stock-taking results dialogs: every stock-taking period in a grid; the selected period's
// result printed through the count-result layouts or (quantity dialog only) saved as Excel.
//
//   FrmAnbarGardaniRep       "گزارش انبار گرداني": item filter (all, with a discrepancy, not
//                            all zero), paper (A3: arShomareshKala, A4: arShomareshKala_A4),
//                            Excel through a hidden grid; spr_AnbarGardani(key, filter)
//   FrmAnbarGardaniRepRiali  "گزارش انبار گرداني ريالي": arShomareshKalaRiali from
//                            spr_AnbarGardani_Riali(key, "ALL")
//
// GetReport("AnbarGardani") and GetReport("AnbarGardaniRiali") open them. With no period in
// the grid the buttons say so and call nothing.

#include "core/report_dialog.h"
#include "platform/engine/report.h"
#include "core/dialog_controls.h"
#include "stocktaking/stocktaking_common.h"

#include <QStringList>

class QLabel;
class QPushButton;
class QRadioButton;

namespace zt::stocktaking {

namespace period_text {
extern const QString PeriodsQuery; // the grid's query, fragment by fragment
extern const QString NoPeriod;     // no period in the grid to print
} // namespace period_text

class PeriodDialog : public core::ReportDialogFrame {
    Q_OBJECT
public:
    // The periods grid and its view.
    grid::FlexGrid* periodsGrid() const;
    const std::shared_ptr<core::CXViewer>& periodsView() const { return viPeriods_; }
    // The text of the current row's cell in the column of a result name ("" without a period).
    QString periodCell(const QString& column) const;
    bool hasPeriod() const;

    void cmdTaeed_Click();
    void CmdRefresh_Click();

    QWidget* picGrid = nullptr;
    QPushButton* cmdTaeed = nullptr;
    QPushButton* CmdRefresh = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdNext = nullptr;
    QLabel* lblReportVersion = nullptr;

protected:
    PeriodDialog(core::FrameVariant variant, const QString& name, const QString& caption);
    void loadOwnLists() override;
    void unloadOwn() override;
    bool event(QEvent* e) override;
    const core::ButtonRow& buttonRow() const { return buttonRow_; }
    // The procedure, its second argument and the layout of a print.
    virtual QString procedure() const = 0;
    virtual QString itemFilter() const = 0;
    virtual engine::Report& printLayout() = 0;
    // The procedure's recordset for the current period; false after the no-period message.
    bool periodRecordset(db::Recordset& out);

private:
    void Form_Activate();
    std::shared_ptr<core::CXViewer> viPeriods_;
    core::ButtonRow buttonRow_;
};

class FrmAnbarGardaniRep : public PeriodDialog {
    Q_OBJECT
public:
    static core::FrameVariant frameVariant();
    FrmAnbarGardaniRep();

    void OptShomaresh_Click(int index);
    void cmdExcel_Click();
    const QString& strShomareshMode() const { return mode_; }

    QRadioButton* OptShomaresh[3] = {};
    QRadioButton* OptPaper[2] = {};
    QPushButton* cmdExcel = nullptr;

protected:
    QString procedure() const override { return QStringLiteral("spr_AnbarGardani"); }
    QString itemFilter() const override { return mode_; }
    engine::Report& printLayout() override;

private:
    QString mode_ = QStringLiteral("ALL");
};

class FrmAnbarGardaniRepRiali : public PeriodDialog {
    Q_OBJECT
public:
    static core::FrameVariant frameVariant();
    FrmAnbarGardaniRepRiali();

protected:
    QString procedure() const override { return QStringLiteral("spr_AnbarGardani_Riali"); }
    QString itemFilter() const override { return QStringLiteral("ALL"); }
    engine::Report& printLayout() override;
};

} // namespace zt::stocktaking
