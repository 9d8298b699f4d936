// floor.cpp — an independent lower bound for the grouped 200,000-row report as PDF.
//
// A minimal Qt program, written from scratch: the rows are held as plain integers, and one
// loop lays out the report (page header with title, date, page number and 8 column captions;
// a two-level grouping — goods group every 10,000 rows, warehouse every 250 rows — with a
// header and a footer holding the group's quantity and amount sums on each level; a detail of
// 8 texts per row; a page footer with the page number; a report footer with the totals) and
// draws every text with QPainter straight into a QPdfWriter (A4, 1440 dpi so the units are
// twips), page by page, keeping nothing of a page once it is drawn.
//
// The face is what the product draws "Tahoma" with (DejaVu Sans, Noto Sans Arabic behind it),
// at the same sizes (8 pt, 9 pt bold, 12 pt bold), right-to-left, right aligned.
//
//   bench_floor [--rows N] [--out FILE]   prints rows, pages, texts, pdf bytes, ms, VmHWM
//
// bench_engine_pdf starts it as a child process, taking turns with the engine, and reports
// (run + PDF export) / floor_ms.

#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextOption>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// ---- data: integers only, texts are made while laying out ----------------------------------
struct Row {
    int group;        // goods group, changes every 10,000 rows
    int warehouse;    // warehouse number, changes every 250 rows
    std::int64_t code;
    int unit;         // index into the unit names
    int month, day;
    std::int64_t qty;    // 1/10000
    std::int64_t price;  // 1/10000
    std::int64_t amount; // 1/10000
    int serial;          // the goods' serial number in its name
};

std::vector<Row> makeData(int n)
{
    std::vector<Row> rows;
    rows.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        Row r;
        r.group = i / 10000 + 1;
        r.warehouse = (i / 250) % 40 + 1;
        r.code = 1000000 + i;
        r.unit = i % 4;
        r.month = i % 12 + 1;
        r.day = i % 29 + 1;
        r.qty = std::int64_t(i % 977 + 1) * 10000 + (i % 4) * 2500;
        r.price = std::int64_t(1500 + i % 3001) * 10000;
        r.amount = r.qty / 10000 * r.price + (r.qty % 10000) * r.price / 10000;
        r.serial = i;
        rows.push_back(r);
    }
    return rows;
}

// "#,#" and "#,#.##" of a fixed-point value with four decimals (an empty integer part for 0,
// a trailing point when there are no decimals, as the report's format picture gives them).
QString grouped(std::int64_t whole)
{
    char buf[40];
    int len = std::snprintf(buf, sizeof buf, "%lld", (long long)whole);
    char out[56];
    int o = 0;
    for (int i = 0; i < len; ++i) {
        if (i > 0 && (len - i) % 3 == 0)
            out[o++] = ',';
        out[o++] = buf[i];
    }
    return QString::fromLatin1(out, o);
}

QString money(std::int64_t v) // "#,#"
{
    const std::int64_t whole = (v + 5000) / 10000;
    return whole == 0 ? QString() : grouped(whole);
}

QString quantity(std::int64_t v) // "#,#.##"
{
    const std::int64_t hundredths = (v + 50) / 100;
    QString s = hundredths / 100 == 0 ? QString() : grouped(hundredths / 100);
    s += QLatin1Char('.');
    int frac = int(hundredths % 100);
    if (frac) {
        char f[3] = {char('0' + frac / 10), char('0' + frac % 10), 0};
        if (f[1] == '0')
            f[1] = 0;
        s += QLatin1String(f);
    }
    return s;
}

// ---- page geometry (twips) ------------------------------------------------------------------
constexpr double PaperW = 11906, PaperH = 16838, Margin = 1080;
constexpr double PageHeaderH = 1000, PageFooterH = 300;
constexpr double G1HeaderH = 320, G1FooterH = 320, G2HeaderH = 300, G2FooterH = 300;
constexpr double DetailH = 260, ReportFooterH = 350;
constexpr double BodyBottom = PaperH - Margin - PageFooterH;

