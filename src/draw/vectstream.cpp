#include "vectstream.h"

#include <QBuffer>
#include <QHash>
#include <QImageReader>
#include <QImageWriter>
#include <QList>
#include <QMutex>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Pictures already read, by their bytes: a page shown again (a page switch, an undo, a
// thumbnail) gets the very same picture instead of decoding it again, which also lets the
// renderer reuse what it kept of it. Bounded by the memory of the pictures; shared by the
// threads that read object streams.
class PictureCache {
  public:
    static constexpr qint64 Budget = qint64(96) << 20;

    bool find(const QByteArray &png, QImage::Format format, QImage *image) {
        QMutexLocker lock(&mutex);
        const auto it = entries.constFind(png);
        if (it == entries.constEnd() || it->format != format)
            return false;
        *image = it->image;
        return true;
    }
    void insert(const QByteArray &png, QImage::Format format, const QImage &image) {
        const qint64 bytes = image.sizeInBytes() + png.size();
        if (bytes > Budget / 4)
            return;
        QMutexLocker lock(&mutex);
        if (entries.contains(png))
            return;
        while (used + bytes > Budget && !order.isEmpty()) {
            const QByteArray oldest = order.takeFirst();
            const auto it = entries.find(oldest);
            if (it != entries.end()) {
                used -= it->bytes;
                entries.erase(it);
            }
        }
        entries.insert(png, {format, image, bytes});
        order.append(png);
        used += bytes;
    }

  private:
    struct Entry {
        QImage::Format format;
        QImage image;
        qint64 bytes;
    };
    QMutex mutex;
    QHash<QByteArray, Entry> entries;
    QList<QByteArray> order;
    qint64 used = 0;
};

PictureCache &pictureCache() {
    static PictureCache cache;
    return cache;
}

qint64 pngRawSize(const QByteArray &png);

// The picture of a stored object in the pixel format it was written from.
bool loadPicture(const QByteArray &png, QImage::Format format, QImage *image) {
    if (pictureCache().find(png, format, image))
        return true;
    if (!VectObjectStream::decodePicture(png, image))
        return false;
    if (image->format() != format) {
        // Pictures come back in the format they were written from. That widens the PNG's
        // pixels at most eightfold (two-colour palette to 8-bit indexed); more only comes
        // from a damaged block.
        const qint64 bytes = (qint64(image->width()) * QImage::toPixelFormat(format).bitsPerPixel() + 31) /
                             32 * 4 * image->height();
        if (bytes > 8 * pngRawSize(png) + 4096)
            return false;
        QImage converted = image->convertToFormat(format);
        if (converted.isNull())
            return false;
        *image = std::move(converted);
    }
    pictureCache().insert(png, format, *image);
    return true;
}

} // namespace

