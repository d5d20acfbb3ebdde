/*
 * Writes and reads BMP files by hand, with every multi-byte header field little-endian through the
 * put/get helpers. encodeBmp flattens the picture to opaque RGB32, then lays out a 14-byte file
 * header, a 40-byte info header and bottom-up 24-bit rows padded to 4 bytes. decodeBmp parses the
 * same two headers, reads uncompressed 24- and 32-bit files itself and hands every other variant
 * to Qt's reader, checking the promised pixel count first. bmpPixelCount reads only the header's
 * dimensions.
 */
#include "bmpcodec.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

#include <cstdint>
#include <cstring>

namespace {

constexpr int FileHeaderSize = 14;
constexpr int InfoHeaderSize = 40;

void put16(unsigned char *p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

void put32(unsigned char *p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

uint16_t get16(const unsigned char *p) {
    return uint16_t(p[0] | (p[1] << 8));
}

uint32_t get32(const unsigned char *p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Without alpha the picture is only converted when needed; with alpha it is painted over a white
// RGB32 canvas, so transparent pixels come out white rather than black.
QImage opaqueRgb32(const QImage &image) {
    if (!image.hasAlphaChannel())
        return image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter p(&flat);
    p.drawImage(0, 0, image);
    return flat;
}

} // namespace

QByteArray encodeBmp(const QImage &source) {
    if (source.isNull())
        return QByteArray();
    const QImage image = opaqueRgb32(source);
    const int w = image.width();
    const int h = image.height();
    // Rows are padded to a multiple of 4 bytes: for w = 5, 15 bytes of pixels become (15 + 3) & ~3
    // = 16.
    const qint64 stride = (qint64(w) * 3 + 3) & ~qint64(3);
    const qint64 pixelBytes = stride * h;
    const qint64 total = FileHeaderSize + InfoHeaderSize + pixelBytes;
    // Files of 2^31 bytes or more are refused with an empty array, as for a null picture.
    if (total > 0x7FFFFFFF)
        return QByteArray();
    QByteArray out(qsizetype(total), '\0');
    auto *p = reinterpret_cast<unsigned char *>(out.data());
    p[0] = 'B';
    p[1] = 'M';
    put32(p + 2, uint32_t(total));
    // Pixel data starts right after both headers, at byte 54; compression and palette fields stay
    // zero from the fill.
    put32(p + 10, FileHeaderSize + InfoHeaderSize);
    unsigned char *info = p + FileHeaderSize;
    put32(info, InfoHeaderSize);
    put32(info + 4, uint32_t(w));
    // A positive height marks bottom-up rows.
    put32(info + 8, uint32_t(h));
    put16(info + 12, 1);
    put16(info + 14, 24);
    put32(info + 20, uint32_t(pixelBytes));
    put32(info + 24, 3780); // 96 dpi
    put32(info + 28, 3780);
    unsigned char *pixels = info + InfoHeaderSize;
    for (int y = 0; y < h; ++y) {
        const auto *src = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        // Image row y goes to file row h-1-y; the row's padding bytes keep the zeros of the fill.
        unsigned char *dst = pixels + (h - 1 - y) * stride;
        for (int x = 0; x < w; ++x) {
            const QRgb c = src[x];
            *dst++ = uint8_t(qBlue(c));
            *dst++ = uint8_t(qGreen(c));
            *dst++ = uint8_t(qRed(c));
        }
    }
    return out;
}

QImage decodeBmp(const QByteArray &data, qint64 maxPixels) {
    const auto *p = reinterpret_cast<const unsigned char *>(data.constData());
    const qint64 size = data.size();
    // Both headers must be present before any field is read.
    if (size < FileHeaderSize + InfoHeaderSize || p[0] != 'B' || p[1] != 'M')
        return QImage();
    const uint32_t offset = get32(p + 10);
    const unsigned char *info = p + FileHeaderSize;
    const uint32_t infoSize = get32(info);
    const int32_t w = int32_t(get32(info + 4));
    const int32_t rawH = int32_t(get32(info + 8));
    const uint16_t planes = get16(info + 12);
    const uint16_t bpp = get16(info + 14);
    const uint32_t compression = get32(info + 16);
    // INT32_MIN is excluded because its magnitude does not fit int32 when negated for a top-down
    // file.
    const bool direct = infoSize >= uint32_t(InfoHeaderSize) && planes == 1 && (bpp == 24 || bpp == 32) &&
                        compression == 0 && w > 0 && rawH != 0 && rawH != INT32_MIN;
    if (!direct) {
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "bmp");
        // size() reads only the header, so an oversized picture is refused before read() allocates
        // it.
        const QSize promised = reader.size();
        if (!promised.isValid() || qint64(promised.width()) * promised.height() > maxPixels)
            return QImage();
        QImage img;
        reader.read(&img);
        return img;
    }
    if (qint64(w) * qAbs(qint64(rawH)) > maxPixels)
        return QImage();
    const bool topDown = rawH < 0;
    const qint64 h = topDown ? -qint64(rawH) : rawH;
    const int bytesPerPixel = bpp / 8;
    // For 24 bits and w = 3: 9 bytes padded to 12; for 32 bits no padding is ever needed.
    const qint64 stride = (qint64(w) * bytesPerPixel + 3) & ~qint64(3);
    // The rows must be inside the file, which also bounds the picture's memory by the input.
    if (offset < uint32_t(FileHeaderSize) + infoSize || qint64(offset) + stride * h > size || h > 0x7FFFFFFF)
        return QImage();
    QImage img(w, int(h), QImage::Format_RGB32);
    // A failed allocation gives a null image, returned as is.
    if (img.isNull())
        return img;
    for (qint64 y = 0; y < h; ++y) {
        const unsigned char *src = p + offset + (topDown ? y : h - 1 - y) * stride;
        auto *dst = reinterpret_cast<QRgb *>(img.scanLine(int(y)));
        for (int x = 0; x < w; ++x, src += bytesPerPixel)
            dst[x] = qRgb(src[2], src[1], src[0]);
    }
    return img;
}

qint64 bmpPixelCount(const QByteArray &data) {
    const auto *p = reinterpret_cast<const unsigned char *>(data.constData());
    if (data.size() < FileHeaderSize + 12 || p[0] != 'B' || p[1] != 'M')
        return -1;
    const unsigned char *info = p + FileHeaderSize;
    // The core header keeps 16-bit width and height at offsets 4 and 6, so only 12 info bytes are
    // needed for it.
    if (get32(info) == 12) // the old core header: 16-bit sizes
        return qint64(get16(info + 4)) * get16(info + 6);
    if (data.size() < FileHeaderSize + 16)
        return -1;
    const qint64 w = int32_t(get32(info + 4));
    const qint64 h = int32_t(get32(info + 8));
    // Absolute values because a negative height means top-down rows.
    return qAbs(w) * qAbs(h);
}
