/*
 * Builds a db::Recordset from rows of plain QVariants, cell by cell in column order; the declared
 * type of the column, not the type of the QVariant, decides whether a value is stored as an
 * integer or as UTF-8 text.
 */
#include "tests/platform/inhouse/fake_connection.h"

namespace zt::test {

db::Recordset makeRecordset(const QList<db::FieldInfo>& fields, const QList<QVariantList>& rows)
{
    db::RecordsetBuilder b(std::vector<db::FieldInfo>(fields.begin(), fields.end()), db::Engine::PostgreSQL);
    for (const QVariantList& row : rows) {
        for (int c = 0; c < b.columnCount(); ++c) {
            // A row shorter than the field list is filled up with NULL; values beyond the last
            // column are ignored.
            const QVariant v = c < row.size() ? row[c] : com::null();
            if (com::isNull(v)) {
                b.appendNull(c);
            } else if (b.type(c) == db::FieldType::Currency) {
                b.appendInt(c, v.value<com::Currency>().raw());
            } else if (b.type(c) == db::FieldType::Integer || b.type(c) == db::FieldType::BigInt) {
                b.appendInt(c, v.toLongLong());
            } else {
                const QByteArray u = v.toString().toUtf8();
                b.appendBytes(c, u.constData(), std::size_t(u.size()));
            }
        }
        b.endRow();
    }
    return db::Recordset(b.finish());
}

} // namespace zt::test
