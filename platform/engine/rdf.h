#pragma once
// Report documents (.rdf): the rendered pages in our own versioned, checked binary format.
// A file that is not a report document, is cut short, damaged or of a newer version is
// refused with a com::Error that says so; loading never trusts a count or a length it has
// not checked against the bytes that are there. docs/engine.md gives the layout of the file.

#include "platform/engine/document.h"

#include <QByteArray>
#include <QString>

namespace zt::engine {

// The version written. Version 1 files (one tagged record per item) are still read.
inline constexpr std::uint16_t kRdfVersion = 2;

QByteArray encodeDocument(const Document& doc);
Document decodeDocument(const QByteArray& bytes);   // com::Error on a bad document

// The file is replaced only when the whole document has been written.
void saveDocument(const Document& doc, const QString& path);
Document loadDocument(const QString& path);

// The CRC-32 (IEEE) the format uses.
std::uint32_t crc32(const char* data, qsizetype size);

} // namespace zt::engine