namespace {

const char Magic[3] = {'I', 'E', 'V'};
constexpr int HeaderSize = 3 + 1 + 1 + 4;
// Bytes of the fields every record has, strings, points and picture empty.
constexpr qsizetype MinRecordFields = 98;

// Limits of the stored values (see keepInLimits()). Anything beyond them in a block is
// damage: it would only make drawing slow or overflow integer geometry.
constexpr qint32 MaxCoord = 1 << 20;
constexpr qint32 MaxSize = 100000; // pen width, cap sizes, font height
constexpr double MaxShadowRadius = 10000.0;
constexpr double MaxFraction = 1.0e6;
// Only against overflow in the size arithmetic; memory is bounded by the bytes (see
// decodePicture()), so any picture the program can hold also loads back.
constexpr int MaxPictureSide = 1 << 24;

// Flag bits of the Boolean properties.
enum : quint8 {
    fBoxHighlight = 1,
    fBitmapBorder = 2,
    fFontLocked = 4,
    fAspectRatio = 8,
    fPolylineClosed = 16,
    fShadowEnabled = 32,
};

// The size of the filtered pixel rows a PNG's header promises, or -1 when the header is
// not a plain PNG header.
qint64 pngRawSize(const QByteArray &png) {
    static const char signature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
    if (png.size() < 33 || std::memcmp(png.constData(), signature, 8) != 0 ||
        std::memcmp(png.constData() + 12, "IHDR", 4) != 0)
        return -1;
    const quint32 w = qFromBigEndian<quint32>(png.constData() + 16);
    const quint32 h = qFromBigEndian<quint32>(png.constData() + 20);
    const int depth = quint8(png[24]);
    int channels = 0;
    switch (quint8(png[25])) {
    case 0: // grey
    case 3: // palette
        channels = 1;
        break;
    case 4: // grey and alpha
        channels = 2;
        break;
    case 2: // RGB
        channels = 3;
        break;
    case 6: // RGBA
        channels = 4;
        break;
    default:
        return -1;
    }
    if (w == 0 || h == 0 || w > quint32(MaxPictureSide) || h > quint32(MaxPictureSide) || depth < 1 ||
        depth > 16)
        return -1;
    return qint64(h) * (1 + (qint64(w) * depth * channels + 7) / 8);
}

class Writer {
  public:
    explicit Writer(QByteArray &out) : buf(out) {}
    void bytes(const void *p, qsizetype n) { buf.append(static_cast<const char *>(p), n); }
    void u8(quint8 v) { buf.append(char(v)); }
    void u32(quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        bytes(b, 4);
    }
    void i32(qint32 v) { u32(quint32(v)); }
    void f64(double v) {
        quint64 bits;
        std::memcpy(&bits, &v, 8);
        char b[8];
        qToLittleEndian(bits, b);
        bytes(b, 8);
    }
    void str(const QString &s) {
        u32(quint32(s.size()));
        const qsizetype at = buf.size();
        buf.resize(at + s.size() * 2);
        char *p = buf.data() + at;
        for (QChar c : s) {
            qToLittleEndian(c.unicode(), p);
            p += 2;
        }
    }
    void patchU32(qsizetype at, quint32 v) { qToLittleEndian(v, buf.data() + at); }
    qsizetype size() const { return buf.size(); }

  private:
    QByteArray &buf;
};

class Reader {
  public:
    Reader(const char *data, qsizetype size) : p(data), end(data + size) {}
    qsizetype left() const { return end - p; }
    bool ok() const { return good; }
    // Marks the reader failed; every later read gives zeros.
    bool fail() { return good = false; }

    bool need(qsizetype n) {
        if (!good || n < 0 || left() < n)
            return fail();
        return true;
    }
    quint8 u8() {
        if (!need(1))
            return 0;
        return quint8(*p++);
    }
    quint32 u32() {
        if (!need(4))
            return 0;
        const quint32 v = qFromLittleEndian<quint32>(p);
        p += 4;
        return v;
    }
    qint32 i32() { return qint32(u32()); }
    double f64() {
        if (!need(8))
            return 0;
        const quint64 bits = qFromLittleEndian<quint64>(p);
        p += 8;
        double v;
        std::memcpy(&v, &bits, 8);
        if (!std::isfinite(v))
            fail();
        return v;
    }
    QString str() {
        const quint32 n = u32();
        if (!need(qsizetype(n) * 2))
            return QString();
        QString s(qsizetype(n), Qt::Uninitialized);
        QChar *d = s.data();
        for (quint32 i = 0; i < n; ++i, p += 2)
            d[i] = QChar(qFromLittleEndian<quint16>(p));
        return s;
    }
    QByteArray block(quint32 n) {
        if (!need(qsizetype(n)))
            return QByteArray();
        QByteArray b(p, qsizetype(n));
        p += n;
        return b;
    }
    const char *pos() const { return p; }
    void skipTo(const char *q) { p = q; }

    // Range checks that fail the reader.
    qint32 ranged(qint32 v, qint32 lo, qint32 hi) {
        if (v < lo || v > hi)
            fail();
        return v;
    }

