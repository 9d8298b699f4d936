// What a message box shows of an error: a Persian sentence first, then the server's (or the
// bridge's) text, for a failing command and a failure of the connection alike; a COM error's
// description.

#include "core/form_services.h"
#include "platform/db/error.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace zt;

TEST(ErrorText, FailuresLeadWithAPersianSentence)
{
    using K = db::DbError::Kind;
    const QString server = QStringLiteral("server closed the connection unexpectedly");
    struct Case { K kind; QString statement; QString shown; };
    const std::vector<Case> cases = {
        {K::Statement, QStringLiteral("SELECT 1/0"), QStringLiteral("پايگاه داده فرمان را اجرا نكرد.\n") + server},
        {K::Untranslatable, QStringLiteral("SELECT 1"), QStringLiteral("فرمان براي پايگاه داده ترجمه نشد.\n") + server},
        {K::Usage, QStringLiteral("SELECT 1"), QStringLiteral("فرمان به پايگاه داده فرستاده نشد.\n") + server},
        {K::ConnectionLost, QStringLiteral("SELECT 1"), QStringLiteral("ارتباط با سرور پايگاه داده قطع شد.\n") + server},
        {K::Timeout, QStringLiteral("SELECT 1"), QStringLiteral("مهلت اجراي فرمان در پايگاه داده به سر رسيد.\n") + server},
        {K::Timeout, QString(), QStringLiteral("مهلت برقراري ارتباط با سرور پايگاه داده به سر رسيد.\n") + server},
    };
    for (const Case& c : cases) {
        const db::DbError e(c.kind, db::Engine::PostgreSQL, server, c.statement);
        EXPECT_EQ(core::ErrorText(e).toStdString(), c.shown.toStdString()) << int(c.kind);
        EXPECT_EQ(e.serverMessage(), server);
    }
    const db::DbError login(K::ConnectFailed, db::Engine::SqlServer, QStringLiteral("Login failed for user 'report'."),
                            QString(), QStringLiteral("28000"));
    EXPECT_TRUE(core::ErrorText(login).startsWith(QStringLiteral("ورود به پايگاه داده پذيرفته نشد")));
    EXPECT_EQ(core::ErrorText(std::runtime_error("plain")), QStringLiteral("plain"));
}

// A message that is a Persian sentence already stands alone; an empty one is the sentence.
TEST(ErrorText, APersianMessageStandsAloneAndAnEmptyOneIsTheSentence)
{
    using K = db::DbError::Kind;
    const QString refusal = db::nulRefusal(3);
    EXPECT_EQ(core::ErrorText(db::DbError(K::Usage, db::Engine::PostgreSQL, refusal)), refusal);
    const QString raised = QStringLiteral("  كالا در اين انبار تعريف نشده است");
    EXPECT_EQ(core::ErrorText(db::DbError(K::Statement, db::Engine::SqlServer, raised)), raised);
    EXPECT_EQ(core::ErrorText(db::DbError(K::Statement, db::Engine::SqlServer, QString())),
              QStringLiteral("پايگاه داده فرمان را اجرا نكرد."));
}
