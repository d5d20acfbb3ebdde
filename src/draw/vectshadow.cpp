#include "vectshadow.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Three passes of a box blur come close to a Gaussian; each pass costs the same
// whatever the radius, thanks to the running sum.
constexpr int Passes = 3;

int boxRadius(double radius) {
    if (!(radius > 0))
        return 0;
    return std::clamp(int(std::lround(radius / 2.0)), 1, 100);
}

// The mean of a window from its sum, rounded: a table instead of a multiply and shift
// per pixel (sums stay below 255 * 201).
std::vector<quint8> meanTable(int window) {
    const quint32 scale = (1u << 24) / quint32(window);
    std::vector<quint8> t(size_t(255) * size_t(window) + 1);
    for (size_t s = 0; s < t.size(); ++s)
        t[s] = quint8((quint32(s) * scale + (1u << 23)) >> 24);
    return t;
}

// One pass along a row of `w` bytes: `in` and `out` have `r` zero bytes before and
// after the row, which stand for the empty surroundings.
inline void blurLine(const quint8 *in, quint8 *out, int w, int r, const quint8 *mean) {
    int sum = 0;
    for (int i = 0; i < 2 * r; ++i)
        sum += in[i];
    const quint8 *enter = in + 2 * r;
    for (int x = 0; x < w; ++x) {
        // The sum carries from pixel to pixel; one add on that chain, not two.
        const int e = enter[x];
        out[x + r] = mean[sum + e];
        sum += e - int(in[x]);
    }
}

// One pass down the columns of a plane of `rows` rows of `stride` bytes (a multiple of
// Lanes) with `r` zero rows above and below. The running sums of a block of columns
// advance together, row by row: no chain from one pixel to the next.
constexpr int Lanes = 16;

#if defined(__SSE2__)
// The low 32 bits of a * b in each lane (SSE2 has no 32-bit multiply of its own).
inline __m128i mulLo32(__m128i a, __m128i b) {
    const __m128i even = _mm_mul_epu32(a, b);
    const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(a, 32), _mm_srli_epi64(b, 32));
    return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                              _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
}

void blurColumns(const quint8 *in, quint8 *out, size_t stride, int rows, int r, quint32 scale) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i vscale = _mm_set1_epi32(int(scale));
    const __m128i half = _mm_set1_epi32(1 << 23);
    auto widen = [&](__m128i v, __m128i w[4]) {
        const __m128i lo = _mm_unpacklo_epi8(v, zero), hi = _mm_unpackhi_epi8(v, zero);
        w[0] = _mm_unpacklo_epi16(lo, zero);
        w[1] = _mm_unpackhi_epi16(lo, zero);
        w[2] = _mm_unpacklo_epi16(hi, zero);
        w[3] = _mm_unpackhi_epi16(hi, zero);
    };
    for (size_t x0 = 0; x0 < stride; x0 += Lanes) {
        __m128i sum[4] = {zero, zero, zero, zero};
        __m128i part[4], gone[4], mean[4];
        for (int k = 0; k < 2 * r; ++k) {
            widen(_mm_loadu_si128(reinterpret_cast<const __m128i *>(in + size_t(k) * stride + x0)), part);
            for (int j = 0; j < 4; ++j)
                sum[j] = _mm_add_epi32(sum[j], part[j]);
        }
        for (int y = 0; y < rows; ++y) {
            widen(_mm_loadu_si128(reinterpret_cast<const __m128i *>(in + size_t(y + 2 * r) * stride + x0)),
                  part);
            widen(_mm_loadu_si128(reinterpret_cast<const __m128i *>(in + size_t(y) * stride + x0)), gone);
            for (int j = 0; j < 4; ++j) {
                sum[j] = _mm_add_epi32(sum[j], part[j]);
                mean[j] = _mm_srli_epi32(_mm_add_epi32(mulLo32(sum[j], vscale), half), 24);
                sum[j] = _mm_sub_epi32(sum[j], gone[j]);
            }
            const __m128i packed =
                _mm_packus_epi16(_mm_packs_epi32(mean[0], mean[1]), _mm_packs_epi32(mean[2], mean[3]));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out + size_t(y + r) * stride + x0), packed);
        }
    }
}
#else
void blurColumns(const quint8 *in, quint8 *out, size_t stride, int rows, int r, quint32 scale) {
    for (size_t x0 = 0; x0 < stride; x0 += Lanes) {
        quint32 sum[Lanes] = {};
        for (int k = 0; k < 2 * r; ++k) {
            const quint8 *row = in + size_t(k) * stride + x0;
            for (int j = 0; j < Lanes; ++j)
                sum[j] += row[j];
        }
        for (int y = 0; y < rows; ++y) {
            const quint8 *enter = in + size_t(y + 2 * r) * stride + x0;
            const quint8 *leave = in + size_t(y) * stride + x0;
            quint8 *dst = out + size_t(y + r) * stride + x0;
            for (int j = 0; j < Lanes; ++j) {
                sum[j] += enter[j];
                dst[j] = quint8((sum[j] * scale + (1u << 23)) >> 24);
                sum[j] -= leave[j];
            }
        }
    }
}
#endif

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
    const int sw = src.width(), shh = src.height();
    const int w = sw + 2 * spread;
    const int h = shh + 2 * spread;

    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    if (out.isNull())
        return out;
    const double k = std::clamp(darkness, 0.0, 1.0);
    quint8 scaled[256];
    for (int v = 0; v < 256; ++v)
        scaled[v] = quint8(std::lround(v * k));

    // The alpha channel in a plane with `r` zero rows above and below and rows padded
    // to whole blocks of columns, ready for the column passes; the row passes go first
    // and work on one padded line at a time.
    const size_t stride = (size_t(w) + Lanes - 1) / Lanes * Lanes;
    std::vector<quint8> plane(stride * size_t(h + 2 * r), 0);
    auto planeRow = [&](int y) { return plane.data() + size_t(y + r) * stride; };
    const std::vector<quint8> mean = r > 0 ? meanTable(2 * r + 1) : std::vector<quint8>();
    std::vector<quint8> lineA(size_t(w) + 2 * size_t(r), 0), lineB(size_t(w) + 2 * size_t(r), 0);
    for (int y = 0; y < shh; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        quint8 *a = r > 0 ? lineA.data() + r + spread : planeRow(y + spread) + spread;
        quint8 any = 0;
        for (int x = 0; x < sw; ++x) {
            a[x] = quint8(qAlpha(line[x]));
            any |= a[x];
        }
        if (r == 0 || !any)
            continue; // an empty row stays empty
        // Only the middles of the lines are written, so their margins stay zero.
        blurLine(lineA.data(), lineB.data(), w, r, mean.data());
        blurLine(lineB.data(), lineA.data(), w, r, mean.data());
        blurLine(lineA.data(), planeRow(y + spread) - r, w, r, mean.data());
        std::fill(lineA.begin() + r, lineA.begin() + r + w, 0);
    }
    if (r > 0) {
        const quint32 scale = (1u << 24) / quint32(2 * r + 1);
        std::vector<quint8> other(plane.size(), 0);
        blurColumns(plane.data(), other.data(), stride, h, r, scale);
        blurColumns(other.data(), plane.data(), stride, h, r, scale);
        blurColumns(plane.data(), other.data(), stride, h, r, scale);
        plane.swap(other);
    }
    for (int y = 0; y < h; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        const quint8 *a = planeRow(y);
        for (int x = 0; x < w; ++x)
            line[x] = QRgb(scaled[a[x]]) << 24; // black: premultiplied colour stays 0
    }
    return out;
}
