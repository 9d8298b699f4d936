// Fuzzing the report document loader: any bytes either load or are refused with com::Error;
// nothing else may happen (no crash, no undefined behaviour, no hang, no other exception).
// A document that loads must be drawable from its accessors and must save and load again.
//
// Most inputs would stop at the checksum, so the first byte chooses: odd, the rest is the
// payload and gets a valid header and checksum around it (the fuzzer then explores the page
// records; bit 1 picks version 1 or the current one); even, the rest is taken as a whole file.

#include "platform/com/error.h"
#include "platform/engine/rdf.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

QByteArray withHeader(std::uint16_t version, const char* payload, qsizetype size)
{
    QByteArray file("\x89ZTRDF\r\n", 8);
    auto put = [&file](auto v) { file.append(reinterpret_cast<const char*>(&v), sizeof v); };
    put(version);
    put(std::uint16_t(0));
    put(std::uint64_t(size));
    put(zt::engine::crc32(payload, size));
    file.append(payload, size);
    return file;
}

void touch(const zt::engine::Document& doc)
{
    for (const zt::engine::Page& page : doc.pages)
        for (int i = 0; i < page.itemCount(); ++i)
            if (page.kindAt(i) == zt::engine::ItemKind::Text)
                (void)page.textAt(i).size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const char* rest = reinterpret_cast<const char*>(data) + 1;
    const auto restSize = qsizetype(size - 1);
    const std::uint16_t version = (data[0] & 2) ? 1 : zt::engine::kRdfVersion;
    const QByteArray file = (data[0] & 1) ? withHeader(version, rest, restSize) : QByteArray(rest, restSize);
    zt::engine::Document doc;
    try {
        doc = zt::engine::decodeDocument(file);
    } catch (const zt::com::Error&) {
        return 0;
    }
    touch(doc);
    try {
        const zt::engine::Document again = zt::engine::decodeDocument(zt::engine::encodeDocument(doc));
        if (again.pages.size() != doc.pages.size())
            std::abort();
        touch(again);
    } catch (const zt::com::Error&) {
        std::abort(); // what loaded must save and load again
    }
    return 0;
}
