/*
 * Turns a TkxStorage into the tagged binary resource laid out below and reads it back. Writer
 * sends every field to a QIODevice and throws EkxStorageError on the first short write. Reader
 * checks every take against the bounds of the held byte array and throws as soon as it would
 * overrun. ReadResource first parses the whole resource into ItemRecord values and rejects
 * trailing bytes and duplicate names before it touches the storage. It then sets the loading flag,
 * so items take file names, sizes and compression levels as given instead of re-importing. The
 * storage-wide Size, OriginalSize and Ratio are sums over the items and are written for
 * information only.
 */
#include "kxstorage.h"

#include "kxstorageerror.h"
#include "kxstorageitem.h"

#include <QBuffer>
#include <QtEndian>

#include <limits>
#include <vector>

// Resource layout, all integers little-endian:
//   "KXST", major byte, minor byte, then a property list.
//   property list: properties, ended by a zero name length.
//   property: name length (byte), name (ASCII), type (byte), value.
//   values: tInt 32-bit; tString 32-bit length + UTF-8; tBinary 32-bit count N + N bytes;
//           tList 32-bit count + that many property lists.
// Unknown properties are skipped, so older readers accept newer resources.
namespace {

const char Signature[4] = {'K', 'X', 'S', 'T'};
// The type byte follows each property name; any other value makes skipValue fail.
enum ValueType : quint8 { tInt = 1, tString = 2, tBinary = 3, tList = 4 };
// This bounds how deep skipValue recurses into nested lists; deeper nesting is treated as damage.
constexpr int MaxListDepth = 8;

// This is the identifier written for a compression level; any value not listed is written as
// "clDefault".
const char *compressionIdent(TCompressionLevel level) {
    switch (level) {
    case clNone:
        return "clNone";
    case clFastest:
        return "clFastest";
    case clMax:
        return "clMax";
    default:
        return "clDefault";
    }
}

// A stored identifier maps back to a level by comparison with each known identifier. Anything else
// returns false, and readItem treats that as damage.
bool compressionFromIdent(const QString &ident, TCompressionLevel *level) {
    for (TCompressionLevel l : {clNone, clFastest, clDefault, clMax}) {
        if (ident == QLatin1String(compressionIdent(l))) {
            *level = l;
            return true;
        }
    }
    return false;
}

class Writer {
  public:
    explicit Writer(QIODevice *stream) : stream(stream) {}
    // A short write of any size throws, and what was written before the fault stays in the device.
    void raw(const char *bytes, qint64 count) {
        if (stream->write(bytes, count) != count)
            throw EkxStorageError("Cannot write the storage resource");
    }
    void byte(quint8 v) { raw(reinterpret_cast<const char *>(&v), 1); }
    void u32(quint32 v) {
        uchar b[4];
        qToLittleEndian(v, b);
        raw(reinterpret_cast<const char *>(b), 4);
    }
    // Every property begins with a one-byte name length, so a zero byte can only be the list
    // terminator written by end().
    void name(const char *n, ValueType type) {
        const QByteArray bytes(n);
        byte(quint8(bytes.size()));
        raw(bytes.constData(), bytes.size());
        byte(type);
    }
    void intProp(const char *n, qint32 v) {
        name(n, tInt);
        u32(quint32(v));
    }
    // Strings and binaries share this form: a 32-bit length, then the raw bytes.
    void bytesValue(const QByteArray &bytes) {
        u32(quint32(bytes.size()));
        raw(bytes.constData(), bytes.size());
    }
    void stringProp(const char *n, const QString &v) {
        name(n, tString);
        bytesValue(v.toUtf8());
    }
    void binaryProp(const char *n, const QByteArray &v) {
        name(n, tBinary);
        bytesValue(v);
    }
    // A zero byte reads back as an empty name, which ends the current property list.
    void end() { byte(0); }

