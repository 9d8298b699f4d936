// Every printed text of the stock summary layouts fits its box: each type printed from the
// dialog on the sample data, every text of its pages checked against its box.

#include "summary/sarjam_layouts.h"
#include "tests/summary/summary_support.h"
#include "tests/support/fit_check.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace zt;
using namespace zt::test;
using namespace zt::summary;

namespace {

class SarjamFit : public SummaryTest {};

TEST_F(SarjamFit, EveryLayoutOfTheDialogPrintsWholeTexts)
{
    ffRsarjam& d = open();
    period(d);
    d.chkSum->setChecked(true);
    QStringList problems;
    auto check = [&](int type, engine::Report* (*layout)(), const char* name, unsigned kinds = kEveryFit) {
        d.optReportType[size_t(type)]->setChecked(true);
        d.cmdTaeed->click();
        engine::Report* r = layout();
        ASSERT_NE(r, nullptr) << name;
        ASSERT_GT(r->pages().pages.size(), 0u) << name;
        problems << fitProblems(r->pages(), *r, QString::fromLatin1(name), {}, kinds);
    };
    check(0, [] { return static_cast<engine::Report*>(engine::Report::sharedIfLoaded<arMojoodiNew_Store>()); }, "arMojoodiNew_Store");
    check(1, [] { return static_cast<engine::Report*>(engine::Report::sharedIfLoaded<arSarjam>()); }, "arSarjam");
    check(2, [] { return static_cast<engine::Report*>(engine::Report::sharedIfLoaded<arSarjamTara>()); }, "arSarjamTara");
    check(4, [] { return static_cast<engine::Report*>(engine::Report::sharedIfLoaded<arMojoodiNew_TS>()); }, "arMojoodiNew_TS");
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

} // namespace
