// The rial stock summary on the sample database: its procedures against sums taken from the
// rows, the dialog opened late-bound by "ViewSarjamRiali", the values it hands each procedure
// (recorded on the report connection), its layouts, the line report, Excel, and the input it
// refuses without a call.

#include "core/dialog_services.h"
#include "core/form_services.h"
#include "core/report_dialog.h"
#include "platform/com/variant.h"
#include "platform/controls/data_combo.h"
#include "platform/controls/list_box.h"
#include "platform/engine/preview.h"
#include "platform/grid/flex_grid.h"
#include "summary/riali_layouts.h"
#include "summary/rpt_sarjam_mojodi.h"
#include "summary/rsarjam_riali_dialog.h"
#include "tests/summary/summary_support.h"
#include "tests/support/fit_check.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zt;
using namespace zt::test;
using namespace zt::summary;

namespace {

// The one prompt for two situations: a query that found no rows, and a user for whom there is no
// warehouse to report on.
const QString kNoReport = QStringLiteral("گزارشي موجود نيست");
// Also compared literally with the value the dialog passes when all eight warehouses are selected,
// so the blanks around the commas are part of the expected format.
const QString kAll = QStringLiteral(" 1.101 , 2.101 , 3.101 , 4.101 , 5.101 , 6.101 , 7.101 , 8.101");
// The native sums below spell out the same three types in their IN lists; a change here must be
// made there too.
const QString kTypes = QStringLiteral(" 1.101 , 2.101 , 5.101");

// Null and invalid values count as 0, so an empty column or a sum over no rows can be added and
// compared like a number.
double num(const QVariant& v) { return com::isNull(v) || !v.isValid() ? 0 : com::toDouble(v); }

class Riali : public SummaryTest {
protected:
    // The dialog and the reports are shared objects that outlive a test, so options, captions and
    // figures would leak into the next one. The lookups may return null, as most tests load only
    // some of them. The connection's hook is cleared before the base class tears down.
    void TearDown() override
    {
        if (ffRsarjamRiali* d = core::SharedDialog<ffRsarjamRiali>::loaded())
            d->unload();
        for (engine::Report* r : std::initializer_list<engine::Report*>{
                 engine::Report::sharedIfLoaded<arMojoodiNewRiali>(), engine::Report::sharedIfLoaded<arSarjamHesRiali>(),
                 engine::Report::sharedIfLoaded<arSarjamTaraRiali>(), engine::Report::sharedIfLoaded<arSarjamTaraAnbarsRiali>()})
            if (r)
                r->unload();
        Host::instance().reportConnection().beforeCall = nullptr;
        SummaryTest::TearDown();
    }

    // Opens the dialog through the report manager by its key, the way the application does, and
    // throws if no dialog was loaded, so that no test works on a null pointer. Tests that need
    // other dates overwrite the two set here.
    ffRsarjamRiali& openRiali()
    {
        Host::instance().reportManager->call(QStringLiteral("GetReport"),
                                             {com::currency(com::Currency()), QStringLiteral("ViewSarjamRiali"), QString()});
        ffRsarjamRiali* d = core::SharedDialog<ffRsarjamRiali>::loaded();
        if (!d)
            throw std::runtime_error("the rial dialog did not open");
        d->activateWindow();
        // Entered with slashes; the procedures receive the bare digits, 030215 and 030930.
        d->txtFDate->setText(QStringLiteral("03/02/15"));
        d->txtTDate->setText(QStringLiteral("03/09/30"));
        return *d;
    }

    // Calls a procedure directly, past the dialog, so that its figures can be tested apart from
    // the values the dialog collects.
    db::Recordset call(const QString& name, const QVariantList& args)
    {
        return Host::instance().reportConnection().callProcedure(name, args);
    }
    db::Recordset native(const QString& sql) { return Host::instance().reportSession().executeNative(sql); }

