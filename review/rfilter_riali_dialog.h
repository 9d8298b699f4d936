#pragma once
// fRFilterRiali, "مرور تفصيلي مقداري/ريالي  اسناد ": the detailed review of final warehouse
// documents in quantity and rial. GetReport("ViewAllAsnadRiali") opens it (registered as
// "fRFilterRiali").
//
// BuildRialiReviewSql makes one query from the choices: every row of a final document once
// (the financial record of a document is joined as its first record only, so a document with
// several records does not repeat its rows), every value the user chose a parameter of the
// statement (document numbers, codes, dates); the list keys, validated exact decimals, go into
// the IN lists. OK hands the statement to arRialeSanad, the Excel button loads it into the
// hidden grid: both run the same statement with the same values.
//
// Before anything is sent: a date box must hold a valid solar date (an empty one sets no
// bound), a document-number box a whole number (BuildRialiReviewSql refuses anything else); a user with no warehouse or no warehouse type
// of the current warehouse gets "گزارشي موجود نيست".

#include "platform/engine/sql_query.h"
#include "review/review_dialog.h"

class QCheckBox;

namespace zt::review {

class fRFilterRiali : public ReviewFilterDialog {
    Q_OBJECT
public:
    static core::FrameVariant frameVariant();
    fRFilterRiali();

    // The review statement with its values, in the order of its "?" placeholders.
    engine::SqlQuery BuildRialiReviewSql() const;

    void cmdTaeed_Click();
    void cmdExcel_Click();

    QCheckBox* chkKala = nullptr;

private:
    bool keysOffered() const;
    db::Recordset runQuery() const;
};

} // namespace zt::review
