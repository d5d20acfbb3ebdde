#include "vectshadow.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Three passes of a box blur come close to a Gaussian; each pass costs the same
// whatever the radius, thanks to the running sum.
constexpr int Passes = 3;

int boxRadius(double radius) {
    if (!(radius > 0))
        return 0;
    return std::clamp(int(std::lround(radius / 2.0)), 1, 100);
}

// Blurs every row of `buf` (w x h, one byte per pixel) in place.
void blurRows(std::vector<quint8> &buf, int w, int h, int r) {
    const int window = 2 * r + 1;
    const quint32 scale = (1u << 24) / quint32(window);
    std::vector<quint8> line(size_t(w) + 2 * size_t(r), 0);
    for (int y = 0; y < h; ++y) {
        quint8 *row = buf.data() + size_t(y) * size_t(w);
        for (int pass = 0; pass < Passes; ++pass) {
            std::copy(row, row + w, line.begin() + r);
            quint32 sum = 0;
            for (int i = 0; i < window - 1; ++i)
                sum += line[size_t(i)];
            for (int x = 0; x < w; ++x) {
                sum += line[size_t(x) + size_t(window) - 1];
                row[x] = quint8((sum * scale + (1u << 23)) >> 24);
                sum -= line[size_t(x)];
            }
        }
    }
}

void transpose(const std::vector<quint8> &in, std::vector<quint8> &out, int w, int h) {
    out.resize(in.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out[size_t(x) * size_t(h) + size_t(y)] = in[size_t(y) * size_t(w) + size_t(x)];
}

} // namespace

int vectShadowSpread(double radius) {
    return Passes * boxRadius(radius);
}

QImage vectBlurredShadow(const QImage &silhouette, double radius, double darkness) {
    if (silhouette.isNull())
        return QImage();
    const QImage src = silhouette.format() == QImage::Format_ARGB32_Premultiplied
                           ? silhouette
                           : silhouette.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int r = boxRadius(radius);
    const int spread = Passes * r;
    const int w = src.width() + 2 * spread;
    const int h = src.height() + 2 * spread;

    std::vector<quint8> alpha(size_t(w) * size_t(h), 0);
    for (int y = 0; y < src.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        quint8 *dst = alpha.data() + size_t(y + spread) * size_t(w) + size_t(spread);
        for (int x = 0; x < src.width(); ++x)
            dst[x] = quint8(qAlpha(line[x]));
    }
    if (r > 0) {
        std::vector<quint8> t;
        blurRows(alpha, w, h, r);
        transpose(alpha, t, w, h);
        blurRows(t, h, w, r);
        transpose(t, alpha, h, w);
    }

    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    if (out.isNull())
        return out;
    const double k = std::clamp(darkness, 0.0, 1.0);
    quint8 scaled[256];
    for (int v = 0; v < 256; ++v)
        scaled[v] = quint8(std::lround(v * k));
    for (int y = 0; y < h; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        const quint8 *a = alpha.data() + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x)
            line[x] = qRgba(0, 0, 0, scaled[a[x]]); // black: premultiplied colour stays 0
    }
    return out;
}
