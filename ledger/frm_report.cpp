/*
 * Serves several warehouse reports from one form: the report key decides which filters show, which
 * procedure runs and where its rows go. setReportName() stores the key and applyKey() rearranges
 * the filters for it. A click on the report button checks the key, the date texts, the missing
 * filters and the listed entries in that order; procedureCall() then builds the call, and
 * printResult() or showInGrid() takes the recordset. The grid can sit in either of two views, so
 * it is reached through resultGrid(). design_ separates the plain form from its riali variant.
 */
#include "ledger/frm_report.h"

#include "core/conventions.h"
#include "core/dialog_controls.h"
#include "core/dialog_services.h"
#include "core/form_services.h"
#include "core/report_registry.h"
#include "core/shared_state.h"
#include "ledger/ar_anbar_be_anbar.h"
#include "ledger/ar_kardex.h"
#include "ledger/ar_mogha_ente_anb.h"
#include "ledger/ar_mojoodi.h"
#include "platform/com/variant.h"
#include "platform/controls/data_combo.h"
#include "platform/controls/message_box.h"
#include "platform/controls/settings_store.h"
#include "platform/grid/flex_grid.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <limits>

namespace zt::ledger {

namespace report_text {
const QString Caption = QStringLiteral("گزارش");
const QString TransferCaption = QStringLiteral("انتقال بين انبارها");
const QString SenderCaption = QStringLiteral("انبار فرستنده");
const QString WarehouseCaption = QStringLiteral("انبار ");
const QString NoFromDate = QStringLiteral("از تاريخ مشخص نشده است");
const QString NoToDate = QStringLiteral("تا تاريخ مشخص نشده است");
const QString NoWarehouse = QStringLiteral("انبار مشخص نشده است");
const QString NoReceiver = QStringLiteral("انبار تحويل گيرنده مشخص نشده است");
const QString NoLastItem = QStringLiteral("تا كالا را مشخص نماييد");
const QString NoWarehouseType = QStringLiteral("نوع انبار مشخص نشده است");
const QString NoReceiverOrParty = QStringLiteral("انبار تحويل گيرنده/طرف تحويل گيرنده مشخص نشده است");
const QString NoKey = QStringLiteral("نوع گزارش مشخص نشده است. گزارش را از فهرست گزارش ها انتخاب كنيد.");
const QString UnknownKey = QStringLiteral("گزارش «%1» در اين فرم تعريف نشده است.");
const QString NoLayout = QStringLiteral("گزارش اجرا شد، اما براي نتيجه اين گزارش قالب چاپ يا جدولي تعريف نشده است.");
const QString Failed = QStringLiteral("گزارش گيري انجام نشد.");
// In these three texts each segment between bars heads one column. Headings are matched by
// position, so the segments must follow the column order of the procedure's result.
const QString HeaderText1 = QStringLiteral(" |  كد كالا      |     شرح كالا                             |    واحد سنجش                 |   مقدار          ");
const QString HeaderText2 = QStringLiteral(" |  كد كالا      |     شرح كالا                             |    واحد سنجش                 |   موجودي اول دوره          |  وارده         | برگشت از پخش      | صادره     |  موجودي نهايي    ");
const QString HeaderText3 = QStringLiteral(" |  كد كالا      |     شرح كالا                             |    واحد سنجش                 | شماره      | نوع سند       | تاريخ سند    | طرف سند      | موجودي اول دوره          |  وارده         | صادره     |  موجودي نهايي    ");
} // namespace report_text

namespace {

using Source = core::FrameVariant::Source;

const QString kMoghaEnteAnbars = QStringLiteral("MoghaEnteAnbars");
const QString kMojoodieKala = QStringLiteral("MojoodieKala");
const QString kMojoodiAVBSN = QStringLiteral("MojoodiAVBSN");
const QString kKardex = QStringLiteral("Kardex");
const QString kTahvilBeAnbar = QStringLiteral("TahvilBeAnbar");

constexpr qint32 kStopRight = 0x80010;                // stop icon, text aligned right
constexpr qint32 kRefusal = core::RefusalFlags;
// As in the Windows message box flags: 64 is the information icon, 0x80000 aligns the text right
// and 0x100000 sets right-to-left reading.
constexpr qint32 kInformation = 64 | 0x80000 | 0x100000;
// 1440 twips to the inch at 96 pixels to the inch.
constexpr int kTwipsPerPixel = 15;

// Every key this dialog serves (compared exactly, with case).
bool served(const QString& key)
{
    // MojoodiAVBSNRiali is not listed here: cmdReport_Click() accepts it separately, and only in
    // the riali design.
    static const QStringList keys = {kMoghaEnteAnbars, kMojoodieKala, kMojoodiAVBSN, kKardex, kTahvilBeAnbar,
                                     QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    return keys.contains(key);
}

QString trimmed(const controls::DataCombo* combo) { return combo->BoundText().trimmed(); }

// Two different kinds of empty argument. Missing stands for an argument that is not given, null is
// a value sent as null. procedureCall() sends null for the two warehouse types of the
// reconciliation and missing for the other empty keys, so the two helpers cannot be swapped.
QVariant valueOrMissing(const QString& text) { return text.isEmpty() ? com::missing() : QVariant(text); }
QVariant valueOrNull(const QString& text) { return text.isEmpty() ? com::null() : QVariant(text); }

// Sorted by the code as text, so 10 comes before 9.
const QString kItemRowSource =
    QStringLiteral("SELECT KalaSN, KalaCode, CONVERT(varchar, KalaCode) + ' - ' + Dsc AS KalaDsc FROM aKala ORDER BY Convert(varchar, aKala.KalaCode)");
// The same columns for the riali design, sorted by the code as a number, so 9 comes before 10; the
// codes must convert to bigint.
const QString kItemRowSourceNumeric =
    QStringLiteral("SELECT KalaSN, KalaCode, CONVERT(varchar, KalaCode) + ' - ' + Dsc AS KalaDsc FROM aKala ORDER BY Convert(bigint,  KalaCode)");

} // namespace

core::FrameVariant frmReport::frameVariant()
{
    using V = core::FrameVariant;
    V v;
    v.grid = V::Grid::Editable; // the data view in picGrid; the rial twin's read-only viewer there
    v.dates = V::Dates::FiscalYearStart;
    v.warehouses = Source::Report;
    v.warehouseKind = V::ListKind::Combo;
    v.warehouseTypes = Source::Report;
    v.typeList = V::TypeList::None;
    v.enter = V::Enter::NextButton;
    v.cancelButton = QStringLiteral("cmdExit");
    // The sequence matters to loadOwnLists(), which runs at OwnLists. It connects to the grid
    // view, so GridView has to come earlier, and it selects entries in the warehouse and type
    // combos, so Warehouses and WarehouseTypes have to come earlier too.
    v.order = {V::Step::Fonts, V::Step::Version, V::Step::GridView, V::Step::DateBoxes, V::Step::Warehouses,
               V::Step::WarehouseTypes, V::Step::OwnLists, V::Step::ThemeFix};
    v.unloadOrder = {V::UnloadStep::Combos, V::UnloadStep::DateBoxes, V::UnloadStep::GridView};
    return v;
}

namespace {

// The base class is constructed before design_, so the variant has to be worked out from the plain
// flag alone. The riali design differs only in the kind of grid.
core::FrameVariant variantOf(bool riali)
{
    core::FrameVariant v = frmReport::frameVariant();
    if (riali)
        v.grid = core::FrameVariant::Grid::ViewerInPicGrid;
    return v;
}

} // namespace

// The grid box starts at 4620 twips, which is 4620 / 15 = 308 pixels.
frmReport::frmReport() : frmReport(Design{report_text::Caption, 4620, false}) {}

frmReport::frmReport(const Design& design) : core::ReportDialogFrame(variantOf(design.riali)), design_(design)
{
    setObjectName(design_.riali ? QStringLiteral("frmReportRiali") : QStringLiteral("frmReport"));
    // The controls must exist before applyDesign() sets their state and before the signals are
    // connected.
    buildControls();
    applyDesign();
    // Connected directly, because the slot guards its own steps with runGuarded(); the print
    // button gets its failure text through onClick() instead.
    connect(cmdReport, &QPushButton::clicked, this, &frmReport::cmdReport_Click);
    onClick(cmdPrint, [this] { cmdPrint_Click(); }, report_text::Failed);
    // Qt emits clicked for a user's click but not for setChecked(), so code that changes the box
    // has to call the handler itself, as applyKey() does.
    connect(chkReportOutpot, &QCheckBox::clicked, this, &frmReport::chkReportOutpot_Click);
    connect(dcbTaKalaID, &controls::DataCombo::gotFocus, this, &frmReport::dcbTaKalaID_GotFocus);
}

void frmReport::buildControls()
{
    const int width = 680;
    // Returns the widget it names, so that creating, naming and storing fit in one expression.
    auto named = [](auto* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    picFilter = named(new QWidget(this), "picFilter");
    picFilter->setGeometry(0, 0, width, 238);
    auto* g = new QGridLayout(picFilter);
    g->setContentsMargins(8, 6, 8, 2);
    g->setVerticalSpacing(4);

    auto label = [&](const char* name, const QString& caption) { return named(new QLabel(caption, picFilter), name); };
    auto combo = [&](const char* name) {
        auto* c = named(new controls::DataCombo(picFilter), name);
        c->setMinimumWidth(200);
        return c;
    };
    lblFromDate = label("lblFromDate", QStringLiteral("ازتاريخ"));
    // The object names of the two date boxes are txtFDate and txtTDate, unlike the members; a
    // lookup by object name has to use those.
    txtFromDate = named(new QLineEdit(picFilter), "txtFDate");
    lblToDate = label("lblToDate", QStringLiteral("تا تاريخ"));
    txtToDate = named(new QLineEdit(picFilter), "txtTDate");
    for (QLineEdit* box : {txtFromDate, txtToDate}) {
        box->setMaximumWidth(110);
        // Dates are typed and read from left to right even though the form runs the other way.
        box->setLayoutDirection(Qt::LeftToRight);
    }
    lblAnbarID = label("lblAnbarID", report_text::WarehouseCaption);
    dcbAnbarID = combo("dcbAnbarID");
    lblNoeAnbarID = label("lblNoeAnbarID", QStringLiteral("نوع انبار"));
    dcbNoeAnbarID = combo("dcbNoeAnbarID");
    lblEDAnbarID = label("lblEDAnbarID", QStringLiteral("انبار گيرنده"));
    dcbEDAnbarID = combo("dcbEDAnbarID");
    lblEDNoeAnbarID = label("lblEDNoeAnbarID", QStringLiteral("نوع انبار"));
    dcbEDNoeAnbarID = combo("dcbEDNoeAnbarID");
    lblAzKalaID = label("lblAzKalaID", QStringLiteral("از كالا"));
    dcbAzKalaID = combo("dcbAzKalaID");
    lblTaKalaID = label("lblTaKalaID", QStringLiteral("تا كالا"));
    dcbTaKalaID = combo("dcbTaKalaID");
    lblTarafeSanadID = label("lblTarafeSanadID", design_.riali ? QStringLiteral("گيرنده") : QStringLiteral("تحويل گيرنده"));
    dcbTarafeSanadID = combo("dcbTarafeSanadID");
    dcbMarkazeArzeshID = combo("dcbMarkazeArzeshID");

    auto frame = [&](const char* name, const QString& caption) {
        auto* f = named(new QGroupBox(caption, picFilter), name);
        new QHBoxLayout(f);
        f->layout()->setContentsMargins(6, 2, 6, 2);
        return f;
    };
    auto option = [&](QGroupBox* f, const char* name, const QString& caption) {
        // The buttons are children of their group box, and Qt makes radio buttons exclusive among
        // the children of one parent. With picFilter as parent, a choice in one frame would clear
        // the choice in another.
        auto* o = named(new QRadioButton(caption, f), name);
        f->layout()->addWidget(o);
        return o;
    };
    frame1 = frame("frame1", QString());
    frame1->layout()->addWidget(named(new QLabel(QStringLiteral("وضعيت اسناد:"), frame1), "Label12"));
    optVaziat2 = option(frame1, "optVaziat2", QStringLiteral("موقت و نهايي"));
    optVaziat1 = option(frame1, "optVaziat1", QStringLiteral("نهايي"));
    optVaziat2->setChecked(true);
    Frame2 = frame("Frame2", QStringLiteral("نوع گزارش"));
    optNoeRep1 = option(Frame2, "optNoeRep1", QStringLiteral("سرجمع"));
    optNoeRep2 = option(Frame2, "optNoeRep2", QStringLiteral("تفصيلي"));
    optNoeRep1->setChecked(true);
    Frame3 = frame("Frame3", QStringLiteral("نوع گزارش"));
    // The riali design has no such choice and these two buttons are not created, which is why
    // procedureCall() and runReport() test the pointers before using them.
    if (!design_.riali) {
        optNoeRep0 = option(Frame3, "optNoeRep0", QStringLiteral("فروش"));
        optNoeRep3 = option(Frame3, "optNoeRep3", QStringLiteral("انبار به انبار"));
        optNoeRep3->setChecked(true);
    }
    Frame5 = frame("Frame5", QString());
    Frame5->layout()->addWidget(named(new QLabel(QStringLiteral("بدون اسناداصلاحي"), Frame5), "Label15"));
    optYes = option(Frame5, "optYes", QStringLiteral("بله"));
    optNo = option(Frame5, "optNo", QStringLiteral("خير"));
    optYes->setChecked(true);
    chkReportOutpot = named(new QCheckBox(QStringLiteral("نمايش گزارش در جدول"), picFilter), "chkReportOutpot");

    int row = 0;
    // Fills one grid row with up to two label and widget pairs and moves on to the next row; the
    // second pair may be null.
    auto pairRow = [&](QLabel* l1, QWidget* w1, QLabel* l2, QWidget* w2) {
        g->addWidget(l1, row, 0);
        g->addWidget(w1, row, 1);
        if (l2)
            g->addWidget(l2, row, 2);
        if (w2)
            g->addWidget(w2, row, 3);
        ++row;
    };
    pairRow(lblFromDate, txtFromDate, lblToDate, txtToDate);
    pairRow(lblAnbarID, dcbAnbarID, lblNoeAnbarID, dcbNoeAnbarID);
    pairRow(lblEDAnbarID, dcbEDAnbarID, lblEDNoeAnbarID, dcbEDNoeAnbarID);
    g->addWidget(frame1, row, 0, 1, 2);
    g->addWidget(Frame2, row, 2, 1, 2);
    ++row;
    pairRow(lblAzKalaID, dcbAzKalaID, lblTaKalaID, dcbTaKalaID);
    pairRow(lblTarafeSanadID, dcbTarafeSanadID, nullptr, nullptr);
    // pairRow has already moved on, so row - 1 puts this frame beside the receiving party, in the
    // row just filled.
    g->addWidget(Frame3, row - 1, 2, 1, 2);
    g->addWidget(Frame5, row, 0, 1, 2);
    g->addWidget(chkReportOutpot, row, 2, 1, 2);
    g->addWidget(dcbMarkazeArzeshID, row + 1, 0);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    g->setRowStretch(row + 2, 1);

    // Buttons under the filters.
    auto button = [&](const char* name, const QString& caption, int x) {
        // x counts from the right edge. The first button starts at 680 - 8 - 90 = 582, and each
        // later one lies 96 further left, which leaves 6 pixels between them.
        auto* b = named(new QPushButton(caption, this), name);
        b->setGeometry(width - x - 90, 242, 90, 28);
        return b;
    };
    cmdReport = button("cmdReport", QStringLiteral("گزارش"), 8);
    cmdPrint = button("cmdPrint", QStringLiteral("چاپ"), 104);
    cmdExit = button("cmdExit", QStringLiteral("خروج"), 200);
    cmdNext = button("cmdNext", QStringLiteral("Next"), 296);
    lblRecCount = named(new QLabel(this), "lblRecCount");
    lblRecCount->setGeometry(width - 470, 246, 70, 22);
    lblRecCount->setAlignment(Qt::AlignCenter);
    lblReportVersion = named(new QLabel(core::frame_text::VersionCaption, this), "lblReportVersion");
    lblReportVersion->setGeometry(8, 246, 190, 22);

    picGrid = named(new QWidget(this), "picGrid");
    // The height is 3735 / 15 = 249 pixels. chkReportOutpot_Click() reads this geometry back to
    // work out the window height.
    picGrid->setGeometry(0, design_.gridTopTwips / kTwipsPerPixel, width, 3735 / kTwipsPerPixel);
    // Only the width is fixed here, since the height depends on whether the grid is shown.
    setFixedWidth(width);
}

// The designed state of every control that a key changes.
void frmReport::applyDesign()
{
    setWindowTitle(design_.caption);
    lblAnbarID->setText(report_text::WarehouseCaption);
    // applyKey() starts from this state each time. Whatever a key's branch shows, hides or renames
    // must also be reset here, or it would carry over to the next key.
    for (QWidget* w : std::initializer_list<QWidget*>{lblFromDate, txtFromDate, lblToDate, txtToDate, lblAnbarID, dcbAnbarID,
                                                      lblNoeAnbarID, dcbNoeAnbarID, lblEDAnbarID, dcbEDAnbarID, lblEDNoeAnbarID,
                                                      dcbEDNoeAnbarID, lblAzKalaID, dcbAzKalaID, lblTaKalaID, dcbTaKalaID,
                                                      Frame5, chkReportOutpot})
        w->setVisible(true);
    // Only the riali design shows the receiving party from the start; in the plain one it appears
    // for TahvilBeAnbar.
    lblTarafeSanadID->setVisible(design_.riali);
    dcbTarafeSanadID->setVisible(design_.riali);
    dcbMarkazeArzeshID->setVisible(false);
    frame1->setVisible(false);
    Frame2->setVisible(false);
    Frame3->setVisible(false);
}

void frmReport::setReportName(const QString& key)
{
    // Stored before applyKey(), which reads the key from the member.
    reportName_ = key;
    applyKey();
}

void frmReport::applyKey()
{
    applyDesign();
    const QString& key = reportName_;
    auto show = [](std::initializer_list<QWidget*> ws, bool on) {
        for (QWidget* w : ws)
            w->setVisible(on);
    };
    // Each branch states only its differences from the design, so a key without a branch, such as
    // "0" or "3", keeps the designed filters.
    if (key == kMojoodieKala || key == kMojoodiAVBSN || key == kKardex || key == QLatin1String("MojoodiAVBSNRiali")) {
        show({lblEDAnbarID, dcbEDAnbarID, lblEDNoeAnbarID, dcbEDNoeAnbarID, lblTarafeSanadID, dcbTarafeSanadID}, false);
        // The stock list and the ledger call one procedure whatever the choice says.
        if (key == kMojoodieKala || key == kKardex)
            Frame5->setVisible(false);
    } else if (key == kTahvilBeAnbar) {
        // Frame3 carries the choice between sale and warehouse to warehouse that becomes the
        // transaction kind in procedureCall().
        show({lblTarafeSanadID, dcbTarafeSanadID, lblEDAnbarID, dcbEDAnbarID, lblEDNoeAnbarID, dcbEDNoeAnbarID, Frame3}, true);
    } else if (key == kMoghaEnteAnbars) {
        setWindowTitle(report_text::TransferCaption);
        lblAnbarID->setText(report_text::SenderCaption);
        // The reconciliation only prints: the grid box goes, cleared, with the grid it showed.
        if (chkReportOutpot->isChecked()) {
            chkReportOutpot->setChecked(false);
            chkReportOutpot_Click();
        }
        chkReportOutpot->setVisible(false);
        frame1->setVisible(true);
        Frame2->setVisible(true);
    }
}

void frmReport::loadOwnLists()
{
    // Called without a click, so that the window height and the print button match the check box
    // from the start.
    chkReportOutpot_Click();
    // Which of the two views exists depends on the frame variant, so each is tested; both lead to
    // the same handler.
    if (dataView())
        connect(dataView().get(), &core::CXDataView::GetGridProperties, this, &frmReport::applyGridProperties);
    if (visibleGrid())
        connect(visibleGrid().get(), &core::CXViewer::GetGridProperties, this, &frmReport::applyGridProperties);

    const bool riali = design_.riali;
    bindCombo(dcbEDAnbarID, Source::Report, QStringLiteral("SELECT AnbarSN,Dsc From aAnbar Order BY AnbarCode"),
              QStringLiteral("AnbarSN"), QStringLiteral("Dsc"), {QStringLiteral("AnbarCode")});
    bindCombo(dcbEDNoeAnbarID, Source::Report, QStringLiteral("aNoeAnbar"), QStringLiteral("NoeAnbarSN"), QStringLiteral("Dsc"),
              {QStringLiteral("NoeAnbarCode")});
    // The key of the item combos is KalaSN, whereas the procedures take the item code, so
    // GetKalaCode() has to look the code up later.
    for (controls::DataCombo* c : {dcbAzKalaID, dcbTaKalaID})
        bindCombo(c, Source::Report, riali ? kItemRowSourceNumeric : kItemRowSource, QStringLiteral("KalaSN"),
                  QStringLiteral("KalaDsc"), {QStringLiteral("KalaCode"), 3, 3});
    // The riali design offers only the parties with isprojeh = 1.
    if (riali)
        bindCombo(dcbTarafeSanadID, Source::Report, QStringLiteral("Select * from aTarafeSanad where isprojeh = 1"),
                  QStringLiteral("TarafeSanadSN"), QStringLiteral("Dsc"), {QStringLiteral("TarafeSanadCode")});
    else
        bindCombo(dcbTarafeSanadID, Source::Report, QStringLiteral("Select * from aTarafesanad"), QStringLiteral("TarafesanadSN"),
                  QStringLiteral("Dsc"), {QStringLiteral("TarafeSanadCode"), 3, 3});

    // Starts on the warehouse held in the shared state; the list is already filled by the time
    // this step runs.
    dcbAnbarID->setBoundText(core::shared().gAnbarSN.toString());
    // The warehouse type of the last run that got through, stored by cmdReport_Click() under the
    // same three names.
    dcbNoeAnbarID->setBoundText(controls::getSetting(report_setting::App, report_setting::Section, report_setting::Key, QString()));
    core::ArrangeFormRightToLeft(picFilter);
}

// The grid box is cut off rather than hidden. With its top at 308 and a height of 249 the window
// is 308 + 249 + 28 = 585 pixels high when the box is checked. When it is not, the height is 308 +
// 24 = 332, as 370 / 15 is an integer division. Printing the grid is offered only along with the
// grid.
void frmReport::chkReportOutpot_Click()
{
    const int top = picGrid->y(), height = picGrid->height();
    if (chkReportOutpot->isChecked()) {
        setFixedHeight(top + height + 420 / kTwipsPerPixel);
        cmdPrint->setVisible(true);
    } else {
        setFixedHeight(top + (420 - 50) / kTwipsPerPixel);
        cmdPrint->setVisible(false);
    }
}

void frmReport::dcbTaKalaID_GotFocus()
{
    // Only the from-item's listed entry is copied: typed text stays in its own box.
    if (dcbTaKalaID->Text().isEmpty())
        core::CopyRangeEntry(dcbAzKalaID, dcbTaKalaID);
}

void frmReport::cmdPrint_Click()
{
    // Before the first result there may be no grid, and the click then does nothing.
    if (grid::FlexGrid* g = resultGrid())
        g->PrintGrid(QString(), true);
}

// Asks the data view first and the viewer second, and calls FlexGrid() only on a view that holds
// its component. A null result is an ordinary answer, so callers have to test it.
grid::FlexGrid* frmReport::resultGrid() const
{
    if (dataView() && dataView()->holdsComponent())
        return dataView()->FlexGrid();
    if (visibleGrid() && visibleGrid()->holdsComponent())
        return visibleGrid()->FlexGrid();
    return nullptr;
}

// The combo's key is KalaSN, so the code comes from the combo's current record, which the report
// connection is asked for. If there is no such record, resolveTypedCode() tries to find an entry
// for the typed text, and the method calls itself to read the record now selected. The result is
// nullopt when neither way finds an entry.
std::optional<QVariant> frmReport::GetKalaCode(controls::DataCombo* combo) const
{
    const QVariant record = core::shared().gReportConn->call(QStringLiteral("ComponentCurrentRecord"),
                                                             {QVariant::fromValue<QObject*>(combo)});
    if (record.canConvert<db::Recordset>()) {
        const db::Recordset rs = record.value<db::Recordset>();
        // At the end of the rows there is no record to read, so the typed text gets its turn.
        if (!rs.isEOF())
            return rs.value(u"kalaCode");
    }
    // A code typed by hand: the entry with that code, or no value at all.
    if (combo->resolveTypedCode())
        return GetKalaCode(combo);
    return std::nullopt;
}

// Gathers all the gaps into one text, a line for each, so that the user sees them together. An
// empty result means the run may go on.
QString frmReport::missingFilters() const
{
    const QString& key = reportName_;
    const QString crlf = QStringLiteral("\r\n");
    QString msg;
    if (fromDateValue().trimmed().isEmpty())
        msg += report_text::NoFromDate + crlf;
    if (toDateValue().trimmed().isEmpty())
        msg += report_text::NoToDate + crlf;
    if (trimmed(dcbAnbarID).isEmpty())
        msg += report_text::NoWarehouse + crlf;
    // The reconciliation needs a receiving warehouse, and a last item once a first one is chosen;
    // its warehouse type is optional. The other keys need the type and may leave the item range
    // open.
    if (key == kMoghaEnteAnbars) {
        if (trimmed(dcbEDAnbarID).isEmpty())
            msg += report_text::NoReceiver + crlf;
        if (!trimmed(dcbAzKalaID).isEmpty() && trimmed(dcbTaKalaID).isEmpty())
            msg += report_text::NoLastItem + crlf;
    } else if (trimmed(dcbNoeAnbarID).isEmpty()) {
        msg += report_text::NoWarehouseType + crlf;
    }
    // One of the two is enough here, either the receiving warehouse or the receiving party.
    if (key == kTahvilBeAnbar && trimmed(dcbEDAnbarID).isEmpty() && trimmed(dcbTarafeSanadID).isEmpty())
        msg += report_text::NoReceiverOrParty + crlf;
    return msg;
}

// The key that listedKey() returns is not used; the call is there for its refusal, and the label
// text tells the user which box is meant.
void frmReport::checkListed()
{
    struct Named {
        controls::DataCombo* combo;
        QLabel* label;
    };
    // Only combos shown for the current key are tested, so a text left in a hidden one cannot
    // block the run. isVisibleTo() asks about the combo relative to picFilter and does not depend
    // on the window being on screen, as isVisible() would.
    const Named combos[] = {{dcbAnbarID, lblAnbarID},     {dcbNoeAnbarID, lblNoeAnbarID}, {dcbEDAnbarID, lblEDAnbarID},
                            {dcbEDNoeAnbarID, lblEDNoeAnbarID}, {dcbAzKalaID, lblAzKalaID}, {dcbTaKalaID, lblTaKalaID},
                            {dcbTarafeSanadID, lblTarafeSanadID}};
    // Typed text that names no entry would otherwise become the value: a warehouse outside
    // the user's rights, or an item range opened at that end.
    for (const Named& n : combos)
        if (n.combo->isVisibleTo(picFilter))
            core::listedKey(n.combo, n.label->text().trimmed());
}

// Picks the procedure for the key and builds its arguments. They go by position: each branch
// starts from the common five and appends its own in the order its procedure expects, so neither
// list may be reordered.
frmReport::Call frmReport::procedureCall() const
{
    const QString& key = reportName_;
    // The form asks whether correction documents are to be left out, so yes leads to the
    // procedures with NoEslahi in their names.
    const bool yes = optYes->isChecked();
    // 4 asks for final documents only, 1 for provisional and final ones.
    const qint16 status = optVaziat1->isChecked() ? 4 : 1;
    // 1 is the summary and 2 the detailed form; printResult() chooses its layout by the same
    // numbers.
    const qint16 kind = optNoeRep1->isChecked() ? 1 : 2;
    // 116 is a sale and 105 a transfer between warehouses; the value stays 0 when neither button
    // exists or is checked.
    qint16 transaction = 0;
    if (optNoeRep0 && optNoeRep0->isChecked())
        transaction = 116;
    else if (optNoeRep3 && optNoeRep3->isChecked())
        transaction = 105;

    // An item whose code is not digits cannot bound the item range: refused naming its box.
    auto itemCode = [this](controls::DataCombo* c, QLabel* label) -> QVariant {
        // There are three outcomes: an empty combo gives missing, an entry gives its code, and a
        // text that leads to no entry gives null. Only a code that was found goes through the
        // digits check.
        if (trimmed(c).isEmpty())
            return com::missing();
        const std::optional<QVariant> code = GetKalaCode(c);
        if (code && !com::isNull(*code))
            core::numericCode(code->toString(), label->text().trimmed(), c);
        return code ? *code : com::null();
    };
    // The values are evaluated from left to right, as the language guarantees for a braced list,
    // so a bad first item is reported before a bad last item.
    const QVariantList common = {fromDateValue().trimmed(), toDateValue().trimmed(), itemCode(dcbAzKalaID, lblAzKalaID),
                                 itemCode(dcbTaKalaID, lblTaKalaID), valueOrMissing(trimmed(dcbAnbarID))};
    const QVariant type = valueOrMissing(trimmed(dcbNoeAnbarID));
    const QVariant party = valueOrMissing(trimmed(dcbTarafeSanadID));

    Call call;
    if (key == kMoghaEnteAnbars) {
        call.procedure = yes ? QStringLiteral("spr_MoghaEnteAnbarsNoEslahi") : QStringLiteral("spr_MoghaEnteAnbars");
        call.args = common;
        call.args << valueOrMissing(trimmed(dcbEDAnbarID)) << com::int16(status) << com::int16(kind)
                  << valueOrNull(trimmed(dcbNoeAnbarID)) << valueOrNull(trimmed(dcbEDNoeAnbarID));
    } else if (key == kMojoodieKala || key == kMojoodiAVBSN || key == kKardex) {
        // The yes or no choice counts only for MojoodiAVBSN; the other two keys have one procedure
        // each.
        call.procedure = key == kMojoodieKala ? QStringLiteral("spr_MojoodieKala")
                         : key == kKardex     ? QStringLiteral("_spr_Cardex")
                         : yes                ? QStringLiteral("_spr_MojoodiAVBSNNoEslahi")
                                              : QStringLiteral("_spr_MojoodiAVBSN");
        call.args = common;
        call.args << type;
    } else if (key == kTahvilBeAnbar) {
        call.procedure = yes ? QStringLiteral("_spr_TahvilBeAnbarNoEslahi_3") : QStringLiteral("_spr_TahvilBeAnbar_3");
        call.args = common;
        call.args << type << valueOrMissing(trimmed(dcbEDAnbarID)) << valueOrMissing(trimmed(dcbEDNoeAnbarID))
                  << com::int16(transaction) << party;
    } else if (key == QLatin1String("2") || key == QLatin1String("3")) {
        call.procedure = key == QLatin1String("2") ? QStringLiteral("spr_TahvilBeVahedeKhas") : QStringLiteral("spr_TahvileKalayeKhasBeVahedha");
        call.args = common;
        call.args << type << party;
    } else if (key == QLatin1String("0") || key == QLatin1String("1")) {
        call.procedure = key == QLatin1String("0") ? QStringLiteral("spr_TahvilBeMarkazeKhas") : QStringLiteral("spr_TahvileKalayeKhasBeMarakez");
        call.args = common;
        // Keys "0" and "1" end with the value of dcbMarkazeArzeshID, where "2" and "3" end with
        // the party.
        call.args << type << valueOrMissing(trimmed(dcbMarkazeArzeshID));
    }
    return call;
}

// Each check that fails ends the click before the procedure is called. The count is refreshed on
// every way out, so that it matches the grid even when the run was refused.
void frmReport::cmdReport_Click()
{
    const QString& key = reportName_;
    if (!served(key) && !(design_.riali && key == QLatin1String("MojoodiAVBSNRiali"))) {
        core::SysMsgBox(key.isEmpty() ? report_text::NoKey : report_text::UnknownKey.arg(key), kRefusal, windowTitle());
        refreshCount();
        return;
    }
    // A date box holding text that is no date is named as such, not reported missing.
    if (!core::runGuarded(this, [this] {
            // An empty box passes at this point, because missingFilters() names it afterwards
            // together with the other gaps.
            checkedFromDate(core::Blank::Allowed);
            checkedToDate(core::Blank::Allowed);
        }, report_text::Failed)) {
        refreshCount();
        return;
    }
    const QString missing = missingFilters();
    if (!missing.isEmpty()) {
        core::SysMsgBox(missing, kStopRight);
        refreshCount();
        return;
    }
    core::runGuarded(this, [&] {
        checkListed();
        // Read before the run, so that the type saved afterwards is the one the run started with.
        const QString warehouseType = trimmed(dcbNoeAnbarID);
        {
            // The inner block ends the hourglass with the run itself. An exception from
            // runReport() skips the rest of the lambda, so the type is stored only after a run
            // that got through.
            core::Hourglass hourglass(this);
            runReport(warehouseType);
        }
        // A reconciliation without a warehouse type leaves the stored one as it was.
        if (!warehouseType.isEmpty())
            controls::saveSetting(report_setting::App, report_setting::Section, report_setting::Key, warehouseType);
    }, report_text::Failed);
    refreshCount();
}

void frmReport::runReport(const QString&)
{
    const QString& key = reportName_;
    const Call call = procedureCall();
    // The procedure's name travels as the first argument of SPRecordset, followed by the
    // procedure's own values.
    QVariantList args{call.procedure};
    args += call.args;
    const QVariant result = core::shared().gReportConn->call(QStringLiteral("SPRecordset"), args);
    db::Recordset rs = result.value<db::Recordset>();
    // These four keys have neither a print layout nor grid headings, so the result is closed
    // unread and the user is told.
    if (key == QLatin1String("0") || key == QLatin1String("1") || key == QLatin1String("2") || key == QLatin1String("3")) {
        rs.Close();
        core::SysMsgBox(report_text::NoLayout, kInformation, windowTitle());
        return;
    }
    const qint16 kind = optNoeRep1->isChecked() ? 1 : 2;
    // Anything but a checked sale button counts as 105 here, since the value only selects a title
    // in printResult(). procedureCall() keeps its own value, which can be 0.
    const qint16 transaction = optNoeRep0 && optNoeRep0->isChecked() ? 116 : 105;
    // The reconciliation is printed whatever the box says; for the other keys the box chooses
    // between paper and grid.
    if (key == kMoghaEnteAnbars || !chkReportOutpot->isChecked())
        printResult(key, rs, transaction, kind);
    else
        showInGrid(key, rs);
}

// Fills the layout's filter fields, gives it the rows and shows it. The layouts are shared objects
// that outlive a run, so every field that depends on the filters has to be written each time, or
// the text of an earlier run would stay.
void frmReport::printResult(const QString& key, const db::Recordset& rs, qint16 transactionKind, qint16 reportKind)
{
    auto period = [this](GeneralLayout& l) {
        l.ctl(u"txtFromDate").setText(fromDateText());
        l.ctl(u"txtToDate").setText(toDateText());
    };
    auto runShow = [&](GeneralLayout& l) {
        // The order is fixed: the recordset has to be in place before run(), and show() comes last
        // to present the finished report.
        l.dataControl().setRecordset(rs);
        l.run();
        l.show();
    };
    if (key == kMoghaEnteAnbars) {
        // The two layouts are sibling classes, so each is cast to the common base to give the
        // conditional expression one type.
        GeneralLayout& l = reportKind == 1 ? static_cast<GeneralLayout&>(engine::Report::shared<arMoghaEnteAnbKol>())
                                           : static_cast<GeneralLayout&>(engine::Report::shared<arMoghaEnteAnbTaf>());
        for (const char16_t* f : {u"txtFromDate", u"txtToDate"})
            l.ctl(f).format(QStringLiteral("##/##/##"));
        period(l);
        l.ctl(u"fldAnbarDsc").setText(dcbAnbarID->Text());
        // Each run sets the type: none chosen leaves the field empty and its label hidden.
        const QString type = dcbNoeAnbarID->Text();
        l.ctl(u"LblNoeAnbar").visible = !type.isEmpty();
        l.ctl(u"FldNoeAnbar").setText(type);
        runShow(l);
        return;
    }
    GeneralLayout* layout = nullptr;
    if (key == kMojoodieKala)
        layout = &engine::Report::shared<arMojoodi>();
    else if (key == kMojoodiAVBSN)
        layout = &engine::Report::shared<arMojoodiAVBSN>();
    else if (key == kKardex)
        layout = &engine::Report::shared<arKardex>();
    else if (key == kTahvilBeAnbar)
        layout = &engine::Report::shared<arAnbarBeAnbar>();
    if (!layout)
        return;
    period(*layout);
    layout->ctl(u"txtAnbar").setText(dcbAnbarID->Text());
    layout->ctl(u"txtNoeAnbar").setText(dcbNoeAnbarID->Text());
    // Only this layout has a transaction field: 116 prints the sales title, any other kind the
    // transfer title.
    if (key == kTahvilBeAnbar)
        layout->ctl(u"txtTarakonesh").setText(transactionKind == 116 ? anbar_be_anbar_text::SalesName
                                                                     : anbar_be_anbar_text::TransferName);
    runShow(*layout);
}

QString frmReport::gridHeadings(const QString& headerText, bool fixedFirstColumn)
{
    QString text = headerText;
    // The texts open with a blank segment for a fixed first column; a grid without one would
    // put every heading over the column after its own.
    if (!fixedFirstColumn) {
        // Only a blank first segment is cut off; a text that opens with a real heading is kept
        // whole.
        const qsizetype bar = text.indexOf(u'|');
        if (bar >= 0 && text.left(bar).trimmed().isEmpty())
            text = text.mid(bar + 1);
    }
    // With a fixed first column " | a | b" keeps its three segments. Without one it becomes " a |
    // b" first, so that a stands over column 0. Then the bars turn into tabs.
    text.replace(u'|', u'\t');
    return text;
}

void frmReport::showInGrid(const QString& key, const db::Recordset& rs)
{
    // A copy that can be changed, since rs is const and has to be closed below.
    db::Recordset data = rs;
    if (dataView())
        dataView()->setDataSource(data);
    else if (visibleGrid())
        visibleGrid()->setDataSource(data);
    // From here on the grid shows the rows whatever else fails.
    try {
        // Closed only after the view has been given the rows. From here on only headings and
        // widths are at stake, so any exception is swallowed below and a report whose rows are
        // already on show is not announced as failed.
        data.Close();
        QString header;
        if (key == kMojoodieKala)
            header = report_text::HeaderText1;
        else if (key == kMojoodiAVBSN)
            header = report_text::HeaderText2;
        else if (key == kKardex)
            header = report_text::HeaderText3;
        // TahvilBeAnbar has no heading text of its own, so its header stays empty and this step is
        // skipped.
        if (grid::FlexGrid* g = resultGrid(); g && !header.isEmpty()) {
            g->setFormatString(gridHeadings(header, g->FixedCols() > 0));
            applyGridProperties(); // the widths again, now with the headings
        }
    } catch (...) {
    }
}

// Runs when either view raises GetGridProperties and once more from showInGrid(). The font is set
// before the columns are sized, because the widths depend on it.
void frmReport::applyGridProperties()
{
    grid::FlexGrid* g = resultGrid();
    if (!g)
        return;
    g->setFontName(QStringLiteral("Koodak"));
    g->setFontBold(true);
    g->setFontSize(11);
    g->setAutoSizeMode(grid::AutoSizeColWidth);
    // AutoSize() takes the first and the last column; without columns the last would be -1.
    if (g->Cols() > 0)
        g->AutoSize(0, g->Cols() - 1);
}

void frmReport::refreshCount()
{
    grid::FlexGrid* g = resultGrid();
    // Heading rows are not counted: 13 rows with 1 fixed row show as 12. Without a grid the count
    // is 0.
    lblRecCount->setText(g ? QString::number(g->Rows() - g->FixedRows()) : QStringLiteral("0"));
    // repaint() draws the label at once, where update() would wait for the event loop.
    lblRecCount->repaint();
}

namespace {

const bool registered = [] {
    core::ReportDialog d = core::sharedDialogEntry<frmReport>();
    // The key reaches only a dialog that is already loaded; if there is none, the call has no
    // effect.
    d.setReportName = [](const QString& key) {
        if (frmReport* f = core::SharedDialog<frmReport>::loaded())
            f->setReportName(key);
    };
    core::registerDialog(QStringLiteral("frmReport"), d);
    return true;
}();

} // namespace

} // namespace zt::ledger
