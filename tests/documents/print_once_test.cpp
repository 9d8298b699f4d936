// Prints through ShowReport that feed a layout a host query: each print sends its statement
// to the connection once, and showing the open preview again sends nothing.

#include "documents/azmayesh_layout.h"
#include "documents/mojavez_layout.h"
#include "platform/com/variant.h"
#include "tests/documents/forms_support.h"

#include <gtest/gtest.h>

using namespace zt;
using namespace zt::test::forms;

namespace {

// Passes every call on to the layout's own connection and writes down the statements.
class StatementCounter final : public db::Connection {
public:
    explicit StatementCounter(db::Connection& inner) : inner_(inner) {}
    QStringList statements;

    db::Engine engine() const override { return inner_.engine(); }
    void open(const db::ConnectionParams& p) override { inner_.open(p); }
    void close() override { inner_.close(); }
    bool isOpen() const override { return inner_.isOpen(); }
    db::Recordset execute(const QString& sql, long* n = nullptr) override
    {
        statements << sql;
        return inner_.execute(sql, n);
    }
    db::Recordset executeParams(const QString& sql, const QList<db::Param>& p, long* n = nullptr) override
    {
        statements << sql;
        return inner_.executeParams(sql, p, n);
    }
    db::Recordset callProcedure(const QString& name, const QVariantList& args) override
    {
        statements << name;
        return inner_.callProcedure(name, args);
    }
    QList<db::ProcParam> procedureParameters(const QString& name) override { return inner_.procedureParameters(name); }
    void setCommandTimeout(int s) override { inner_.setCommandTimeout(s); Connection::setCommandTimeout(s); }

private:
    db::Connection& inner_;
};

// Prints `name` twice into the open preview of layout class T and counts what its data
// control sends.
template <class T>
void expectOneStatementPerPrint(const QString& name, const QString& sql, const QString& title)
{
    reportManager();
    T& layout = engine::Report::shared<T>(); // loaded: the template put it on the report connection
    ASSERT_NE(layout.dataControl().connection(), nullptr);
    StatementCounter counter(*layout.dataControl().connection());
    layout.dataControl().setConnection(&counter);

    showReport(name, sql);
    ASSERT_EQ(engine::Report::sharedIfLoaded<T>(), &layout);
    EXPECT_EQ(counter.statements, QStringList{sql});
    ASSERT_FALSE(layout.pages().pages.empty());
    EXPECT_EQ(layout.pages().title, title);
    ASSERT_NE(layout.previewWindow(), nullptr);
    const QStringList first = allTexts(layout.pages());
    EXPECT_FALSE(first.isEmpty());

    // The preview shown again with unchanged data: nothing is sent, the pages stay.
    layout.show();
    EXPECT_EQ(counter.statements.size(), 1);
    EXPECT_EQ(allTexts(layout.pages()), first);

    // A second print: once more, with the same pages.
    showReport(name, sql);
    EXPECT_EQ(counter.statements, (QStringList{sql, sql}));
    EXPECT_EQ(allTexts(layout.pages()), first);
    layout.unload();
}

} // namespace

TEST(PrintOnce, APermitFedAHostQuerySendsItOnce)
{
    const QString name = QStringLiteral("MojavezKoroojAsAnbar");
    expectOneStatementPerPrint<documents::arMojavez>(
        name, hostQuery(name, QStringLiteral("900001.101, 900002.101, 900003.101")), QStringLiteral("مجوز خروج"));
}

TEST(PrintOnce, AnInspectionFormFedAHostQuerySendsItOnce)
{
    reportManager();
    const QString first = com::toText(scalar(QStringLiteral("select min(SanadSN) from aSanad where TarakoneshID < 100")));
    const QString name = QStringLiteral("Barnameh");
    expectOneStatementPerPrint<documents::arAzmayesh>(name, hostQuery(name, first), QStringLiteral("آزمايشگاه"));
}
