/*
 * Prepares a report's preview, carries out its toolbar clicks and formats or places the text of
 * its controls. SetupReport adds tools by caption and ReportToolbarClick chooses the action by
 * comparing the same captions, so the caption is the only link between the two. An export creates
 * a filter from com::Registry by ProgID, asks for a path, then drives the filter by member name.
 * The connection, the access right, the title and the reporter name are read from shared() at the
 * moment of each call, so they have to be set before.
 */
#include "core/report_template.h"

#include "core/form_services.h"
#include "platform/com/error.h"
#include "platform/com/object.h"
#include "platform/com/variant.h"
#include "platform/runtime/vb_format.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/controls/file_dialog.h"
#include "platform/controls/message_box.h"
#include "platform/db/connection.h"
#include "platform/engine/export/exports.h"
#include "platform/engine/painter.h"
#include "platform/engine/preview.h"
#include "platform/engine/text_layout.h"
#include "platform/engine/value_text.h"

#include <QApplication>
#include <QDate>
#include <QTime>

#include <algorithm>
#include <cmath>

namespace zt::core {

namespace {

// ---------------------------------------------------------------- export filters

// One export filter: FileName, then Export(pages) writes the file.
class ReportExportFilter : public com::Object {
public:
    explicit ReportExportFilter(int kind) : kind_(kind) {}
    QString className() const override
    {
        switch (kind_) {
        case ExportPdf: return QStringLiteral("ARExportPDF");
        case ExportRtf: return QStringLiteral("ARExportRTF");
        case ExportExcel: return QStringLiteral("ARExportExcel");
        default: return QStringLiteral("ARExportText");
        }
    }