struct Col { double x, w; };
// right to left: row number, code, name, unit, date, quantity, price, amount
constexpr Col Cols[8] = {{9100, 600}, {7900, 1200}, {4900, 3000}, {4200, 700},
                         {3200, 1000}, {2200, 1000}, {1200, 1000}, {0, 1200}};

class Writer {
public:
    Writer(QPainter& p, QPdfWriter& w) : p_(p), w_(w)
    {
        auto make = [](int pt, bool bold) {
            QFont f;
            f.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans Arabic")});
            f.setPixelSize(pt * 20); // 1440 dpi: a point is 20 units
            f.setBold(bold);
            f.setHintingPreference(QFont::PreferNoHinting);
            return f;
        };
        normal_ = make(8, false);
        bold8_ = make(8, true);
        bold9_ = make(9, true);
        bold12_ = make(12, true);
        right_.setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignTop);
        center_.setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        for (QTextOption* o : {&right_, &center_}) {
            o->setTextDirection(Qt::RightToLeft);
            o->setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        }
    }

    void text(const QFont& f, double x, double y, double w, double h, const QString& s, bool centered = false)
    {
        if (s.isEmpty())
            return;
        if (&f != font_) {
            p_.setFont(f);
            font_ = &f;
        }
        p_.drawText(QRectF(Margin + x, y, w, h), s, centered ? center_ : right_);
        ++texts;
    }

    // Starts a page: its header, and the goods group's header again when a group goes on.
    void startPage(bool repeatGroup)
    {
        if (pages > 0)
            w_.newPage();
        ++pages;
        const double y = Margin;
        pageText_ = QStringLiteral("صفحه %1").arg(pages);
        text(bold12_, 0, y, 9700, 400, QStringLiteral("گردش كالا به تفكيك گروه و انبار"), true);
        text(normal_, 0, y + 450, 2000, 250, QStringLiteral("1405/10/06"));
        text(normal_, 7700, y + 450, 2000, 250, pageText_);
        static const char* heads[8] = {"رديف", "كد كالا", "شرح كالا", "واحد", "تاريخ", "مقدار", "في", "مبلغ"};
        for (int c = 0; c < 8; ++c)
            text(bold8_, Cols[c].x, y + 750, Cols[c].w, 250, QString::fromUtf8(heads[c]));
        y_ = Margin + PageHeaderH;
        if (repeatGroup)
            groupHeader1(false);
    }

    void endPage() { text(normal_, 3850, BodyBottom, 2000, 280, pageText_, true); }

    // Room for a band of height h, a new page when it does not fit.
    void room(double h, bool repeatGroup = true)
    {
        if (y_ + h > BodyBottom) {
            endPage();
            startPage(repeatGroup);
        }
    }

    void groupHeader1(bool check = true)
    {
        if (check)
            room(G1HeaderH, false);
        text(bold9_, 8200, y_, 1500, 300, QStringLiteral("گروه كالا:"));
        text(bold9_, 6200, y_, 2000, 300, groupText_);
        y_ += G1HeaderH;
    }
    void groupHeader2()
    {
        room(G2HeaderH);
        text(normal_, 8200, y_, 1500, 280, QStringLiteral("انبار:"));
        text(normal_, 5200, y_, 3000, 280, warehouseText_);
        y_ += G2HeaderH;
    }
    void footer(double h, const QString& caption, const QFont& f, std::int64_t qty, std::int64_t amount)
    {
        room(h);
        text(f, 3200, y_, 2000, h - 20, caption);
        text(normal_, 2200, y_, 1000, h - 20, quantity(qty));
        text(normal_, 0, y_, 1200, h - 20, money(amount));
        y_ += h;
    }
    void detail(const Row& r, int number)
    {
        static const QString units[4] = {QStringLiteral("عدد"), QStringLiteral("كيلوگرم"), QStringLiteral("متر"),
                                         QStringLiteral("بسته")};
        room(DetailH);
        char date[16];
        std::snprintf(date, sizeof date, "1405/%02d/%02d", r.month, r.day);
        text(normal_, Cols[0].x, y_, Cols[0].w, DetailH, QString::number(number));
        text(normal_, Cols[1].x, y_, Cols[1].w, DetailH, QString::number(r.code));
        text(normal_, Cols[2].x, y_, Cols[2].w, DetailH, QStringLiteral("كالاي نمونه شماره %1").arg(r.serial));
        text(normal_, Cols[3].x, y_, Cols[3].w, DetailH, units[r.unit]);
        text(normal_, Cols[4].x, y_, Cols[4].w, DetailH, QString::fromLatin1(date));
        text(normal_, Cols[5].x, y_, Cols[5].w, DetailH, quantity(r.qty));
        text(normal_, Cols[6].x, y_, Cols[6].w, DetailH, money(r.price));
        text(normal_, Cols[7].x, y_, Cols[7].w, DetailH, money(r.amount));
        y_ += DetailH;
    }

    void run(const std::vector<Row>& rows)
    {
        std::int64_t q1 = 0, a1 = 0, q2 = 0, a2 = 0, qt = 0, at = 0;
        int number = 0;
        startPage(false);
        for (size_t i = 0; i < rows.size(); ++i) {
            const Row& r = rows[i];
            const bool new1 = i == 0 || r.group != rows[i - 1].group;
            const bool new2 = new1 || r.warehouse != rows[i - 1].warehouse;
            if (i > 0 && new2) {
                footer(G2FooterH, QStringLiteral("جمع انبار"), normal_, q2, a2);
                q2 = a2 = 0;
                number = 0;
            }
            if (i > 0 && new1) {
                footer(G1FooterH, QStringLiteral("جمع گروه"), bold8_, q1, a1);
                q1 = a1 = 0;
            }
            if (new1) {
                groupText_ = QString::number(r.group);
                groupHeader1();
            }
            if (new2) {
                warehouseText_ = QStringLiteral("انبار شماره %1").arg(r.warehouse);
                groupHeader2();
            }
            detail(r, ++number);
            q1 += r.qty, q2 += r.qty, qt += r.qty;
            a1 += r.amount, a2 += r.amount, at += r.amount;
        }
        if (!rows.empty()) {
            footer(G2FooterH, QStringLiteral("جمع انبار"), normal_, q2, a2);
            footer(G1FooterH, QStringLiteral("جمع گروه"), bold8_, q1, a1);
        }
        footer(ReportFooterH, QStringLiteral("جمع كل"), bold9_, qt, at);
        endPage();
    }

    long texts = 0;
    int pages = 0;

