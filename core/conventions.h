#pragma once
// Conventions that many dialogs and layouts of the report families share, each one function.
//
//   PersianDecimalText / PersianDecimalSeparator   "." -> "/" in a formatted number (12.5 prints
//        as 12/5), on the fields' shown text just before their section prints (BeforePrint),
//        after FormatNumberField formatted them (Format):
//            void BeforePrint_Detail() { PersianDecimalSeparator(*this, {"txtMeghdar", "txtMande"}); }
//   ShapeNumberText / ShapeNumberFields   the stock summaries' two options on the same text: the
//        slash when slash is true, the "," group separators removed when groupSeparators is false.
//   KeyListText   " , " before each key, the first two characters dropped: {"1.101", "2.101"}
//        gives " 1.101 , 2.101"; no key gives "".
//   LeadingNumberText   a combo's bound value as it enters a query "as a number": its leading
//        numeric part as plain number text, read as Val reads it (Val's blanks skipped, inside
//        the number too: "1 2" -> "12"), "0" when it has none ("0012ab" -> "12").
//   LinkRangeCombos   a from-combo left showing a listed entry gives that entry to its empty
//        to-combo, when the to-list holds it - after refreshTo (the to-combo's own binding for
//        the choices as they are now) when it did not. Nothing else is copied: a to-combo
//        never shows an item it would not send. CopyRangeEntry is the copy itself.
//   GroupRowCounter   the per-group row number: next() in Detail_Format, reset() in
//        GroupFooter1_AfterPrint. It counts in 32 bits: a group of any size prints every row
//        (a 16-bit counter stopped the whole print at line 32768).
//   CloseWhenEmpty   in ReportHeader_Format: no row -> "گزارشي موجود نيست" in the plain message
//        box, and the layout closes (unloads at the end of its run); true then. show() that
//        runs the layout then leaves no preview; a caller that runs first shows only while
//        isLoaded().
//   PageByPlatform   GetOSPlatform() 1: paper 256 of 20400 x 15874 twips; otherwise the standard
//        paper code the layout names (8, A3, by default). Tests reach both branches with
//        ScopedOSPlatform (form_services.h).
//   TolerantListOrder   a list query ending in "ORDER BY Convert(bigint, col)" (int, decimal,
//        numeric) with the order of digits kept but no conversion: "ORDER BY
//        Len(LTrim(RTrim(col))), LTrim(RTrim(col))"; "" for any other text. A list whose
//        master data holds a code that is not digits fails the server's conversion (SQL
//        Server and PostgreSQL alike); the frame then loads it again in this order, so the
//        dialog opens and shows the odd code as it is.
//   VersionLabelText / SetVersionLabel   "نسخه گزارش :   " followed by GetAppVersion().

#include "platform/com/currency.h"
#include "platform/runtime/vb_runtime.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QLabel;

namespace zt::controls {
class DataCombo;
}
namespace zt::engine {
class Report;
struct PageSettings;
} // namespace zt::engine

namespace zt::core {

namespace convention_text {
} // namespace convention_text

QString PersianDecimalText(const QString& text);
// On the shown text of each named field of the layout; a name the layout lacks raises com::Error.
void PersianDecimalSeparator(engine::Report& rpt, const QStringList& fields);

QString ShapeNumberText(const QString& text, bool slash, bool groupSeparators);
void ShapeNumberFields(engine::Report& rpt, const QStringList& fields, bool slash, bool groupSeparators);

QString KeyListText(const QStringList& keys);
QString KeyListText(const QList<com::Currency>& keys); // each key as its plain decimal text

QString LeadingNumberText(const QString& bound);

void LinkRangeCombos(controls::DataCombo* from, controls::DataCombo* to, std::function<void()> refreshTo = {});
// True when the to-combo now shows the from-combo's entry.
bool CopyRangeEntry(const controls::DataCombo* from, controls::DataCombo* to, const std::function<void()>& refreshTo = {});

class GroupRowCounter {
public:
    // +1, then the number as plain decimal text.
    QString next();
    void reset() { value_ = 0; }
    qint32 value() const { return value_; }

private:
    qint32 value_ = 0;
};

bool CloseWhenEmpty(engine::Report& rpt);

inline constexpr int PlatformPaperCode = 256;
inline constexpr double PlatformPaperWidth = 20400;  // twips
inline constexpr double PlatformPaperHeight = 15874; // twips
inline constexpr int A3PaperCode = 8;
void PageByPlatform(engine::PageSettings& page, int standardPaper = A3PaperCode);
void PageByPlatform(engine::Report& rpt, int standardPaper = A3PaperCode);

QString TolerantListOrder(const QString& listSql);

QString VersionLabelText();
void SetVersionLabel(QLabel* label);

} // namespace zt::core
