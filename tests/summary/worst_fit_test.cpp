// The stock summary layouts on the worst data their columns allow: names at their columns'
// widths, item codes of 20 digits, quantities of 9,999,999.999 and rial values of 15 digits,
// a company name of 60 characters; every page checked as a reader sees it.

#include "summary/riali_layouts.h"
#include "summary/rsarjam_dialog.h"
#include "summary/sarjam_layouts.h"
#include "tests/support/worst_rows.h"

#include <gtest/gtest.h>

using namespace zt;
using namespace zt::test;
using namespace zt::summary;

namespace {

const std::map<QString, QVariant> kQuantityColumns =
    worstColumns({{QStringLiteral("GorooheKalaCode"), maxCode(10)}, {QStringLiteral("vahed"), QVariant(worstName(50))}});

std::map<QString, QVariant> rialColumns()
{
    std::map<QString, QVariant> v = kQuantityColumns;
    for (const char* c : {"sumfinalRiali", "GheymateVaredeh", "GheymateSadereh", "Bed", "Bes"})
        v[QString::fromLatin1(c)] = maxRial();
    v[QStringLiteral("ACC_DET_CODE")] = maxCode(10);
    return v;
}

// What the dialogs write with every choice made: the period after the date captions, the longer
// document status, every warehouse and warehouse type named, every total shown.
void everyChoice(engine::Report& l)
{
    for (const char16_t* date : {u"lblFDate", u"lblTDate", u"lblfDateInv", u"lblTDateInv"})
        if (engine::Control* c = l.findControl(date))
            c->setCaption(c->caption + QStringLiteral("03/12/29"));
    if (engine::Control* c = l.findControl(u"LblVazyiat"))
        c->setCaption(sarjam_text::TemporaryAndFinal);
    for (const char16_t* names : {u"txtAnbar", u"txtNoeAnbar"})
        if (engine::Control* c = l.findControl(names); c && c->dataField.isEmpty())
            c->setText(worstNameList(8));
    for (engine::Section* s : l.sections())
        if (s->kind == engine::SectionKind::GroupFooter && !s->controls.empty())
            s->visible = true;
}

TEST(SummaryWorstFit, EveryLayoutHoldsTheLongestNamesAndLargestFigures)
{
    QStringList problems;
    auto check = [&](const FitReport& r) { problems << r.lines(); };
    check(worstCaseFit<arMojoodiNew_Store>(QStringLiteral("arMojoodiNew_Store"), kQuantityColumns, {}, everyChoice));
    check(worstCaseFit<arMojoodiNew_TS>(QStringLiteral("arMojoodiNew_TS"), kQuantityColumns, {}, everyChoice));
    check(worstCaseFit<arSarjam>(QStringLiteral("arSarjam"), kQuantityColumns, {}, everyChoice));
    check(worstCaseFit<arSarjamTara>(QStringLiteral("arSarjamTara"), kQuantityColumns, {}, everyChoice));
    check(worstCaseFit<arMojoodiNewRiali>(QStringLiteral("arMojoodiNewRiali"), rialColumns(), {}, everyChoice));
    check(worstCaseFit<arSarjamHesRiali>(QStringLiteral("arSarjamHesRiali"), rialColumns(), {}, everyChoice));
    check(worstCaseFit<arSarjamTaraRiali>(QStringLiteral("arSarjamTaraRiali"), rialColumns(), {}, everyChoice));
    check(worstCaseFit<arSarjamTaraAnbarsRiali>(QStringLiteral("arSarjamTaraAnbarsRiali"), rialColumns(), {}, everyChoice));
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

} // namespace