    // Calls of the procedure made by one press.
    std::vector<QVariantList> press(QPushButton* b, const QString& procedure)
    {
        // The record is emptied first, so the result holds the calls of this press alone. The
        // arguments are copied out because the next press clears the record again.
        Host::instance().calls->clear();
        b->click();
        std::vector<QVariantList> out;
        for (const ProcedureCall& c : *Host::instance().calls)
            if (c.name == procedure)
                out.push_back(c.args);
        return out;
    }
};

// ---- procedures ---------------------------------------------------------------------------

TEST_F(Riali, StockTotalProcedureCountsFinalDocumentsAndTheRialRule)
{
    // Flag 0 leaves corrective documents out and flag 1 counts them. The native sum adds the
    // matching condition only for 0, so both settings are checked against the rows.
    for (int flag : {0, 1}) {
        SCOPED_TRACE(flag);
        // The arguments go by position: dates, warehouses, types, then transactions and party,
        // which this report leaves null, then the flag as a 16-bit integer. The missing last value
        // leaves the choice to the procedure's default.
        db::Recordset rs = call(QStringLiteral("spr_SarJamRiali_1"),
                                {QStringLiteral("030215"), QStringLiteral("030930"), kAll, kTypes, com::null(), com::null(), com::int16(qint16(flag)),
                                 com::null(), com::null(), com::null(), com::null(), com::missing()});
        ASSERT_GT(rs.RecordCount(), 5);
        double q = 0, rial = 0;
        for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext()) {
            q += num(rs.value(u"sumfinal"));
            rial += num(rs.value(u"sumfinalRiali"));
        }
        const QString corrections = flag == 0 ? QStringLiteral(" AND r.esvaziyat IS NULL AND s.tarakoneshid NOT IN (81, 181)") : QString();
        // sumfinal is a closing figure, so the rows are summed from 030101 although the report
        // starts at 030215. A transaction number below 100 adds its incoming rial value, one above
        // 100 subtracts its outgoing value, and 100 itself gives 0. The LEFT JOIN keeps the
        // quantity of rows that have no rial row.
        db::Recordset n = native(QStringLiteral(
            "SELECT sum(coalesce(r.meghdarevaredeh,0) - coalesce(r.meghdaresadereh,0)) AS q,"
            " sum(CASE WHEN s.tarakoneshid < 100 THEN coalesce(l.gheymatevaredeh,0) WHEN s.tarakoneshid > 100 THEN -coalesce(l.gheymatesadereh,0) ELSE 0 END) AS v"
            " FROM dbo.aradifesanad r JOIN dbo.asanad s ON s.sanadsn = r.sanadid LEFT JOIN dbo.arialesanad l ON l.radifesanadid = r.radifesanadsn"
            " WHERE s.moaserdate >= '030101' AND s.moaserdate <= '030930' AND s.vaziyat = 4 AND s.tarakoneshid <> 255"
            " AND s.noeanbarid IN (1.101, 2.101, 5.101)") + corrections);
        EXPECT_NEAR(q, num(n.value(u"q")), 1e-6);
        // Rial sums are compared to within half a rial, quantities to within a millionth.
        EXPECT_NEAR(rial, num(n.value(u"v")), 0.5);
    }
}

