/*
 * Tests a storage of named items. Each item loads a stream into stored bytes and extracts them
 * back. When compressed, the stored form equals zlib's one-shot output of a 4-byte little-endian
 * size followed by the plain bytes. Further checks cover case-insensitive unique names, the order
 * of item events, re-import on a compression change, size and ratio texts, and the resource round
 * trip. They also require that damaged items or resources raise EkxStorageError, leave the storage
 * unchanged and leave no file behind. The helpers build the zlib reference and pass bytes through
 * QBuffer.
 */
#include "kxstorage.h"
#include "kxstorageerror.h"
#include "kxstorageitem.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace {

// Each pass adds one byte and the decimal of i % 13. That gives 29 bytes per 13 passes: 384 full
// rounds give 11136 bytes, and the last 8 passes add 16, so 11152 bytes in all.
QByteArray sample() {
    QByteArray bytes;
    for (int i = 0; i < 5000; ++i)
        bytes += char((i * 7) % 251) + QByteArray::number(i % 13);
    return bytes;
}

// For example, withSize(3, "xyz") gives the bytes 03 00 00 00 followed by "xyz".
QByteArray withSize(quint32 size, const QByteArray &bytes) {
    QByteArray out(4, 0);
    qToLittleEndian(size, reinterpret_cast<uchar *>(out.data()));
    return out + bytes;
}

// zlib's own one-shot output, the reference for the stored form.
QByteArray zlibCompress(const QByteArray &plain, int level) {
    // compressBound gives the worst-case length; compress2 writes the real length back into len,
    // and the array is trimmed to it.
    uLongf len = compressBound(uLong(plain.size()));
    QByteArray out(qsizetype(len), 0);
    EXPECT_EQ(compress2(reinterpret_cast<Bytef *>(out.data()), &len,
                        reinterpret_cast<const Bytef *>(plain.constData()), uLong(plain.size()), level),
              Z_OK);
    out.resize(qsizetype(len));
    return out;
}

// Returns the stored bytes, which are compressed unless the level is clNone.
QByteArray load(TkxStoredItem *item, const QByteArray &plain) {
    QBuffer in;
    in.setData(plain);
    in.open(QIODevice::ReadOnly);
    item->LoadFromStream(&in);
    return item->Data();
}

// Returns exactly what the item wrote to the buffer.
QByteArray extract(TkxStoredItem *item) {
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    item->ExtractToStream(&out);
    return out.data();
}

TkxStoredItem *addItem(TkxStorage &storage, const QString &name, TCompressionLevel level) {
    TkxStoredItem *item = storage.StoredItems().Add();
    item->SetName(name);
    item->SetCompression(level);
    return item;
}

} // namespace

TEST(KxStoredItem, StoredFormMatchesZlibAtEveryLevel) {
    const QByteArray plain = sample();
    const struct {
        TCompressionLevel level;
        int zlibLevel;
    } cases[] = {{clFastest, 1}, {clDefault, Z_DEFAULT_COMPRESSION}, {clMax, 9}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.zlibLevel);
        TkxStorage storage;
        TkxStoredItem *item = addItem(storage, "clip", c.level);
        EXPECT_EQ(load(item, plain), zlibCompress(withSize(quint32(plain.size()), plain), c.zlibLevel));
        EXPECT_EQ(item->FileSize(), plain.size());
        EXPECT_EQ(item->Size(), item->Data().size());
        // The sample repeats enough that every level stores fewer bytes than the plain 11152.
        EXPECT_LT(item->Size(), item->FileSize());
        EXPECT_EQ(item->Ratio(),
                  QString::asprintf("%f%%", double(item->Size()) / double(plain.size()) * 100.0));
        EXPECT_EQ(extract(item), plain);
    }
    // The levels really differ, so the table above cannot pass by accident.
    EXPECT_NE(zlibCompress(withSize(quint32(plain.size()), plain), 1),
              zlibCompress(withSize(quint32(plain.size()), plain), 9));

    TkxStorage storage;
    TkxStoredItem *plainItem = addItem(storage, "plain", clNone);
    // clNone stores the plain bytes as they are, with no size prefix.
    EXPECT_EQ(load(plainItem, plain), plain);
    EXPECT_EQ(plainItem->FileSize(), plain.size());
    EXPECT_EQ(plainItem->Ratio(), "100.000000%");
    EXPECT_EQ(extract(plainItem), plain);
}

