#pragma once

#include "vectobject.h"

#include <QByteArray>
#include <QImage>

#include <vector>

// The byte layout of saved vector objects (pages, the painting store, the clipboard).
// Everything is little-endian:
//
//   "IEV"  u8 major  u8 minor  u32 count  then `count` records
//   record: u32 length of the rest of the record, then the fields of one object in a
//   fixed order (see vectstream.cpp); strings as u32 UTF-16 unit count + UTF-16LE units,
//   reals as IEEE 754 doubles, pictures as u32 QImage::Format + u32 length + PNG bytes.
//
// A reader of this major version reads the fields it knows and skips the rest of each
// record, so a later minor version may append fields.
class VectObjectStream {
  public:
    static constexpr quint8 FormatMajor = 1;
    static constexpr quint8 FormatMinor = 0;

    // Pictures without encoded bytes are encoded here (not kept: the caller may cache
    // them with encodePicture() first). Objects of no known kind are left out.
    static QByteArray write(const std::vector<const VectObject *> &objects);

    // Reads a whole block. Returns false on anything truncated, corrupt or implausible
    // (then `objects` is left empty). Every count and length is checked against the
    // bytes that are left, so a damaged block never makes it allocate much.
    static bool read(const char *data, qsizetype size, std::vector<VectObject> *objects);
    static bool read(const QByteArray &data, std::vector<VectObject> *objects) {
        return read(data.constData(), data.size(), objects);
    }

    // Brings every value into the range a block may hold (coordinates within a million
    // pixels, sizes within 100000, Transparency 0..255, FontName at most 31 characters,
    // finite reals). The layer applies it to every object, and write() to what it writes,
    // so whatever is written reads back.
    static void keepInLimits(VectObject &o);

    // The PNG bytes stored for a picture; empty for a null image.
    static QByteArray encodePicture(const QImage &image);
    // Decodes PNG bytes, refusing sizes the bytes cannot honestly hold.
    static bool decodePicture(const QByteArray &png, QImage *image);
};
