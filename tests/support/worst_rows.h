#pragma once
// The worst data a layout must print whole: names as long as their columns allow, figures as
// large as their columns hold, a company name of 60 characters in the title. Rows are made for
// a layout from the columns its controls bind, so a layout test names only what differs from
// the rule (codes, dates, a column of another width).

#include "core/conventions.h"
#include "core/shared_state.h"
#include "tests/support/fit_check.h"
#include "tests/support/host/report_host.h"
#include "platform/com/currency.h"
#include "platform/engine/data_source.h"
#include "platform/engine/report.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace zt::test {

// A Persian name of exactly `length` characters, in words a clerk writes (Arabic kaf and yeh,
// a compound joined by a zero-width non-joiner); `seed` picks where the words start, so two
// names of one length differ.
inline QString worstName(int length, int seed = 0)
{
    static const QStringList words = {
        QStringLiteral("كالاي"),   QStringLiteral("معيوب"),   QStringLiteral("و"),      QStringLiteral("برگشتي"),
        QStringLiteral("انبار"),   QStringLiteral("مركزي"),   QStringLiteral("قطعات"),  QStringLiteral("يدكي"),
        QStringLiteral("ماشين\u200cآلات"), QStringLiteral("سنگين"), QStringLiteral("كارخانه"), QStringLiteral("شماره"),
        QStringLiteral("فروشگاه"), QStringLiteral("شهرستان"), QStringLiteral("بسته"),   QStringLiteral("بندي")};
    QString s;
    for (int i = seed; s.size() < length; ++i) {
        if (!s.isEmpty())
            s += u' ';
        s += words[i % words.size()];
    }
    s.truncate(length);
    if (s.endsWith(u' '))
        s[s.size() - 1] = QChar(0x0647); // a name never ends in a blank
    return s;
}

// The largest quantity a quantity column holds (numeric(18,3) as the reports show it) and the
// largest rial value (15 digits).
inline QVariant maxQuantity() { return QVariant::fromValue(*com::Currency::parse(QStringLiteral("9999999.999"))); }
inline QVariant maxRial() { return QVariant(qlonglong(999999999999999LL)); }
inline QVariant maxCode(int digits = 20) { return QVariant(QString(digits, u'9')); }

// The codes, numbers and dates most layouts bind, at their largest: item codes of 20 digits,
// document numbers of 10, a solar date; `more` adds columns or gives another value.
inline std::map<QString, QVariant> worstColumns(std::map<QString, QVariant> more = {})
{
    for (const QString& c : {QStringLiteral("KalaCode"), QStringLiteral("Kala_Code"), QStringLiteral("كد كالا")})
        more.try_emplace(c, maxCode());
    for (const QString& c : {QStringLiteral("Shomareh"), QStringLiteral("Shomareh1"), QStringLiteral("Shomareh2"), QStringLiteral("شماره")})
        more.try_emplace(c, maxCode(10));
    for (const QString& c : {QStringLiteral("SanadDate"), QStringLiteral("Date"), QStringLiteral("Date2"), QStringLiteral("MoaserDate")})
        more.try_emplace(c, QStringLiteral("031229"));
    return more;
}

// `count` chosen names of 100 characters each, as a dialog lists them in a header ("a , b").
inline QString worstNameList(int count = 12)
{
    QStringList all;
    for (int i = 0; i < count; ++i)
        all << worstName(100, i);
    return core::KeyListText(all);
}

// What a dialog writes into a layout's page and report headers, at its longest: every unbound
// right-to-left field there (the chosen warehouses, types, periods) holds a name of 100 characters.
inline void fillHeaderFields(engine::Report& l)
{
    for (engine::Section* s : l.sections()) {
        if (s->kind != engine::SectionKind::PageHeader && s->kind != engine::SectionKind::ReportHeader)
            continue;
        for (const auto& c : s->controls)
            if (c->kind == engine::ControlKind::Field && c->dataField.isEmpty() && c->rightToLeft && c->text.isEmpty())
                c->setText(worstName(100, 7));
    }
}

