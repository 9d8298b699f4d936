// The conventions the report families share, each on a table of cases: the Persian decimal
// separator on a real layout run, the stock summaries' number shaping, key lists, leading
// numbers, range combos on real widgets, the per-group row counter, the empty-result close,
// page settings by platform (both branches), the version label, and Persian digits in Val.

#include "core/conventions.h"
#include "core/form_services.h"
#include "core/report_template.h"
#include "platform/com/error.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/controls/data_combo.h"
#include "platform/controls/message_box.h"
#include "platform/db/recordset_data.h"
#include "platform/engine/preview.h"
#include "platform/engine/report.h"
#include "tests/core/fakes.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

using namespace zt;

namespace {

// Builds a one-column recordset in memory. An empty list still gives a recordset that has the
// field but no row, which is what the empty-result test feeds in.
db::Recordset doubles(const QString& name, const QList<double>& values)
{
    db::FieldInfo f;
    f.name = name;
    f.type = db::FieldType::Double;
    db::RecordsetBuilder b({f}, db::Engine::SqlServer);
    for (double v : values) {
        b.appendDouble(0, v);
        b.endRow();
    }
    return db::Recordset(b.finish());
}

// Flattens a finished document to the strings of its text items, page by page in item order. Items
// of other kinds are skipped, so a test can compare a whole run with one plain list.
QStringList texts(const engine::Document& doc)
{
    QStringList out;
    for (const engine::Page& p : doc.pages)
        for (int i = 0; i < p.itemCount(); ++i)
            if (p.kindAt(i) == engine::ItemKind::Text)
                out << p.textAt(i);
    return out;
}

// A detail band that formats a quantity (Format) and gives it the Persian separator just
// before it prints, with a row number that restarts after each group footer.
class QuantityLayout : public engine::Report {
public:
    // Both group sections are added with 0 for their size and hold no fields, so they add no text
    // to the pages. The footer is there for its event, which restarts the numbering.
    QuantityLayout()
    {
        auto [header, footer] = addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("Grp"), 0,
                                         QStringLiteral("GroupFooter1"), 0);
        (void)header;
        engine::Section& d = addDetail(300);
        d.field(QStringLiteral("txtRadif"), 0, 0, 600, 300);
        d.field(QStringLiteral("txtMeghdar"), 700, 0, 2000, 300, QStringLiteral("Meghdar"));
        // next() advances the counter each time it is called, so the numbering is right only while
        // this handler runs once for each detail row.
        d.onFormat = [this] {
            ctl(u"txtRadif").text = rows.next();
            core::FormatNumberField(ctl(u"txtMeghdar"), false, false);
        };
        d.onBeforePrint = [this] { core::PersianDecimalSeparator(*this, {QStringLiteral("txtMeghdar")}); };
        // The reset hangs on the footer, after the last row of the group has taken its number. The
        // first row of the next group then starts at 1 again.
        footer->onAfterPrint = [this] { rows.reset(); };
    }
    core::GroupRowCounter rows;
};

} // namespace

