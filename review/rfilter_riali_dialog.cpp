/*
 * Builds one SQL statement with parameters from the filter controls and runs it through a report
 * layout or through the Excel export. Both buttons use the same builder, so equal choices give
 * equal rows. OK hands the statement to the layout, which executes it when shown, while Excel
 * executes it through runQuery. The builder is also the input check, so each handler calls it
 * before it looks at the warehouse keys. Placeholders are matched to parameters by position, so a
 * condition and its value have to be added together.
 */
#include "review/rfilter_riali_dialog.h"

#include "core/dialog_services.h"
#include "core/report_registry.h"
#include "core/shared_state.h"
#include "platform/com/variant.h"
#include "platform/controls/data_combo.h"
#include "platform/controls/list_box.h"
#include "platform/runtime/vb_runtime.h"
#include "review/review_layouts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <limits>

namespace zt::review {

// Differs from the frame of the quantity review only in noAccessCheck and in the transaction list
// it asks for.
core::FrameVariant fRFilterRiali::frameVariant()
{
    using V = core::FrameVariant;
    V v;
    v.grid = V::Grid::Hidden;
    v.dates = V::Dates::YearStartToToday;
    v.warehouses = V::Source::Report;
    v.noAccessCheck = true;
    v.warehouseTypes = V::Source::Report;
    v.typeList = V::TypeList::TransactionsARiali;
    v.typeListSource = V::Source::Report;
    v.themeFix = true;
    return v;
}

fRFilterRiali::fRFilterRiali() : ReviewFilterDialog(frameVariant(), {true})
{
    setObjectName(QStringLiteral("fRFilterRiali"));
    setWindowTitle(QStringLiteral("مرور تفصيلي مقداري/ريالي  اسناد "));
    chkKala = new QCheckBox(QStringLiteral("مرتب بر اساس کالا"), this);
    chkKala->setObjectName(QStringLiteral("chkKala"));
    checkRow->insertWidget(1, chkKala);
    checkRow->addStretch(1);
    connect(cmdTaeed, &QPushButton::clicked, this, &fRFilterRiali::cmdTaeed_Click);
    connect(cmdExcel, &QPushButton::clicked, this, &fRFilterRiali::cmdExcel_Click);
}

// Reads the controls as they stand and changes none of them. A refused entry leaves by exception,
// so the click handlers call this inside guarded.
engine::SqlQuery fRFilterRiali::BuildRialiReviewSql() const
{
    engine::SqlQuery q;
    // The joins are outer, so a row whose item has no unit or group still appears, with that
    // column empty. A WHERE condition on a joined table removes such rows, because a comparison
    // with NULL is not true: a group bound, for example, drops items without a group. The second
    // aliases, such as EDAnbar, let one table be joined twice for different roles.
    q.text = QStringLiteral(
        "SELECT aAnbar.Dsc AS [انبار], aNoeAnbar.Dsc AS [نوع انبار], aTarakonesh.Dsc AS [نوع سند],"
        " aSanad.Shomareh AS [شماره], aSanad.MoaserDate AS [تاريخ],"
        " (Case aSanad.Vaziyat When 1 Then 'موقت' When 4 Then 'نهائي' Else 'نا معتبر' End) AS [وضعيت],"
        " aGorooheKala.Dsc AS [گروه كالا], aKala.KalaCode AS [كد كالا], aKala.Dsc AS [شرح كالا],"
        " aVahedeSanjesh.Dsc AS [واحد], ISNULL(aRadifeSanad.MeghdareVaredeh, 0) AS [وارده],"
        " ISNULL(aRadifeSanad.MeghdareSadereh, 0) AS [صادره], aTarafeSanad.Dsc AS [طرف سند],"
        " EDAnbar.Dsc AS [انبار گيرنده/فرستنده], EDNoeAnbar.Dsc AS [نوع انبار گيرنده/فرستنده],"
        " ISNULL(dbo.fnc_SumRialeRadifeSanad_Varedeh(aRadifeSanad.RadifeSanadSN), 0) AS [قيمت وارده],"
        " ISNULL(dbo.fnc_SumRialeRadifeSanad_Sadereh(aRadifeSanad.RadifeSanadSN), 0) AS [قيمت صادره]"
        " FROM aRadifeSanad"
        " LEFT OUTER JOIN aSanad ON aSanad.SanadSN = aRadifeSanad.SanadID"
        " LEFT OUTER JOIN aAnbar ON aSanad.AnbarID = aAnbar.AnbarSN"
        " LEFT OUTER JOIN aNoeAnbar ON aSanad.NoeAnbarID = aNoeAnbar.NoeAnbarSN"
        " LEFT OUTER JOIN aTarakonesh ON aSanad.TarakoneshID = aTarakonesh.TarakoneshID"
        " LEFT OUTER JOIN aTarafeSanad ON aSanad.TarafeSanadID = aTarafeSanad.TarafeSanadSN"
        " LEFT OUTER JOIN aAnbar EDAnbar ON aSanad.EDAnbarID = EDAnbar.AnbarSN"
        " LEFT OUTER JOIN aNoeAnbar EDNoeAnbar ON aSanad.EDNoeAnbarID = EDNoeAnbar.NoeAnbarSN"
        // The document's first financial record only: each row of the document once.
        " LEFT OUTER JOIN aSanadeMali ON aSanadeMali.SanadID = aSanad.SanadSN"
        " AND aSanadeMali.SanadeMaliSN = (SELECT MIN(m.SanadeMaliSN) FROM aSanadeMali m WHERE m.SanadID = aSanad.SanadSN)"
        " LEFT OUTER JOIN aTarafeSanad MaliTarafeSanad ON aSanadeMali.TarafeSanadID = MaliTarafeSanad.TarafeSanadSN"
        " LEFT OUTER JOIN aTarakonesh MaliTarakonesh ON aSanadeMali.TarakoneshID = MaliTarakonesh.TarakoneshID"
        " LEFT OUTER JOIN aKala ON aRadifeSanad.KalaID = aKala.KalaSN"
        " LEFT OUTER JOIN aVahedeSanjesh ON aKala.VahedeSanjeshID = aVahedeSanjesh.VahedeSanjeshSN"
        " LEFT OUTER JOIN aGorooheKala ON aKala.GorooheKalaID = aGorooheKala.GorooheKalaSN");

    // Several conditions are added whatever the user chose, so the list is not empty when WHERE is
    // put in front of it. When there are no keys the statement may still be built, but the
    // handlers stop before executing it.
    QStringList where;
    where << InList(QStringLiteral("aAnbar.AnbarSN"), warehouseKeyList());
    where << InList(QStringLiteral("aNoeAnbar.NoeAnbarSN"), warehouseTypeKeyList());
    // With nothing selected no condition is added, so transactions of every type pass.
    if (lstTarakonesh1->SelCount() > 0)
        where << InList(QStringLiteral("aSanad.TarakoneshID"), transactionKeyList(false));
    where << QStringLiteral("aSanad.Vaziyat = 4");
    // Adds text and value in one step, which keeps the parameters in placeholder order. Each
    // condition given to it must hold exactly one "?".
    auto param = [&](const QString& condition, db::FieldType type, const QVariant& value) {
        where << condition;
        q.params.append(db::Param{type, value});
    };
    auto code = [this](controls::DataCombo* c) { return filterCode(c); };
    // Codes compared as int: one beyond it names no group, party or warehouse.
    auto intCode = [](const QString& c) { return qint32(qBound<qint64>(-1, c.toLongLong(), qint64(std::numeric_limits<qint32>::max()))); };
    // Tests the counterpart warehouse of the document, not its own, which the key list above
    // covers. Converting the column makes the match numeric, so a stored "0012" equals 12.
    if (auto c = code(dbcAnbarED))
        param(QStringLiteral("CONVERT(int, EDAnbar.AnbarCode) = ?"), db::FieldType::Integer, intCode(*c));
    // A fraction or a text cannot be a document number: refused, nothing runs.
    if (auto n = core::wholeNumber(txtFSanad, QStringLiteral("شماره سند - از")))
        param(QStringLiteral("aSanad.Shomareh >= ?"), db::FieldType::BigInt, *n);
    // Both bounds are inclusive and work alone: from 100 to 100 gives just the documents numbered
    // 100.
    if (auto n = core::wholeNumber(txtTSanad, QStringLiteral("شماره سند - تا")))
        param(QStringLiteral("aSanad.Shomareh <= ?"), db::FieldType::BigInt, *n);
    checkDates();
    // The date is bound as text. With the year first, text order follows the calendar: 030105
    // comes before 030210. An empty box adds no lower bound.
    if (const QString d = fromDateValue(); !d.isEmpty())
        param(QStringLiteral("aSanad.MoaserDate >= ?"), db::FieldType::Text, d);
    param(QStringLiteral("aSanad.MoaserDate <= ?"), db::FieldType::Text, toDateValue());
    // Compares the party of the document itself; the party of its financial record is joined under
    // another alias.
    if (auto c = code(dbcTarafeSanad))
        param(QStringLiteral("CONVERT(int, aTarafeSanad.TarafeSanadCode) = ?"), db::FieldType::Integer, intCode(*c));
    // The clamp in intCode matters for a range: 3000000000 is bound as 2147483647, while a plain
    // cast would wrap to -1294967296 and no longer hold back any ordinary code.
    if (auto c = code(dcmbFGKala))
        param(QStringLiteral("CONVERT(int, aGorooheKala.GorooheKalaCode) >= ?"), db::FieldType::Integer, intCode(*c));
    if (auto c = code(dcmbTGKala))
        param(QStringLiteral("CONVERT(int, aGorooheKala.GorooheKalaCode) <= ?"), db::FieldType::Integer, intCode(*c));
    // Item codes beyond a 64-bit integer: refused by name before they reach the comparison.
    auto bigCode = [](const QString& c, controls::DataCombo* combo, const QString& field) {
        // toLongLong returns 0 on overflow, so without this flag 9223372036854775808, one past the
        // largest value, would quietly become a bound of 0.
        bool ok = false;
        const qint64 v = c.toLongLong(&ok);
        if (!ok)
            throw core::InputRefused(core::dialog_text::TooLarge.arg(field), combo);
        return v;
    };
    if (auto c = code(dcmbFKala))
        param(QStringLiteral("CONVERT(bigint, aKala.KalaCode) >= ?"), db::FieldType::BigInt, bigCode(*c, dcmbFKala, QStringLiteral("از كالا")));
    if (auto c = code(dcmbTKala))
        param(QStringLiteral("CONVERT(bigint, aKala.KalaCode) <= ?"), db::FieldType::BigInt, bigCode(*c, dcmbTKala, QStringLiteral("تا كالا")));
    // Two tests apply: the row must have no ESVaziyat, and its document must not be of transaction
    // 81 or 181. NOT IN also drops a document whose TarakoneshID is NULL.
    if (optYes->isChecked())
        where << QStringLiteral("aRadifeSanad.ESVaziyat IS NULL AND aSanad.TarakoneshID NOT IN (81, 181)");
    // The conditions are joined without parentheses, so one that contains OR has to bring its own.
    q.text += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    // Some sort columns are not selected, which SQL Server permits only while the statement has no
    // DISTINCT.
    q.text += chkKala->isChecked()
        ? QStringLiteral(" ORDER BY aKala.KalaCode, aSanad.AnbarID, aSanad.NoeAnbarID, aSanad.MoaserDate")
        : QStringLiteral(" ORDER BY aSanad.AnbarID, aSanad.NoeAnbarID, aSanad.MoaserDate, aTarakonesh.Tartib,"
                         " aSanad.Shomareh, aGorooheKala.GorooheKalaCode, aKala.KalaCode");
    return q;
}

bool fRFilterRiali::keysOffered() const { return hasKeys(warehouseKeyList()) && hasKeys(warehouseTypeKeyList()); }

// Builds the statement afresh, so it reflects the controls at the moment of the call.
db::Recordset fRFilterRiali::runQuery() const
{
    auto database = core::databaseOf(core::shared().gReportConn, QStringLiteral("gReportConn"));
    return BuildRialiReviewSql().open(*database);
}

void fRFilterRiali::cmdTaeed_Click()
{
    guarded([this] {
        // Built before the key check, so a wrong entry is reported first. The same object then
        // goes to the layout.
        const engine::SqlQuery query = BuildRialiReviewSql();
        if (!haveKeys({warehouseKeyList(), warehouseTypeKeyList()}))
            return;
        arRialeSanad& layout = engine::Report::shared<arRialeSanad>();
        auto database = core::databaseOf(core::shared().gReportConn, QStringLiteral("gReportConn"));
        // A plain pointer does not keep the connection alive, so gReportConn must go on holding it
        // for as long as the preview can run the statement.
        layout.dataControl().setConnection(database.get());
        // The statement runs when the preview shows the layout (and again on a re-run from it).
        layout.dataControl().setSource(query);
        setPeriodCaptions(layout, fromDateText(), toDateText());
        // Assigned in both cases, since the shared layout would otherwise keep the visibility of
        // the run before.
        layout.sectionNamed(u"GroupsumF").visible = chkSum->isChecked();
        showOwned(layout);
    });
}

void fRFilterRiali::cmdExcel_Click()
{
    guarded([this] {
        // The returned statement is dropped: only the refusals it may raise count here, and
        // runQuery builds it again.
        BuildRialiReviewSql(); // the input checks before anything runs
        ExcelFlow flow;
        // An empty result reports missing keys to runExcel without touching the database.
        flow.query = [this]() -> std::optional<db::Recordset> {
            if (!keysOffered())
                return std::nullopt;
            return runQuery();
        };
        runExcel(flow);
    });
}

namespace {

// Registration happens as a side effect of initializing this constant at program start.
const bool registered = [] {
    core::registerDialog(QStringLiteral("fRFilterRiali"), core::sharedDialogEntry<fRFilterRiali>());
    return true;
}();

} // namespace

} // namespace zt::review
