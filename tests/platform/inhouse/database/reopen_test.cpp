// A connection opened from stored settings after its server went away: an idle connection
// found lost before a command is sent opens again and the command runs, once; a command that
// meets the loss itself fails (never sent again) and the next one opens the connection again;
// a reopen that fails says so and the one after tries again. The server here is a private
// cluster of this test's own, restarted and stopped under it (the shared test cluster is never
// touched).

#include "platform/db/pg/pg_connection.h"
#include "platform/inhouse/connection.h"
#include "platform/inhouse/system.h"
#include "tests/support/own_cluster.h"
#include "tests/support/testdb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zt;

namespace {

const QString kLost = QStringLiteral("ارتباط با سرور پايگاه داده قطع شد.");
const QString kDown = QStringLiteral("سرور پايگاه داده در دسترس نيست");

using test::OwnCluster;

class Reopen : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        cluster = new OwnCluster(QStringLiteral("reopen"), 54391);
        ASSERT_TRUE(cluster->run({QStringLiteral("start")})) << cluster->output().toStdString();
    }
    static void TearDownTestSuite()
    {
        delete cluster;
        cluster = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(cluster->run({QStringLiteral("start")})) << cluster->output().toStdString();
        const QString ini = dir.filePath(QStringLiteral("anbar.ini"));
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("[Database]\nEngine=PostgreSQL\nPort=%1\n").arg(cluster->port()).toUtf8());
        f.close();
        inhouse::registerClasses();
        system = com::Registry::create("Kestrum.CSystem");
        conn = com::toObject(system->call("NewConnection", {cluster->socket(), QStringLiteral("postgres"),
                                                             QStringLiteral("zentrove"), QString()}));
        ASSERT_TRUE(conn);
        conn->put("IniFileName", ini);
        conn->call("OpenConnection");
        db = conn->get("Connection").value<std::shared_ptr<db::Connection>>();
        ASSERT_TRUE(db);
        db::pg::PgConnection admin;
        admin.open(params());
        admin.executeNative(QStringLiteral("DROP TABLE IF EXISTS zt_reopen_log; CREATE TABLE zt_reopen_log (n int)"));
    }
    void TearDown() override
    {
        if (conn)
            conn->call("Done");
    }
    static db::ConnectionParams params()
    {
        db::ConnectionParams p;
        p.engine = db::Engine::PostgreSQL;
        p.server = cluster->socket();
        p.port = cluster->port();
        p.database = QStringLiteral("postgres");
        p.user = QStringLiteral("zentrove");
        return p;
    }
    int backend() { return db->execute(QStringLiteral("SELECT @@SPID")).value(0).toInt(); }
    int logged() { return db->execute(QStringLiteral("SELECT count(*) FROM zt_reopen_log")).value(0).toInt(); }

    // The error a command raises, or nothing.
    static std::optional<db::DbError> failureOf(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const db::DbError& e) {
            return e;
        }
        return std::nullopt;
    }

    static OwnCluster* cluster;
    QTemporaryDir dir;
    com::ObjectPtr system, conn;
    std::shared_ptr<db::Connection> db;
};

OwnCluster* Reopen::cluster = nullptr;

} // namespace

TEST_F(Reopen, TheCommandAfterARestartReopensAndRunsOnce)
{
    const int before = backend();
    ASSERT_TRUE(cluster->run({QStringLiteral("stop")}));
    ASSERT_TRUE(cluster->run({QStringLiteral("start")}));

    // The connection sat idle through the restart: the loss is seen before the command is
    // sent, the connection opens again and the command runs on the new session, once.
    db->execute(QStringLiteral("INSERT INTO zt_reopen_log VALUES (1)"));
    EXPECT_NE(backend(), before);
    EXPECT_EQ(logged(), 1);
    EXPECT_TRUE(db->isOpen());
}

TEST_F(Reopen, ACommandThatMeetsTheLossFailsAndIsNotSentAgain)
{
    const int before = backend();
    // The session ends while the command runs: it fails with the sentence before the server's
    // text, and returns no rows of any kind.
    auto* pg = dynamic_cast<db::pg::PgConnection*>(db.get());
    ASSERT_NE(pg, nullptr);
    const auto lost = failureOf([&] { pg->executeNative(QStringLiteral("SELECT pg_terminate_backend(pg_backend_pid())")); });
    ASSERT_TRUE(lost);
    EXPECT_EQ(lost->kind(), db::DbError::Kind::ConnectionLost) << lost->serverMessage().toStdString();
    EXPECT_TRUE(lost->description().startsWith(kLost)) << lost->description().toStdString();
    EXPECT_TRUE(lost->description().endsWith(lost->serverMessage())) << lost->description().toStdString();

    // The next one reopens (a new session) and runs: had the failing command been sent again,
    // it would have ended the new session as well.
    const int after = backend();
    EXPECT_NE(after, before);
    EXPECT_EQ(backend(), after);
    db->execute(QStringLiteral("INSERT INTO zt_reopen_log VALUES (2)"));
    EXPECT_EQ(logged(), 1);
    EXPECT_TRUE(db->isOpen());
}

TEST_F(Reopen, AServerStillDownSaysSoAndTheNextCommandTriesAgain)
{
    db->setCommandTimeout(12); // kept across the reopen
    ASSERT_TRUE(cluster->run({QStringLiteral("stop")}));
    // The loss is seen before sending; one reopen per command: it fails, with the sentence for
    // a server that does not answer.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const auto down = failureOf([&] { backend(); });
        ASSERT_TRUE(down) << attempt;
        EXPECT_EQ(down->kind(), db::DbError::Kind::ConnectFailed) << down->serverMessage().toStdString();
        EXPECT_TRUE(down->description().startsWith(kDown)) << down->description().toStdString();
        EXPECT_TRUE(down->description().contains(down->serverMessage()));
    }
    ASSERT_TRUE(cluster->run({QStringLiteral("start")}));
    EXPECT_GT(backend(), 0);
    auto* pg = dynamic_cast<db::pg::PgConnection*>(db.get());
    ASSERT_NE(pg, nullptr);
    EXPECT_EQ(pg->executeNative(QStringLiteral("SHOW statement_timeout")).value(0).toString(), QStringLiteral("12s"));
}

TEST_F(Reopen, OnlyAConnectionOpenedFromStoredSettingsComesBack)
{
    // A connection opened by hand stays lost until its owner opens it again.
    std::shared_ptr<db::Connection> plain = db::createConnection(db::Engine::PostgreSQL);
    plain->open(params());
    ASSERT_TRUE(cluster->run({QStringLiteral("stop")}));
    ASSERT_TRUE(cluster->run({QStringLiteral("start")}));
    for (int i = 0; i < 2; ++i) {
        const auto e = failureOf([&] { plain->execute(QStringLiteral("SELECT 1")); });
        ASSERT_TRUE(e) << i;
        EXPECT_EQ(e->kind(), db::DbError::Kind::ConnectionLost) << i;
    }
    // A connection closed on purpose is not reopened either.
    db->close();
    const auto closed = failureOf([&] { backend(); });
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->kind(), db::DbError::Kind::Usage);
}