// Debit, credit and incoming value are summed over all result rows and compared with the rial rows
// themselves, so a join that repeats or loses a row shows up in the totals.
TEST_F(Riali, AccountingProcedureCarriesDebitCreditAndTheDetailAccount)
{
    db::Recordset rs = call(QStringLiteral("spr_SarjamMojodiRialiHes"),
                            {QStringLiteral("030101"), QStringLiteral("031229"), kAll, kTypes, com::null(), com::null(), com::null(),
                             com::null(), com::null(), com::null(), com::int16(4)});
    ASSERT_GT(rs.RecordCount(), 5);
    double bed = 0, bes = 0, gv = 0;
    int coded = 0;
    for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext()) {
        bed += num(rs.value(u"Bed"));
        bes += num(rs.value(u"Bes"));
        gv += num(rs.value(u"GheymateVaredeh"));
        const QVariant code = rs.value(u"ACC_DET_CODE");
        // Counts the rows whose detail account is present and starts with 3. A null code does not
        // count, and the test needs at least one such row.
        coded += !com::isNull(code) && com::toText(code).startsWith(QLatin1Char('3')) ? 1 : 0;
    }
    db::Recordset n = native(QStringLiteral(
        "SELECT sum(coalesce(l.bed,0)) AS bed, sum(coalesce(l.bes,0)) AS bes, sum(coalesce(l.gheymatevaredeh,0)) AS gv"
        " FROM dbo.aradifesanad r JOIN dbo.asanad s ON s.sanadsn = r.sanadid LEFT JOIN dbo.arialesanad l ON l.radifesanadid = r.radifesanadsn"
        " WHERE s.moaserdate BETWEEN '030101' AND '031229' AND s.vaziyat = 4 AND s.tarakoneshid <> 255 AND s.noeanbarid IN (1.101, 2.101, 5.101)"));
    EXPECT_NEAR(bed, num(n.value(u"bed")), 0.5);
    EXPECT_NEAR(bes, num(n.value(u"bes")), 0.5);
    EXPECT_NEAR(gv, num(n.value(u"gv")), 0.5);
    // If both sums were equal in the sample, a procedure returning the incoming value in the debit
    // column would go unnoticed.
    EXPECT_NE(bed, gv) << "some debits differ from the rial value";
    EXPECT_GT(coded, 0);
}

// Two procedures get identical arguments. One splits the rows by warehouse, the other totals the
// warehouses, so their grand totals must agree while their row counts may differ.
TEST_F(Riali, TransactionProceduresSplitByPartyOrTotalWarehouses)
{
    const QVariantList args{QStringLiteral("030101"), QStringLiteral("031229"), kAll, kTypes, com::null(), com::null(), com::null(),
                            com::null(), com::null(), QStringLiteral("116 , 1"), com::int16(4)};
    db::Recordset tara = call(QStringLiteral("spr_SarjamMojodiTaraRiali"), args);
    db::Recordset anbars = call(QStringLiteral("spr_SarjamRialiAnbars"), args);
    ASSERT_GT(tara.RecordCount(), 0);
    double a = 0, b = 0;
    // Outgoing value and incoming quantity are added into one figure. It has no meaning as an
    // amount; it serves as a checksum that moves if either column changes.
    for (tara.MoveFirst(); !tara.isEOF(); tara.MoveNext())
        a += num(tara.value(u"GheymateSadereh")) + num(tara.value(u"MeghdareVaredeh"));
    for (anbars.MoveFirst(); !anbars.isEOF(); anbars.MoveNext()) {
        b += num(anbars.value(u"GheymateSadereh")) + num(anbars.value(u"MeghdareVaredeh"));
        EXPECT_TRUE(com::isNull(anbars.value(u"aAnbarDsc")));
    }
    EXPECT_NEAR(a, b, 0.5) << "the same rows, warehouses totalled";
    // Totalling warehouses can merge rows but not create new ones.
    EXPECT_LE(anbars.RecordCount(), tara.RecordCount());
    // A key list that is no list of keys is refused: nothing of it reaches SQL.
    QVariantList bad = args;
    bad[2] = QStringLiteral("1.101) OR (1=1");
    EXPECT_ANY_THROW(call(QStringLiteral("spr_SarjamMojodiTaraRiali"), bad));
    // An empty warehouse list selects nothing.
    QVariantList none = args;
    none[2] = QString();
    EXPECT_EQ(call(QStringLiteral("spr_SarjamRialiAnbars"), none).RecordCount(), 0);
}

// ---- the dialog ---------------------------------------------------------------------------

