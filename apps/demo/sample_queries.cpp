#include "apps/demo/sample_queries.h"

#include <QFile>
#include <QStringList>

namespace zt::demo {

const std::array<NameInfo, 10> kNames{{
    {"ResidOrHavaleh", "رسيد يا حواله انبار", NameInput::Document},
    {"MojavezKoroojAsAnbar", "مجوز خروج كالا از انبار", NameInput::SqlText},
    {"MojavezKoroojAnbar", "مجوز خروج كالاي غير انباري", NameInput::SqlText},
    {"Barnameh", "فرم بررسي اقلام ورودي", NameInput::SqlText},
    {"ShomareshHa", "ليست شمارش", NameInput::CountList},
    {"ShomAnbarGardani", "گزارش شروع انبارگرداني", NameInput::SqlText},
    {"BargShomKala", "برگ شمارش كالا (كاغذ پيوسته)", NameInput::CountTags},
    {"BargShomKala_A4", "برگ شمارش كالا (A4)", NameInput::CountTags},
    {"ListKala_2", "ليست كالا به تفكيك نوع و گروه كالا", NameInput::Nothing},
    {"Ersal", "ارسال اسناد", NameInput::Argument},
}};

const std::array<const char*, 23> kKeyCaptions{{
    "مرور تفصيلي اسناد",
    "تعداد اسناد روزانه",
    "سرجمع موجودي",
    "سرجمع موجودي ريالي",
    "ليست كالا و پارامترهاي سفارش",
    "مشخصات كالا",
    "كاردكس كالا",
    "چاپ اسناد",
    "مغايرت انتقال بين انبارها",
    "كاردكس ريالي كالا",
    "مرور تفصيلي اسناد ريالي",
    "موجودي ريالي",
    "گزارش انبار گرداني",
    "گزارش انبار گرداني ريالي",
    "رسيدهاي روزانه",
    "سرجمع گردش اقلام",
    "سرجمع آخرين مقدار و نرخ",
    "انواع نرخ",
    "گردش تفصيلي اقلام",
    "پارامترهاي سفارش دهي",
    "عملكرد مقداري و ريالي",
    "كارت شناسايي كالا",
    "هزينه حمل",
}};

const std::array<GeneralKey, 8> kGeneralReportKeys{{
    {"MojoodieKala", "موجودي كالا"},
    {"MojoodiAVBSN", "وضعيت عملكرد (ورودي، خروجي، موجودي)"},
    {"Kardex", "كاردكس كالاي انبار"},
    {"TahvilBeAnbar", "تحويل به انبار ديگر / فروش"},
    {"0", "تحويل به مركز خاص"},
    {"1", "تحويل كالاي خاص به مراكز"},
    {"2", "تحويل به واحد خاص"},
    {"3", "تحويل كالاي خاص به واحدها"},
}};

namespace {

QString resourceText(const QString& file)
{
    QFile f(QStringLiteral(":/host_queries/") + file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

QString startListSql(com::Currency period)
{
    // Every item that has rows in the period's warehouse and type; its key is its tag number.
    return QStringLiteral(
               "SELECT g.AnbarGardaniCode, g.Dsc AS aAnbarGardaniDsc, a.Dsc AS aAnbarDsc, n.Dsc AS aNoeAnbarDsc,\n"
               "  g.[Date] AS [Date], g.Vaziyat4 AS VaziyatHa, CONVERT(int, k.KalaSN) AS ShomarehBarg,\n"
               "  k.KalaCode, k.Dsc AS aKalaDsc, v.Dsc AS aVahedeSanjeshDsc\n"
               "FROM aAnbarGardani g\n"
               "  INNER JOIN aAnbar a ON a.AnbarSN = g.AnbarID\n"
               "  INNER JOIN aNoeAnbar n ON n.NoeAnbarSN = g.NoeAnbarID\n"
               "  INNER JOIN aKala k ON k.KalaSN IN (SELECT r.KalaID FROM aRadifeSanad r\n"
               "    INNER JOIN aSanad s ON s.SanadSN = r.SanadID\n"
               "    WHERE s.AnbarID = g.AnbarID AND s.NoeAnbarID = g.NoeAnbarID)\n"
               "  INNER JOIN aVahedeSanjesh v ON v.VahedeSanjeshSN = k.VahedeSanjeshID\n"
               "WHERE g.AnbarGardaniSN = %1\n"
               "ORDER BY k.KalaCode").arg(period.toString());
}

QString countListSql(com::Currency period)
{
    // The book stock of each item up to the period's date stands in for the counted quantity.
    return QStringLiteral(
               "SELECT CONVERT(int, k.KalaSN) AS ShomarehBarg, k.KalaCode, k.Dsc AS aKalaDsc,\n"
               "  v.Dsc AS aVahedeSanjeshDsc,\n"
               "  SUM(ISNULL(r.MeghdareVaredeh, 0) - ISNULL(r.MeghdareSadereh, 0)) AS ShomareshHa,\n"
               "  g.Vaziyat4 AS VaziyatHa\n"
               "FROM aAnbarGardani g\n"
               "  INNER JOIN aSanad s ON s.AnbarID = g.AnbarID AND s.NoeAnbarID = g.NoeAnbarID\n"
               "    AND s.MoaserDate <= g.[Date]\n"
               "  INNER JOIN aRadifeSanad r ON r.SanadID = s.SanadSN\n"
               "  INNER JOIN aKala k ON k.KalaSN = r.KalaID\n"
               "  INNER JOIN aVahedeSanjesh v ON v.VahedeSanjeshSN = k.VahedeSanjeshID\n"
               "WHERE g.AnbarGardaniSN = %1\n"
               "GROUP BY k.KalaSN, k.KalaCode, k.Dsc, v.Dsc, g.Vaziyat4\n"
               "ORDER BY k.KalaCode").arg(period.toString());
}

} // namespace

bool isHostQuery(const QString& name)
{
    return name == QLatin1String("MojavezKoroojAsAnbar") || name == QLatin1String("MojavezKoroojAnbar")
        || name == QLatin1String("Barnameh");
}

QString hostQueryText(const QString& name)
{
    return isHostQuery(name) ? resourceText(name + QStringLiteral(".sql")) : QString();
}

QString sampleSql(const QString& name, com::Currency period, const QList<com::Currency>& keys)
{
    if (isHostQuery(name)) {
        QStringList list;
        for (const com::Currency& k : keys)
            list << k.toString();
        QString sql = hostQueryText(name);
        sql.replace(QStringLiteral("@Keys"), list.isEmpty() ? QStringLiteral("NULL") : list.join(QStringLiteral(", ")));
        return sql;
    }
    if (name == QLatin1String("ShomAnbarGardani"))
        return startListSql(period);
    if (name == QLatin1String("ShomareshHa"))
        return countListSql(period);
    return {};
}

} // namespace zt::demo