  private:
    QIODevice *stream;
};

class Reader {
  public:
    explicit Reader(const QByteArray &bytes) : bytes(bytes) {}
    [[noreturn]] static void fail() { throw EkxStorageError("The storage resource is damaged"); }
    // This returns a pointer into the held array and advances past it. A negative count, or one
    // larger than what is left, fails; for example, asking for 4 bytes with 3 left.
    const char *take(qint64 count) {
        if (count < 0 || count > bytes.size() - pos)
            fail();
        const char *p = bytes.constData() + pos;
        pos += count;
        return p;
    }
    quint8 byte() { return quint8(*take(1)); }
    quint32 u32() { return qFromLittleEndian<quint32>(reinterpret_cast<const uchar *>(take(4))); }
    QByteArray blob() {
        const quint32 n = u32();
        // take checks n against the remaining bytes before the copy is made.
        return QByteArray(take(qint64(n)), qsizetype(n));
    }
    // Next property name; empty at the end of a list.
    QByteArray name() {
        const quint8 n = byte();
        return QByteArray(take(n), n);
    }
    // depth counts the enclosing lists; a list found at depth 8 fails before its count is read.
    void skipValue(quint8 type, int depth) {
        switch (type) {
        case tInt:
            take(4);
            break;
        case tString:
        case tBinary:
            take(qint64(u32()));
            break;
        case tList: {
            if (depth >= MaxListDepth)
                fail();
            const quint32 count = u32();
            for (quint32 i = 0; i < count; ++i)
                skipList(depth + 1);
            break;
        }
        default:
            fail();
        }
    }
    void skipList(int depth) {
        for (QByteArray n = name(); !n.isEmpty(); n = name())
            skipValue(byte(), depth);
    }
    // ReadResource requires the top-level list to end exactly at the last byte.
    bool atEnd() const { return pos == bytes.size(); }

  private:
    // Only a reference is held, so a Reader must not outlive the array passed to it.
    const QByteArray &bytes;
    qint64 pos = 0;
};

// Values collected while parsing, before any item exists; a property that is absent keeps the
// default shown here.
struct ItemRecord {
    QString name;
    QString fileName;
    qint32 fileSize = 0;
    TCompressionLevel compression = clDefault;
    qint32 tag = 0;
    QByteArray data;
};

void expectType(quint8 type, ValueType wanted) {
    if (type != wanted)
        Reader::fail();
}

// This reads one item's properties up to its zero terminator. A known name with the wrong type, or
// an unknown compression identifier, fails. A repeated property overwrites the earlier value.
ItemRecord readItem(Reader &r) {
    ItemRecord item;
    for (QByteArray n = r.name(); !n.isEmpty(); n = r.name()) {
        const quint8 type = r.byte();
        if (n == "Name") {
            expectType(type, tString);
            item.name = QString::fromUtf8(r.blob());
        } else if (n == "FileName") {
            expectType(type, tString);
            item.fileName = QString::fromUtf8(r.blob());
        } else if (n == "FileSize") {
            expectType(type, tInt);
            item.fileSize = qint32(r.u32());
        } else if (n == "Compression") {
            expectType(type, tString);
            if (!compressionFromIdent(QString::fromUtf8(r.blob()), &item.compression))
                Reader::fail();
        } else if (n == "Tag") {
            expectType(type, tInt);
            item.tag = qint32(r.u32());
        } else if (n == "StoredItem") {
            expectType(type, tBinary);
            item.data = r.blob();
        } else {
            r.skipValue(type, 1); // Size, Ratio and anything newer
        }
    }
    return item;
}

} // namespace

TkxStorage::TkxStorage() : items(this) {}

TkxStorage::~TkxStorage() = default;

TkxStoredItem *TkxStorage::FindItem(const QString &Name) const {
    for (int i = 0; i < items.Count(); ++i) {
        TkxStoredItem *item = items.Items(i);
        if (QString::compare(item->Name(), Name, Qt::CaseInsensitive) == 0)
            return item;
    }
    return nullptr;
}

QString TkxStorage::Version() const {
    return QString::asprintf("%d.%d", VersionMajor, VersionMinor);
}

// Sums above the qint32 maximum are clamped instead of wrapping.
static qint32 saturated(qint64 v) {
    return qint32(qMin<qint64>(v, std::numeric_limits<qint32>::max()));
}

qint32 TkxStorage::Size() const {
    qint64 sum = 0;
    for (int i = 0; i < items.Count(); ++i)
        sum += items.Items(i)->Size();
    return saturated(sum);
}

