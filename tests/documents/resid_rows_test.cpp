// arResid's rows: quantity and weight cells, numbering after a run that failed half way, and
// the signature preferences read once per run.

#include "platform/com/currency.h"
#include "platform/com/error.h"
#include "platform/com/variant.h"
#include "platform/engine/data_source.h"
#include "tests/documents/support.h"

#include <gtest/gtest.h>

using namespace zt;
using namespace zt::test;

namespace {

// The order is that of the values in row(); the two change together.
const QStringList kColumns = {"SanadSN", "Tarakonesh", "NoeAnbar", "TarakoneshID", "SanadJaygozin", "KalaCode",
                              "MeghdareSadereh", "MeghdareVaredeh", "VazneTaghribi", "Darajeh"};

// The document number is padded to four digits inside the key, so doc 1 becomes 960001.101. Rows
// with the same doc belong to one document and are numbered on together.
QVariantList row(int doc, int type, QVariant issued, QVariant received, QVariant weight = cur("0"), QVariant grade = cur("0"))
{
    return {cur(QStringLiteral("96%1.101").arg(doc, 4, 10, QLatin1Char('0')).toLatin1().constData()), QStringLiteral("سند"),
            QStringLiteral("كالاي سالم"), type, 0, QStringLiteral("1001"), issued, received, weight, grade};
}

// Rows that fail to read from one row on, as a broken data source would.
class FailingSource final : public engine::DataSource {
public:
    // failAt is a zero-based row index: with 2, the first two rows read normally and the third
    // throws.
    FailingSource(std::shared_ptr<engine::RowTable> rows, int failAt) : rows_(std::move(rows)), failAt_(failAt) {}
    // Reports the full count, failing rows included, so the run goes on to the bad row instead of
    // ending early as if the data were finished.
    int rowCount() const override { return rows_->rowCount(); }
    int columnCount() const override { return rows_->columnCount(); }
    QString columnName(int c) const override { return rows_->columnName(c); }
    QVariant value(int r, int c) const override
    {
        if (r >= failAt_)
            throw com::Error(com::Error::Failed, QStringLiteral("test"), QStringLiteral("خواندن ركورد ممكن نيست"));
        return rows_->value(r, c);
    }

private:
    std::shared_ptr<engine::RowTable> rows_;
    int failAt_;
};

class ResidRows : public ::testing::Test {
protected:
    // Called for its effect alone: the host must exist before a test runs the report.
    void SetUp() override { Host::instance(); }
    void TearDown() override { unloadResid(); }
};

} // namespace

TEST_F(ResidRows, QuantityAndWeightCells)
{
    auto t = std::make_shared<engine::RowTable>(kColumns);
    // Weight 0 gives way to grade 3, whereas an issued 0 still beats the received 9: quantity is
    // chosen by null, weight by zero.
    t->addRow(row(1, 1, cur("0"), cur("9"), cur("0"), cur("3")));       // issued 0 (not null) wins
    t->addRow(row(1, 1, com::null(), cur("12.5"), cur("2.5"), cur("4"))); // a fraction stays a fraction
    t->addRow(row(1, 1, com::null(), com::null()));                      // neither: both cells empty
    // A weight that is not a number counts as no weight, and the text "0" as no grade, so the cell
    // stays empty without an error.
    t->addRow(row(1, 1, cur("1234.75"), com::null(), QStringLiteral("x"), QStringLiteral("0")));
    documents::arResid& r = engine::Report::shared<documents::arResid>();
    r.dataControl().setDataSource(t);
    r.run();
    // columnTexts lists printed texts only, so four rows give three quantities and two weights;
    // the row numbers below still run to 4.
    EXPECT_EQ(columnTexts(r.pages(), kResidQuantityColumn), (QStringList{"0", "12.5", "1234.75"}));
    EXPECT_EQ(columnTexts(r.pages(), kResidWeightColumn), (QStringList{"3", "2.5"}));
    EXPECT_EQ(columnTexts(r.pages(), kResidRowNumberColumn), (QStringList{"1", "2", "3", "4"}));
}

TEST_F(ResidRows, ARunThatFailedLeavesNoCountBehind)
{
    auto t = std::make_shared<engine::RowTable>(kColumns);
    for (int i = 0; i < 3; ++i)
        t->addRow(row(1, 1, com::null(), cur("5")));
    documents::arResid& r = engine::Report::shared<documents::arResid>();
    // Wraps the same table that is later run whole, so the two runs differ only in the failure at
    // the third row.
    r.dataControl().setDataSource(std::make_shared<FailingSource>(t, 2));
    EXPECT_THROW(r.run(), com::Error);
    EXPECT_EQ(r.rowNumber(), 2); // stopped inside the document
    r.dataControl().setDataSource(t);
    r.run();
    // A count left over from the failed run would number these rows 3, 4, 5.
    EXPECT_EQ(columnTexts(r.pages(), kResidRowNumberColumn), (QStringList{"1", "2", "3"}));
}

TEST_F(ResidRows, SignaturePreferencesAreReadOncePerRun)
{
    auto t = std::make_shared<engine::RowTable>(kColumns);
    // Types 1 and 106 alternate, three documents each, so reading the preferences again at every
    // change of document would give more than the four queries expected.
    for (int doc = 1; doc <= 6; ++doc)
        t->addRow(row(doc, doc % 2 ? 1 : 106, com::null(), cur("5")));
    documents::arResid& r = engine::Report::shared<documents::arResid>();
    r.dataControl().setDataSource(t);
    RecordingConnection& conn = Host::instance().reportConnection();
    for (int run = 0; run < 2; ++run) {
        // Without clearing, the second pass would count the first run's queries too and find
        // eight. Four again shows that each run reads the preferences afresh.
        conn.executed.clear();
        r.run();
        QStringList queries = conn.executed.filter(QStringLiteral("SharhEmza"));
        EXPECT_EQ(queries.size(), 4) << queries.join('\n').toStdString(); // (1, 1), (1, 2), (106, 1), (106, 2)
        // removeDuplicates() returns how many entries it dropped; 0 means the four queries all
        // differ.
        EXPECT_EQ(queries.removeDuplicates(), 0);
    }
}

// A document of more rows than a 16-bit counter holds prints whole, numbered on.
TEST_F(ResidRows, RowCounterCountsPast32767)
{
    auto t = std::make_shared<engine::RowTable>(kColumns);
    // All rows carry document 1, since a new document would restart the numbering long before the
    // limit.
    for (int i = 0; i < 40000; ++i)
        t->addRow(row(1, 1, com::null(), cur("1")));
    documents::arResid& r = engine::Report::shared<documents::arResid>();
    r.dataControl().setDataSource(t);
    r.run();
    const QStringList texts = allTexts(r.pages());
    // 32767 is the largest signed 16-bit value and 32768 the first beyond it; 40000 shows that the
    // last row was printed.
    for (const char* n : {"32767", "32768", "40000"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(n))) << "row " << n << " is numbered";
}
