#pragma once

#include "kxstorageitems.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class QIODevice;
class TkxStoredItem;

// A set of named data items, stored compressed or plain, persisted as one resource
// (see WriteResource). Qt Core and zlib only.
class TkxStorage {
  public:
    TkxStorage();
    ~TkxStorage();
    TkxStorage(const TkxStorage &) = delete;
    TkxStorage &operator=(const TkxStorage &) = delete;

    TkxStoredItems &StoredItems() { return items; }
    const TkxStoredItems &StoredItems() const { return items; }
    int Count() const { return items.Count(); }
    TkxStoredItem *Items(int Index) const { return items.Items(Index); }
    // The first item whose name equals Name without regard to case, or null.
    TkxStoredItem *FindItem(const QString &Name) const;

    static constexpr quint8 VersionMajor = 1;
    static constexpr quint8 VersionMinor = 2;
    QString Version() const;
    qint32 Size() const;
    qint32 OriginalSize() const;
    QString Ratio() const;

    // True while a resource is being read: item file names and sizes may then be set,
    // and a change of compression does not re-import.
    bool IsLoading() const { return loading; }

    // The resource form: a signature, the format version, then the storage's properties
    // and its items' properties as named, typed values; an item's data travel in the
    // property "StoredItem" as a 32-bit little-endian count N followed by N bytes.
    void WriteResource(QIODevice *Stream) const;
    QByteArray SaveToResource() const;
    // Replaces all items with those of the resource. Throws EkxStorageError on a
    // truncated or malformed resource and leaves the storage unchanged then.
    void ReadResource(const QByteArray &Resource);

  private:
    TkxStoredItems items;
    bool loading = false;
};