TEST_F(Riali, OpensByKeyWithItsDefaultsAndEnablingTable)
{
    // Checks the state straight after opening, then which controls each type enables, and finally
    // how the group and item ranges fill each other. The later steps build on the values left by
    // the earlier ones.
    ffRsarjamRiali& d = openRiali();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("سرجمع موجودي كالا  مقداري/ريالي"));
    EXPECT_EQ(d.lstAnbar->ListCount(), 8);
    EXPECT_EQ(d.lstAnbarType->SelCount(), 3);
    EXPECT_TRUE(d.optReportType[0]->isChecked());
    // The array is indexed by report type and slot 1 has no button, which is why the loops over
    // types in these tests leave out 1.
    EXPECT_EQ(d.optReportType[1], nullptr);
    EXPECT_TRUE(d.optYes->isChecked());
    EXPECT_TRUE(d.ChkSep->isChecked() && d.chkEslash->isChecked() && !d.chkSum->isChecked());
    EXPECT_EQ(d.optReportType[5]->text(), QStringLiteral("گزارش خطي به تفکيک تراکنش و کالا"));
    // Type 0 comes last, so the test also sees the transaction list and the party being disabled
    // again after they were enabled. The party is open for types 2 to 4 only, the transaction list
    // for every type but 0.
    for (int i : {2, 3, 4, 5, 0}) {
        SCOPED_TRACE(i);
        d.optReportType[size_t(i)]->setChecked(true);
        EXPECT_EQ(d.FraTarakonesh->isEnabled(), i != 0);
        EXPECT_EQ(d.dcmbFTarafeSanad->isEnabled(), i >= 2 && i <= 4);
    }
    const QString dir = qEnvironmentVariable("ZT_BINARY_DIR") + QStringLiteral("/screenshots");
    // Saving a pixmap does not create folders, so the folder has to exist first.
    QDir().mkpath(dir);
    d.resize(d.sizeHint());
    EXPECT_TRUE(d.grab().save(dir + QStringLiteral("/sarjam-riali-dialog.png")));
    // Copies go into an empty to-combo only; a single group narrows the item lists.
    d.dcmbFGKala->setBoundText(QStringLiteral("3"));
    // The focus handlers are called directly, so the outcome does not depend on the test window
    // holding the real focus.
    d.dcmbFGKala_LostFocus();
    EXPECT_EQ(d.dcmbTGKala->BoundText(), QStringLiteral("3"));
    d.dcmbFGKala->setBoundText(QStringLiteral("4"));
    d.dcmbFGKala_LostFocus();
    EXPECT_EQ(d.dcmbTGKala->BoundText(), QStringLiteral("3"));
    // Puts the lower bound back to 3, equal to the upper one. Only then is the range a single
    // group, and the next call fills the item list with the items of that group.
    d.dcmbFGKala->setBoundText(QStringLiteral("3"));
    d.dcmbFKala_GotFocus();
    const QStringList group = column(QStringLiteral(
        "SELECT lpad(btrim(k.kalacode), 16, '0') FROM dbo.akala k JOIN dbo.agoroohekala g ON g.goroohekalasn = k.goroohekalaid"
        " WHERE g.goroohekalacode = '3' ORDER BY 1"));
    EXPECT_EQ(int(d.dcmbFKala->entries().size()), group.size());
    const QString first = d.dcmbFKala->entries()[0].bound;
    d.dcmbFKala->setBoundText(first);
    // Emptied first because the lower item is copied only into an empty upper combo.
    d.dcmbTKala->setText(QString());
    d.dcmbFKala_LostFocus();
    EXPECT_EQ(d.dcmbTKala->BoundText(), first);
}

