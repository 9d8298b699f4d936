// The stock-taking reports at scale, on a sample database of the private cluster:
//
//  1. identity cards "with stock" over every warehouse and type: the identity-card dialog's
//     query (GetsumSadereh per card), then RptKartShenasaeeKala run and exported to PDF;
//  2. the largest stock-taking period: spr_AnbarGardani + arShomareshKala, and
//     spr_BargShomKala + arBargShomKala, each procedure run once, each layout run and exported.
//
// Each print is set against bench/support's direct drawing of the same rendered marks into a
// QPdfWriter. Prints one "name value" line per measure.
//
//   bench_stocktaking [--repeat K]   (connection from ZT_PGHOST, ZT_PGPORT, ZT_PGDATABASE)

#include "bench/support/bench_connection.h"
#include "bench/support/direct_drawing.h"
#include "bench/support/timing.h"
#include "core/form_services.h"
#include "platform/inhouse/system.h"
#include "platform/com/variant.h"
#include "platform/db/pg/pg_connection.h"
#include "platform/engine/painter.h"
#include "stocktaking/card_dialog.h"
#include "stocktaking/card_layouts.h"
#include "stocktaking/count_result_layouts.h"
#include "stocktaking/count_tag_layouts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

using namespace zt;

namespace {

QString keyList(db::Connection& c, const QString& sql)
{
    db::Recordset rs = c.execute(sql);
    QStringList keys;
    for (; !rs.isEOF(); rs.MoveNext())
        keys << com::toText(rs.value(0));
    return QLatin1Char(' ') + keys.join(QStringLiteral(" , "));
}

// Runs the layout on the recordset and exports it; the direct drawing of the same pages; the
// two take turns at going first over `repeat` pairs. Prints min/median/max of the pairs.
template <class T>
void printAgainstDirect(const db::Recordset& rs, int repeat, const QString& dir, const char* name,
                        const std::function<void(T&)>& fill = {})
{
    bench::Pairs pairs;
    const QString enginePdf = dir + QStringLiteral("/engine.pdf");
    const QString directPdf = dir + QStringLiteral("/direct.pdf");
    int pages = 0;
    for (int i = 0; i < repeat; ++i) {
        T& layout = engine::Report::shared<T>();
        if (fill)
            fill(layout);
        const auto engineSide = [&] {
            return bench::timed([&] {
                layout.dataControl().setRecordset(rs);
                layout.run();
                engine::exportPdf(layout.pages(), enginePdf);
            });
        };
        const auto directSide = [&] {
            if (layout.pages().pages.empty()) { // the pages for the direct side first
                layout.dataControl().setRecordset(rs);
                layout.run();
            }
            return bench::drawDirect(layout.pages(), directPdf, int(layout.pages().pages.size()));
        };
        pairs.run(1, engineSide, directSide, i);
        pages = int(layout.pages().pages.size());
        layout.unload();
    }
    std::printf("%s_pages %d\n%s_run_pdf_ms %s\n%s_direct_ms %s\n%s_ratio_run_pdf_over_direct %s (min/median/max of %d pairs)\n", name,
                pages, name, bench::spreadMs(pairs.product).c_str(), name, bench::spreadMs(pairs.baseline).c_str(), name,
                bench::spreadRatio(pairs.ratio).c_str(), repeat);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int repeat = 3;
    for (int i = 1; i + 1 < argc; i += 2)
        if (!std::strcmp(argv[i], "--repeat"))
            repeat = std::max(1, atoi(argv[i + 1]));
    if (qEnvironmentVariableIsEmpty("ZT_PGHOST") || qEnvironmentVariableIsEmpty("ZT_PGDATABASE")) {
        std::fprintf(stderr, "set ZT_PGHOST, ZT_PGPORT and ZT_PGDATABASE (see bench/README.md)\n");
        return 2;
    }
    QTemporaryDir temp;
    try {
        // The library's system object (the layouts' dates come from it).
        inhouse::registerClasses();
        core::CreateSystemObject();
        db::pg::PgConnection c;
        c.open(bench::connectionParams());
        std::printf("document_rows %s\ncards %s\n", qPrintable(com::toText(c.execute(QStringLiteral("select count(*) from aRadifeSanad")).value(0))),
                    qPrintable(com::toText(c.execute(QStringLiteral("select count(*) from aKarteShenasaee1")).value(0))));

        // 1. Identity cards with stock, every warehouse and type.
        const QString sql = stocktaking::frmRptKartShenasaee::stockCardsText(keyList(c, QStringLiteral("select AnbarSN from aAnbar order by 1")),
                                                                             keyList(c, QStringLiteral("select NoeAnbarSN from aNoeAnbar order by 1")));
        bench::Spread query;
        db::Recordset cards;
        std::printf("load_before %s\n", qPrintable(bench::loadAverage()));
        for (int i = 0; i < repeat; ++i)
            query.add(double(bench::timed([&] { cards = c.execute(sql); })));
        std::printf("cards_with_stock %d\ncards_query_ms %s\n", cards.RecordCount(), bench::spreadMs(query).c_str());
        printAgainstDirect<stocktaking::RptKartShenasaeeKala>(cards, repeat, temp.path(), "cards",
            [](stocktaking::RptKartShenasaeeKala& r) { r.remainingWanted = [] { return true; }; });

        // 2. The largest period.
        const QString period = com::toText(c.execute(QStringLiteral(
            "select top 1 AnbarGardaniID from aBargShomaresh group by AnbarGardaniID order by count(*) desc, AnbarGardaniID")).value(0));
        db::Recordset result, tags;
        const qint64 resultMs = bench::timed([&] { result = c.callProcedure(QStringLiteral("spr_AnbarGardani"), {period, QStringLiteral("ALL")}); });
        const qint64 tagsMs = bench::timed([&] { tags = c.callProcedure(QStringLiteral("spr_BargShomKala"), {period, 0}); });
        std::printf("period %s\nperiod_items %d\nspr_AnbarGardani_ms %lld\ntag_sheets %d\nspr_BargShomKala_ms %lld\n", qPrintable(period),
                    result.RecordCount(), resultMs, tags.RecordCount(), tagsMs);
        printAgainstDirect<stocktaking::arShomareshKala>(result, repeat, temp.path(), "result");
        printAgainstDirect<stocktaking::arBargShomKala>(tags, repeat, temp.path(), "tags");
        std::printf("load_after %s\n", qPrintable(bench::loadAverage()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_stocktaking: %s\n", e.what());
        return 1;
    }
    return 0;
}