qint32 TkxStorage::OriginalSize() const {
    qint64 sum = 0;
    for (int i = 0; i < items.Count(); ++i)
        sum += items.Items(i)->FileSize();
    return saturated(sum);
}

// An empty storage, or a total original size of 0, reports "100%". Otherwise, for example, Size 50
// over OriginalSize 200 gives "25.000000%".
QString TkxStorage::Ratio() const {
    const qint32 original = OriginalSize();
    if (original == 0)
        return QStringLiteral("100%");
    return QString::asprintf("%f", double(Size()) / double(original) * 100.0) + QLatin1Char('%');
}

void TkxStorage::WriteResource(QIODevice *Stream) const {
    Writer w(Stream);
    // The header is the 4-byte signature, then the major and minor version bytes.
    w.raw(Signature, 4);
    w.byte(VersionMajor);
    w.byte(VersionMinor);
    // Size, OriginalSize and Ratio are written for information and ignored on reading.
    w.stringProp("Version", Version());
    w.intProp("Size", Size());
    w.intProp("OriginalSize", OriginalSize());
    w.stringProp("Ratio", Ratio());
    // The item list is a count, then one property list per item, each closed by end().
    w.name("StoredItems", tList);
    w.u32(quint32(items.Count()));
    for (int i = 0; i < items.Count(); ++i) {
        const TkxStoredItem *item = items.Items(i);
        w.stringProp("Name", item->Name());
        w.stringProp("FileName", item->FileName());
        w.intProp("FileSize", item->FileSize());
        w.stringProp("Compression", QString::fromLatin1(compressionIdent(item->Compression())));
        w.intProp("Tag", item->Tag());
        w.intProp("Size", item->Size());
        w.stringProp("Ratio", item->Ratio());
        // An item with empty data omits StoredItem and reads back with empty data.
        if (!item->Data().isEmpty())
            w.binaryProp("StoredItem", item->Data());
        w.end();
    }
    // This zero byte closes the top-level property list.
    w.end();
}

// The resource is built in a memory buffer; any write error from WriteResource propagates to the
// caller.
QByteArray TkxStorage::SaveToResource() const {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    WriteResource(&buffer);
    return buffer.data();
}

void TkxStorage::ReadResource(const QByteArray &Resource) {
    Reader r(Resource);
    if (QByteArray(r.take(4), 4) != QByteArray(Signature, 4))
        Reader::fail();
    // Only the major version has to match; the minor version byte that follows is read and
    // ignored.
    if (r.byte() != VersionMajor)
        throw EkxStorageError("The storage resource has an unknown format version");
    r.byte();

    std::vector<ItemRecord> records;
    // Top-level properties other than StoredItems are skipped by their type. Several StoredItems
    // lists all append to the same records.
    for (QByteArray n = r.name(); !n.isEmpty(); n = r.name()) {
        const quint8 type = r.byte();
        if (n != "StoredItems") {
            r.skipValue(type, 0);
            continue;
        }
        expectType(type, tList);
        // Each item reads at least one byte, so a count larger than the data fails as soon as the
        // input runs out.
        const quint32 count = r.u32();
        for (quint32 i = 0; i < count; ++i)
            records.push_back(readItem(r));
    }
    // Trailing bytes after the top-level terminator make the whole resource count as damaged.
    if (!r.atEnd())
        Reader::fail();
    // Each pair is compared without regard to case, as SetName does, so SetName cannot throw for
    // duplicates in the loop below.
    for (size_t i = 0; i < records.size(); ++i) {
        for (size_t j = 0; j < i; ++j) {
            if (QString::compare(records[i].name, records[j].name, Qt::CaseInsensitive) == 0)
                throw EkxStorageError("Duplicated stored item name");
        }
    }

    // Everything is checked: nothing below can fail halfway.
    loading = true;
    // While loading is set, SetFileName, SetFileSize and SetCompression store values directly, and
    // SetStoredData installs the bytes as they are, without recompressing.
    items.Clear();
    for (const ItemRecord &rec : records) {
        TkxStoredItem *item = items.Add();
        item->SetName(rec.name);
        item->SetFileName(rec.fileName);
        item->SetFileSize(rec.fileSize);
        item->SetCompression(rec.compression);
        item->SetTag(rec.tag);
        item->SetStoredData(rec.data);
    }
    loading = false;
}