TEST(Conventions, PersianDecimalSeparatorAndNumberShaping)
{
    // Each row holds the input, the result of PersianDecimalText, the two flags for
    // ShapeNumberText and its result. With the first flag on, the point becomes a slash; with the
    // second off, the grouping commas go. So "1,234.125" with true, false gives "1234/125", while
    // "1,234.5" with false, true comes back unchanged. Empty text stays empty.
    const struct { const char* in; const char* slash; bool sl, sep; const char* shaped; } cases[] = {
        {"12.5", "12/5", true, true, "12/5"},
        {"1,234.125", "1,234/125", true, false, "1234/125"},
        {"1,234", "1,234", false, false, "1234"},
        {"1,234.5", "1,234/5", false, true, "1,234.5"},
        {"0.001", "0/001", true, true, "0/001"},
        {"-3.25", "-3/25", true, false, "-3/25"},
        {"", "", true, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(core::PersianDecimalText(QString::fromUtf8(c.in)), QString::fromUtf8(c.slash));
        EXPECT_EQ(core::ShapeNumberText(QString::fromUtf8(c.in), c.sl, c.sep), QString::fromUtf8(c.shaped));
    }
}

TEST(Conventions, SeparatorAndRowNumbersOnARealRun)
{
    QuantityLayout rpt;
    db::FieldInfo g;
    g.name = QStringLiteral("Grp");
    g.type = db::FieldType::Integer;
    db::FieldInfo m;
    m.name = QStringLiteral("Meghdar");
    m.type = db::FieldType::Double;
    db::RecordsetBuilder b({g, m}, db::Engine::SqlServer);
    // Two rows in group 1 and three in group 2, each group's rows together, so the numbers must
    // run 1, 2 and then 1, 2, 3. The values cover a thousands comma (1234.125), a whole number
    // that must not keep a bare separator (3) and a fraction that needs its leading zero (0.25).
    const std::pair<int, double> rows[] = {{1, 12.5}, {1, 1234.125}, {2, 3}, {2, 0.25}, {2, 7.5}};
    for (auto [grp, v] : rows) {
        b.appendInt(0, grp);
        b.appendDouble(1, v);
        b.endRow();
    }
    rpt.dataControl().setRecordset(db::Recordset(b.finish()));
    rpt.run();
    // Row number and quantity alternate in the list because the detail band adds txtRadif before
    // txtMeghdar.
    const QStringList t = texts(rpt.pages());
    // Formatted first ("#,#.###"), then the separator: the format's "." never survives.
    EXPECT_EQ(t, (QStringList{"1", "12/5", "2", "1,234/125", "1", "3", "2", "0/25", "3", "7/5"}));
}

TEST(Conventions, KeyListsAndLeadingNumbers)
{
    // Every key is preceded by a space and keys after the first also by " ,", so one key gives "
    // 1.101" with its leading space, and no keys give an empty string.
    const struct { QStringList keys; const char* list; } lists[] = {
        {{}, ""},
        {{"1.101"}, " 1.101"},
        {{"1.101", "2.101"}, " 1.101 , 2.101"},
        {{"5", "105", "116"}, " 5 , 105 , 116"},
    };
    for (const auto& c : lists)
        EXPECT_EQ(core::KeyListText(c.keys), QString::fromUtf8(c.list)) << c.list;
    // The Currency overload must write a key without padding zeros: "3.1010" becomes 3.101, and
    // the whole number 12 gets no point.
    EXPECT_EQ(core::KeyListText(QList<com::Currency>{*com::Currency::parse(QStringLiteral("1.101")),
                                                      *com::Currency::parse(QStringLiteral("3.1010")),
                                                      com::Currency::fromInt(12)}),
              QStringLiteral(" 1.101 , 3.101 , 12"));

    // The expected text is the number in its shortest form: leading zeros and trailing fraction
    // zeros go, ".5" gains its zero, "-0" loses its sign, and text without a leading number gives
    // "0". In the blank rows, space, tab and newline are skipped, but a carriage return, form
    // feed, vertical tab or no-break space ends the number, so "1\r2" gives 1. A minus after a
    // digit ends it too: "12 3-4" gives 123.
    const struct { const char* bound; const char* number; } numbers[] = {
        {"", "0"}, {"abc", "0"}, {"12", "12"}, {"0012", "12"}, {"  12ab", "12"}, {"1.1010", "1.101"},
        {"0000000000012345", "12345"}, {"9999999999999999", "9999999999999999"}, {"-4", "-4"}, {"-0", "0"},
        {"۱۲۵۰", "1250"}, {"٣٤", "34"}, {".5", "0.5"},
        // Val's blanks, inside the number too, and no other character.
        {"1 2", "12"}, {" 1 2 ab", "12"}, {"\t- 4\n", "-4"}, {"1 . 5", "1.5"}, {"12 3-4", "123"},
        {"\r1", "0"}, {"1\r2", "1"}, {"\f4", "0"}, {"\v00099", "0"}, {"\u00a07", "0"},
    };
    for (const auto& c : numbers) {
        const QString bound = QString::fromUtf8(c.bound);
        // The text comparison is the exact one. 9999999999999999 lies above 2^53, where a double
        // cannot hold every integer, so the Val check below sees both sides rounded to
        // 10000000000000000.
        EXPECT_EQ(core::LeadingNumberText(bound), QString::fromUtf8(c.number)) << c.bound;
        // The same number as Val reads from the same text.
        EXPECT_DOUBLE_EQ(com::Val(bound), QString::fromUtf8(c.number).toDouble()) << c.bound;
    }
}

TEST(Conventions, PersianAndArabicIndicDigitsAreTheDigitsTheyShow)
{
    // Both digit sets may mix with Latin digits in one number, as in the third row. Only the Latin
    // point starts a fraction: "-۳.۵" reads as -3.5, but the Arabic decimal sign in "۱۲٫۵" ends
    // the number at 12.
    const struct { const char* text; double value; } cases[] = {
        {"۱۲۵۰", 1250}, {"١٢٥٠", 1250}, {"۱۲٫۵", 12}, {"۱2۳", 123}, {"  ۰۰۷ ", 7}, {"-۳.۵", -3.5},
        {"۹۹۹abc", 999}, {"۰", 0}, {"x۱", 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(com::Val(QString::fromUtf8(c.text)), c.value) << c.text;
    // Only the digits change; the space and the Persian letters pass through as they are.
    EXPECT_EQ(com::latinDigits(QStringLiteral("۰۱۲۳۴۵۶۷۸۹ ٠١٢٣٤٥٦٧٨٩ كالا")), QStringLiteral("0123456789 0123456789 كالا"));
}

TEST(Conventions, TheRowCounterCountsOnPastSixteenBits)
{
    core::GroupRowCounter rows;
    EXPECT_EQ(rows.next(), QStringLiteral("1"));
    EXPECT_EQ(rows.next(), QStringLiteral("2"));
    rows.reset();
    EXPECT_EQ(rows.next(), QStringLiteral("1"));
    // The count stands at 1 here, and 32766 more calls bring it to 32767, the largest signed
    // 16-bit value. The next call must give 32768 and not overflow or wrap.
    for (int i = 1; i < 32767; ++i)
        rows.next();
    EXPECT_EQ(rows.value(), 32767);
    EXPECT_EQ(rows.next(), QStringLiteral("32768"));
    for (int i = 32768; i < 40000; ++i)
        rows.next();
    EXPECT_EQ(rows.value(), 40000);
}

TEST(Conventions, AnEmptyResultSaysSoAndClosesTheLayout)
{
    // The scripted box takes the place of the real one and records what would be shown, so the
    // message can be checked without anyone pressing OK.
    controls::ScopedSeam<controls::ScriptedMessageBox> box;
    struct Checking : engine::Report {
        Checking()
        {
            engine::Section& h = addReportHeader(100);
            // The check sits in the report header's Format event. The case without rows therefore
            // also needs the header to be formatted when there is no data; otherwise closed would
            // stay false.
            h.onFormat = [this] { closed = core::CloseWhenEmpty(*this); };
            addDetail(100).field(QStringLiteral("txt"), 0, 0, 500, 100, QStringLiteral("V"));
        }
        bool closed = false;
    };
    const struct { QList<double> rows; bool closes; } cases[] = {{{}, true}, {{1.0}, false}, {{1.0, 2.0}, false}};
    for (const auto& c : cases) {
        // shown() keeps earlier messages, so without this the message of the empty case would
        // still be there when the next case expects none.
        box->clear();
        Checking rpt;
        rpt.load();
        rpt.dataControl().setRecordset(doubles(QStringLiteral("V"), c.rows));
        rpt.run();
        EXPECT_EQ(rpt.closed, c.closes);
        EXPECT_EQ(rpt.isLoaded(), !c.closes);
        if (c.closes) {
            ASSERT_EQ(box->shown().size(), 1);
            EXPECT_EQ(box->shown()[0].request.prompt, QStringLiteral("گزارشي موجود نيست"));
            EXPECT_EQ(box->shown()[0].request.flags, 0); // the plain box: OK, no icon
            EXPECT_EQ(box->shown()[0].request.title, QString()); // its default title
        } else {
            EXPECT_TRUE(box->shown().isEmpty());
        }
    }
    // Shown straight away (show runs it): the message, and no preview stays open.
    box->clear();
    Checking rpt;
    rpt.dataControl().setRecordset(doubles(QStringLiteral("V"), {}));
    rpt.show();
    EXPECT_EQ(box->shown().size(), 1);
    EXPECT_FALSE(rpt.isLoaded());
    // Either outcome is accepted: no preview window was made, or one was made and is hidden. The
    // null test must come first because the second part dereferences the pointer.
    EXPECT_TRUE(rpt.previewWindow() == nullptr || !rpt.previewWindow()->isVisible());
}

TEST(Conventions, PageSettingsByPlatformReachBothBranches)
{
    // Only reported platform 1 takes the custom size, paper 256 with 20400 by 15874, and it does
    // so whatever standard paper is passed, as the last row shows with 9. The other values tried,
    // 0 and 7 among them, take the standard paper and leave width and height at 0.
    const struct { int reported; int paper; int standard; double w, h; } cases[] = {
        {1, 256, 8, 20400, 15874}, {2, 8, 8, 0, 0}, {0, 8, 8, 0, 0}, {7, 8, 8, 0, 0}, {2, 9, 9, 0, 0}, {1, 256, 9, 20400, 15874},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reported);
        // The override lasts for one pass of the loop, and each pass has a new report, so no size
        // from an earlier row can show in a later one.
        core::ScopedOSPlatform platform(c.reported);
        engine::Report rpt;
        core::PageByPlatform(rpt, c.standard);
        EXPECT_EQ(rpt.page().paperSize, c.paper);
        EXPECT_EQ(rpt.page().paperWidth, c.w);
        EXPECT_EQ(rpt.page().paperHeight, c.h);
    }
    // Without the seam, this platform reports 2: the standard paper, A3 by default.
    engine::Report rpt;
    core::PageByPlatform(rpt);
    EXPECT_EQ(rpt.page().paperSize, 8);
}

TEST(Conventions, TheVersionLabelIsWrittenByteForByte)
{
    // The caption is spelled as UTF-8 bytes so that neither the source encoding nor an editor can
    // change a letter unnoticed. The three spaces after the colon belong to it, and the version
    // follows directly.
    const QByteArray caption = QByteArray("\xD9\x86\xD8\xB3\xD8\xAE\xD9\x87 \xDA\xAF\xD8\xB2\xD8\xA7\xD8\xB1\xD8\xB4 :   ");
    EXPECT_EQ(core::VersionLabelText().toUtf8(), caption + core::GetAppVersion().toUtf8());
    // The label starts with other text to show that the caption replaces it and is not appended.
    QLabel label(QStringLiteral("designed"));
    core::SetVersionLabel(&label);
    EXPECT_EQ(label.text(), core::VersionLabelText());
}

TEST(Conventions, ARangeFromComboFillsAnEmptyToComboOnLeaving)
{
    QWidget w;
    auto* layout = new QVBoxLayout(&w);
    auto* from = new controls::DataCombo(&w);
    auto* to = new controls::DataCombo(&w);
    // This field exists only to take the focus, since the copy happens when the from-combo loses
    // it.
    auto* other = new QLineEdit(&w);
    layout->addWidget(from);
    layout->addWidget(to);
    layout->addWidget(other);
    // The third string of an entry is the bare code. It is what lets the typed "30" in the table
    // below resolve to the entry shown as "30 - مهره".
    const QList<controls::DataCombo::Entry> items{{"0000000000000012", "12 - پيچ", "12"}, {"0000000000000030", "30 - مهره", "30"}};
    from->setList(items, "KalaCode", "Dsc", "Code");
    to->setList(items, "KalaCode", "Dsc", "Code");
    core::LinkRangeCombos(from, to);
    w.show();
    // Qt gives widgets keyboard focus only in the active window, and a test run may have no window
    // manager to activate this one.
    QApplication::setActiveWindow(&w);

    const struct { const char* fromText; const char* toBefore; const char* toAfter; } cases[] = {
        {"12 - پيچ", "", "12 - پيچ"},          // a chosen entry is copied as that entry
        {"12 - پيچ", "30 - مهره", "30 - مهره"}, // a to-combo with a value keeps it
        {"", "", ""},                          // nothing to copy
        {"30", "", "30 - مهره"},               // a typed code resolves on leaving, then copies
        {"چيزي", "", ""},                      // unlisted text is no entry: nothing is copied
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fromText);
        // Both combos are set anew in every row, so no row depends on what the one before it left
        // behind.
        from->setText(QString::fromUtf8(c.fromText));
        to->setText(QString::fromUtf8(c.toBefore));
        // The from-combo must first hold the focus, or moving to the other field would not count
        // as leaving it. After the first row the focus still rests on that other field.
        from->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        other->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(to->Text(), QString::fromUtf8(c.toAfter));
    }
    // After the last row, whose unlisted text copied nothing, the to-combo must also have no bound
    // key, not just no visible text.
    EXPECT_EQ(to->BoundText(), QString());
}
