#pragma once
// The stock-count result layouts: the result of one stock-taking period, item by item, with
// the book stock, the three counts and the surplus or shortage, under a header naming the
// period and above numbered signature captions.
//
//   arShomareshKala       the wide sheet (offered as "A3")
//   arShomareshKala_A4    the same narrowed to A4 width, item code above item name
//   arShomareshKalaRiali  the wide sheet with the average rate, the rial surplus and shortage
//                         and their totals
//
// The dialog writes the selected period's texts into the header fields (fldDoreh,
// fldAnbarGardaniDsc, fldAnbar, fldNoeAnbar, fldDate, lblVaziyat) and hands the procedure's
// recordset to DataControl1. The header fields are bound to the columns of the start list's
// query; for a run whose data lacks such a column the field keeps the dialog's text on every
// page (unbound for that run). The column headings repeat at the top of later pages; every
// run starts with the headings on its first page.

#include "platform/engine/report.h"

namespace zt::stocktaking {

class CountResultLayout : public engine::Report {
public:
    enum class Kind { Wide, A4, Rial };

    void initialize() override;
    void reportStart() override;
    void reportEnd() override;
    void toolbarClick(engine::Tool& tool) override;

    // The header fields and the columns they are bound to in the design.
    static const std::vector<std::pair<QString, QString>>& headerBindings();

protected:
    explicit CountResultLayout(Kind kind);

private:
    void GroupAnbarF_Format();
    Kind kind_;
    std::vector<std::pair<QString, QString>> unbound_; // field, its design column, for this run
};

class arShomareshKala : public CountResultLayout {
public:
    arShomareshKala() : CountResultLayout(Kind::Wide) {}
};

class arShomareshKala_A4 : public CountResultLayout {
public:
    arShomareshKala_A4() : CountResultLayout(Kind::A4) {}
};

class arShomareshKalaRiali : public CountResultLayout {
public:
    arShomareshKalaRiali() : CountResultLayout(Kind::Rial) {}
};

} // namespace zt::stocktaking
