// The document print log on the real server: which documents begin on which printed page,
// per user and station; nothing for pages only previewed or exported; two stations of one
// user apart; a second run of one instance never logging the first run's documents.

#include "core/solar_date.h"
#include "platform/com/currency.h"
#include "platform/com/variant.h"
#include "platform/engine/data_source.h"
#include "platform/engine/painter.h"
#include "tests/documents/support.h"
#include "tests/support/testdb.h"

#include <QDate>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zt;
using namespace zt::test;

namespace {

const QStringList kColumns = {"SanadSN", "Tarakonesh", "Shomareh", "MoaserDate", "NoeAnbar", "TarakoneshID", "SanadJaygozin",
                              "KalaCode", "Kala", "MeghdareVaredeh", "MeghdareSadereh", "VazneTaghribi", "Darajeh"};

// Keys of the log tests' own documents (none of the sample's).
QString key(int n) { return QStringLiteral("97%1.101").arg(n, 4, 10, QLatin1Char('0')); }

// Documents of these many rows each, keyed key(first), key(first + 1), ...
std::shared_ptr<engine::RowTable> documentsOf(const std::vector<int>& rowCounts, int first)
{
    auto t = std::make_shared<engine::RowTable>(kColumns);
    for (size_t i = 0; i < rowCounts.size(); ++i) {
        const QVariant k = com::currency(*com::Currency::parse(key(first + int(i))));
        for (int r = 0; r < rowCounts[i]; ++r)
            t->addRow({k, QStringLiteral("رسيد"), int(i + 1), QStringLiteral("030101"), QStringLiteral("كالاي سالم"), 1, 0,
                       QStringLiteral("1001"), QStringLiteral("كالا"), com::currency(com::Currency::fromInt(r + 1)), com::null(),
                       com::currency({}), com::currency({})});
    }
    return t;
}

db::Recordset native(db::pg::PgConnection& c, const QString& sql) { return c.executeNative(sql); }

// The history rows of the log tests' documents: "key date" per row, in key order.
QStringList history(db::pg::PgConnection& c)
{
    QStringList out;
    for (db::Recordset rs = native(c, QStringLiteral("select sanadid::text || ' ' || printdate from dbo.aprint_asnad "
                                                     "where sanadid between 970000 and 979999 order by sanadid, printdate"));
         !rs.isEOF(); rs.MoveNext())
        out << rs.value(0).toString();
    return out;
}

// The working rows of one station (workstation name, and process with session); other test
// programs share the workstation name.
int workingRows(db::pg::PgConnection& c, const QString& station, const QString& host)
{
    return native(c, QStringLiteral("select count(*) from dbo.aprint_asnad_temp where stationid = '%1' and hostid = '%2'")
                         .arg(station, host))
        .value(0)
        .toInt();
}

void printPages(documents::arResid& r, int from, int to)
{
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
    r.printTo(printer, from, to);
}

class PrintLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Host::instance();
        unloadResid();
        clean();
    }
    void TearDown() override
    {
        unloadResid();
        dropPreferences(session());
        clean();
    }
    void clean()
    {
        session().executeNative(QStringLiteral("delete from dbo.aprint_asnad where sanadid between 970000 and 979999; "
                                               "delete from dbo.aprint_asnad_temp where sanadid between 970000 and 979999"));
    }
    static db::pg::PgConnection& session() { return Host::instance().reportSession(); }
    static QString today() { return core::date::ShamsiDateText(QDate::currentDate(), 2); }
};

} // namespace