// The values each type hands its procedure, by position.
TEST_F(Riali, OkHandsEachProcedureItsValues)
{
    // Presses OK for each type with the same selections and reads the recorded arguments. What a
    // type does not use must arrive as null even though its control still holds a choice.
    ffRsarjamRiali& d = openRiali();
    d.dcmbFGKala->setBoundText(QStringLiteral("2"));
    d.dcmbTGKala->setBoundText(QStringLiteral("12"));
    // Transactions 1 and 5 selected in list order; a party chosen under type 2 stays for type 0.
    for (int i = 0; i < d.lstTarakonesh->ListCount(); ++i)
        d.lstTarakonesh->setSelected(i, d.lstTarakonesh->ItemData(i) == 1 || d.lstTarakonesh->ItemData(i) == 5);
    // The party can be chosen only while type 2 enables the combo. Going back to type 0 leaves the
    // choice in place, which is the leftover the checks below look for.
    d.optReportType[2]->setChecked(true);
    d.dcmbFTarafeSanad->setCurrentIndex(0);
    const QString party = d.dcmbFTarafeSanad->BoundText();
    d.optReportType[0]->setChecked(true);
    std::vector<QVariantList> calls = press(d.cmdTaeed, QStringLiteral("spr_SarJamRiali_1"));
    // Must stop the test when no call was made, since the first call is read next. The message
    // shows the prompts, which tell why the dialog refused.
    ASSERT_EQ(calls.size(), 1u) << prompts(*box).toStdString();
    const QVariantList& v = calls[0];
    ASSERT_EQ(v.size(), 12);
    EXPECT_EQ(v[0].toString(), QStringLiteral("030215"));
    EXPECT_EQ(v[2].toString(), kAll);
    EXPECT_TRUE(com::isNull(v[4])) << "transactions are disabled for the stock total";
    EXPECT_TRUE(com::isNull(v[5])) << "a leftover party does not reach the stock total";
    EXPECT_TRUE(com::isInt16(v[6]));
    EXPECT_EQ(v[6].toInt(), 0) << "without corrective documents";
    // The group bounds arrive as numbers, so 2 to 12 is a proper range; as text "12" would sort
    // before "2".
    EXPECT_EQ(v[7].toDouble(), 2.0);
    EXPECT_EQ(v[8].toDouble(), 12.0);
    EXPECT_TRUE(com::isNull(v[9]));
    EXPECT_TRUE(com::isMissing(v[11])) << "the last value is the procedure's default";
    engine::Report* r = engine::Report::sharedIfLoaded<arMojoodiNewRiali>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->previewWindow()->owner(), nullptr) << "modeless, no owner";
    saveScreenshot(r->pages(), 0, QStringLiteral("sarjam-riali-type0.png"));

    // Indexed by report type. Slots 0 and 1 stay unused, as type 0 was handled above and type 1
    // does not exist.
    const QString names[] = {QString(), QString(), QStringLiteral("spr_SarjamMojodiTaraRiali"), QStringLiteral("spr_SarjamMojodiRialiHes"),
                             QStringLiteral("spr_SarjamRialiAnbars")};
    for (int type : {2, 3, 4}) {
        SCOPED_TRACE(type);
        d.optReportType[size_t(type)]->setChecked(true);
        calls = press(d.cmdTaeed, names[type]);
        ASSERT_EQ(calls.size(), 1u) << prompts(*box).toStdString();
        const QVariantList& t = calls[0];
        // These procedures take 11 values and not 12. They have no corrections flag in the middle,
        // so the group bound moves from position 7 to 6, while the party and the transactions
        // stand at 8 and 9.
        ASSERT_EQ(t.size(), 11);
        EXPECT_TRUE(com::isNull(t[4]) && com::isNull(t[5]));
        EXPECT_EQ(t[6].toDouble(), 2.0);
        EXPECT_EQ(t[8].toString(), party);
        EXPECT_EQ(t[9].toString(), QStringLiteral("5 , 1")) << "reversed ids";
        EXPECT_TRUE(com::isInt16(t[10]));
        EXPECT_EQ(t[10].toInt(), 4);
    }
    for (auto* l : std::initializer_list<engine::Report*>{engine::Report::sharedIfLoaded<arSarjamTaraRiali>(),
                                                          engine::Report::sharedIfLoaded<arSarjamHesRiali>(),
                                                          engine::Report::sharedIfLoaded<arSarjamTaraAnbarsRiali>()}) {
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->page().paperSize, 39);
        // The caption must hold one run of exactly 18 blanks. QString::count also counts
        // overlapping matches, so a 19th blank or a second appended caption would both give more
        // than 1.
        EXPECT_EQ(l->caption.count(QString(18, QLatin1Char(' '))), 1) << "the type's caption once";
        EXPECT_FALSE(l->sectionNamed(u"GFMoTara").visible) << "chkSum not ticked";
    }
    saveScreenshot(engine::Report::sharedIfLoaded<arSarjamHesRiali>()->pages(), 0, QStringLiteral("sarjam-riali-hes.png"));
    saveScreenshot(engine::Report::sharedIfLoaded<arSarjamTaraRiali>()->pages(), 0, QStringLiteral("sarjam-riali-tara.png"));
    saveScreenshot(engine::Report::sharedIfLoaded<arSarjamTaraAnbarsRiali>()->pages(), 0, QStringLiteral("sarjam-riali-tara-anbars.png"));
}

