/*
 * Turns field texts, combo entries and list queries into the forms the reports expect, and holds a
 * few shared reactions of layouts and dialogs. The text functions work on values alone and build
 * on one another; the functions that take a layout look up its controls and write the result back
 * in place. Two range combos are linked through one copy step, which runs when the first loses the
 * focus and can also be called directly.
 */
#include "core/conventions.h"

#include "core/form_services.h"
#include "core/report_dialog.h"
#include "platform/com/error.h"
#include "platform/controls/data_combo.h"
#include "platform/controls/message_box.h"
#include "platform/engine/report.h"

#include <QLabel>
#include <QRegularExpression>

namespace zt::core {

namespace convention_text {
} // namespace convention_text

QString PersianDecimalText(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char('.'), QLatin1Char('/'));
    return out;
}

void PersianDecimalSeparator(engine::Report& rpt, const QStringList& fields)
{
    for (const QString& name : fields) {
        engine::Control& c = rpt.ctl(name);
        c.text = PersianDecimalText(c.text);
    }
}

QString ShapeNumberText(const QString& text, bool slash, bool groupSeparators)
{
    QString out = slash ? PersianDecimalText(text) : text;
    if (!groupSeparators)
        out.remove(QLatin1Char(','));
    return out;
}

void ShapeNumberFields(engine::Report& rpt, const QStringList& fields, bool slash, bool groupSeparators)
{
    for (const QString& name : fields) {
        engine::Control& c = rpt.ctl(name);
        c.text = ShapeNumberText(c.text, slash, groupSeparators);
    }
}

QString KeyListText(const QStringList& keys)
{
    QString text;
    for (const QString& k : keys)
        text += QStringLiteral(" , ") + k;
    return text.mid(2);
}

QString KeyListText(const QList<com::Currency>& keys)
{
    QStringList texts;
    texts.reserve(keys.size());
    for (const com::Currency& c : keys)
        texts << c.toString();
    return KeyListText(texts);
}

QString LeadingNumberText(const QString& bound)
{
    // Val's reading, kept as text so that a long code loses no digit: Val's blanks are skipped
    // before and inside the number ("1 2" is 12), any other character ends it.
    const QString t = com::latinDigits(bound);
    qsizetype i = 0;
    auto skipBlanks = [&] {
        while (i < t.size() && com::isValBlank(t[i]))
            ++i;
    };
    // Blanks are skipped before each digit and after the last, so i comes to rest on the first
    // character that is neither: for "1 2.5" out is "12" and i stands on the point.
    auto digitsInto = [&](QString& out) {
        for (skipBlanks(); i < t.size() && t[i] >= u'0' && t[i] <= u'9'; skipBlanks())
            out += t[i++];
    };
    skipBlanks();
    QString sign;
    // A plus is consumed but not kept; a minus waits until the number is known.
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        sign = t[i++] == u'-' ? QStringLiteral("-") : QString();
    QString whole, fraction;
    digitsInto(whole);
    if (i < t.size() && t[i] == u'.') {
        ++i;
        digitsInto(fraction);
    }
    // One digit has to remain, so "000" becomes "0" and not an empty text.
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    // A fraction of zeros vanishes altogether: "5.00" gives "5", with no point left over.
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    // ".5" becomes "0.5", and a text without a number becomes "0".
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    const QString number = whole + (fraction.isEmpty() ? QString() : QLatin1Char('.') + fraction);
    // Zero carries no sign: "-0.0" has lost its fraction by now and gives "0", while "-0.50" gives
    // "-0.5".
    return number == QLatin1String("0") ? number : sign + number;
}

void LinkRangeCombos(controls::DataCombo* from, controls::DataCombo* to, std::function<void()> refreshTo)
{
    if (!from || !to)
        return;
    // The to-combo is the connection's context object, so the link ends when either combo is
    // destroyed and the lambda does not run on a dead pointer.
    QObject::connect(from, &controls::DataCombo::lostFocus, to, [from, to, refreshTo] {
        // An entry already in the to-combo is the user's own and is not overwritten.
        if (from->Text().trimmed().isEmpty() || !to->Text().trimmed().isEmpty())
            return;
        CopyRangeEntry(from, to, refreshTo);
    });
}

bool CopyRangeEntry(const controls::DataCombo* from, controls::DataCombo* to, const std::function<void()>& refreshTo)
{
    if (!from || !to)
        return false;
    const int row = from->matchedRow();
    if (row < 0)
        return false;
    // Taken as a copy, because refreshTo may rebind lists before the value is used.
    const QString bound = from->entries().at(row).bound;
    // Reads the entries again at each call, since refreshTo may have replaced them between the two
    // checks.
    auto listed = [&] {
        for (const controls::DataCombo::Entry& e : to->entries())
            if (controls::sameKeyText(e.bound, bound))
                return true;
        return false;
    };
    // A to-list narrowed for an earlier choice of groups is first bound again as it stands now.
    if (!listed() && refreshTo)
        refreshTo();
    if (!listed())
        return false;
    to->setBoundText(bound);
    // The combo's own state after the assignment decides the result, not the search above.
    return to->MatchedWithList();
}

QString GroupRowCounter::next()
{
    ++value_;
    return QString::number(value_);
}

bool CloseWhenEmpty(engine::Report& rpt)
{
    if (rpt.dataControl().recordCount() > 0)
        return false;
    // The platform's plain message box: its OK button and the default title.
    controls::messageBox(frame_text::NoReport, controls::vbOKOnly);
    rpt.unload();
    return true;
}

void PageByPlatform(engine::PageSettings& page, int standardPaper)
{
    if (GetOSPlatform() == 1) {
        page.paperSize = PlatformPaperCode;
        page.paperWidth = PlatformPaperWidth;
        page.paperHeight = PlatformPaperHeight;
    } else {
        // Only the paper code changes here; width and height keep what the page already held.
        page.paperSize = standardPaper;
    }
}

void PageByPlatform(engine::Report& rpt, int standardPaper) { PageByPlatform(rpt.page(), standardPaper); }

QString TolerantListOrder(const QString& listSql)
{
    // The match is tied to the end of the query and the column to a plain, possibly dotted name,
    // because that name is pasted into new SQL. A DESC or a second sort key after the conversion
    // therefore gives no match.
    static const QRegularExpression order(
        QStringLiteral("ORDER\\s+BY\\s+Convert\\s*\\(\\s*(?:bigint|int|decimal|numeric)\\s*,\\s*([A-Za-z_][A-Za-z0-9_.]*)\\s*\\)\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = order.match(listSql);
    if (!m.hasMatch())
        return {};
    const QString column = m.captured(1);
    // Shorter texts come first, then equal lengths by their characters, so "9" stands before "10"
    // as it would by number. A closing semicolon is dropped with the old clause.
    return listSql.left(m.capturedStart(0)) + QStringLiteral("ORDER BY Len(LTrim(RTrim(%1))), LTrim(RTrim(%1))").arg(column);
}

QString VersionLabelText() { return frame_text::VersionCaption + GetAppVersion(); }

void SetVersionLabel(QLabel* label)
{
    if (label)
        label->setText(VersionLabelText());
}

} // namespace zt::core
