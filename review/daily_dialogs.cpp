/*
 * Builds two report dialogs and turns their list choices and date boxes into database input for a
 * printed layout. Each constructor passes a static frame variant to the base, creates the controls
 * and connects the OK button. The click runs inside guarded, checks the dates, stops on an empty
 * key list and only then goes to the database. frmResidRoz calls a stored procedure at once and
 * hands over its recordset, while fFilterRCount hands over a parameterised statement that runs
 * when the preview is shown. The layouts are shared instances, so captions and data are set again
 * before each show.
 */
#include "review/daily_dialogs.h"

#include "core/report_registry.h"
#include "core/shared_state.h"
#include "platform/com/variant.h"
#include "platform/controls/list_box.h"
#include "review/review_layouts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zt::review {

namespace {

// Date boxes "از :" and "تا :" in the frame " تاريخ ".
QGroupBox* dateFrame(QWidget* parent, QLineEdit* from, QLineEdit* to, const QString& fromCaption, const QString& toCaption)
{
    // The boxes arrive as children of the dialog and leave as children of the frame, which from
    // then on deletes them; the dialog's member pointers stay usable as long as the frame lives.
    auto* frame = new QGroupBox(QStringLiteral(" تاريخ "), parent);
    auto* g = new QGridLayout(frame);
    g->addWidget(new QLabel(fromCaption, frame), 0, 0);
    g->addWidget(from, 0, 1);
    g->addWidget(new QLabel(toCaption, frame), 1, 0);
    g->addWidget(to, 1, 1);
    from->setParent(frame);
    to->setParent(frame);
    return frame;
}

} // namespace

// ---- frmResidRoz ------------------------------------------------------------------------------------

core::FrameVariant frmResidRoz::frameVariant()
{
    using V = core::FrameVariant;
    // Static and free of member access, because the constructor calls it to build the argument for
    // its base class, before any member of the dialog exists.
    V v;
    v.grid = V::Grid::None;
    v.dates = V::Dates::YesterdayToToday;
    v.warehouses = V::Source::Report;
    v.noAccessCheck = false;
    v.warehouseTypes = V::Source::None;
    v.typeList = V::TypeList::ItemTypesView;
    v.typeListSource = V::Source::Report;
    v.themeFix = true;
    return v;
}

frmResidRoz::frmResidRoz() : ReviewDialog(frameVariant())
{
    setObjectName(QStringLiteral("frmResidRoz"));
    setWindowTitle(QStringLiteral("رسيدهاي روزانه"));
    auto* root = new QVBoxLayout(this);
    auto* lists = new QHBoxLayout;
    lstAnbar = addList(lists, "lstAnbar", QStringLiteral("انتخاب انبار "));
    lstNoeKala = addList(lists, "lstNoeKala", QStringLiteral("نوع كالا"));
    root->addLayout(lists, 1);

    auto* row = new QHBoxLayout;
    auto* status = new QGroupBox(QStringLiteral(" وضعيت اسناد "), this);
    {
        auto* l = new QVBoxLayout(status);
        // Slot 0 of optVaziat stays null; the buttons use indexes 1 and 2. Being children of one
        // frame makes Qt treat them as mutually exclusive, so testing slot 1 alone tells the
        // choice.
        optVaziat[1] = new QRadioButton(QStringLiteral("نهايي"), status);
        optVaziat[2] = new QRadioButton(QStringLiteral("موقت و نهايي"), status);
        optVaziat[1]->setObjectName(QStringLiteral("optVaziat1"));
        optVaziat[2]->setObjectName(QStringLiteral("optVaziat2"));
        optVaziat[2]->setChecked(true);
        l->addWidget(optVaziat[1]);
        l->addWidget(optVaziat[2]);
    }
    txtFDate = lineEdit("txtFDate");
    txtTDate = lineEdit("txtTDate");
    row->addWidget(status);
    row->addWidget(dateFrame(this, txtFDate, txtTDate, QStringLiteral("از :"), QStringLiteral("تا :")), 1);
    root->addLayout(row);

    const core::ButtonRow buttons = core::addButtonRow(this, root);
    cmdTaeed = buttons.ok;
    cmdClose = buttons.close;
    lblReportVersion = buttons.version;
    connect(cmdTaeed, &QPushButton::clicked, this, &frmResidRoz::cmdTaeed_Click);
}

// Collects the procedure's arguments from the controls as they stand now. It shows no message for
// an empty key list; cmdTaeed_Click tests the lists before using the result.
QVariantList frmResidRoz::procedureValues() const
{
    const bool finalOnly = optVaziat[1]->isChecked();
    // The values are positional. cmdTaeed_Click reads index 3 (warehouse keys) and index 5
    // (item-type codes) back out, so inserting a value before them means changing those indexes
    // too. The last value is 4 for final documents only and 1 for temporary and final ones.
    return {fromDateValue(),
            toDateValue(),
            QStringLiteral("1"),
            warehouseKeyList(),
            QStringLiteral("1.101"),
            KeyList(lstNoeKala, itemTypeCodes()),
            QString(),
            com::int16(finalOnly ? 4 : 1)};
}

