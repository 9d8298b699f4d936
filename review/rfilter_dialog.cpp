/*
 * Turns the filter choices of a dialog into one stored procedure call and sends the rows to a
 * print layout or to the Excel export. Both buttons take the same path: checkInput refuses bad
 * entries, the shared grouping flag is set, and callChosen pairs the name from procedureName with
 * the values from procedureValues. The values are positional, so their order and number must stay
 * in step with the procedures. The layout reads the grouping flag when its run starts, so the flag
 * has to be written before the layout is shown.
 */
#include "review/rfilter_dialog.h"

#include "core/dialog_controls.h"
#include "core/dialog_services.h"
#include "core/report_registry.h"
#include "core/shared_state.h"
#include "platform/com/variant.h"
#include "platform/controls/data_combo.h"
#include "platform/controls/list_box.h"
#include "platform/controls/settings_store.h"
#include "platform/db/connection.h"
#include "platform/runtime/vb_runtime.h"
#include "review/review_layouts.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace zt::review {

namespace {

// The two names with Order serve the split by party, the two with NoEslahi serve optYes.
// procedureValues compares the result with kNoEslahi, because that procedure takes its last value
// as text.
const QString kNoEslahiOrder = QStringLiteral("_spr_MorooreTafsiliAsnadNoEslahiOrder_13");
const QString kNoEslahi = QStringLiteral("_spr_MorooreTafsiliAsnadNoEslahi_3");
const QString kOrder = QStringLiteral("_spr_MorooreTafsiliAsnadOrder_13");
const QString kAll = QStringLiteral("_spr_MorooreTafsiliAsnad_13");

const QString kFromNumberField = QStringLiteral("شماره سند - از");
const QString kToNumberField = QStringLiteral("شماره سند - تا");
const QString kPermitField = QStringLiteral("شماره مجوز");
constexpr int kNumberDigits = 18;

} // namespace

// Static because the constructor passes the result to the base class before this object's own
// members exist.
core::FrameVariant fRFilter::frameVariant()
{
    using V = core::FrameVariant;
    V v;
    v.grid = V::Grid::Hidden;
    v.dates = V::Dates::YearStartToToday;
    v.warehouses = V::Source::Report;
    v.noAccessCheck = false;
    v.warehouseTypes = V::Source::Report;
    v.typeList = V::TypeList::TransactionsA;
    v.typeListSource = V::Source::Report;
    v.themeFix = true;
    return v;
}

fRFilter::fRFilter() : ReviewFilterDialog(frameVariant(), {false})
{
    setObjectName(QStringLiteral("fRFilter"));
    setWindowTitle(QStringLiteral("مرور تفصيلي اسناد "));

    // The group box is the parent of the three buttons, which makes them exclude each other
    // without touching radio buttons elsewhere in the dialog. Their index matters: procedureValues
    // reads 0 and 1 by position.
    auto* status = new QGroupBox(QStringLiteral(" وضعيت "), this);
    {
        auto* l = new QHBoxLayout(status);
        const QString captions[] = {QStringLiteral("موقت "), QStringLiteral("نهايي"), QStringLiteral("هر دو")};
        for (int i = 0; i < 3; ++i) {
            optVaziat[i] = new QRadioButton(captions[i], status);
            optVaziat[i]->setObjectName(QStringLiteral("optVaziat%1").arg(i));
            l->addWidget(optVaziat[i]);
        }
        optVaziat[2]->setChecked(true);
    }
    TxtmojavezNo = lineEdit("TxtmojavezNo");
    txtShomareh1 = lineEdit("txtShomareh1");
    txtTozih = lineEdit("txtTozih");
    ownRow->addWidget(status);
    ownRow->addWidget(core::framedControl(this, QStringLiteral(" شماره مجوز "), TxtmojavezNo));
    ownRow->addWidget(core::framedControl(this, QStringLiteral(" شماره ارجاع "), txtShomareh1));
    ownRow->addWidget(core::framedControl(this, QStringLiteral("توضيح:"), txtTozih), 1);

    chkTarafeSanad = new QCheckBox(QStringLiteral("به تفكيك طرف حساب"), this);
    chkTarafeSanad->setObjectName(QStringLiteral("chkTarafeSanad"));
    ChkMojavez = new QCheckBox(QStringLiteral("چاپ شماره مجوز"), this);
    ChkMojavez->setObjectName(QStringLiteral("ChkMojavez"));
    // Index 1 puts the box after the first widget already in the row, and index 2 then counts the
    // box just inserted, so these two calls must keep their order.
    checkRow->insertWidget(1, chkTarafeSanad);
    checkRow->insertWidget(2, ChkMojavez);
    checkRow->addStretch(1);

    connect(cmdTaeed, &QPushButton::clicked, this, &fRFilter::cmdTaeed_Click);
    connect(cmdExcel, &QPushButton::clicked, this, &fRFilter::cmdExcel_Click);
    // Connected to clicked, which setChecked does not emit: only a user's click writes the
    // setting.
    connect(ChkMojavez, &QCheckBox::clicked, this, &fRFilter::ChkMojavez_Click);
}

QString fRFilter::procedureName() const
{
    const bool byParty = chkTarafeSanad->isChecked();
    if (optYes->isChecked())
        return byParty ? kNoEslahiOrder : kNoEslahi;
    return byParty ? kOrder : kAll;
}

