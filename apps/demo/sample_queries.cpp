/*
 * Holds the Persian caption tables and builds the SQL text of five reports. sampleSql reads a
 * query from the program's Qt resources and fills its placeholders by plain text replacement, so
 * no value is bound as a parameter. hostQueryText hands out the three permit and inspection
 * queries with @Keys still in them. A name without SQL, or a resource that cannot be opened, gives
 * empty text and no error.
 */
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

// No key stands beside a caption, so position alone ties the two: an insertion shifts the meaning
// of all later entries. One entry too few still compiles and leaves a null pointer at the end.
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

QString unavailableNote(const QString& key)
{
    // These are the last four keys of kGeneralReportKeys; they stay listed there and get this
    // note.
    if (key == QLatin1String("0") || key == QLatin1String("1") || key == QLatin1String("2") || key == QLatin1String("3"))
        return QStringLiteral("نتيجه اين گزارش قالب چاپ ندارد");
    if (key == QLatin1String("MojoodiAVBSNRiali"))
        return QStringLiteral("در اين نسخه موجود نيست");
    return {};
}

namespace {

QString resourceText(const QString& file)
{
    QFile f(QStringLiteral(":/host_queries/") + file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// A stock-taking list of the sample database: the host query with the period and the count.
QString periodListSql(const QString& file, com::Currency period, int count)
{
    QString sql = resourceText(file);
    // Replaces the bare substring, which would also match the front of @Keys; queries with a key
    // list therefore take the other branch of sampleSql.
    sql.replace(QStringLiteral("@Key"), period.toString());
    sql.replace(QStringLiteral("@Count"), QString::number(count));
    return sql;
}

} // namespace

bool isHostQuery(const QString& name)
{
    return name == QLatin1String("MojavezKoroojAsAnbar") || name == QLatin1String("MojavezKoroojAnbar")
        || name == QLatin1String("Barnameh");
}

QString hostQueryText(const QString& name)
{
    // The name is checked before it becomes part of a resource path, so ShomAnbarGardani gives
    // empty text here although sampleSql serves it.
    return isHostQuery(name) ? resourceText(name + QStringLiteral(".sql")) : QString();
}

QString sampleSql(const QString& name, com::Currency period, const QList<com::Currency>& keys, int count)
{
    if (isHostQuery(name)) {
        QStringList list;
        for (const com::Currency& k : keys)
            list << k.toString();
        QString sql = hostQueryText(name);
        // Keys with the texts 1.101 and 2.101 become "1.101, 2.101". NULL keeps an SQL list such
        // as IN (...) valid when there are no keys.
        sql.replace(QStringLiteral("@Keys"), list.isEmpty() ? QStringLiteral("NULL") : list.join(QStringLiteral(", ")));
        return sql;
    }
    // The caller's count is ignored for this name; only ShomareshHa uses it.
    if (name == QLatin1String("ShomAnbarGardani"))
        return periodListSql(QStringLiteral("ShomAnbarGardani.sql"), period, 0);
    if (name == QLatin1String("ShomareshHa"))
        return periodListSql(QStringLiteral("ShomareshHa.sql"), period, count);
    return {};
}

} // namespace zt::demo