    // Checks the pages first and the file name second, so nothing is written unless both are
    // there.
    void exportPages(const QVariant& pages)
    {
        // Tested before value(), which would give a null pointer for a wrong type and so report
        // ObjectNotSet instead of TypeMismatch.
        if (pages.metaType() != QMetaType::fromType<std::shared_ptr<engine::Document>>())
            throw com::Error(com::Error::TypeMismatch, className(),
                             QStringLiteral("صفحات گزارش براي خروجي داده نشده است"));
        const auto doc = pages.value<std::shared_ptr<engine::Document>>();
        if (!doc)
            throw com::Error(com::Error::ObjectNotSet, className(),
                             QStringLiteral("صفحات گزارش براي خروجي داده نشده است"));
        if (fileName_.isEmpty())
            throw com::Error(com::Error::InvalidArgument, className(),
                             QStringLiteral("نام فايل خروجي داده نشده است"));
        switch (kind_) {
        case ExportPdf: engine::exportPdf(*doc, fileName_); break;
        case ExportRtf: engine::exportRtf(*doc, fileName_); break;
        case ExportExcel: engine::exportXls(*doc, fileName_); break;
        default: engine::exportText(*doc, fileName_); break;
        }
    }

protected:
    const QList<com::Member>& members() const override
    {
        if (members_.isEmpty()) {
            // The table is built once, on the first call. Its handlers hold a raw pointer to this
            // object, which is valid because the table lives inside the object; used from another
            // object, they would still act on this one.
            auto* self = const_cast<ReportExportFilter*>(this);
            using K = com::InvokeKind;
            members_ = {
                {QStringLiteral("FileName"), 1, int(K::PropertyGet) | int(K::PropertyPut),
                 [self](K kind, QVariantList& a) -> QVariant {
                     if (kind == K::PropertyGet)
                         return self->fileName_;
                     if (a.isEmpty())
                         throw com::Error(com::Error::BadParamCount, self->className(),
                                          QStringLiteral("نام فايل خروجي داده نشده است"));
                     // For a property write the new value is the last argument.
                     self->fileName_ = com::toText(a.last());
                     return {};
                 }},
                {QStringLiteral("Export"), 2, int(K::Method),
                 [self](K, QVariantList& a) -> QVariant {
                     if (a.isEmpty())
                         throw com::Error(com::Error::BadParamCount, self->className(),
                                          QStringLiteral("صفحات گزارش براي خروجي داده نشده است"));
                     self->exportPages(a.first());
                     return {};
                 }},
            };
        }
        return members_;
    }

private:
    int kind_;
    QString fileName_;
    mutable QList<com::Member> members_;
};

// The position in this table is the kind number: exportKindInfo indexes it directly and
// registerReportExportFilters passes the same index to the filter. The order therefore has to
// match the Export constants, or a ProgID would write another format.
const ExportKindInfo kKinds[] = {
    {kTextExportProgId, QStringLiteral("Text Format (*.txt)|*.txt"), QStringLiteral(".txt")},
    {kExcelExportProgId, QStringLiteral("Excel Format (*.xls)|*.xls"), QStringLiteral(".xls")},
    {kPdfExportProgId, QStringLiteral("Portable Document Format (*.pdf)|*.pdf"), QStringLiteral(".pdf")},
    {kRtfExportProgId, QStringLiteral("Rich Text Format (*.rtf)|*.rtf"), QStringLiteral(".rtf")},
};

// Has to stay below kKinds: globals of one source file are initialised from top to bottom, and the
// registration reads that table.
const bool kFiltersRegistered = [] {
    registerReportExportFilters();
    return true;
}();

// ---------------------------------------------------------------- internals

std::shared_ptr<db::Connection> reportDatabase()
{
    // Null until a report connection is defined; SetupReport then leaves the data control's
    // connection as it is.
    const com::ObjectPtr& conn = shared().gReportConn;
    return conn ? databaseOf(*conn, QStringLiteral("gReportConn")) : nullptr;
}

bool hasTool(engine::PreviewSettings& ps, const QString& caption)
{
    for (const engine::Tool& t : ps.tools)
        if (t.caption == caption)
            return true;
    return false;
}

// A failure of a toolbar action, shown to the user; the preview stays as it was.
void showFailure(const com::Error& e, QWidget* parent)
{
    const int flags = controls::vbCritical | controls::vbMsgBoxRight | controls::vbMsgBoxRtlReading;
    const QString title = QStringLiteral("گزارش");
    // The host's message box comes first. If it fails, its own error is dropped and the original
    // description goes to the plain box, so the user still sees it.
    if (shared().gSystem) {
        try {
            SysMsgBox(e.description(), flags, title);
            return;
        } catch (const com::Error&) {
            // the plain box below
        }
    }
    controls::messageBox(e.description(), flags, title, parent);
}

// The leading decimal number of a text ("." as decimal point); 0 when it has none.
double leadingNumber(const QVariant& v) { return com::Val(com::toText(v)); }

// False for NaN, which equals nothing, itself included.
bool isWhole(double x) { return std::trunc(x) == x; }

} // namespace

const ExportKindInfo* exportKindInfo(int kind)
{
    // An unknown kind gives nullptr, which makes ExportReport end without doing anything.
    // Otherwise the pointer leads into the static table and is not the caller's to delete.
    if (kind < 0 || kind > 3)
        return nullptr;
    return &kKinds[kind];
}

void registerReportExportFilters()
{
    // `kind` is captured by value, so each factory keeps its own number. Every create makes a new
    // filter, so a file name is not carried over from one export to the next.
    for (int kind = 0; kind <= 3; ++kind)
        com::Registry::registerClass(kKinds[kind].progId, [kind] { return std::make_shared<ReportExportFilter>(kind); });
}

QVariant pagesArgument(const engine::Report& rpt)
{
    // The variant has to hold exactly the shared_ptr type that exportPages tests for. It shares
    // ownership, so the pages live at least as long as the argument.
    return QVariant::fromValue(rpt.sharedPages());
}

// ---------------------------------------------------------------- set-up

void SetupReport(engine::Report& rpt)
{
    const SharedState& s = shared();
    engine::PreviewSettings& ps = rpt.preview();

    // 1. Window position.
    if (ps.mdiChild) {
        ps.left = 0;
        ps.top = 0;
    } else {
        ps.left = 15;
        ps.top = 60;
    }

    // 2. The data control on the report connection.
    if (auto db = reportDatabase())
        rpt.dataControl().setConnection(db.get());

    // 3. The template's tools.
    QStringList captions;
    // Saving, loading and exporting are offered only with report access; stopping and closing are
    // always there. Step 7 applies the same right to printing.
    if (s.gRepAccess)
        captions << kToolSave << kToolLoad << kToolPdf << kToolRtf << kToolExcel << kToolText;
    captions << kToolStop << kToolClose;
    // Captions already in the toolbar are skipped, so running the set-up again on the same report
    // does not double its tools.
    for (const QString& c : captions)
        if (!hasTool(ps, c))
            ps.addTool(c);

    // 4. Toolbar font.
    ps.toolbarFont.family = QStringLiteral("TAHOMA");
    ps.toolbarFont.pointSize = 8;
    ps.toolbarFont.bold = false;

    // 5. Toolbar and zoom.
    ps.toolbarVisible = true;
    ps.zoom = -1;

    // 6. Captions of the contents pane and the zoom tools.
    ps.localize(0, QStringLiteral("فهرست"));
    ps.localize(1, QStringLiteral("عرض صفحه"));
    ps.localize(2, QStringLiteral("كل صفحه"));

    // 7. The engine's own tools, each test on the caption as it then stands.
    for (int i = 0; i <= ps.toolCount() - 1; ++i) {
        // A reference, so the changes reach the toolbar itself. A renamed tool no longer matches
        // on a later run. Without access the print tool is hidden rather than removed, which
        // leaves the count and the indexes of this loop valid.
        engine::Tool& t = ps.tool(i);
        if (t.caption == QLatin1String("&Back"))
            t.caption = QStringLiteral("قبلي");
        if (t.caption == QLatin1String("F&orward"))
            t.caption = QStringLiteral("بعدي");
        if (t.caption == QLatin1String("&Print...")) {
            if (s.gRepAccess)
                t.caption = QStringLiteral("چاپ");
            else
                t.visible = false;
        }
    }

    // The set-up may run before a window exists; then there is nothing to redraw.
    if (engine::PreviewWindow* w = rpt.previewWindow())
        w->refresh();
}

// ---------------------------------------------------------------- toolbar

void ReportToolbarClick(engine::Report& rpt, const engine::Tool& tool)
{
    // A copy, because `tool` may belong to the preview that the action below changes or closes.
    const QString caption = tool.caption;
    // Handled first and left at once: after unload neither the report nor its window is touched
    // again. It also stands outside the try block, so a failure to unload goes to the caller and
    // not into a message.
    if (caption == kToolClose) {
        rpt.unload();
        return;
    }
    QWidget* parent = rpt.previewWindow();
    try {
        // A caption that matches none of these, such as that of an engine tool, falls through and
        // does nothing here.
        if (caption == kToolSave)
            SaveReportDocument(rpt);
        else if (caption == kToolLoad)
            LoadReportDocument(rpt);
        else if (caption == kToolPdf)
            ExportReportPdf(rpt);
        else if (caption == kToolRtf)
            ExportReportRtf(rpt);
        else if (caption == kToolExcel)
            ExportReportExcel(rpt);
        else if (caption == kToolText)
            ExportReportText(rpt);
        else if (caption == kToolStop)
            rpt.stop();
    } catch (const com::Error& e) {
        showFailure(e, parent);
    }
}

void SaveReportDocument(engine::Report& rpt)
{
    // An empty path means that no file was chosen, and the report is left alone.
    const QString path = GetReportFileName(kReportDocumentFilter, kReportDocumentExtension, false);
    if (!path.isEmpty())
        rpt.savePages(path);
}

void LoadReportDocument(engine::Report& rpt)
{
    const QString path = GetReportFileName(kReportDocumentFilter, kReportDocumentExtension, true);
    if (!path.isEmpty())
        rpt.loadPages(path);
}

void ExportReportPdf(engine::Report& rpt) { ExportReport(ExportPdf, rpt); }
void ExportReportRtf(engine::Report& rpt) { ExportReport(ExportRtf, rpt); }
void ExportReportExcel(engine::Report& rpt) { ExportReport(ExportExcel, rpt); }
void ExportReportText(engine::Report& rpt) { ExportReport(ExportText, rpt); }

// Works in two stages with different failure rules. Creating the filter and asking for the path
// end quietly on a com::Error; setting the name and writing let it through, and ReportToolbarClick
// shows it.
void ExportReport(int kind, engine::Report& rpt)
{
    const ExportKindInfo* info = exportKindInfo(kind);
    if (!info)
        return;
    com::ObjectPtr filter;
    QString path;
    try {
        // Created before the dialog opens, so the user is not asked for a file name when there is
        // no filter to write it.
        filter = com::Registry::create(info->progId);
        path = GetReportFileName(info->filter, info->extension, false);
    } catch (const com::Error&) {
        return; // no filter or no dialog: the export ends without a message
    }
    if (!filter || path.isEmpty())
        return;
    // Has to come before Export, which refuses to run with an empty file name.
    filter->put(QStringLiteral("FileName"), path);
    filter->call(QStringLiteral("Export"), {pagesArgument(rpt)});
    filter.reset();
}

QString GetReportFileName(const QString& filter, const QString& defaultExtension, bool isOpen)
{
    QWidget* viewer = ReportViewerForm(); // the dialog belongs to the hidden utility form
    Q_UNUSED(viewer);
    controls::FileDialogRequest request;
    request.open = isOpen;
    request.filter = filter;
    request.defaultExtension = defaultExtension;
    // The parent is the window active at this moment, or nullptr when the application has none.
    request.parent = QApplication::activeWindow();
    return controls::chooseFile(request);
}

// ---------------------------------------------------------------- number fields

void FormatNumberField(engine::Control& field, bool blnUseText, bool blnWholeOnly)
{
    using com::formatValue;
    const QString whole = QStringLiteral("#,#");
    // `source` is the value that gets formatted; `number` below serves only to choose the pattern.
    QVariant source = blnUseText ? QVariant(field.text) : field.dataValue;

    // Returns before the zero rule further down, so a value that "#,#" turns into nothing stays
    // blank here instead of becoming "0".
    if (blnWholeOnly) {
        field.text = formatValue(source, whole);
        return;
    }

    // A data value that is not a number counts as 0 here and so takes the whole-number pattern.
    const double number = blnUseText ? leadingNumber(source) : engine::numberOf(source).value_or(0.0);
    // For example 1234 takes "#,#" and shows "1,234", -0.25 takes "0.###" and shows "-0.25", and
    // 1234.5 takes "#,#.###" and shows "1,234.5".
    QString shown;
    if (isWhole(number))
        shown = formatValue(source, whole);
    else if (std::abs(number) < 1)
        // Below one in size; a negative number of one or more keeps its grouping like a
        // positive one ("-1,234.5", never "-1234.5").
        shown = formatValue(source, QStringLiteral("0.###"));
    else
        shown = formatValue(source, QStringLiteral("#,#.###"));
    field.text = shown;

    if (shown.isEmpty()) {
        // 0 whatever the field's own output format makes of it ("#,###" gives nothing,
        // "#,###.##" a bare point).
        field.dataValue = 0;
        field.text = QStringLiteral("0");
        return;
    }

    // Read back: a fraction rounded away leaves a bare point ("1,234.", "0.").
    QString digits = shown;
    digits.remove(QLatin1Char(','));
    if (digits.endsWith(QLatin1Char('.')))
        digits.chop(1);
    bool ok = false;
    const double back = digits.toDouble(&ok);
    // Text that does not read back as a number keeps what was shown, as does a number with a
    // fraction left, such as "1,234.5".
    if (ok && isWhole(back)) {
        // In text mode the second formatting starts from the text just written to the field, not
        // from the one it held on entry.
        if (blnUseText)
            source = QVariant(field.text);
        field.text = formatValue(source, whole);
    }
}

// ---------------------------------------------------------------- header furniture

void FillHeaderFurniture(engine::Report& rpt)
{
    const SharedState& s = shared();
    // Each of the four controls is optional; a layout without one simply goes without that item.
    if (engine::Control* c = rpt.findControl(u"lblDate"))
        c->setValue(ShamsiDateText(QDate::currentDate(), 2));
    if (engine::Control* c = rpt.findControl(u"lblTime"))
        c->setValue(QTime::currentTime().toString(QStringLiteral("HH:mm")));
    if (engine::Control* c = rpt.findControl(u"lblTitle")) {
        // The title has to be written before FitTitleBox, which measures the control's current
        // value.
        c->setValue(s.gReportTitle);
        FitTitleBox(rpt, *c);
    }
    if (engine::Control* c = rpt.findControl(u"lblReporter"))
        c->setValue(s.gReportUserName);
}

void ApplyFitRule(engine::Report& rpt)
{
    for (engine::Section* s : rpt.sections())
        for (const auto& c : s->controls) {
            // Pictures, lines, shapes and other kinds keep their design settings, and so do labels
            // that are not right-to-left.
            if (c->kind != engine::ControlKind::Field && c->kind != engine::ControlKind::Label)
                continue;
            if (c->rightToLeft) {
                // A name grows; a figure (a code, a quantity, a date) in the same field shrinks.
                c->canGrow = true;
                if (c->kind == engine::ControlKind::Field)
                    c->shrinkToFit = true;
            } else if (c->kind == engine::ControlKind::Field) {
                // A left-to-right field is held to one line: it neither wraps nor grows, so a text
                // that is too wide shrinks instead.
                c->wordWrap = false;
                c->canGrow = false;
                c->shrinkToFit = true;
            }
        }
}

// Widens or moves the title's box so that its text fits on one line between its neighbours. It
// measures the text, finds the free room, and changes nothing when the text already fits there.
void FitTitleBox(engine::Report& rpt, engine::Control& title)
{
    const QString text = title.value();
    if (text.isEmpty() || !title.section)
        return;
    // A little room on each side, so that the ink does not reach the box's edges.
    constexpr double pad = 60;
    const double need = std::ceil(engine::textExtent(title.font, text, 1e7, false, title.rightToLeft).width()) + 2 * pad;
    // The room on the title's line: up to the nearest visible text or picture on either side
    // (one that the design lays under the title's box counts on the side of its centre).
    const double centre = title.left + title.width / 2;
    // Starts as the full print width; each neighbour can only narrow it.
    double lo = 0, hi = rpt.effectivePrintWidth();
    for (const auto& c : title.section->controls) {
        if (c.get() == &title || !c->visible || c->kind == engine::ControlKind::Line || c->kind == engine::ControlKind::Shape)
            continue;
        // Only controls that overlap the title vertically count. Touching edges do not: for a
        // title from 100 to 400, a control starting at 400 is skipped.
        if (c->top >= title.top + title.height || c->top + c->height <= title.top)
            continue;
        if (c->left + c->width / 2 < centre)
            lo = std::max(lo, c->left + c->width);
        else
            hi = std::min(hi, c->left);
    }
    // With less than one pad of room the title stays as designed. Past this point the room is
    // positive, which the clamp below relies on.
    if (hi - lo < pad)
        return;
    // Where the text is drawn in the box as it stands.
    double inkLeft = title.left, inkRight = title.left + title.width;
    // For a box at 1000, 3000 wide, with a need of 2000, the text lies at 2000 to 4000 when
    // right-aligned, 1000 to 3000 when left-aligned and 1500 to 3500 when centred.
    const double ink = std::min(need, title.width);
    switch (title.alignment) {
    case engine::HAlign::Right: inkLeft = inkRight - ink; break;
    case engine::HAlign::Left: inkRight = inkLeft + ink; break;
    default: inkLeft = centre - ink / 2; inkRight = centre + ink / 2; break;
    }
    // The text is tested, not the box: a box may reach over a neighbour as long as its text does
    // not. Half a unit is allowed for rounding.
    if (need <= title.width && inkLeft >= lo - 0.5 && inkRight <= hi + 0.5)
        return;
    const double width = std::min(need, hi - lo);
    // The edge or centre that the text is aligned to stays in place while the width changes.
    double left = centre - width / 2;
    if (title.alignment == engine::HAlign::Right)
        left = title.left + title.width - width;
    else if (title.alignment == engine::HAlign::Left)
        left = title.left;
    // Pushes the box back into the room. With lo 2000, hi 9000 and width 5000, a left of 1500
    // becomes 2000. Since width is at most hi - lo, the upper bound does not fall below lo, as
    // std::clamp requires.
    title.left = std::clamp(left, lo, hi - width);
    title.width = width;
    // The room is too narrow for one line, so the box may grow downwards.
    if (need > width)
        title.canGrow = true;
}

void SetPageNumberField(engine::Report& rpt, const QString& field)
{
    // Writes the page the report stands at now, so it has to be called again for each page that
    // shows the number.
    rpt.ctl(field).setText(QString::number(rpt.pageNumber()));
}

void CenterReportTitle(engine::Report& rpt, const QStringList& controls)
{
    for (const QString& name : controls) {
        engine::Control& c = rpt.ctl(name);
        const float width = float(rpt.effectivePrintWidth());
        // Uses the control's width as it stands, so any change of width has to come first. With a
        // print width of 10000, a control 4000 wide goes to 3000; one 12000 wide goes to -1000 and
        // sticks out equally on both sides. Unlike FitTitleBox, neighbours are not considered.
        c.left = double((width - float(c.width)) / 2.0f);
    }
}

} // namespace zt::core
