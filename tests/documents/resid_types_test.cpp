// arResid over every transaction type in one run: form number, party, reference and
// counterpart rows, signatures and copies per document, with documents of different types one
// after the other so that nothing one document sets leaks into the next. Once with the
// sample's 'SharhEmza' rows and once with no preferences at all.

#include "platform/com/currency.h"
#include "platform/com/variant.h"
#include "platform/engine/data_source.h"
#include "tests/documents/support.h"

#include <gtest/gtest.h>

#include <array>
#include <map>

using namespace zt;
using namespace zt::test;

namespace {

// Runs one report over a list of documents, with some transaction types repeated, and compares the
// texts of each printed document with expectations held in code. checkRun builds the documents,
// table turns them into data rows, the shared report instance prints them, and the output is split
// back into one text list per document. expected then says, from the type, the preferences and the
// warehouse type, what that document should hold. The report instance and the host's preferences
// are shared state, so the fixture unloads the one and drops the other after each test.
struct Doc {
    int type;
    QString noeAnbar = QStringLiteral("كالاي سالم");
    int sanadJaygozin = 0;
    QString jaygozinShomareh;
    // Filled in by default, so that a type without a request row has to leave the number out by
    // itself.
    QString darkhast = QStringLiteral("5005");
    // Rows: issued, received, weight, grade.
    std::vector<std::array<QVariant, 4>> rows = {{com::null(), cur("7"), cur("0"), cur("0")}};
};

// The row values are positional and have to follow kResidRowShape, 32 columns in order. Apart from
// the key, the number 100 + n and the fields taken from Doc, they are the same in every document,
// so a text that does not print was left out by the report and not absent from its data.
std::shared_ptr<engine::RowTable> table(const std::vector<Doc>& docs)
{
    auto t = std::make_shared<engine::RowTable>(kResidRowShape);
    int n = 0;
    for (const Doc& d : docs) {
        ++n;
        // fromRaw counts in ten-thousandths: for the first document 900001 * 10000 + 1010 is the
        // key 900001.1010. All rows of one document share its key.
        const QVariant key = com::currency(com::Currency::fromRaw(qint64(900000 + n) * 10000 + 1010));
        for (const auto& r : d.rows) {
            // r[1] (received) goes in before r[0] (issued) because MeghdareVaredeh precedes
            // MeghdareSadereh in the shape. Dates go in as six digits; 030505 is looked for on
            // paper as 03/05/05.
            t->addRow({key, QStringLiteral("نوع %1").arg(d.type), 100 + n, QStringLiteral("030101"), QStringLiteral("10:15"),
                       QStringLiteral("انبار مركزي"), d.noeAnbar, QStringLiteral("انبار مقابل"), QStringLiteral("نوع مقابل"),
                       QStringLiteral("طرف نمونه"), QStringLiteral("BR-77"), 4711, d.darkhast, QStringLiteral("8008"), 321,
                       QStringLiteral("030505"), QStringLiteral("نوع مرجع"), d.jaygozinShomareh, QStringLiteral("031010"),
                       QStringLiteral("نوع جايگزين"), QStringLiteral("شرح سند"), 1, d.type, d.sanadJaygozin,
                       QStringLiteral("123456"), QStringLiteral("كالاي نمونه"), QStringLiteral("عدد"), r[1], r[0], r[2], r[3],
                       QStringLiteral("F-1")});
        }
    }
    return t;
}

// Builds a preference's line as one string, so the number of spaces between the titles is part of
// what has to match.
QString spaced(const QStringList& titles, int spaces) { return titles.join(QString(spaces, QLatin1Char(' '))); }

// What a document of a type prints, from the design of the documents.
struct Expected {
    QString formNo;         // empty: no form number
    QString party;          // empty: no party row
    QString reference;      // caption of the reference row ("شماره " when the type names none)
    QString refDocument;    // empty: no reference-document row
    QString counterpart;    // empty: no counterpart row
    QStringList signatures; // captions printed in the signature line
    QStringList copies;     // recipients, or a preference's whole line
    bool request = false;
    bool correction = false;
};

const QString kDeliverer = QStringLiteral("تحويل دهنده");
const QString kKeeper = QStringLiteral("مسئول انبار");
const QString kReceiver = QStringLiteral("تحويل گيرنده");

// Each case replaces e as a whole from a braced list, so members left off its end, such as request
// and correction, fall back to false. Only types 1, 106 and 108 depend on the preferences, and
// only type 2 on noeAnbar.
Expected expected(int type, bool preferences, const QString& noeAnbar)
{
    const QString mali = QStringLiteral("حسابداري مالي"), tadarokat = QStringLiteral("تداركات"),
                  hesabdari = QStringLiteral("حسابداري انبار"), ferestandeh = QStringLiteral("فرستنده"),
                  anbar = QStringLiteral("انبار"), girandeh = QStringLiteral("گيرنده"), tolid = QStringLiteral("توليد");
    Expected e;
    // Set before the switch because cases without a caption of their own copy e.reference into the
    // list that then replaces e.
    e.reference = QStringLiteral("شماره ");
    const QStringList deliverer = {kDeliverer, kKeeper}, keeper = {kKeeper, kReceiver};
    const QStringList c105 = {mali, hesabdari, girandeh, ferestandeh}, c6 = {mali, hesabdari, anbar, tolid},
                      c3 = {mali, hesabdari, ferestandeh, anbar};
    switch (type) {
    case 1:
        e = {QStringLiteral("ST-FO-01-01"), ferestandeh, e.reference, {}, {}, deliverer,
             {mali, tadarokat, hesabdari, ferestandeh, anbar}, true};
        // With preferences the separate captions give way to one joined string, so each list
        // shrinks to a single entry. Type 106 does the same; type 108 joins its signatures only
        // and keeps its numbered copies.
        if (preferences) {
            e.signatures = {spaced({kDeliverer, kReceiver, QStringLiteral("انباردار"), QStringLiteral("مدير انبار")}, 30)};
            e.copies = {spaced({QStringLiteral("نسخه انبار"), QStringLiteral("نسخه حسابداري"), QStringLiteral("نسخه فروشنده")}, 30)};
        }
        break;
    case 2:
        e = {QStringLiteral("ST-FO-02-01"), ferestandeh, QStringLiteral("شماره درخواست خريد"), {}, {}, deliverer,
             {mali, tadarokat, hesabdari, anbar}};
        // The third signature belongs to this warehouse type alone. checkRun gives it to the run's
        // first document, and the type 3 document right after it must not show the caption.
        if (noeAnbar == QStringLiteral("ضايعات"))
            e.signatures << QStringLiteral("مدير تداركات");
        break;
    case 3: e = {QStringLiteral("ST-FO-03-01"), ferestandeh, QStringLiteral("شماره ارجاع"), {}, {}, deliverer, c3}; break;
    case 4: e = {QStringLiteral("ST-FO-04-01"), ferestandeh, e.reference, QStringLiteral("شماره سند مرجع"), {}, deliverer, c3}; break;
    case 5:
        e = {QStringLiteral("ST-FO-05-02"), {}, QStringLiteral("شماره حواله انبارفرستنده"), {}, QStringLiteral("انبار فرستنده"),
             deliverer, {mali, hesabdari, ferestandeh, girandeh}};
        break;
    case 6: e = {QStringLiteral("ST-FO-06-02"), QStringLiteral("واحد فرستنده"), e.reference, QStringLiteral("شماره سند مرجع"), {}, deliverer, c6}; break;
    case 7:
        e = {QStringLiteral("ST-FO-07-01"), QStringLiteral("واحد فرستنده"), e.reference, {}, {}, deliverer,
             {mali, QStringLiteral("تداركات داخلي/خارجي"), hesabdari, anbar}};
        break;
    case 8: e = {QStringLiteral("ST-FO-08-01"), QStringLiteral("واحد فرستنده"), e.reference, {}, {}, deliverer, c6}; break;
    case 9:
        e = {QStringLiteral("ST-FO-09-01"), QStringLiteral("واحد فرستنده"), e.reference, QStringLiteral("شماره سند مرجع"), {}, deliverer,
             {mali, hesabdari, anbar, QStringLiteral("واحد فرستنده")}};
        break;
    case 10: e = {QStringLiteral("ST-FO-10-02"), QStringLiteral("واحد فرستنده"), QStringLiteral("شماره دستور ساخت"), {}, {}, deliverer, c6}; break;
    case 11: e = {{}, QStringLiteral("واحد فرستنده"), QStringLiteral("شماره دستور تحويل"), {}, {}, deliverer, c3}; break;
    // No signatures and no copies. In the run this type follows 11 and later 81, which both print
    // signatures, so a caption left visible by either would show up here.
    case 12: e = {QStringLiteral("ST-FO-11-01"), QStringLiteral("واحد فرستنده"), QStringLiteral("شماره درخواست خريد"), {}, {}, {}, {}}; break;
    case 16: e = {QStringLiteral("ST-FO-11-01"), QStringLiteral("واحد فرستنده"), e.reference, QStringLiteral("شماره سند مرجع"), {}, deliverer, {}}; break;
    case 101:
        e = {QStringLiteral("ST-FO-12-02"), QStringLiteral("واحد برگشت دهنده"), e.reference, QStringLiteral("شماره سند مرجع"), {}, keeper,
             {mali, tadarokat, hesabdari, girandeh, anbar}};
        break;
    case 102: e = {QStringLiteral("ST-FO-13-02"), {}, e.reference, {}, {}, keeper, {tadarokat, mali, hesabdari, anbar}}; break;
    case 103: e = {{}, kReceiver, e.reference, QStringLiteral("سند مرجع"), {}, keeper, {mali, hesabdari, kReceiver, anbar}}; break;
    case 104: e = {QStringLiteral("ST-FO-16-01"), kReceiver, e.reference, {}, {}, keeper, {mali, hesabdari, girandeh, anbar}}; break;
    case 105: e = {QStringLiteral("ST-FO-15-02"), {}, QStringLiteral("شماره ارجاع"), {}, QStringLiteral("انبار گيرنده"), keeper, c105}; break;
    case 106:
        e = {QStringLiteral("ST-FO-14-02"), QStringLiteral("واحد تحويل گيرنده"), e.reference, {}, {}, keeper, c6, true};
        if (preferences) {
            e.signatures = {spaced({kDeliverer, QStringLiteral("امين اموال"), QStringLiteral("انباردار")}, 40)};
            e.copies = {spaced({QStringLiteral("نسخه انبار"), QStringLiteral("نسخه امين اموال")}, 30)};
        }
        break;
    case 107: e = {{}, kReceiver, e.reference, {}, {}, keeper, {}}; break;
    case 108:
        e = {QStringLiteral("ST-FO-17-01"), {}, e.reference, {}, {}, keeper, {mali, hesabdari, tolid, anbar}};
        if (preferences)
            e.signatures = {spaced({kDeliverer, QStringLiteral("امين اموال"), QStringLiteral("انباردار")}, 40)};
        break;
    case 109: e = {QStringLiteral("ST-FO-18-01"), kReceiver, e.reference, {}, {}, keeper, {mali, hesabdari, anbar, girandeh}, true}; break;
    case 112: e = {{}, {}, e.reference, {}, QStringLiteral("انبار گيرنده"), {}, {}}; break;
    case 116: e = {QStringLiteral("ST-FO-21-01"), kReceiver, QStringLiteral("شماره ارجاع"), {}, {}, keeper, c105}; break;
    case 117:
    case 120: e = {{}, kReceiver, QStringLiteral("شماره ارجاع"), {}, {}, keeper, c105}; break;
    case 81:
    case 181:
        // The third signature has the same words as a copy recipient of other types. The two do
        // not mix in the counts, because a copy prints as one longer text behind its prefix and
        // signatures are matched as whole texts.
        e = {{}, {}, e.reference, QStringLiteral("شماره سند مورد اصلاح"), {}, {kKeeper, QStringLiteral("مدير كارخانه/انبار"), QStringLiteral("حسابداري انبار")}, {}};
        e.correction = true;
        break;
    default: // not listed: the first signature caption as designed, no copy list
        // Reached in the run by types 13, 0 and 200. The trailing space makes this a different
        // string from kReceiver; both are candidates and are counted apart.
        e = {{}, {}, e.reference, {}, {}, {QStringLiteral("تحويل گيرنده ")}, {}};
        break;
    }
    return e;
}

// Indexed by the position in the copies list, so a type can have at most five recipients. Types 1
// and 101 use all five.
const QStringList kCopyPrefix = {QStringLiteral("نسخه اول"), QStringLiteral("نسخه دوم"), QStringLiteral("نسخه سوم"),
                                 QStringLiteral("نسخه چهارم"), QStringLiteral("نسخه پنجم")};

// The signature-line captions among a document's texts, each as often as it prints.
std::map<QString, int> signatureCounts(const QStringList& texts, const QStringList& candidates)
{
    // A caption that does not occur gets no entry rather than a zero, so the map can be compared
    // directly with one built by counting the wanted captions.
    std::map<QString, int> out;
    for (const QString& t : texts)
        if (candidates.contains(t))
            ++out[t];
    return out;
}

// The flag only selects the expectations and changes nothing in the host: a caller passing false
// must have hidden the preferences first.
void checkRun(bool preferences)
{
    std::vector<Doc> docs;
    // The order matters, since each document is also a check on what the one before it left
    // behind. Types 3, 1 and 12 come twice with different neighbours: 12, for example, follows 11
    // and then the correction 81.
    const int types[] = {2, 3, 1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 16, 81, 12, 101, 102, 103, 104, 105, 106, 107, 108,
                         109, 112, 116, 117, 120, 181, 13, 1, 0, 200, 3};
    for (int type : types) {
        Doc d;
        d.type = type;
        if (type == 2 && docs.empty())
            d.noeAnbar = QStringLiteral("ضايعات");
        docs.push_back(d);
    }
    // The type 105 document: warehouse type "محصول", two issue rows, a replacement document.
    for (Doc& d : docs) {
        // Both quantities are issued and the received side is null, for a total of 15 + 25 = 40.
        // The first row has weight 0 and grade 3, the second weight 2.5 and grade 0, so each row
        // has just one of the two to show.
        if (d.type == 105) {
            d.noeAnbar = QStringLiteral("محصول");
            d.sanadJaygozin = 1;
            d.jaygozinShomareh = QStringLiteral("654");
            d.rows = {{cur("15"), com::null(), cur("0"), cur("3")}, {cur("25"), com::null(), cur("2.5"), cur("0")}};
        }
    }
    // The last type 1 document carries no request number.
    for (auto it = docs.rbegin(); it != docs.rend(); ++it)
        if (it->type == 1) {
            // Searching from the back leaves the earlier type 1 document its number, so one run
            // covers type 1 both with and without the request row.
            it->darkhast.clear();
            break;
        }

    documents::arResid& r = engine::Report::shared<documents::arResid>();
    r.dataControl().setDataSource(table(docs));
    r.run();
    const std::vector<QStringList> printed = documentTexts(r.pages());
    // A lost or wrongly split document would shift the later indexes, so a mismatch returns from
    // checkRun before printed[i] is read.
    ASSERT_EQ(printed.size(), docs.size());

    const QStringList signatureCandidates = {kDeliverer, kKeeper, kReceiver, QStringLiteral("تحويل گيرنده "),
                                             QStringLiteral("مدير تداركات"), QStringLiteral("حسابداري انبار"),
                                             QStringLiteral("مدير كارخانه/انبار")};
    for (size_t i = 0; i < docs.size(); ++i) {
        const Doc& d = docs[i];
        const QStringList& t = printed[i];
        const Expected e = expected(d.type, preferences, d.noeAnbar);
        const std::string where = "document " + std::to_string(i + 1) + ", type " + std::to_string(d.type) +
                                  (preferences ? ", with preferences" : ", without preferences");
        // Form number.
        QStringList formNumbers;
        // All matches are collected, so a number printed twice or kept from the previous document
        // fails just as a missing one does.
        for (const QString& s : t)
            if (s.startsWith(QLatin1String("ST-FO-")))
                formNumbers << s;
        EXPECT_EQ(formNumbers, e.formNo.isEmpty() ? QStringList() : QStringList{e.formNo}) << where;
        // Party, reference, reference document, counterpart warehouse.
        EXPECT_EQ(t.contains(QStringLiteral("طرف نمونه")), !e.party.isEmpty()) << where;
        if (!e.party.isEmpty()) {
            EXPECT_TRUE(t.contains(e.party)) << where;
        }
        // The reference row is expected for every type and only its caption varies. contains
        // compares whole texts, so 4711 or 321 counts only when printed as a text of its own.
        EXPECT_TRUE(t.contains(e.reference)) << where;
        EXPECT_TRUE(t.contains(QStringLiteral("4711"))) << where;
        EXPECT_EQ(t.contains(QStringLiteral("321")), !e.refDocument.isEmpty()) << where;
        if (!e.refDocument.isEmpty()) {
            EXPECT_TRUE(t.contains(e.refDocument)) << where;
        }
        EXPECT_EQ(t.contains(QStringLiteral("انبار مقابل")), !e.counterpart.isEmpty()) << where;
        EXPECT_EQ(t.contains(QStringLiteral("نوع مقابل")), !e.counterpart.isEmpty()) << where;
        if (!e.counterpart.isEmpty()) {
            EXPECT_TRUE(t.contains(e.counterpart)) << where;
        }
        // The corrected document's date and type, the replacement's date and type: corrections only.
        for (const QString& s : {QStringLiteral("03/05/05"), QStringLiteral("نوع مرجع"), QStringLiteral("03/10/10"),
                                 QStringLiteral("نوع جايگزين")})
            EXPECT_EQ(t.contains(s), e.correction) << where << " " << s.toStdString();
        // Request row; permit, description and print number print whenever they have a text.
        const bool request = e.request && (d.type != 1 || !d.darkhast.isEmpty());
        // For type 1 the row also depends on the number being there; for 106 and 109 the type
        // alone decides, and this run leaves their number filled in.
        EXPECT_EQ(t.contains(QStringLiteral("5005")), request) << where;
        EXPECT_EQ(t.contains(QStringLiteral("شماره درخواست")), request) << where;
        EXPECT_TRUE(t.contains(QStringLiteral("8008"))) << where;
        EXPECT_TRUE(t.contains(QStringLiteral("شرح سند"))) << where;
        EXPECT_TRUE(t.contains(QStringLiteral(":چاپ شماره "))) << where; // the sample's print log is on
        // Never printed: the waybill, the stamp caption.
        EXPECT_FALSE(t.contains(QStringLiteral("BR-77"))) << where;
        EXPECT_FALSE(t.contains(QStringLiteral("مهر و امضاء مسئول انبار "))) << where;
        // Replacement marker and number.
        EXPECT_EQ(t.contains(QStringLiteral("سند جايگزين")), d.sanadJaygozin == 1) << where;
        EXPECT_EQ(t.contains(QStringLiteral("654")), !d.jaygozinShomareh.isEmpty()) << where;
        // Signatures, counted (the party caption may read like a signature).
        QStringList wantSignatures = e.signatures;
        // Type 103 shows why: its party caption is kReceiver and its signatures are kKeeper and
        // kReceiver, so kReceiver is wanted twice and kKeeper once.
        if (signatureCandidates.contains(e.party))
            wantSignatures << e.party;
        // Joined preference lines are not candidates and drop out here. For type 1 with
        // preferences the wanted map is therefore empty, and a single caption still printing
        // beside the joined line fails the comparison.
        std::map<QString, int> want;
        for (const QString& s : wantSignatures)
            if (signatureCandidates.contains(s))
                ++want[s];
        EXPECT_EQ(signatureCounts(t, signatureCandidates), want) << where;
        for (const QString& s : e.signatures) {
            // The captions left out of the counts are checked here as whole texts, spacing
            // included.
            if (!signatureCandidates.contains(s)) {
                EXPECT_TRUE(t.contains(s)) << where << " " << s.toStdString();
            }
        }
        // Copies, in order.
        QStringList copies;
        for (const QString& s : t)
            if (s.startsWith(QStringLiteral("نسخه ")))
                copies << s;
        QStringList wantCopies;
        // A single entry with a long run of spaces is a preference's finished line and is expected
        // as it stands. Otherwise the prefix is added by position: the first entry of type 3
        // becomes "نسخه اول : حسابداري مالي".
        const bool preferenceLine = e.copies.size() == 1 && e.copies[0].contains(QStringLiteral("                              "));
        for (int k = 0; k < e.copies.size(); ++k)
            wantCopies << (preferenceLine ? e.copies[k] : kCopyPrefix[k] + QStringLiteral(" : ") + e.copies[k]);
        EXPECT_EQ(copies, wantCopies) << where;
        // Totals only for "محصول"; row numbers from 1 in every document.
        EXPECT_EQ(t.contains(QStringLiteral("مجموع ")), d.noeAnbar == QStringLiteral("محصول")) << where;
        if (d.type == 105) {
            EXPECT_TRUE(t.contains(QStringLiteral("40"))) << where;
            // The weight column is expected to show the grade, 3, where the weight is 0, and the
            // weight, 2.5, in the other row. columnTexts is given the whole run's pages, so these
            // two come first only if the 19 documents before, with weight and grade 0, print
            // nothing there.
            EXPECT_EQ(columnTexts(r.pages(), 720 + 1400 + 40).mid(0, 2), (QStringList{"3", "2.5"})) << where;
        }
    }
    // Every document's rows start at 1: the two-row document reads 1, 2 and the next 1 again.
    QStringList rowNumbers = columnTexts(r.pages(), 720 + 10800 - 700 + 40);
    QStringList want;
    for (const Doc& d : docs)
        for (size_t k = 1; k <= d.rows.size(); ++k)
            want << QString::number(k);
    // The 34 documents give 35 numbers, a single 1 for each but the 20th, which gives 1 and 2.
    // Comparing the whole list catches a counter that runs on into the next document.
    EXPECT_EQ(rowNumbers, want);
    // The last document's type stays for the preview's activation.
    EXPECT_EQ(r.lngTarakoneshID, docs.back().type);
}

// Unloading after each test makes the next one load the report anew, so settings read while
// loading do not carry over from a test that hid the preferences.
class ResidTypes : public ::testing::Test {
protected:
    void SetUp() override { Host::instance(); }
    void TearDown() override
    {
        unloadResid();
        dropPreferences(Host::instance().reportSession());
    }
};

} // namespace

TEST_F(ResidTypes, EveryTypeWithTheSamplePreferences) { checkRun(true); }

TEST_F(ResidTypes, EveryTypeWithoutPreferences)
{
    // Loaded first so that its print-log switch is read from the sample's preferences.
    engine::Report::shared<documents::arResid>();
    // Has to come after the load above: checkRun expects the print number row in both modes. Its
    // own call to shared then gets the instance already loaded.
    hidePreferences(Host::instance().reportSession(), {});
    checkRun(false);
}

// The same instance run twice: the second run's documents are numbered and captioned afresh.
TEST_F(ResidTypes, ASecondRunStartsAfresh)
{
    // The report stays loaded between the two calls, since only TearDown unloads it, so the second
    // run meets whatever state the first one left.
    checkRun(true);
    checkRun(true);
}
