/*
 * Implements a stored item: its setters, its ratio, and the import and export of its bytes.
 * LoadFromStream reads the whole source, deflates it with deflateWithSize unless the level is
 * clNone, and records the original size. ExtractToStream reverses this with inflateToStream, or
 * copies plain bytes as they are. The item asks its collection's owner storage whether a resource
 * is being read, and that switches SetFileName, SetFileSize and SetCompression to plain
 * assignment. Callbacks copied from TkxStoredItemEvents bracket each load and extract and report
 * the item's destruction.
 */
#include "kxstorageitem.h"

#include "kxstorage.h"
#include "kxstorageerror.h"
#include "kxstorageitems.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

#include <zlib.h>

#include <limits>

namespace {

// clFastest maps to zlib level 1 and clMax to 9; clDefault and any other value use zlib's default
// level.
int zlibLevel(TCompressionLevel level) {
    switch (level) {
    case clFastest:
        return 1;
    case clMax:
        return 9;
    default:
        return Z_DEFAULT_COMPRESSION;
    }
}

// A whole of 0 gives "100%"; otherwise, for example, part 30 of 120 gives "25.000000%".
QString percent(qint64 part, qint64 whole) {
    if (whole == 0)
        return QStringLiteral("100%");
    return QString::asprintf("%f", double(part) / double(whole) * 100.0) + QLatin1Char('%');
}

// A zlib stream (window bits 15, memory level 8, default strategy: the same bytes
// compress2 gives) of the 32-bit little-endian size of `plain` followed by `plain`.
QByteArray deflateWithSize(const QByteArray &plain, int level) {
    uchar header[4];
    qToLittleEndian<quint32>(quint32(plain.size()), header);

    z_stream z{};
    if (deflateInit2(&z, level, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw EkxStorageError("Cannot start compression");
    QByteArray out;
    // The buffer is sized by deflateBound for the input size + 4, and anything other than
    // Z_STREAM_END from the finishing call is treated as failure.
    out.resize(qsizetype(deflateBound(&z, uLong(plain.size()) + 4)));
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());

    // The 4-byte size goes in first with Z_NO_FLUSH, so it is compressed in the same stream, ahead
    // of the data.
    z.next_in = header;
    z.avail_in = 4;
    int rc = deflate(&z, Z_NO_FLUSH);
    if (rc == Z_OK) {
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(plain.constData()));
        z.avail_in = uInt(plain.size());
        rc = deflate(&z, Z_FINISH);
    }
    // total_out is read before deflateEnd frees the stream state, and out is then trimmed to the
    // bytes actually produced.
    const uLong produced = z.total_out;
    deflateEnd(&z);
    if (rc != Z_STREAM_END)
        throw EkxStorageError("Cannot compress the stored item");
    out.resize(qsizetype(produced));
    return out;
}

// Partial writes are repeated until all bytes are out; a write that makes no progress throws, and
// earlier bytes stay written.
void writeAll(QIODevice *stream, const char *bytes, qint64 count) {
    while (count > 0) {
        const qint64 written = stream->write(bytes, count);
        if (written <= 0)
            throw EkxStorageError("Cannot write the stored item");
        bytes += written;
        count -= written;
    }
}

// Inflates `stored`, reads the leading size N and writes the N bytes after it to
// `stream`. The zlib stream must be complete and its checksum right; output beyond the
// N bytes is ignored.
void inflateToStream(const QByteArray &stored, QIODevice *stream) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        throw EkxStorageError("Cannot start decompression");
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(stored.constData()));
    z.avail_in = uInt(stored.size());

    // header collects the first 4 inflated bytes, which may arrive split across chunks.
    uchar header[4];
    int headerHave = 0;
    qint64 remaining = -1; // bytes still owed to `stream`, known once the header is in
    char chunk[16384];
    int rc = Z_OK;
    try {
        while (rc != Z_STREAM_END) {
            z.next_out = reinterpret_cast<Bytef *>(chunk);
            z.avail_out = sizeof chunk;
            rc = inflate(&z, Z_NO_FLUSH);
            if (rc != Z_OK && rc != Z_STREAM_END)
                throw EkxStorageError("The stored item is corrupt");
            const char *p = chunk;
            qint64 have = qint64(sizeof chunk) - z.avail_out;
            // Header bytes are taken off the front of the chunk before any of it counts as data.
            while (headerHave < 4 && have > 0) {
                header[headerHave++] = uchar(*p++);
                --have;
            }
            // A size above the qint32 maximum is rejected as corrupt. For example, header bytes
            // 0x10 0 0 0 give remaining = 16.
            if (headerHave == 4 && remaining < 0) {
                const quint32 n = qFromLittleEndian<quint32>(header);
                if (n > quint32(std::numeric_limits<qint32>::max()))
                    throw EkxStorageError("The stored item is corrupt");
                remaining = n;
            }
            // At most remaining bytes are written, so extra inflated output is dropped.
            if (remaining > 0 && have > 0) {
                const qint64 take = qMin(have, remaining);
                writeAll(stream, p, take);
                remaining -= take;
            }
            // No progress possible: the input ended before the stream did.
            if (rc == Z_OK && z.avail_in == 0 && z.avail_out != 0)
                throw EkxStorageError("The stored item is truncated");
        }
        // A stream that ends before the 4-byte header, or before all N data bytes, counts as
        // truncated.
        if (headerHave < 4 || remaining != 0)
            throw EkxStorageError("The stored item is truncated");
    } catch (...) {
        inflateEnd(&z);
        throw;
    }
    inflateEnd(&z);
}

} // namespace

