/*
 * Lets a test watch a layout while it prints and drive the host as a user would. The recorder
 * wraps the BeforePrint handlers of a layout's sections and copies field texts into rows, which
 * the tests read after the run. The other functions go through the one shared Host: they set the
 * user, open a report by key, or click a button and pick the resulting procedure calls out of the
 * host's call list. As that state is shared, what one test sets there is still set for the next.
 */
#include "tests/ledger/ledger_support.h"

#include "platform/com/variant.h"
#include "tests/documents/support.h"
#include "tests/support/testdb.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace zt::test {

PrintRecorder::PrintRecorder(engine::Report& layout, const QStringList& detailFields, const QStringList& footerFields)
{
    // The installed handler holds this recorder's address and is not taken off again. The recorder
    // must therefore outlive each later run of the layout, and must not be copied or moved in
    // between.
    auto hook = [this, &layout](const QString& section, const QStringList& fields) {
        engine::Section& s = layout.sectionNamed(section);
        // The layout's own handler is kept and runs first, because it may still set the texts and
        // colours that are read after it.
        auto before = s.onBeforePrint;
        s.onBeforePrint = [this, &layout, section, fields, before] {
            if (before)
                before();
            PrintedRow r;
            r.section = section;
            for (const QString& f : fields)
                r.texts.insert(f, layout.ctl(f).text);
            // An empty field list has no front(). Such a row is still recorded, with no texts and
            // colour 0, so the rows can be counted.
            if (!fields.isEmpty())
                r.colour = layout.ctl(fields.front()).foreColor;
            rows.push_back(r);
        };
    };
    hook(QStringLiteral("Detail"), detailFields);
    if (!footerFields.isEmpty())
        hook(QStringLiteral("GroupFooter1"), footerFields);
}

std::vector<PrintedRow> PrintRecorder::detail() const
{
    std::vector<PrintedRow> out;
    for (const PrintedRow& r : rows)
        if (r.section == QLatin1String("Detail"))
            out.push_back(r);
    return out;
}

std::vector<PrintedRow> PrintRecorder::footers() const
{
    std::vector<PrintedRow> out;
    // Whatever is not "Detail" counts as a footer, which holds only while the constructor hooks no
    // third section.
    for (const PrintedRow& r : rows)
        if (r.section != QLatin1String("Detail"))
            out.push_back(r);
    return out;
}

// kardexRow fills these 23 columns by position, so a column added or moved here needs the same
// change there.
const QStringList kKardexColumns = {
    "anbarsn", "anbar", "noeanbarsn", "noeanbar", "anbarnoeanbar", "kalasn", "kalacode", "kala", "goroohekalacode",
    "GKala", "vahed", "moaserdate", "shomareh", "tarafesanad", "Taraf", "Tarakonesh", "Tartib", "MojoodiBefore",
    "varede", "sadere", "Vaziyat", "tozih", "Shomareh1"};

QVariantList kardexRow(const QString& anbarnoeanbar, const QString& kalaCode, double before, const QVariant& date,
                       const QVariant& varede, const QVariant& sadere, const QVariant& vaziyat)
{
    return {1.101, QStringLiteral("انبار مركزي"), 1.101, QStringLiteral("مواد اوليه"), anbarnoeanbar, 10.101, kalaCode,
            QStringLiteral("پيچ فولادي 12"), 1, QStringLiteral("اتصالات"), QStringLiteral("عدد"), date, 1001, com::null(),
            QStringLiteral("شركت نمونه"), QStringLiteral("رسيد خريد داخلي"), 2, before, varede, sadere, vaziyat, com::null(), 7};
}

void SetLedgerUser(qint32 user)
{
    Host::instance().reportManager->call(QStringLiteral("SetUserID"),
                                         {user, true, QStringLiteral("1"), test::sampleCompanyName(), QString()});
}

void GetReportByKey(const QString& key)
{
    Host::instance().reportManager->call(QStringLiteral("GetReport"), {com::currency(com::Currency()), key, QString()});
}

void SetAnchorYear(QLineEdit* from, QLineEdit* to)
{
    const QString anchor = qEnvironmentVariable("ZT_PGANCHOR"); // yyyymmdd
    from->setText(anchor.mid(2, 2) + QStringLiteral("/01/01"));
    // An anchor of 14030315 gives 03/01/01 in from and 03/03/15 in to.
    to->setText(anchor.mid(2, 2) + u'/' + anchor.mid(4, 2) + u'/' + anchor.mid(6, 2));
}

std::vector<QVariantList> ClickAndRecord(QAbstractButton* button, const QString& procedure)
{
    // The list is shared by the whole program, so without this clearing the calls of earlier
    // clicks would be returned too. click() runs directly connected slots before it returns, and
    // does nothing on a disabled button, which gives an empty result.
    Host::instance().calls->clear();
    button->click();
    std::vector<QVariantList> out;
    for (const ProcedureCall& c : *Host::instance().calls)
        if (c.name.compare(procedure, Qt::CaseInsensitive) == 0)
            out.push_back(c.args);
    return out;
}

} // namespace zt::test