QString frmResidRoz::statusCaption() const
{
    // Must follow the same button as the status value in procedureValues, or the printed heading
    // would describe other documents than those fetched.
    return optVaziat[1]->isChecked() ? review_text::FinalOnly : review_text::TempAndFinal;
}

void frmResidRoz::cmdTaeed_Click()
{
    guarded([this] {
        // Throws on a refused date, which leaves the lambda before any value is collected or sent.
        checkDates();
        const QVariantList values = procedureValues();
        if (!haveKeys({values[3].toString(), values[5].toString()}))
            return;
        auto database = core::databaseOf(core::shared().gReportConn, QStringLiteral("gReportConn"));
        db::Recordset rs = database->callProcedure(QString::fromLatin1(ProcedureName), values);
        // The procedure has already returned here, so a failing call leaves the shared layout with
        // its previous header and data. Header and recordset both have to be in place before run.
        arResidhaRozaneh& layout = engine::Report::shared<arResidhaRozaneh>();
        layout.setHeader(fromDateText(), toDateText(), CaptionList(lstAnbar), statusCaption());
        layout.dataControl().setRecordset(rs);
        layout.run();
        layout.show(); // unowned
    });
}

// ---- fFilterRCount ----------------------------------------------------------------------------------

core::FrameVariant fFilterRCount::frameVariant()
{
    using V = core::FrameVariant;
    // Unlike frmResidRoz, this dialog starts with the period from the beginning of the year, sets
    // noAccessCheck, and loads warehouse types and transactions instead of item types.
    V v;
    v.grid = V::Grid::None;
    v.dates = V::Dates::YearStartToToday;
    v.warehouses = V::Source::Report;
    v.noAccessCheck = true;
    v.warehouseTypes = V::Source::Report;
    v.warehouseTypesTwoBlanks = true;
    v.typeList = V::TypeList::TransactionsC;
    v.typeListSource = V::Source::Report;
    v.themeFix = true;
    return v;
}

fFilterRCount::fFilterRCount() : ReviewDialog(frameVariant())
{
    setObjectName(QStringLiteral("fFilterRCount"));
    setWindowTitle(QStringLiteral("گزارش مرور اسناد انبار"));
    auto* root = new QVBoxLayout(this);
    auto* lists = new QHBoxLayout;
    lstAnbar = addList(lists, "lstAnbar", QStringLiteral("انتخاب انبار "));
    lstAnbarType = addList(lists, "lstAnbarType", QStringLiteral("نوع انبار "));
    lstTarakonesh = addList(lists, "lstTarakonesh", QStringLiteral("نوع تراكنش"));
    root->addLayout(lists, 1);
    txtFDate = lineEdit("txtFDate");
    txtTDate = lineEdit("txtTDate");
    root->addWidget(dateFrame(this, txtFDate, txtTDate, QStringLiteral("از:"), QStringLiteral("تا:")));
    const core::ButtonRow buttons = core::addButtonRow(this, root);
    cmdTaeed = buttons.ok;
    cmdClose = buttons.close;
    lblReportVersion = buttons.version;
    connect(cmdTaeed, &QPushButton::clicked, this, &fFilterRCount::cmdTaeed_Click);
}

