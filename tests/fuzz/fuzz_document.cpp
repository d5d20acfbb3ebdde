#include "swdocument.h"
#include "swpage.h"

#include <QBuffer>
#include <QDir>

#include <cstdint>
#include <cstdlib>
#include <zlib.h>

namespace {

// Reads the bytes as a document; a refused read must leave the document as it was, and
// an accepted one must write and read back to the same pages.
void check(TSWDocument &doc, QByteArray bytes, bool compressed) {
    const int pagesBefore = doc.PageCount();
    const QString folderBefore = doc.GetPage(0)->PageImagesFolder();
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    if (!doc.LoadFromStream(in, compressed)) {
        if (doc.PageCount() != pagesBefore || doc.GetPage(0)->PageImagesFolder() != folderBefore ||
            doc.Updating())
            std::abort();
        return;
    }
    if (doc.PageCount() < 1 || doc.CurrentPageIndex() != 0 || doc.Modified())
        std::abort();
    QByteArray saved;
    QBuffer out(&saved);
    out.open(QIODevice::WriteOnly);
    if (!doc.SaveToStream(out, compressed))
        std::abort();
    const int pages = doc.PageCount();
    const QByteArray ievFirst = doc.GetPage(0)->IEVData();
    out.close();
    out.open(QIODevice::ReadOnly);
    if (!doc.LoadFromStream(out, compressed) || doc.PageCount() != pages ||
        doc.GetPage(0)->IEVData() != ievFirst)
        std::abort();
}

TSWDocument *document = nullptr;

} // namespace

// One-time set-up outside the inputs, so that Qt's own lasting allocations are not taken
// for leaks of the first input.
extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    // Kept for the whole run; its page folders lie in the program's private temporary
    // root, where the next run sweeps what this one leaves.
    document = new TSWDocument();
    document->setXmlSizeLimit(64 << 20);
    QByteArray warmUp = "<Root><Header/><Pages PageCount='1'><Page0/></Pages></Root>";
    check(*document, warmUp, false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    TSWDocument &doc = *document;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    check(doc, bytes, false);
    check(doc, bytes, true);
    // The same text as a valid zlib stream, so the compressed path reaches the parser.
    uLongf packedSize = compressBound(uLong(size));
    QByteArray packed(qsizetype(packedSize), '\0');
    if (compress2(reinterpret_cast<Bytef *>(packed.data()), &packedSize, data, uLong(size), 1) == Z_OK) {
        packed.resize(qsizetype(packedSize));
        check(doc, packed, true);
    }
    return 0;
}