QVariantList fRFilter::procedureValues() const
{
    // Val makes a number of the code text, so "0012" goes as 12. An unused combo gives a missing
    // value, which is not the same as NULL.
    auto code = [this](controls::DataCombo* c) -> QVariant {
        const std::optional<QString> chosen = filterCode(c);
        return chosen ? QVariant(com::Val(*chosen)) : com::missing();
    };
    // A number the procedure takes as a double: refused beyond 18 digits, where a double no
    // longer holds a whole number exactly.
    auto number = [this](QLineEdit* box, const QString& caption) -> QVariant {
        const std::optional<QString> n = boxNumber(box, caption, kNumberDigits);
        return n ? QVariant(com::Val(*n)) : com::missing();
    };
    auto text = [](const QLineEdit* box, const QString& caption) -> QVariant {
        const QString t = core::plainText(box, caption);
        return t.isEmpty() ? com::null() : QVariant(t);
    };
    // This initial value is what the third option leaves in place, which is why the chain below
    // has no final else.
    QVariant status = com::missing();
    if (optVaziat[0]->isChecked())
        status = com::int16(1);
    else if (optVaziat[1]->isChecked())
        status = com::int16(4);
    // The permit number as text goes as its digits, whatever their length.
    QVariant permit;
    if (procedureName() == kNoEslahi)
        permit = boxNumber(TxtmojavezNo, kPermitField, 0).value_or(QString());
    else
        permit = number(TxtmojavezNo, kPermitField);
    // Checked here as well as in checkInput, because this method is public and reads both dates
    // just below.
    checkDates();
    // An unused filter still fills its place with a missing or NULL value. Leaving an entry out
    // would shift every later value to the wrong parameter.
    return {QStringLiteral(" "),
            fromDateValue(),
            toDateValue(),
            code(dcmbFKala),
            code(dcmbTKala),
            code(dcmbFGKala),
            code(dcmbTGKala),
            warehouseKeyList(),
            warehouseTypeKeyList(),
            lstTarakonesh1->SelCount() > 0 ? QVariant(transactionKeyList(false)) : com::missing(),
            status,
            number(txtFSanad, kFromNumberField),
            number(txtTSanad, kToNumberField),
            code(dbcTarafeSanad),
            code(dbcAnbarED),
            text(txtShomareh1, QStringLiteral("شماره ارجاع")),
            text(txtTozih, QStringLiteral("توضيح")),
            permit};
}

void fRFilter::checkInput() const
{
    checkDates();
    checkLeadingNumber(txtFSanad, kFromNumberField);
    checkLeadingNumber(txtTSanad, kToNumberField);
    checkLeadingNumber(TxtmojavezNo, kPermitField);
}

// Name and values are read from the same controls in one call, so the form of the permit number
// matches the procedure that receives it.
db::Recordset fRFilter::callChosen()
{
    auto database = core::databaseOf(core::shared().gReportConn, QStringLiteral("gReportConn"));
    return database->callProcedure(procedureName(), procedureValues());
}

void fRFilter::cmdTaeed_Click()
{
    guarded([this] {
        checkInput();
        if (!haveKeys({warehouseKeyList(), warehouseTypeKeyList()}))
            return;
        // Written on every run, also when false, so an earlier choice does not linger in the
        // shared state. The same check box picks the procedure, which keeps row order and grouping
        // in agreement.
        core::shared().blnGroupByTarafeSanad = chkTarafeSanad->isChecked();
        db::Recordset rs = callChosen();
        // The casts give both branches one common type, so the steps below serve either layout.
        engine::Report& layout = ChkMojavez->isChecked() ? static_cast<engine::Report&>(engine::Report::shared<actrep2_Mojavez>())
                                                         : static_cast<engine::Report&>(engine::Report::shared<actrep2>());
        // The layout instance is reused, so rows, captions and the totals section are all set
        // again before it is shown.
        layout.dataControl().setRecordset(rs);
        setPeriodCaptions(layout, fromDateText(), toDateText());
        layout.sectionNamed(u"GroupsumF").visible = chkSum->isChecked();
        // Showing runs the layout on the rows.
        showOwned(layout);
    });
}

void fRFilter::cmdExcel_Click()
{
    guarded([this] {
        checkInput();
        core::shared().blnGroupByTarafeSanad = chkTarafeSanad->isChecked();
        ExcelFlow flow;
        // The call is deferred until runExcel asks for it. An empty result means that no warehouse
        // or type key was there, and no procedure is called.
        flow.query = [this]() -> std::optional<db::Recordset> {
            if (!hasKeys(warehouseKeyList()) || !hasKeys(warehouseTypeKeyList()))
                return std::nullopt;
            return callChosen();
        };
        runExcel(flow); // guarded on its own
    });
}

// Saved at the click itself, so the choice is kept even when no report is run afterwards.
void fRFilter::ChkMojavez_Click()
{
    controls::saveSetting(QStringLiteral("Zentrove"), QStringLiteral("Setting"), QStringLiteral("SelectMojavez"),
                          ChkMojavez->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

namespace {

// The constant exists for its initializer, which registers the dialog during static
// initialization, before anyone can ask for it by name.
const bool registered = [] {
    core::registerDialog(QStringLiteral("fRFilter"), core::sharedDialogEntry<fRFilter>());
    return true;
}();

} // namespace

} // namespace zt::review
