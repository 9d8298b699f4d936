#include "tests/ledger/ledger_support.h"

#include "platform/com/variant.h"
#include "tests/documents/support.h"

namespace zt::test {

PrintRecorder::PrintRecorder(engine::Report& layout, const QStringList& detailFields, const QStringList& footerFields)
{
    auto hook = [this, &layout](const QString& section, const QStringList& fields) {
        engine::Section& s = layout.sectionNamed(section);
        auto before = s.onBeforePrint;
        s.onBeforePrint = [this, &layout, section, fields, before] {
            if (before)
                before();
            PrintedRow r;
            r.section = section;
            for (const QString& f : fields)
                r.texts.insert(f, layout.ctl(f).text);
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
    for (const PrintedRow& r : rows)
        if (r.section != QLatin1String("Detail"))
            out.push_back(r);
    return out;
}

void SetReportUser(qint32 user)
{
    Host::instance().reportManager->call(QStringLiteral("SetUserID"),
                                         {user, true, QStringLiteral("1"), QStringLiteral("شركت نمونه"), QString()});
}

void OpenReportKey(const QString& key)
{
    Host::instance().reportManager->call(QStringLiteral("GetReport"), {com::currency(com::Currency()), key, QString()});
}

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

} // namespace zt::test
