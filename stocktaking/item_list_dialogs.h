#pragma once
// The item master dialogs:
//
//   ffRListKala  "ليست كالا و پارامترهاي سفارش دهي": item types, item-group and item ranges,
//                sort order; builds the SQL text of arListKala (each item's ordering
//                parameters at their latest date, per warehouse) and shows it owned by the
//                dialog. GetReport("ListKala").
//   FrmListKala  "مشخصات كالا": the same filters; spr_ListKala_New with Null for each missing
//                bound and the type key list; arListKala_new. The item combos list only the
//                items of one group while the group range is one group. GetReport("ListKala_Grp").
//
// A from-combo left with a value copies it into an empty to-combo. Neither dialog checks its
// filters: a range from above to simply lists nothing.

#include "core/report_dialog.h"

#include <optional>

class QLabel;
class QPushButton;
class QRadioButton;

namespace zt::controls {
class DataCombo;
class ListBox;
} // namespace zt::controls

namespace zt::stocktaking {

class ItemListDialog : public core::ReportDialogFrame {
    Q_OBJECT
public:
    controls::ListBox* lstKalaType = nullptr;
    controls::DataCombo* dcmbFGKala = nullptr;
    controls::DataCombo* dcmbTGKala = nullptr;
    controls::DataCombo* dcmbFKala = nullptr;
    controls::DataCombo* dcmbTKala = nullptr;
    QPushButton* cmdTaeed = nullptr;
    QPushButton* cmdClose = nullptr;
    QLabel* lblReportVersion = nullptr;

    // The key list of the selected item types (" 1.101 , 2.101"), "" when none is selected.
    QString selectedTypeKeys() const;
    // The code a range combo sends as plain digits, nothing when it is empty; refusals name
    // the box.
    std::optional<QString> rangeBound(controls::DataCombo* combo) const;

protected:
    ItemListDialog(const QString& name, const QString& caption);
    bool eventFilter(QObject* watched, QEvent* event) override;
    virtual void comboGotFocus(controls::DataCombo*) {}
    QWidget* optionsHost() const { return options_; }

private:
    QWidget* options_ = nullptr;
};

class ffRListKala : public ItemListDialog {
    Q_OBJECT
public:
    static core::FrameVariant frameVariant();
    ffRListKala();

    // S, W and O of the query as the choices stand.
    QString selectText() const;
    QString conditionText() const;
    QString orderText() const;
    QString queryText() const { return selectText() + conditionText() + orderText(); }

    void cmdTaeed_Click();

    QRadioButton* optVaziat[2] = {};

protected:
    void loadOwnLists() override;
};

class FrmListKala : public ItemListDialog {
    Q_OBJECT
public:
    static core::FrameVariant frameVariant();
    FrmListKala();

    // The five arguments of spr_ListKala_New as the choices stand.
    QVariantList procedureValues() const;
    // The row source an item combo is bound to when entered.
    QString itemRowSource() const;

    void cmdTaeed_Click();

protected:
    void loadOwnLists() override;
    void comboGotFocus(controls::DataCombo* combo) override;
};

} // namespace zt::stocktaking