// The events are copied into the item's own base, so the item starts with the handlers it was
// given at creation.
TkxStoredItem::TkxStoredItem(TkxStoredItems *owner, const TkxStoredItemEvents &events)
    : TkxStoredItemEvents(events), collection(owner) {}

TkxStoredItem::~TkxStoredItem() {
    if (OnDestroy)
        OnDestroy(this);
}

int TkxStoredItem::Index() const {
    return collection->IndexOf(this);
}

// A collection without an owner storage counts as not loading.
bool TkxStoredItem::storageLoading() const {
    return collection->Owner() && collection->Owner()->IsLoading();
}

// A change of letter case alone returns early and keeps the old spelling. The duplicate check runs
// before the assignment, so a throw leaves the name unchanged.
void TkxStoredItem::SetName(const QString &value) {
    if (QString::compare(value, name, Qt::CaseInsensitive) == 0)
        return;
    for (int i = 0; i < collection->Count(); ++i) {
        const TkxStoredItem *other = collection->Items(i);
        if (other != this && QString::compare(other->name, value, Qt::CaseInsensitive) == 0)
            throw EkxStorageError("Duplicated stored item name");
    }
    name = value;
}

// Outside loading these setters are ignored; LoadFromStream and LoadFromFile set these values
// instead.
void TkxStoredItem::SetFileName(const QString &value) {
    if (storageLoading())
        fileName = value;
}

void TkxStoredItem::SetFileSize(qint32 value) {
    if (storageLoading())
        fileSize = value;
}

void TkxStoredItem::SetCompression(TCompressionLevel value) {
    if (value == compression)
        return;
    // Outside loading, the data are extracted at the old level into memory and re-imported at the
    // new one. If extraction throws, the level and data stay as they were.
    if (storageLoading()) {
        compression = value;
        return;
    }
    QBuffer plain;
    plain.open(QIODevice::ReadWrite);
    ExtractToStream(&plain);
    compression = value;
    LoadFromStream(&plain);
}

QString TkxStoredItem::Ratio() const {
    return percent(Size(), fileSize);
}

void TkxStoredItem::ExtractToStream(QIODevice *Stream) {
    if (!Stream)
        return;
    if (OnBeforeSave)
        OnBeforeSave(this, Stream);
    if (compression != clNone) {
        // An empty compressed item writes nothing, matching LoadFromStream, which leaves data
        // empty for empty input.
        if (!data.isEmpty())
            inflateToStream(data, Stream);
    } else {
        writeAll(Stream, data.constData(), data.size());
    }
    if (OnAfterSave)
        OnAfterSave(this);
}

void TkxStoredItem::ExtractToFile(const QString &FileName) {
    // QSaveFile writes to a temporary file and replaces FileName only on commit.
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly))
        throw EkxStorageError("Cannot create the file " + FileName.toStdString());
    ExtractToStream(&file); // an exception drops the unfinished file
    if (!file.commit())
        throw EkxStorageError("Cannot write the file " + FileName.toStdString());
}

void TkxStoredItem::LoadFromStream(QIODevice *Stream) {
    // The data and size are reset first, so a null or empty stream leaves an empty item.
    data.clear();
    fileSize = 0;
    if (!Stream)
        return;
    QByteArray plain;
    // A sequential stream can be read only once, so it is read before OnBeforeLoad runs. A
    // random-access stream is rewound so the callback sees it from the start, then rewound again
    // in case the callback moved it.
    if (Stream->isSequential()) {
        plain = Stream->readAll();
        if (plain.isEmpty())
            return;
        if (OnBeforeLoad)
            OnBeforeLoad(this, Stream);
    } else {
        if (Stream->size() == 0)
            return;
        Stream->seek(0);
        if (OnBeforeLoad)
            OnBeforeLoad(this, Stream);
        Stream->seek(0);
        plain = Stream->readAll();
    }
    // The original size has to fit the 32-bit size header and fileSize.
    if (plain.size() > std::numeric_limits<qint32>::max())
        throw EkxStorageError("The data are too large to store");
    // For example, 100 plain bytes are deflated from a 104-byte input that includes the size
    // prefix.
    data = compression != clNone ? deflateWithSize(plain, zlibLevel(compression)) : plain;
    fileSize = qint32(plain.size());
    if (OnAfterLoad)
        OnAfterLoad(this);
}

void TkxStoredItem::LoadFromFile(const QString &FileName) {
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EkxStorageError("Cannot open the file " + FileName.toStdString());
    LoadFromStream(&file);
    // Only the file name without its directory is recorded, and only after a successful load.
    fileName = QFileInfo(FileName).fileName();
}