  private:
    const char *p;
    const char *end;
    bool good = true;
};

void writeObject(Writer &w, const VectObject &o) {
    w.u8(o.kind);
    w.i32(o.left);
    w.i32(o.top);
    w.i32(o.width);
    w.i32(o.height);
    w.u32(o.penColor);
    w.u8(o.penStyle);
    w.i32(o.penWidth);
    w.u32(o.brushColor);
    w.u8(o.brushStyle);
    w.i32(o.transparency);
    w.u8(o.beginShape);
    w.u8(o.endShape);
    w.i32(o.shapeWidth);
    w.i32(o.shapeHeight);
    w.u8(o.labelPosition);
    w.u32(o.labelBrushColor);
    w.u8(o.labelBrushStyle);
    quint8 flags = 0;
    if (o.boxHighlight)
        flags |= fBoxHighlight;
    if (o.bitmapBorder)
        flags |= fBitmapBorder;
    if (o.fontLocked)
        flags |= fFontLocked;
    if (o.aspectRatio)
        flags |= fAspectRatio;
    if (o.polylineClosed)
        flags |= fPolylineClosed;
    if (o.softShadow.enabled)
        flags |= fShadowEnabled;
    w.u8(flags);
    w.i32(o.fontHeight);
    w.i32(o.fontAngle);
    w.u8(o.fontStyles);
    w.f64(o.softShadow.radius);
    w.i32(o.softShadow.offsetX);
    w.i32(o.softShadow.offsetY);
    w.u8(o.style);
    w.str(o.fontName);
    w.str(o.text);
    w.u32(quint32(o.points.size()));
    for (const QPointF &pt : o.points) {
        w.f64(pt.x());
        w.f64(pt.y());
    }
    if (o.bitmap.isNull()) {
        w.u32(0);
        w.u32(0);
    } else {
        const QByteArray png =
            o.bitmapEncoded.isEmpty() ? VectObjectStream::encodePicture(o.bitmap) : o.bitmapEncoded;
        w.u32(quint32(o.bitmap.format()));
        w.u32(quint32(png.size()));
        w.bytes(png.constData(), png.size());
    }
}

bool readObject(Reader &r, VectObject &o) {
    // Only the ten kinds exist: an object of another code would be invisible yet selectable.
    const quint8 kind = r.u8();
    if (!vectIsKnownKind(kind))
        return r.fail();
    o.kind = VectKind(kind);
    o.left = r.ranged(r.i32(), -MaxCoord, MaxCoord);
    o.top = r.ranged(r.i32(), -MaxCoord, MaxCoord);
    o.width = r.ranged(r.i32(), -MaxCoord, MaxCoord);
    o.height = r.ranged(r.i32(), -MaxCoord, MaxCoord);
    o.penColor = r.u32();
    o.penStyle = r.u8();
    o.penWidth = r.ranged(r.i32(), -MaxSize, MaxSize);
    o.brushColor = r.u32();
    o.brushStyle = r.u8();
    o.transparency = r.ranged(r.i32(), 0, 255);
    o.beginShape = r.u8();
    o.endShape = r.u8();
    o.shapeWidth = r.ranged(r.i32(), -MaxSize, MaxSize);
    o.shapeHeight = r.ranged(r.i32(), -MaxSize, MaxSize);
    o.labelPosition = r.u8();
    o.labelBrushColor = r.u32();
    o.labelBrushStyle = r.u8();
    const quint8 flags = r.u8();
    o.boxHighlight = flags & fBoxHighlight;
    o.bitmapBorder = flags & fBitmapBorder;
    o.fontLocked = flags & fFontLocked;
    o.aspectRatio = flags & fAspectRatio;
    o.polylineClosed = flags & fPolylineClosed;
    o.softShadow.enabled = flags & fShadowEnabled;
    o.fontHeight = r.ranged(r.i32(), -MaxSize, MaxSize);
    // Any stored angle is the same turn within one revolution (either way); kept there, it
    // can be negated safely (INT_MIN cannot), and every sane angle reads back unchanged.
    o.fontAngle = r.i32() % 3600;
    o.fontStyles = r.u8();
    o.softShadow.radius = r.f64();
    if (o.softShadow.radius < 0 || o.softShadow.radius > MaxShadowRadius)
        r.fail();
    o.softShadow.offsetX = r.ranged(r.i32(), -MaxCoord, MaxCoord);
    o.softShadow.offsetY = r.ranged(r.i32(), -MaxCoord, MaxCoord);
    o.style = r.u8();
    o.fontName = r.str().left(VectObject::MaxFontNameLength);
    o.text = r.str();

    const quint32 nPoints = r.u32();
    if (!r.need(qsizetype(nPoints) * 16))
        return false;
    o.points.clear();
    o.points.reserve(qsizetype(nPoints));
    for (quint32 i = 0; i < nPoints; ++i) {
        const double x = r.f64();
        const double y = r.f64();
        if (std::abs(x) > MaxFraction || std::abs(y) > MaxFraction)
            return r.fail();
        o.points.append(QPointF(x, y));
    }

    const quint32 format = r.u32();
    const quint32 pngSize = r.u32();
    if (!r.ok())
        return false;
    o.bitmap = QImage();
    o.bitmapEncoded.clear();
    if (pngSize > 0) {
        if (format == QImage::Format_Invalid || format >= QImage::NImageFormats)
            return r.fail();
        const QByteArray png = r.block(pngSize);
        if (!r.ok() || !loadPicture(png, QImage::Format(format), &o.bitmap))
            return r.fail();
        o.bitmapEncoded = png;
    }
    return r.ok();
}

} // namespace