TEST_F(PrintLogTest, PagesPrintedRecordTheDocumentsBeginningOnThem)
{
    documents::arResid& r = engine::Report::shared<documents::arResid>();
    ASSERT_TRUE(r.printLog().blnPrintNum()); // the sample's 'PrintNUm' is 1
    const QString station = r.printLog().strStationID();
    const QString host = r.printLog().strHostID();
    EXPECT_EQ(station, native(session(), QStringLiteral("select host_name()")).value(0).toString());
    // The host process and the connection's own session.
    EXPECT_EQ(r.printLog().strHostID(),
              native(session(), QStringLiteral("select host_id()::text || '/' || pg_backend_pid()")).value(0).toString());

    // Two short documents on page 1; the third begins on page 2 and runs over to page 3.
    r.dataControl().setDataSource(documentsOf({1, 1, 30}, 1));
    r.run();
    ASSERT_EQ(r.pages().pages.size(), 3u);
    EXPECT_EQ(documentTexts(r.pages()).size(), 3u);
    EXPECT_EQ(native(session(), QStringLiteral("select string_agg(sanadid::text || ':' || pageno, ' ' order by sanadid) "
                                               "from dbo.aprint_asnad_temp where stationid = '%1' and hostid = '%2'").arg(station, host))
                  .value(0)
                  .toString(),
              QStringLiteral("970001.101:1 970002.101:1 970003.101:2"));
    // Previewing and exporting record nothing.
    QTemporaryDir dir;
    engine::exportPdf(r.pages(), dir.filePath(QStringLiteral("export.pdf")));
    EXPECT_TRUE(history(session()).isEmpty());

    const QString d = today();
    printPages(r, 3, 3); // the third document's second page: nothing begins there
    EXPECT_TRUE(history(session()).isEmpty());
    printPages(r, 2, 2);
    EXPECT_EQ(history(session()), QStringList{key(3) + ' ' + d});
    printPages(r, 1, -1);
    EXPECT_EQ(history(session()), (QStringList{key(1) + ' ' + d, key(2) + ' ' + d, key(3) + ' ' + d, key(3) + ' ' + d}));

    // The end removes this station's working rows.
    unloadResid();
    EXPECT_EQ(workingRows(session(), station, host), 0);
}

TEST_F(PrintLogTest, ASecondRunOfTheInstanceLogsOnlyItsOwnDocuments)
{
    documents::arResid& r = engine::Report::shared<documents::arResid>();
    const QString station = r.printLog().strStationID();
    const QString host = r.printLog().strHostID();
    r.dataControl().setDataSource(documentsOf({1, 1}, 1));
    r.run();
    // The same open instance gets other documents: they begin on page 1 as well.
    r.dataControl().setDataSource(documentsOf({1}, 5));
    r.run();
    EXPECT_EQ(workingRows(session(), station, host), 1);
    printPages(r, 1, 1);
    EXPECT_EQ(history(session()), QStringList{key(5) + ' ' + today()});
    // A rerun of a document just logged writes its working row again.
    r.run();
    EXPECT_EQ(workingRows(session(), station, host), 1);
}

TEST_F(PrintLogTest, OffWithoutTheSwitch)
{
    for (const QStringList& rows : {QStringList{}, QStringList{QStringLiteral("(11, 'PrintNUm', 0, null, null)")},
                                    QStringList{QStringLiteral("(11, 'PrintNUm', null, null, null)")}}) {
        unloadResid();
        hidePreferences(session(), rows);
        documents::arResid& r = engine::Report::shared<documents::arResid>();
        EXPECT_FALSE(r.printLog().blnPrintNum()) << rows.join(' ').toStdString();
        r.dataControl().setDataSource(documentsOf({1, 1}, 1));
        r.run();
        printPages(r, 1, -1);
        EXPECT_EQ(native(session(), QStringLiteral("select count(*) from dbo.aprint_asnad_temp where sanadid between 970000 and 979999"))
                      .value(0)
                      .toInt(),
                  0);
        EXPECT_TRUE(history(session()).isEmpty());
        // Without the switch the print-number row does not print either.
        EXPECT_FALSE(allTexts(r.pages()).contains(QStringLiteral(":چاپ شماره ")));
    }
}

// Two stations of one user at once, each on its own connection (another workstation name):
// neither's start, rows or end touch the other's.
TEST_F(PrintLogTest, TwoStationsOfOneUserKeepApart)
{
    auto open = [](const QString& workstation) {
        db::ConnectionParams p = testDatabaseParams();
        p.workstation = workstation;
        auto c = db::createConnection(p.engine);
        c->open(p);
        return c;
    };
    std::shared_ptr<db::Connection> a = open(QStringLiteral("zt-station-a"));
    std::shared_ptr<db::Connection> b = open(QStringLiteral("zt-station-b"));
    documents::PrintLog logA([a]() -> db::Connection& { return *a; });
    documents::PrintLog logB([b]() -> db::Connection& { return *b; });
    logA.start(7);
    logB.start(7);
    ASSERT_TRUE(logA.blnPrintNum());
    EXPECT_EQ(logA.strStationID(), QStringLiteral("zt-station-a"));
    EXPECT_EQ(logB.strStationID(), QStringLiteral("zt-station-b"));
    const QVariant k1 = com::currency(*com::Currency::parse(key(1)));
    const QVariant k2 = com::currency(*com::Currency::parse(key(2)));
    logA.documentRow(k1, 1, 7);
    logA.documentRow(k1, 1, 7); // the same document's next row: no second working row
    logB.documentRow(k2, 1, 7);
    EXPECT_EQ(workingRows(session(), QStringLiteral("zt-station-a"), logA.strHostID()), 1);
    // A's next start and its end leave B's rows alone.
    logA.start(7);
    EXPECT_EQ(workingRows(session(), QStringLiteral("zt-station-a"), logA.strHostID()), 0);
    EXPECT_EQ(workingRows(session(), QStringLiteral("zt-station-b"), logB.strHostID()), 1);
    logA.documentRow(k1, 1, 7);
    logA.end(7);
    EXPECT_EQ(workingRows(session(), QStringLiteral("zt-station-b"), logB.strHostID()), 1);
    logB.pagePrinted(1, QStringLiteral("1405/01/02"), 7);
    EXPECT_EQ(history(session()), QStringList{key(2) + QStringLiteral(" 1405/01/02")});
    logB.end(7);
    EXPECT_EQ(workingRows(session(), QStringLiteral("zt-station-b"), logB.strHostID()), 0);
}