TEST(KxStoredItem, EmptyOrMissingStreams) {
    TkxStorage storage;
    TkxStoredItem *item = addItem(storage, "clip", clDefault);
    load(item, "abc");
    ASSERT_FALSE(item->Data().isEmpty());
    // A null stream clears the data and the file size. With zero size the ratio reads "100%", not
    // the %f form.
    item->LoadFromStream(nullptr);
    EXPECT_TRUE(item->Data().isEmpty());
    EXPECT_EQ(item->FileSize(), 0);
    EXPECT_EQ(item->Ratio(), "100%");

    load(item, "abc");
    // An empty buffer also leaves the data empty.
    EXPECT_TRUE(load(item, QByteArray()).isEmpty());
    EXPECT_TRUE(extract(item).isEmpty()); // compressed but empty: nothing to inflate
    item->ExtractToStream(nullptr);       // no stream: nothing happens, nothing thrown
}

TEST(KxStoredItem, EventsAroundCreationLoadExtractAndDestruction) {
    std::vector<std::string> log;
    QIODevice *seenStream = nullptr;
    TkxStoredItemEvents events;
    events.OnCreate = [&](TkxStoredItem *s) { log.push_back("create " + std::to_string(s->Index())); };
    events.OnDestroy = [&](TkxStoredItem *) { log.push_back("destroy"); };
    events.OnBeforeLoad = [&](TkxStoredItem *, QIODevice *s) {
        seenStream = s;
        log.push_back("beforeLoad");
    };
    events.OnAfterLoad = [&](TkxStoredItem *s) { log.push_back("afterLoad " + std::to_string(s->Size())); };
    events.OnBeforeSave = [&](TkxStoredItem *, QIODevice *s) {
        seenStream = s;
        log.push_back("beforeSave");
    };
    events.OnAfterSave = [&](TkxStoredItem *) { log.push_back("afterSave"); };

    TkxStorage storage;
    // An item without events takes index 0, so the item with events is created as index 1.
    storage.StoredItems().Add();
    TkxStoredItem *item = storage.StoredItems().Add(events);
    item->SetCompression(clNone); // re-imports the (empty) data: extracted, nothing to load

    QBuffer in;
    in.setData("hello");
    in.open(QIODevice::ReadOnly);
    in.seek(3); // the whole stream is taken, from its start
    item->LoadFromStream(&in);
    EXPECT_EQ(seenStream, &in);
    EXPECT_EQ(item->Data(), "hello");

    QBuffer out;
    out.open(QIODevice::WriteOnly);
    item->ExtractToStream(&out);
    EXPECT_EQ(seenStream, &out);

    item->LoadFromStream(nullptr); // nothing imported: no load events
    storage.StoredItems().Delete(1);
    // The save events come from extraction. SetCompression's re-import gives a save pair but no
    // load pair because its data is empty. The null load gives no events. Delete fires destroy.
    EXPECT_EQ(log, (std::vector<std::string>{"create 1", "beforeSave", "afterSave", "beforeLoad",
                                             "afterLoad 5", "beforeSave", "afterSave", "destroy"}));
}

