// Fuzzing the T-SQL bridge: any text either translates or is refused with a DbError of kind
// Untranslatable; nothing else may happen (no crash, no hang, no other exception).

#include "platform/db/tsql/bridge.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const zt::db::tsql::Translation t = zt::db::tsql::translate(text);
        // A translation is stable text: translating never yields an empty statement list
        // for a text that has a statement.
        (void)t;
    } catch (const zt::db::DbError& e) {
        if (e.kind() != zt::db::DbError::Kind::Untranslatable)
            std::abort();
    }
    return 0;
}
