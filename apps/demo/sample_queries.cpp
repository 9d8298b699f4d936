#include "apps/demo/sample_queries.h"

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

namespace {

// The item rows of the newest documents of one transaction type.
QString documentRows(int type, int documents)
{
    return QStringLiteral("WHERE s.SanadSN IN (SELECT TOP %1 SanadSN FROM aSanad WHERE TarakoneshID = %2 "
                          "ORDER BY SanadSN DESC)\n").arg(documents).arg(type);
}

QString permitSql(bool factory)
{
    // The exit permits of the newest sales issues; the transport details are the sample's own.
    return QStringLiteral(
               "SELECT s.SanadSN, s.Shomareh, s.MoaserDate AS [Date], a.Dsc AS AnbarDsc,\n"
               "  %1\n"
               "  s.Shomareh AS SanadShomareh, ISNULL(t.Dsc, N'') AS Maghsad, N'10:30' AS TimeKhorooj,\n"
               "  N'راننده نمونه' AS NameRanandeh, N'1234567890' AS ShomarehGovahinameh,\n"
               "  N'12 ب 345 - 67' AS ShomarehMashin, N'باربري نمونه' AS BongaheBarbari,\n"
               "  s.tozih AS Tozih, 1 AS Vaziyat,\n"
               "  k.KalaCode, k.Dsc, v.Dsc AS VahedeSanjesh, r.MeghdareSadereh AS Meghdar\n"
               "FROM aSanad s\n"
               "  INNER JOIN aAnbar a ON a.AnbarSN = s.AnbarID\n"
               "  INNER JOIN aRadifeSanad r ON r.SanadID = s.SanadSN\n"
               "  INNER JOIN aKala k ON k.KalaSN = r.KalaID\n"
               "  INNER JOIN aVahedeSanjesh v ON v.VahedeSanjeshSN = k.VahedeSanjeshID\n"
               "  LEFT JOIN aTarafeSanad t ON t.TarafeSanadSN = s.TarafeSanadID\n")
               .arg(factory ? QStringLiteral("N'كارخانه نمونه' AS FactoryDsc,") : QString())
        + documentRows(116, 3) + QStringLiteral("ORDER BY s.SanadSN, r.RadifeSanadSN");
}

QString inspectionSql()
{
    // The inspection forms of the items of the newest purchase receipts.
    return QStringLiteral(
               "SELECT s.SanadSN, s.Shomareh, s.MoaserDate AS aBarnamehDate, s.Shomareh AS asanad_Shomareh,\n"
               "  k.KalaCode, k.Dsc AS KalaDsc, ISNULL(t.Dsc, N'') AS aTarafeSanadDsc, r.MeghdareVaredeh,\n"
               "  v.Dsc AS VahedeSanjeshDsc, s.MoaserDate AS Date2, N'09:30' AS TimeVorood\n"
               "FROM aSanad s\n"
               "  INNER JOIN aRadifeSanad r ON r.SanadID = s.SanadSN\n"
               "  INNER JOIN aKala k ON k.KalaSN = r.KalaID\n"
               "  INNER JOIN aVahedeSanjesh v ON v.VahedeSanjeshSN = k.VahedeSanjeshID\n"
               "  LEFT JOIN aTarafeSanad t ON t.TarafeSanadSN = s.TarafeSanadID\n")
        + documentRows(1, 2) + QStringLiteral("ORDER BY s.SanadSN, r.RadifeSanadSN");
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

QString sampleSql(const QString& name, com::Currency period)
{
    if (name == QLatin1String("MojavezKoroojAsAnbar"))
        return permitSql(false);
    if (name == QLatin1String("MojavezKoroojAnbar"))
        return permitSql(true);
    if (name == QLatin1String("Barnameh"))
        return inspectionSql();
    if (name == QLatin1String("ShomAnbarGardani"))
        return startListSql(period);
    if (name == QLatin1String("ShomareshHa"))
        return countListSql(period);
    return {};
}

} // namespace zt::demo