// A company name of 60 characters as the report title, for the life of the object.
class WorstTitle {
public:
    WorstTitle() : saved_(core::shared().gReportTitle) { core::shared().gReportTitle = worstName(60, 3); }
    ~WorstTitle() { core::shared().gReportTitle = saved_; }
    WorstTitle(const WorstTitle&) = delete;
    WorstTitle& operator=(const WorstTitle&) = delete;

private:
    QString saved_;
};

// Rows for `layout`: every column a control or a group of the layout binds, with the value
// given in `values` (matched as written), else a name of `nameLength` characters for a right-to-
// left field and the largest quantity for a left-to-right one. `rows` rows, each name differing
// a little, the group keys alike (one group).
inline std::shared_ptr<engine::RowTable> worstRows(const engine::Report& layout, const std::map<QString, QVariant>& values,
                                                    int rows = 60, int nameLength = 100)
{
    QStringList columns;
    std::vector<bool> isName;
    std::vector<bool> isKey;
    auto add = [&](const QString& column, bool name, bool key) {
        if (column.isEmpty())
            return;
        for (int i = 0; i < columns.size(); ++i)
            if (columns[i].compare(column, Qt::CaseInsensitive) == 0) {
                isKey[size_t(i)] = isKey[size_t(i)] || key;
                return;
            }
        columns << column;
        isName.push_back(name);
        isKey.push_back(key);
    };
    for (const engine::Section* s : layout.sections()) {
        add(s->groupColumn, true, true);
        for (const auto& c : s->controls)
            if (c->kind == engine::ControlKind::Field)
                add(c->dataField, c->rightToLeft, false);
    }
    for (const auto& [column, value] : values)
        add(column, false, false);
    std::vector<QVariantList> table;
    // The value given for a column, its name matched as the engine binds (ASCII letters without
    // regard to case).
    std::vector<const QVariant*> given(size_t(columns.size()), nullptr);
    for (int i = 0; i < columns.size(); ++i)
        for (const auto& [column, value] : values)
            if (column.compare(columns[i], Qt::CaseInsensitive) == 0)
                given[size_t(i)] = &value;
    for (int r = 0; r < rows; ++r) {
        QVariantList row;
        for (int i = 0; i < columns.size(); ++i) {
            if (given[size_t(i)])
                row << *given[size_t(i)];
            else if (isKey[size_t(i)])
                row << QVariant(worstName(nameLength, 1));
            else if (isName[size_t(i)])
                row << QVariant(worstName(nameLength, r + i));
            else
                row << maxQuantity();
        }
        table.push_back(row);
    }
    return std::make_shared<engine::RowTable>(columns, std::move(table));
}

// Runs a fresh, loaded `T` (on the sample host) on the worst rows (after `prepare`, which sets what a dialog would
// set), saves its first and last pages as build/screenshots/worst-<name>-first.png and -last.png and answers what
// the page check finds.
template <class T>
FitReport worstCaseFit(const QString& name, const std::map<QString, QVariant>& values, const std::vector<FitException>& exceptions = {},
                       const std::function<void(T&)>& prepare = {}, int rows = 60, int nameLength = 100)
{
    Host::instance(); // the system object and the report connection, as a host has them
    WorstTitle title;
    T layout;
    layout.load();
    if (prepare)
        prepare(layout);
    layout.dataControl().setDataSource(worstRows(layout, values, rows, nameLength));
    layout.run();
    const int last = int(layout.pages().pages.size()) - 1;
    saveScreenshot(layout.pages(), 0, QStringLiteral("worst-%1-first.png").arg(name));
    if (last > 0)
        saveScreenshot(layout.pages(), last, QStringLiteral("worst-%1-last.png").arg(name));
    return checkFit(layout.pages(), layout, name, exceptions);
}

} // namespace zt::test