// The line report opens a viewer window with a grid in place of a printed layout. The viewer keeps
// its query texts in members, which lets the test read what was sent.
TEST_F(Riali, LineReportShowsQuantitiesAndRialValues)
{
    ffRsarjamRiali& d = openRiali();
    // Type 2 is visited only to pick a party, so that the switch to type 5 starts with a leftover
    // choice.
    d.optReportType[2]->setChecked(true);
    d.dcmbFTarafeSanad->setCurrentIndex(0);
    d.optReportType[5]->setChecked(true);
    d.dcmbFKala->setCurrentIndex(0);
    box->clear();
    d.cmdTaeed->click();
    EXPECT_TRUE(box->shown().isEmpty()) << prompts(*box).toStdString();
    frmRptSarjamMojodi* v = frmRptSarjamMojodi::existing();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(v->windowTitle(), QStringLiteral("گزارش سر جمع ريالي"));
    EXPECT_EQ(v->strReportKind, QStringLiteral("ريالي"));
    // Quantities and rial values come from two separate texts; this one fills the quantity table
    // and strSql the rial side. Both are written with doubled quotes, for use inside a quoted
    // literal.
    EXPECT_TRUE(v->strSqlQty.startsWith(QStringLiteral("insert into #SarjamMeghdar select replicate(''0''")));
    EXPECT_TRUE(v->strSql.contains(QStringLiteral(">= ''")) ) << "the item code quoted, its quotes doubled";
    EXPECT_FALSE(v->strSql.contains(QStringLiteral("aTarafeSanad"))) << "no leftover party";
    EXPECT_TRUE(v->strSql.contains(QStringLiteral("moaserDate >=030215")));
    // Five columns: item code, item name, transaction, quantity and rial value, the same ones the
    // Excel file of type 5 has.
    ASSERT_EQ(v->grid()->Cols(), 5);
    EXPECT_GE(v->grid()->Rows(), 3);
    v->grab().save(qEnvironmentVariable("ZT_BINARY_DIR") + QStringLiteral("/screenshots/sarjam-riali-line-viewer.png"));
    // Shown again while open: the new figures.
    d.dcmbFKala->setText(QString());
    // The item bound is gone, so more rows must appear. They are read through the same pointer as
    // before, so the open viewer has to be refilled and not replaced by a second window.
    d.cmdTaeed->click();
    EXPECT_GT(v->grid()->Rows(), 3);
}

// Saves each type to its own file and checks only the header line, then tries a cancelled save and
// a period without rows.
TEST_F(Riali, ExcelSavesEveryType)
{
    ffRsarjamRiali& d = openRiali();
    QTemporaryDir dir;
    // Expected start of the header line, by report type, with tabs between the columns. Slot 1 is
    // empty because there is no such type.
    const QString heads[] = {QStringLiteral("KalaCode\tKalaDsc\tVahed\tsumfinal\tsumfinalRiali"), QString(),
                             QStringLiteral("aAnbarDsc\taNoeAnbarDsc"), QStringLiteral("aAnbarDsc\taNoeAnbarDsc\taGorooheKalaDsc\tKalaCode"),
                             QStringLiteral("aAnbarDsc\taNoeAnbarDsc"), QStringLiteral("كد كالا\tنام كالا\tنوع تراكنش\tموجودي\tموجودي ريالي")};
    for (int type : {0, 2, 3, 4, 5}) {
        SCOPED_TRACE(type);
        d.optReportType[size_t(type)]->setChecked(true);
        const QString path = dir.filePath(QStringLiteral("r%1.xls").arg(type));
        files->answer(path);
        box->clear();
        d.cmdExcel->click();
        ASSERT_EQ(box->shown().size(), 1);
        EXPECT_EQ(box->shown()[0].request.prompt, QStringLiteral("عمليات انجام شد")) << prompts(*box).toStdString();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Despite the .xls name the file is text in UTF-8. A byte order mark at its start would
        // otherwise be the first character and make the comparison fail.
        const QString first = QString::fromUtf8(f.readLine()).remove(QChar(0xFEFF));
        EXPECT_TRUE(first.startsWith(heads[type])) << first.toStdString();
    }
    files->answer(QString());
    box->clear();
    d.cmdExcel->click();
    EXPECT_TRUE(box->shown().isEmpty()) << "cancelled: nothing written, nothing said";
    // A valid period of two days that holds no rows, so the dialog must report that nothing was
    // found and not complain about the dates.
    d.txtFDate->setText(QStringLiteral("01/01/01"));
    d.txtTDate->setText(QStringLiteral("01/01/02"));
    d.optReportType[0]->setChecked(true);
    box->clear();
    d.cmdExcel->click();
    ASSERT_EQ(box->shown().size(), 1);
    EXPECT_EQ(box->shown()[0].request.prompt, kNoReport);
}