TEST(KxStoredItem, NamesAreUniqueWithoutRegardToCase) {
    TkxStorage storage;
    TkxStoredItem *loading = addItem(storage, "fileLoading", clDefault);
    TkxStoredItem *saving = addItem(storage, "fileSaving", clDefault);

    try {
        // Another item's name in different case is refused with this message, and the old name
        // stays.
        saving->SetName("FILELOADING");
        FAIL() << "duplicate accepted";
    } catch (const EkxStorageError &e) {
        EXPECT_STREQ(e.what(), "Duplicated stored item name");
    }
    EXPECT_EQ(saving->Name(), "fileSaving");

    // Renaming an item to its own name in another case keeps the original spelling.
    loading->SetName("FileLoading"); // the same name ignoring case: nothing happens
    EXPECT_EQ(loading->Name(), "fileLoading");
    saving->SetName("fileSaved");
    EXPECT_EQ(saving->Name(), "fileSaved");

    // Lookup ignores case, and a name given up by a rename is no longer found.
    EXPECT_EQ(storage.FindItem("FILESAVED"), saving);
    EXPECT_EQ(storage.FindItem("fileloading"), loading);
    EXPECT_EQ(storage.FindItem("fileSaving"), nullptr);
    EXPECT_EQ(storage.Items(0), loading);
    EXPECT_EQ(storage.Items(1), saving);
    // Out-of-range indexes on either side give nullptr rather than throwing.
    EXPECT_EQ(storage.Items(2), nullptr);
    EXPECT_EQ(storage.Items(-1), nullptr);
}

TEST(KxStoredItem, CompressionChangeReimportsTheData) {
    const QByteArray plain = sample();
    TkxStorage storage;
    TkxStoredItem *item = addItem(storage, "clip", clNone);
    load(item, plain);
    int loads = 0;
    item->OnAfterLoad = [&](TkxStoredItem *) { ++loads; };

    // Each change of level extracts the data and loads it again at the new level, firing
    // OnAfterLoad; setting the current level does nothing, so two loads are counted.
    item->SetCompression(clMax);
    EXPECT_EQ(item->Data(), zlibCompress(withSize(quint32(plain.size()), plain), 9));
    item->SetCompression(clFastest);
    EXPECT_EQ(item->Data(), zlibCompress(withSize(quint32(plain.size()), plain), 1));
    item->SetCompression(clFastest); // unchanged: no re-import
    EXPECT_EQ(loads, 2);
    item->SetCompression(clNone);
    EXPECT_EQ(item->Data(), plain);
    EXPECT_EQ(item->FileSize(), plain.size());

    // Damaged data cannot be re-imported: the level and the data stay.
    item->SetCompression(clDefault);
    QByteArray damaged = item->Data();
    // Flipping one byte in the middle of the zlib stream makes the re-import fail.
    damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 0x55);
    item->SetStoredData(damaged);
    EXPECT_THROW(item->SetCompression(clNone), EkxStorageError);
    EXPECT_EQ(item->Compression(), clDefault);
    EXPECT_EQ(item->Data(), damaged);
}

TEST(KxStorage, SizesAndRatio) {
    TkxStorage storage;
    EXPECT_EQ(storage.Version(), "1.2");
    EXPECT_EQ(storage.Ratio(), "100%");
    load(addItem(storage, "a", clMax), sample());
    load(addItem(storage, "b", clNone), "12345");
    // OriginalSize sums the file sizes (11152 + 5). Size sums the stored sizes, where the clNone
    // item counts its 5 plain bytes.
    EXPECT_EQ(storage.OriginalSize(), sample().size() + 5);
    EXPECT_EQ(storage.Size(), storage.Items(0)->Size() + 5);
    EXPECT_EQ(storage.Ratio(),
              QString::asprintf("%f%%", double(storage.Size()) / double(storage.OriginalSize()) * 100.0));
}

