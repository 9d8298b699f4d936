#pragma once
// The layouts of the quantity stock summary (ffRsarjam), one shared instance each:
//
//   arMojoodiNew_Store  type 0: per item the warehouse stock and the shops' sales; the total
//                       remaining stock after the shops' sales and returns (Letter)
//   arMojoodiNew_TS     type 4: per party, warehouse and type the received and issued
//                       quantities of each item (Letter)
//   arSarjam            type 1: per item group and item, each warehouse and type's opening,
//                       movement and closing balance, with item and group totals; every item
//                       group but the first on a new page
//   arSarjamTara        type 2: per warehouse, type, item, transaction and party the received
//                       and issued quantities (fanfold paper 39)
//
// Every run starts from the design state (beginRun): the captions the dialog appends to, the
// sections it shows or hides, the unit warning, the row counter and the group page break are
// what the layout was designed with, whatever an earlier run of the instance did. Row
// numbers are the core's group counters (32 bits): a group of any size prints whole.

#include "core/layout_design_state.h"
#include "core/conventions.h"
#include "platform/engine/report.h"
#include "summary/number_shaping.h"

namespace zt::summary {

// What the stock summary layouts share: the template's set-up and toolbar, the header
// furniture, the page number and the design state.
class SarjamLayout : public engine::Report {
public:
    static const QString UnitWarning; // "عدم صحت مجموع بعلت يكي نبودن واحدهاي سنجش"
    // Back to the design state, ready for the dialog's hand-over.
    virtual void beginRun();
    void toolbarClick(engine::Tool& tool) override;

protected:
    void finishDesign(); // takes the design state; last in a constructor
    void standardHeader(engine::Section& s); // lblDate, lblTime, lblTitle, lblReporter on Format
    void standardPageFooter(engine::Section& s);
    // The row's contents entry (its kalaCode) and, from the second row on, the unit warning on
    // lblJam when the row's unit differs from the one before (a Null unit reads as empty).
    void contentsAndUnitCheck(qint32 row, QString& previousUnit);
    core::LayoutDesignState design_;
    ShapingChecksSource checks_ = &quantityDialogChecks;
};

class arMojoodiNew_Store : public SarjamLayout {
public:
    arMojoodiNew_Store();
    void initialize() override;
    void activate() override;
    void beginRun() override;

    qint32 rowNumber() const { return intRadif.value(); }

private:
    void Detail_Format();
    core::GroupRowCounter intRadif;
    QString strPrevVahed;
};

class arMojoodiNew_TS : public SarjamLayout {
public:
    arMojoodiNew_TS();
    void initialize() override;
    void activate() override;
    void beginRun() override;

    qint32 rowNumber() const { return intRadif.value(); }

private:
    core::GroupRowCounter intRadif;
};

class arSarjam : public SarjamLayout {
public:
    arSarjam();
    void initialize() override;
    void reportEnd() override;
};

class arSarjamTara : public SarjamLayout {
public:
    arSarjamTara();
    void initialize() override;
    void reportEnd() override;
};

} // namespace zt::summary