namespace {

bool pointInLimits(const QPointF &p) {
    return std::isfinite(p.x()) && std::isfinite(p.y()) && std::abs(p.x()) <= MaxFraction &&
           std::abs(p.y()) <= MaxFraction;
}

bool inLimits(const VectObject &o) {
    auto in = [](qint64 v, qint64 limit) { return v >= -limit && v <= limit; };
    if (!in(o.left, MaxCoord) || !in(o.top, MaxCoord) || !in(o.width, MaxCoord) || !in(o.height, MaxCoord) ||
        !in(o.penWidth, MaxSize) || !in(o.shapeWidth, MaxSize) || !in(o.shapeHeight, MaxSize) ||
        !in(o.fontHeight, MaxSize) || !in(o.softShadow.offsetX, MaxCoord) ||
        !in(o.softShadow.offsetY, MaxCoord) || o.transparency < 0 || o.transparency > 255 ||
        !(o.softShadow.radius >= 0) || !(o.softShadow.radius <= MaxShadowRadius) ||
        o.fontName.size() > VectObject::MaxFontNameLength)
        return false;
    return std::all_of(o.points.begin(), o.points.end(), pointInLimits);
}

} // namespace

void VectObjectStream::keepInLimits(VectObject &o) {
    if (inLimits(o))
        return;
    o.left = std::clamp(o.left, -MaxCoord, MaxCoord);
    o.top = std::clamp(o.top, -MaxCoord, MaxCoord);
    o.width = std::clamp(o.width, -MaxCoord, MaxCoord);
    o.height = std::clamp(o.height, -MaxCoord, MaxCoord);
    o.penWidth = std::clamp(o.penWidth, -MaxSize, MaxSize);
    o.shapeWidth = std::clamp(o.shapeWidth, -MaxSize, MaxSize);
    o.shapeHeight = std::clamp(o.shapeHeight, -MaxSize, MaxSize);
    o.fontHeight = std::clamp(o.fontHeight, -MaxSize, MaxSize);
    o.softShadow.offsetX = std::clamp(o.softShadow.offsetX, -MaxCoord, MaxCoord);
    o.softShadow.offsetY = std::clamp(o.softShadow.offsetY, -MaxCoord, MaxCoord);
    o.transparency = std::clamp(o.transparency, 0, 255);
    o.softShadow.radius =
        std::isfinite(o.softShadow.radius) ? std::clamp(o.softShadow.radius, 0.0, MaxShadowRadius) : 0.0;
    if (o.fontName.size() > VectObject::MaxFontNameLength) {
        int n = VectObject::MaxFontNameLength;
        if (o.fontName.at(n - 1).isHighSurrogate())
            --n;
        o.fontName.truncate(n);
    }
    if (!std::all_of(o.points.begin(), o.points.end(), pointInLimits)) {
        for (QPointF &p : o.points) {
            p.setX(std::isfinite(p.x()) ? std::clamp(p.x(), -MaxFraction, MaxFraction) : 0.0);
            p.setY(std::isfinite(p.y()) ? std::clamp(p.y(), -MaxFraction, MaxFraction) : 0.0);
        }
    }
}