TEST(KxStorage, FileNameAndSizeAreSetOnlyWhileLoading) {
    TkxStorage storage;
    TkxStoredItem *item = addItem(storage, "clip", clMax);
    load(item, "abcdef");
    // Outside a load these setters have no effect: a stream load left the name empty and the size
    // at 6.
    item->SetFileName("other.gif");
    item->SetFileSize(99);
    EXPECT_EQ(item->FileName(), "");
    EXPECT_EQ(item->FileSize(), 6);

    QTemporaryDir dir;
    QFile f(dir.filePath("loading.gif"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("GIF89a-ish");
    f.close();
    item->LoadFromFile(f.fileName());
    // Only the base name is kept, not the directory; "GIF89a-ish" is 10 bytes.
    EXPECT_EQ(item->FileName(), "loading.gif");
    EXPECT_EQ(item->FileSize(), 10);
    EXPECT_THROW(item->LoadFromFile(dir.filePath("missing.gif")), EkxStorageError);
}

TEST(KxStorage, ResourceRoundTrip) {
    TkxStorage storage;
    TkxStoredItem *a = addItem(storage, "fileLoading", clMax);
    QTemporaryDir dir;
    QFile f(dir.filePath("loading.gif"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(sample());
    f.close();
    a->LoadFromFile(f.fileName());
    a->SetTag(-7);
    addItem(storage, "empty", clFastest);
    load(addItem(storage, "plain", clNone), "xyz");

    const QByteArray resource = storage.SaveToResource();
    // An item's data travel as a 32-bit count followed by the data, only when there are any.
    EXPECT_TRUE(resource.contains("StoredItem" + QByteArray(1, 3) + withSize(3, "xyz")));
    EXPECT_TRUE(
        resource.contains(QByteArray("StoredItem") + char(3) + withSize(quint32(a->Size()), a->Data())));
    // The empty item carries no data entry, so only two items produce this sequence.
    EXPECT_EQ(resource.count(QByteArray("\x0aStoredItem\x03")), 2);

    TkxStorage copy;
    // ReadResource replaces the existing items rather than adding to them.
    load(addItem(copy, "stale", clNone), "gone");
    copy.ReadResource(resource);
    ASSERT_EQ(copy.Count(), 3);
    EXPECT_EQ(copy.FindItem("stale"), nullptr);
    const TkxStoredItem *b = copy.FindItem("FILELOADING");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->FileName(), "loading.gif");
    EXPECT_EQ(b->FileSize(), sample().size());
    EXPECT_EQ(b->Compression(), clMax);
    EXPECT_EQ(b->Tag(), -7);
    EXPECT_EQ(b->Data(), a->Data());
    EXPECT_EQ(copy.Items(1)->Compression(), clFastest);
    EXPECT_TRUE(copy.Items(1)->Data().isEmpty());
    EXPECT_EQ(extract(copy.Items(2)), "xyz");
    EXPECT_FALSE(copy.IsLoading());
    // Saving what was read gives back the identical resource.
    EXPECT_EQ(copy.SaveToResource(), resource);
}

TEST(KxStorage, InflatedSizeZeroWritesAnEmptyFile) {
    TkxStorage storage;
    TkxStoredItem *item = addItem(storage, "clip", clDefault);
    // A valid zlib stream holding only a zero size prefix must extract to an existing empty file.
    item->SetStoredData(zlibCompress(withSize(0, {}), 6));
    QTemporaryDir dir;
    const QString path = dir.filePath("animDecompress.avi");
    item->ExtractToFile(path);
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(QFileInfo(path).size(), 0);
}

// What a fuzzer would feed the stored-item reader: each damaged item must fail cleanly,
// never crash, never hand back wrong bytes, and never leave a partial file behind.
TEST(KxStoredItem, DamagedItemsFailCleanly) {
    // The reference item is 3000 plain bytes compressed at level 9; flipped XORs one byte of it
    // with 0xA5.
    const QByteArray plain = sample().left(3000);
    const QByteArray good = zlibCompress(withSize(quint32(plain.size()), plain), 9);
    auto flipped = [&](int at) {
        QByteArray b = good;
        b[at] = char(b[at] ^ 0xA5);
        return b;
    };
    const struct {
        const char *what;
        QByteArray stored;
    } cases[] = {
        {"one byte", good.left(1)},
        {"zlib header only", good.left(2)},
        {"cut in the middle", good.left(good.size() / 2)},
        {"checksum cut", good.left(good.size() - 2)},
        {"bad zlib header", flipped(0)},
        {"damaged body", flipped(good.size() / 2)},
        {"damaged checksum", flipped(good.size() - 1)},
        {"size field cut short", zlibCompress(QByteArray("\x05\x00", 2), 6)},
        {"size larger than the content", zlibCompress(withSize(100, "0123456789"), 6)},
        {"negative size", zlibCompress(withSize(0xFFFFFFFFu, "0123456789"), 6)},
        {"not zlib at all", QByteArray("GIF89a this is not a zlib stream")},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TkxStorage storage;
        TkxStoredItem *item = addItem(storage, "clip", clDefault);
        item->SetStoredData(c.stored);
        EXPECT_THROW(extract(item), EkxStorageError);

        const QString path = dir.filePath("clip.gif");
        // The file is removed first so the check below sees only this case's result.
        QFile::remove(path);
        EXPECT_THROW(item->ExtractToFile(path), EkxStorageError);
        EXPECT_FALSE(QFile::exists(path));
    }

    // Every truncation and every single-byte change of a real item.
    TkxStorage storage;
    TkxStoredItem *item = addItem(storage, "clip", clDefault);
    for (int len = 0; len < good.size(); ++len) {
        item->SetStoredData(good.left(len));
        // An empty stored form extracts to nothing; every other prefix of the stream must throw.
        if (len == 0)
            EXPECT_TRUE(extract(item).isEmpty());
        else
            EXPECT_THROW(extract(item), EkxStorageError) << "length " << len;
    }
    for (int at = 0; at < good.size(); ++at) {
        item->SetStoredData(flipped(at));
        try {
            // A changed byte may be refused; if accepted, the result must still be exactly the
            // plain bytes, and the catch swallows the refusals.
            EXPECT_EQ(extract(item), plain) << "accepted a change at " << at;
        } catch (const EkxStorageError &) {
        }
    }
}

TEST(KxStorage, DamagedResourcesAreRejectedAndChangeNothing) {
    TkxStorage source;
    load(addItem(source, "a", clMax), sample().left(500));
    load(addItem(source, "b", clNone), "plain");
    const QByteArray resource = source.SaveToResource();

    TkxStorage target;
    load(addItem(target, "kept", clNone), "still here");
    // Every proper prefix of the resource, and the resource with one extra byte appended, must be
    // refused.
    for (int len = 0; len < resource.size(); ++len)
        EXPECT_THROW(target.ReadResource(resource.left(len)), EkxStorageError) << "length " << len;
    EXPECT_THROW(target.ReadResource(resource + "x"), EkxStorageError);

    QByteArray duplicated = resource;
    // Renaming "b" to "A" clashes with "a" when case is ignored, so the whole read must fail.
    duplicated.replace(QByteArray("\x04Name") + char(2) + withSize(1, "b"),
                       QByteArray("\x04Name", 5) + char(2) + withSize(1, "A"));
    ASSERT_NE(duplicated, resource);
    try {
        target.ReadResource(duplicated);
        FAIL() << "duplicate names accepted";
    } catch (const EkxStorageError &e) {
        EXPECT_STREQ(e.what(), "Duplicated stored item name");
    }
    // After all refused reads the target still holds only its own item and data.
    ASSERT_EQ(target.Count(), 1);
    EXPECT_EQ(target.Items(0)->Data(), "still here");

    // A changed byte may be harmless (an informational field) or refused; a refused
    // resource leaves the storage as it was.
    for (int at = 0; at < resource.size(); ++at) {
        QByteArray b = resource;
        // Every byte is inverted in turn, each on a fresh storage, so one case cannot affect the
        // next.
        b[at] = char(b[at] ^ 0xFF);
        TkxStorage fresh;
        load(addItem(fresh, "kept", clNone), "still here");
        try {
            fresh.ReadResource(b);
        } catch (const EkxStorageError &) {
            ASSERT_EQ(fresh.Count(), 1) << "at " << at;
            EXPECT_EQ(fresh.Items(0)->Data(), "still here") << "at " << at;
        }
    }
}