// Two connections of one host process (two report managers) under one workstation name are
// two stations: the second one's start leaves the first one's rows alone, and each printed
// page logs its own station's documents only.
TEST_F(PrintLogTest, TwoConnectionsOfOneProcessAreTwoStations)
{
    auto open = [] {
        db::ConnectionParams p = testDatabaseParams();
        p.workstation = QStringLiteral("zt-one-workstation");
        auto c = db::createConnection(p.engine);
        c->open(p);
        return std::shared_ptr<db::Connection>(std::move(c));
    };
    std::shared_ptr<db::Connection> a = open();
    std::shared_ptr<db::Connection> b = open();
    documents::PrintLog logA([a]() -> db::Connection& { return *a; });
    documents::PrintLog logB([b]() -> db::Connection& { return *b; });
    logA.start(7);
    ASSERT_TRUE(logA.blnPrintNum());
    const QVariant k1 = com::currency(*com::Currency::parse(key(1)));
    const QVariant k2 = com::currency(*com::Currency::parse(key(2)));
    logA.documentRow(k1, 1, 7);
    logB.start(7); // the second report manager's run starts after the first one's rows exist
    EXPECT_EQ(logA.strStationID(), logB.strStationID());
    EXPECT_NE(logA.strHostID(), logB.strHostID());
    EXPECT_EQ(workingRows(session(), logA.strStationID(), logA.strHostID()), 1);
    logB.documentRow(k2, 1, 7);
    logA.pagePrinted(1, QStringLiteral("1405/01/02"), 7);
    EXPECT_EQ(history(session()), QStringList{key(1) + QStringLiteral(" 1405/01/02")});
    logB.pagePrinted(1, QStringLiteral("1405/01/03"), 7);
    EXPECT_EQ(history(session()), (QStringList{key(1) + QStringLiteral(" 1405/01/02"), key(2) + QStringLiteral(" 1405/01/03")}));
    logA.end(7);
    EXPECT_EQ(workingRows(session(), logB.strStationID(), logB.strHostID()), 1);
    logB.end(7);
    EXPECT_EQ(workingRows(session(), logB.strStationID(), logB.strHostID()), 0);
}

// A workstation name longer than the station column (128 characters) is cut at connect, so the
// log's rows still go in.
TEST_F(PrintLogTest, ALongWorkstationNameStillLogs)
{
    db::ConnectionParams p = testDatabaseParams();
    p.workstation = QStringLiteral("ايستگاه-") + QString(200, QLatin1Char('w'));
    std::shared_ptr<db::Connection> c = db::createConnection(p.engine);
    c->open(p);
    documents::PrintLog log([c]() -> db::Connection& { return *c; });
    log.start(7);
    ASSERT_TRUE(log.blnPrintNum());
    EXPECT_EQ(log.strStationID(), p.workstation.left(db::MaxWorkstationLength));
    const QVariant k1 = com::currency(*com::Currency::parse(key(1)));
    EXPECT_NO_THROW(log.documentRow(k1, 1, 7));
    EXPECT_EQ(workingRows(session(), log.strStationID(), log.strHostID()), 1);
    log.pagePrinted(1, QStringLiteral("1405/01/02"), 7);
    EXPECT_EQ(history(session()), QStringList{key(1) + QStringLiteral(" 1405/01/02")});
    log.end(7);
    EXPECT_EQ(workingRows(session(), log.strStationID(), log.strHostID()), 0);
}