QByteArray VectObjectStream::write(const std::vector<const VectObject *> &all) {
    // An object of no known kind (never drawn, never read back) is not written, so that
    // what is written always reads again.
    std::vector<const VectObject *> objects;
    objects.reserve(all.size());
    for (const VectObject *o : all)
        if (vectIsKnownKind(o->kind))
            objects.push_back(o);
    qsizetype estimate = HeaderSize;
    for (const VectObject *o : objects)
        estimate +=
            160 + (o->fontName.size() + o->text.size()) * 2 + o->points.size() * 16 + o->bitmapEncoded.size();
    QByteArray out;
    out.reserve(estimate);
    Writer w(out);
    w.bytes(Magic, 3);
    w.u8(FormatMajor);
    w.u8(FormatMinor);
    w.u32(quint32(objects.size()));
    for (const VectObject *o : objects) {
        const qsizetype lengthAt = w.size();
        w.u32(0);
        if (inLimits(*o)) {
            writeObject(w, *o);
        } else {
            VectObject limited = *o;
            keepInLimits(limited);
            writeObject(w, limited);
        }
        w.patchU32(lengthAt, quint32(w.size() - lengthAt - 4));
    }
    return out;
}

bool VectObjectStream::read(const char *data, qsizetype size, std::vector<VectObject> *objects) {
    objects->clear();
    Reader r(data, size);
    if (size < HeaderSize || std::memcmp(data, Magic, 3) != 0)
        return false;
    r.skipTo(data + 3);
    if (r.u8() != FormatMajor)
        return false;
    r.u8(); // minor: later minors only append fields to records
    const quint32 count = r.u32();
    // Every record takes at least its length field and the fixed fields; a count that the
    // bytes left cannot hold is corrupt, and checking it first bounds the reservation.
    if (qsizetype(count) > r.left() / (4 + MinRecordFields))
        return false;
    std::vector<VectObject> out;
    out.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        const quint32 length = r.u32();
        if (!r.need(qsizetype(length)))
            return false;
        const char *recordEnd = r.pos() + length;
        Reader rec(r.pos(), length);
        VectObject o;
        if (!readObject(rec, o))
            return false;
        out.push_back(std::move(o));
        r.skipTo(recordEnd);
    }
    *objects = std::move(out);
    return true;
}

QByteArray VectObjectStream::encodePicture(const QImage &image) {
    if (image.isNull())
        return QByteArray();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // Pictures are stored after every edit: zlib level 2 (the PNG writer derives its level
    // from the quality) takes about half the time of the default for a little more size.
    writer.setQuality(70);
    if (!writer.write(image))
        return QByteArray();
    return png;
}

bool VectObjectStream::decodePicture(const QByteArray &png, QImage *image) {
    *image = QImage();
    // Deflate packs at most 1032 bytes into one: a header promising more pixel data than
    // the bytes can hold is damaged, and believing it would only cost memory.
    const qint64 raw = pngRawSize(png);
    if (raw < 0 || raw > 1032 * qint64(png.size()) + 4096)
        return false;
    QBuffer buffer;
    buffer.setData(png);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    return reader.read(image) && !image->isNull();
}
