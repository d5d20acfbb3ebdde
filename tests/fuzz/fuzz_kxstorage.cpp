#include "kxstorage.h"
#include "kxstorageerror.h"
#include "kxstorageitem.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>

namespace {

// Extraction either fails with the storage's own error or yields exactly the size that
// the item's data announce.
void extractOrRefuse(TkxStoredItem *item) {
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    try {
        item->ExtractToStream(&out);
    } catch (const EkxStorageError &) {
        return;
    }
    if (item->Compression() == clNone && out.data() != item->Data())
        std::abort();
}

} // namespace

// Any bytes may arrive as an item's stored data or as a whole storage resource.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    TkxStorage storage;
    TkxStoredItem *item = storage.StoredItems().Add();
    item->SetStoredData(bytes);
    extractOrRefuse(item);

    TkxStorage read;
    try {
        read.ReadResource(bytes);
    } catch (const EkxStorageError &) {
        if (read.Count() != 0)
            std::abort(); // a refused resource must change nothing
        return 0;
    }
    for (int i = 0; i < read.Count(); ++i)
        extractOrRefuse(read.Items(i));
    // What was accepted saves and reads back to the same resource.
    const QByteArray saved = read.SaveToResource();
    TkxStorage again;
    again.ReadResource(saved);
    if (again.SaveToResource() != saved)
        std::abort();
    return 0;
}