// Each case spoils one field. Both buttons must then show exactly one prompt, naming that field,
// and must not reach a procedure.
TEST_F(Riali, BadInputMakesNoCall)
{
    // The cases cover text typed into a combo that is not in its list, an empty date, and
    // 03/14/01, which has the form of a date but a month 14.
    struct Case {
        const char* name;
        std::function<void(ffRsarjamRiali&)> set;
        QString prompt;
    } cases[] = {
        {"typed party", [](ffRsarjamRiali& d) { d.optReportType[2]->setChecked(true); d.dcmbFTarafeSanad->setText(QStringLiteral("1 or 1")); },
         core::dialog_text::NotListed.arg(QStringLiteral("طرف حساب"))},
        {"blank date", [](ffRsarjamRiali& d) { d.txtFDate->clear(); }, core::dialog_text::BlankField.arg(QStringLiteral("از تاريخ"))},
        {"invalid date", [](ffRsarjamRiali& d) { d.txtTDate->setText(QStringLiteral("03/14/01")); },
         core::dialog_text::BadDate.arg(QStringLiteral("تا تاريخ"))},
        {"typed item", [](ffRsarjamRiali& d) { d.optReportType[5]->setChecked(true); d.dcmbTKala->setText(QStringLiteral("1'2")); },
         core::dialog_text::NotListed.arg(QStringLiteral("تا كالا"))},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A new dialog for each case, so that the bad value of one case cannot trigger the prompt
        // of the next.
        ffRsarjamRiali& d = openRiali();
        k.set(d);
        for (QPushButton* b : {d.cmdTaeed, d.cmdExcel}) {
            box->clear();
            Host::instance().calls->clear();
            Host::instance().reportConnection().executed.clear();
            b->click();
            ASSERT_EQ(box->shown().size(), 1);
            EXPECT_EQ(box->shown()[0].request.prompt, k.prompt);
            EXPECT_TRUE(Host::instance().calls->empty());
        }
        d.unload();
        // Qt destroys an object released with deleteLater only when its event is handled. No event
        // loop runs between the cases, so the pending deletions are carried out here, before the
        // next dialog is opened.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // No warehouse rows: nothing found, no call.
    setUser(4);
    ffRsarjamRiali& d = openRiali();
    box->clear();
    Host::instance().calls->clear();
    d.cmdTaeed->click();
    ASSERT_EQ(box->shown().size(), 1);
    EXPECT_EQ(box->shown()[0].request.prompt, kNoReport);
    EXPECT_TRUE(Host::instance().calls->empty());
}

// Feeds the layout fixed rows in place of a procedure's result, so the exact printed text can be
// predicted. Every run follows the same order: beginRun, set the recordset, run.
TEST_F(Riali, StockTotalShapesNumbersAndStartsEachRunAfresh)
{
    ffRsarjamRiali& d = openRiali();
    // sep puts commas between thousands and eslash uses a slash as the decimal mark. For 1234.5,
    // both give "1,234/5", only eslash "1234/5", only sep "1,234.5", and neither "1234.5".
    struct State {
        bool sep, eslash;
        QString a, b, c;
    } states[] = {{true, true, QStringLiteral("1,234/5"), QStringLiteral("0/25"), QStringLiteral("-1,234/5")},
                  {false, true, QStringLiteral("1234/5"), QStringLiteral("0/25"), QStringLiteral("-1234/5")},
                  {true, false, QStringLiteral("1,234.5"), QStringLiteral("0.25"), QStringLiteral("-1,234.5")},
                  {false, false, QStringLiteral("1234.5"), QStringLiteral("0.25"), QStringLiteral("-1234.5")}};
    arMojoodiNewRiali& r = engine::Report::shared<arMojoodiNewRiali>();
    for (const State& s : states) {
        SCOPED_TRACE(s.a.toStdString());
        d.ChkSep->setChecked(s.sep);
        d.chkEslash->setChecked(s.eslash);
        r.beginRun();
        // The two rows have different units, which is what brings up the unit warning once totals
        // are shown. The quoted column names keep their capitals; PostgreSQL would fold them to
        // lower case otherwise.
        r.dataControl().setRecordset(native(QStringLiteral(
            "SELECT * FROM (VALUES ('0000000000000001', 'پيچ', 'عدد', 1234.5, 0.25), ('0000000000000002', 'مهره', 'متر', -1234.5, 10))"
            " AS t(\"KalaCode\", \"KalaDsc\", \"Vahed\", sumfinal, \"sumfinalRiali\")")));
        r.run();
        const QStringList t = allTexts(r.pages());
        EXPECT_TRUE(t.contains(s.a));
        EXPECT_TRUE(t.contains(s.b));
        EXPECT_TRUE(t.contains(s.c));
        EXPECT_FALSE(t.contains(SarjamLayout::UnitWarning)) << "the totals are hidden by design";
    }
    r.beginRun();
    // Set after beginRun, because beginRun hides the footer again. With the totals visible, adding
    // up two different units must print the warning.
    r.sectionNamed(u"GroupFooter1").visible = true;
    r.dataControl().setRecordset(native(QStringLiteral(
        "SELECT * FROM (VALUES ('1', 'a', 'عدد', 1, 1), ('2', 'b', 'متر', 2, 2)) AS t(\"KalaCode\", \"KalaDsc\", \"Vahed\", sumfinal, \"sumfinalRiali\")")));
    r.run();
    EXPECT_TRUE(allTexts(r.pages()).contains(SarjamLayout::UnitWarning));
    // A run that showed the warning and the footer has just ended. Starting the next one must
    // restore the plain caption and hide the footer before any data is read.
    r.beginRun();
    EXPECT_EQ(r.ctl(u"lblJam").caption, QStringLiteral("مجموع ")) << "the warning does not outlive its run";
    EXPECT_FALSE(r.sectionNamed(u"GroupFooter1").visible);
}

TEST_F(Riali, EveryRialLayoutPrintsWholeTexts)
{
    ffRsarjamRiali& d = openRiali();
    // Ticked so that the sum footers are printed too; they stay hidden otherwise and their texts
    // would not be measured.
    d.chkSum->setChecked(true);
    QStringList problems;
    // Type 5 is left out because it fills a viewer grid and has no printed layout.
    for (int type : {0, 2, 3, 4}) {
        d.optReportType[size_t(type)]->setChecked(true);
        d.cmdTaeed->click();
    }
    // A fatal assertion inside the lambda leaves only the lambda, so a layout that did not load
    // does not keep the others from being checked. The problems of all layouts are gathered and
    // reported together at the end.
    auto check = [&](engine::Report* r, const char* name) {
        ASSERT_NE(r, nullptr) << name;
        problems << fitProblems(r->pages(), *r, QString::fromLatin1(name));
    };
    check(engine::Report::sharedIfLoaded<arMojoodiNewRiali>(), "arMojoodiNewRiali");
    check(engine::Report::sharedIfLoaded<arSarjamTaraRiali>(), "arSarjamTaraRiali");
    check(engine::Report::sharedIfLoaded<arSarjamHesRiali>(), "arSarjamHesRiali");
    check(engine::Report::sharedIfLoaded<arSarjamTaraAnbarsRiali>(), "arSarjamTaraAnbarsRiali");
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

} // namespace
