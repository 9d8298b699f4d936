#pragma once
// The layouts of the document review reports:
//
//   actrep2, actrep2_Mojavez   the detailed review in quantities ("گزارش مرور اسناد انبار"):
//                              one line per document row, grouped by warehouse ("AnbarSN") or
//                              by party ("طرف سند"), each group closed by its received and
//                              issued totals, the report totals and balance on request;
//                              actrep2_Mojavez adds the permit column. Paper code 39.
//   arRialeSanad               the review in quantity and rial, with the unit price of every
//                              row; one group over all rows. Paper 256, 20400 x 15874 twips.
//   arResidhaRozaneh           the daily receipts, rows numbered across pages.
//   arCountSanad               the document counts per warehouse, type, day and transaction.
//
// Each is one shared instance per thread (engine::Report::shared). What a dialog hands over
// for a run (the period captions, the grouping, the totals section) is set through the
// members below at every run, from the design captions: a reused instance never carries one
// run's dates or grouping into the next. Every layout follows the report layout template
// (core/report_template.h) and keeps its preview title as designed.

#include "core/conventions.h"
#include "platform/engine/report.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace zt::review {

namespace review_text {
extern const QString FromDateCaption; // "از تاريخ  :   "
extern const QString ToDateCaption;   // "لغايت  :  "
extern const QString FinalOnly;       // " اسناد نهايي"
extern const QString TempAndFinal;    // " اسناد موقت و نهايي"
} // namespace review_text

// ---- number texts shared by the layouts ------------------------------------------------------

// The balance of the report totals: "#,#;(#,#)" for a whole value; with a fraction "0.##;(0.##)"
// below 1 (negative values included), "#,#.##;(#,#.##)" otherwise; "0" for a zero balance.
QString balanceText(double value);

// The unit price of a row, from its values (a quantity and its rial value as the row holds
// them, not as printed): the rial value divided by the received quantity, or by the issued one
// when nothing was received; rounded to three decimals, a half to the even digit, as plain
// decimal text ("1234.5", "3.333"). Nothing when both quantities are 0 or missing.
std::optional<QString> unitPriceText(const QVariant& received, const QVariant& receivedRial,
                                     const QVariant& issued, const QVariant& issuedRial);

// The period captions of a review layout: the design caption followed by the date as the
// date box displays it.
void setPeriodCaptions(engine::Report& layout, const QString& fromText, const QString& toText);

// ---- actrep2 -------------------------------------------------------------------------------------

class actrep2 : public engine::Report {
public:
    actrep2();

    // The grouping column of the next run: "طرف سند" by party, else "AnbarSN". Read from the
    // shared grouping flag at every run start, so the groups always follow the rows' order.
    static QString groupingColumn(bool byParty);

    void initialize() override;
    void reportStart() override;
    void toolbarClick(engine::Tool& tool) override;

protected:
    explicit actrep2(bool withPermit);

private:
    void build(bool withPermit);
    void Detail_Format();
    void Detail_BeforePrint();
    void GroupAnbarF_Format();
    void GroupAnbarF_BeforePrint();
    void GroupsumF_BeforePrint();
};

class actrep2_Mojavez : public actrep2 {
public:
    actrep2_Mojavez() : actrep2(true) {}
};

// ---- arRialeSanad ---------------------------------------------------------------------------------

class arRialeSanad : public engine::Report {
public:
    arRialeSanad();

    void initialize() override;
    void toolbarClick(engine::Tool& tool) override;

private:
    void Detail_Format();
    void GroupAnbarF_Format();
    void GroupsumF_BeforePrint();
};

// ---- arResidhaRozaneh -----------------------------------------------------------------------------

class arResidhaRozaneh : public engine::Report {
public:
    arResidhaRozaneh();

    // The header texts of the next run: the period as displayed, the warehouse names and the
    // status caption.
    void setHeader(const QString& fromText, const QString& toText, const QString& warehouses, const QString& status);
    // The number of the last row formatted (0 before the first row of a run).
    qint32 rowCounter() const { return rowNo_.value(); }

    void initialize() override;
    void reportStart() override;
    void toolbarClick(engine::Tool& tool) override;

private:
    void Detail_Format();

    // Every run numbers its rows from 1, on to the last (the shared 32-bit row counter).
    core::GroupRowCounter rowNo_;
};

// ---- arCountSanad ---------------------------------------------------------------------------------

class arCountSanad : public engine::Report {
public:
    arCountSanad();

    static const QString ContentsEntry; // "تاريخ :"

    void initialize() override;
    void reportStart() override;
    void reportEnd() override;
    void toolbarClick(engine::Tool& tool) override;
};

} // namespace zt::review
