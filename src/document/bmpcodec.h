#pragma once

#include <QByteArray>
#include <QImage>

// Windows BMP files as the document stores page backgrounds and exports pages: 24 bits per
// pixel, bottom-up rows, file header included. A picture with an alpha channel is laid on
// white first, the way every page background is drawn.
QByteArray encodeBmp(const QImage &image);

// Reads a BMP file. Uncompressed 24- and 32-bit files (the ones this program writes) are
// read directly; any other BMP variant goes through Qt's reader. A null image when the
// bytes are not a readable BMP, or when the picture has more than `maxPixels` pixels (told
// by its header, before any pixel memory is taken).
QImage decodeBmp(const QByteArray &data, qint64 maxPixels = qint64(1) << 26);

// The pixel count a BMP file's header promises; -1 when the bytes have no BMP header.
qint64 bmpPixelCount(const QByteArray &data);
