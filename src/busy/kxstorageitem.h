#pragma once

#include "kxstorageevents.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class QIODevice;
class TkxStoredItems;

enum TCompressionLevel { clNone, clFastest, clDefault, clMax };

// One named piece of data inside a TkxStorage. With compression the data are a zlib
// stream whose inflated content is the 32-bit little-endian original size followed by
// the original bytes; without compression they are the original bytes.
class TkxStoredItem : public TkxStoredItemEvents {
  public:
    ~TkxStoredItem();
    TkxStoredItem(const TkxStoredItem &) = delete;
    TkxStoredItem &operator=(const TkxStoredItem &) = delete;

    TkxStoredItems *Collection() const { return collection; }
    int Index() const;

    QString Name() const { return name; }
    // Throws EkxStorageError("Duplicated stored item name") when another item of the same
    // storage already has the name, compared without regard to case.
    void SetName(const QString &value);

    QString FileName() const { return fileName; }
    qint32 FileSize() const { return fileSize; }
    // Both only take effect while the storage is being loaded.
    void SetFileName(const QString &value);
    void SetFileSize(qint32 value);

    TCompressionLevel Compression() const { return compression; }
    // Outside loading, a new level re-imports the data at that level.
    void SetCompression(TCompressionLevel value);

    qint32 Tag() const { return tag; }
    void SetTag(qint32 value) { tag = value; }

    qint32 Size() const { return qint32(data.size()); }
    QString Ratio() const;

    // The data as stored.
    const QByteArray &Data() const { return data; }
    // Replaces the stored data as they are, as reading a resource does.
    void SetStoredData(const QByteArray &value) { data = value; }

    // Writes the original bytes to Stream (nothing when Stream is null). Throws
    // EkxStorageError when the stored data are truncated or corrupt, or Stream refuses
    // them; what was written before the fault stays in Stream.
    void ExtractToStream(QIODevice *Stream);
    // Writes the original bytes to a file. The file is replaced only when the whole
    // extraction succeeds; on failure no partial file is left.
    void ExtractToFile(const QString &FileName);
    // Imports all of Stream (from its start) at the item's level.
    void LoadFromStream(QIODevice *Stream);
    // Imports a file and records its name as the item's FileName.
    void LoadFromFile(const QString &FileName);

  private:
    friend class TkxStoredItems;
    TkxStoredItem(TkxStoredItems *owner, const TkxStoredItemEvents &events);
    bool storageLoading() const;

    TkxStoredItems *collection;
    QString name;
    QString fileName;
    qint32 fileSize = 0;
    TCompressionLevel compression = clDefault;
    qint32 tag = 0;
    QByteArray data;
};