// Builds one statement from four counting selects, one for each pairing of receipt or issue with
// status 1 or 4, and sums them into one row per warehouse, warehouse type, day and transaction.
// Throws when a date box is refused.
engine::SqlQuery fFilterRCount::CountSanadSql() const
{
    // Each part fills one count column and writes 0 in the other three, so all four selects have
    // the same columns in the same order, as UNION ALL requires.
    auto part = [](const char* count, const char* types, const char* status) {
        QString counts[4] = {QStringLiteral("0 AS c1"), QStringLiteral("0 AS c2"), QStringLiteral("0 AS c3"), QStringLiteral("0 AS c4")};
        // The digit in the name picks the slot: "c3" gives 3 - 1 = 2, so counts[2] becomes
        // COUNT(vaziyat) AS c3. The name must be c1 to c4, since the index is not checked.
        const int i = QString::fromLatin1(count).mid(1).toInt() - 1;
        counts[i] = QStringLiteral("COUNT(vaziyat) AS ") + QString::fromLatin1(count);
        return QStringLiteral("SELECT AnbarID, NoeAnbarID, TarakoneshID, MoaserDate, ") + counts[0] + QStringLiteral(", ")
               + counts[1] + QStringLiteral(", ") + counts[2] + QStringLiteral(", ") + counts[3]
               + QStringLiteral(" FROM aSanad WHERE ") + QString::fromLatin1(types) + QStringLiteral(" AND vaziyat = ")
               + QString::fromLatin1(status) + QStringLiteral(" GROUP BY AnbarID, NoeAnbarID, TarakoneshID, MoaserDate");
    };
    // Both ranges include their ends. A transaction code from 82 to 100, or above 181, falls in
    // neither and is not counted.
    const char* receipts = "TarakoneshID >= 1 AND TarakoneshID <= 81";
    const char* issues = "TarakoneshID >= 101 AND TarakoneshID <= 181";
    engine::SqlQuery q;
    // Three status 1 receipts and two status 4 receipts of one group arrive as (3,0,0,0) and
    // (0,2,0,0) and sum to rm 3, rn 2, hm 0, hn 0. The outer joins keep counts whose name is
    // missing from a lookup table. Tartib is grouped only because ORDER BY sorts on it.
    q.text = QStringLiteral("SELECT uni.AnbarID, uni.NoeAnbarID, uni.MoaserDate, uni.TarakoneshID, aTarakonesh.Dsc AS tara,"
                           " aAnbar.Dsc AS anbarname, aNoeAnbar.Dsc AS anbartype, SUM(uni.c1) AS rm, SUM(uni.c2) AS rn,"
                           " SUM(uni.c3) AS hm, SUM(uni.c4) AS hn FROM (")
            + part("c1", receipts, "1") + QStringLiteral(" UNION ALL ") + part("c2", receipts, "4")
            + QStringLiteral(" UNION ALL ") + part("c3", issues, "1") + QStringLiteral(" UNION ALL ")
            + part("c4", issues, "4")
            + QStringLiteral(") uni LEFT OUTER JOIN aTarakonesh ON uni.TarakoneshID = aTarakonesh.TarakoneshID"
                             " LEFT OUTER JOIN aNoeAnbar ON uni.NoeAnbarID = aNoeAnbar.NoeAnbarSN"
                             " LEFT OUTER JOIN aAnbar ON uni.AnbarID = aAnbar.AnbarSN"
                             " GROUP BY uni.AnbarID, uni.NoeAnbarID, uni.TarakoneshID, aTarakonesh.Dsc, uni.MoaserDate,"
                             " aAnbar.Dsc, aNoeAnbar.Dsc, aTarakonesh.Tartib");
    // The filters name grouping columns, so HAVING drops whole groups and never changes a count
    // inside one.
    QStringList having;
    having << InList(QStringLiteral("uni.AnbarID"), warehouseKeyList());
    having << InList(QStringLiteral("uni.NoeAnbarID"), warehouseTypeKeyList());
    // With no transaction selected the condition is left out and both code ranges count in full.
    if (lstTarakonesh->SelCount() > 0)
        having << InList(QStringLiteral("uni.TarakoneshID"), transactionKeyList(false));
    // The dates are values of the statement, never part of its text.
    if (const QString d = checkedFromDate(core::Blank::Allowed); !d.isEmpty()) {
        // Placeholders are matched by position, so each condition and its parameter are added
        // together, the from-date before the to-date. Without a from-date the to-date is the only
        // parameter.
        having << QStringLiteral("uni.moaserdate >= ?");
        q.params.append(db::Param{db::FieldType::Text, d});
    }
    // Added unconditionally: a blank to-date throws in checkedToDate, so no statement without an
    // upper bound leaves this method.
    having << QStringLiteral("uni.moaserdate <= ?");
    q.params.append(db::Param{db::FieldType::Text, checkedToDate(core::Blank::Refused)});
    q.text += QStringLiteral(" HAVING ") + having.join(QStringLiteral(" AND "));
    q.text += QStringLiteral(" ORDER BY aAnbar.Dsc, aNoeAnbar.Dsc, uni.moaserdate, aTarakonesh.Tartib");
    return q;
}

void fFilterRCount::cmdTaeed_Click()
{
    guarded([this] {
        checkDates();
        if (!haveKeys({warehouseKeyList(), warehouseTypeKeyList()}))
            return;
        // Built before the shared layout is touched, so an exception here leaves the layout as it
        // was.
        const engine::SqlQuery query = CountSanadSql();
        arCountSanad& layout = engine::Report::shared<arCountSanad>();
        auto database = core::databaseOf(core::shared().gReportConn, QStringLiteral("gReportConn"));
        // The data control receives a plain pointer, and the local handle stays in scope until
        // showOwned has returned.
        layout.dataControl().setConnection(database.get());
        layout.dataControl().setSource(query); // runs as the preview shows the layout
        setPeriodCaptions(layout, fromDateText(), toDateText());
        showOwned(layout);
    });
}

namespace {

// The lambda runs during static initialisation, so both names are registered without an explicit
// call; the constant exists only to trigger it. Initialisation order between source files is
// unspecified, so registerDialog must not depend on another file's globals being ready.
const bool registered = [] {
    core::registerDialog(QStringLiteral("frmResidRoz"), core::sharedDialogEntry<frmResidRoz>());
    core::registerDialog(QStringLiteral("fFilterRCount"), core::sharedDialogEntry<fFilterRCount>());
    return true;
}();

} // namespace

} // namespace zt::review