private:
    QPainter& p_;
    QPdfWriter& w_;
    QFont normal_, bold8_, bold9_, bold12_;
    const QFont* font_ = nullptr;
    QTextOption right_, center_;
    double y_ = 0;
    QString pageText_, groupText_, warehouseText_;
};

struct Result {
    qint64 ms;
    int pages;
    long texts;
};

Result writeReport(const std::vector<Row>& rows, const QString& path)
{
    QElapsedTimer t;
    t.start();
    QPdfWriter w(path);
    w.setResolution(1440);
    w.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter p(&w);
    Writer out(p, w);
    out.run(rows);
    p.end();
    return {t.elapsed(), out.pages, out.texts};
}

long vmHwmKiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int n = 200000;
    QString out = QStringLiteral("floor.pdf");
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--rows"))
            n = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--out"))
            out = QString::fromLocal8Bit(argv[i + 1]);
    }
    // Warm-up, not timed: the faces found and loaded, glyph caches filled (1,000 rows).
    writeReport(makeData(1000), out + QStringLiteral(".warm.pdf"));
    QFile::remove(out + QStringLiteral(".warm.pdf"));

    const std::vector<Row> rows = makeData(n);
    const long hwm0 = vmHwmKiB();
    const Result r = writeReport(rows, out);
    std::printf("floor rows %d pages %d texts %ld pdf_bytes %lld floor_ms %lld vmhwm_kib %ld (before %ld)\n", n, r.pages,
                r.texts, QFile(out).size(), r.ms, vmHwmKiB(), hwm0);
    return 0;
}
