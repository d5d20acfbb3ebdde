/*
 * Paints strokes of round dabs onto an attached ARGB32 premultiplied QImage. start copies the
 * settings for the whole stroke and builds the colour table and, when softness changed, the
 * profile; moveTo turns each pointer move into dabs spaced along the path, and stop ends the
 * stroke, with started and finished emitted around it. Dab coverage masks are cached by radius,
 * sub-pixel phase, softness, transparency and grain. In alpha-pass mode coverage is merged by
 * maximum and composed over a per-tile copy of the layer; otherwise dabs are laid straight on the
 * layer and build up where they overlap.
 */
#include "brushengine.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// The alpha-pass buffers are filled from the layer per 64 by 64 tile, the first time a stroke
// reaches that tile.
constexpr int TileSize = 64;
// Samples of the profile over distance / radius from 0 to 1; buildMask interpolates between
// neighbours.
constexpr int ProfileSamples = 4096;
// Radii from here on get whole-pixel dab positions; below it dabs sit on quarter pixels so
// that thin strokes stay smooth.
constexpr int SubPixelRadiusLimit = 16;
// 32 MiB of cached masks; only checked when a stroke starts, and the whole cache is dropped at
// once.
constexpr std::size_t MaskCacheLimit = 32u << 20;

// x * a / 255, rounded, for the four bytes of a pixel at once.
inline quint32 byteMul(quint32 p, quint32 a) {
    // Red and blue are multiplied in one word and alpha and green in another, each product fitting
    // its 16-bit lane; adding v >> 8 and 0x80 before the shift divides by 255 with rounding. For x
    // 255 and a 128: 32640 + 127 + 128 = 32895, >> 8 gives 128.
    quint32 rb = (p & 0x00FF00FFu) * a;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu) + 0x00800080u) >> 8) & 0x00FF00FFu;
    quint32 ag = ((p >> 8) & 0x00FF00FFu) * a;
    ag = (ag + ((ag >> 8) & 0x00FF00FFu) + 0x00800080u) & 0xFF00FF00u;
    return rb | ag;
}

// The stroke colour at coverage `a` (colorByCover[a]) laid over `dst`. Most of the paint layer is
// transparent, where the colour alone is the answer.
inline quint32 over(const quint32 *colorByCover, quint32 a, quint32 dst) {
    // Premultiplied source-over: the colour scaled by a plus the destination scaled by 255 - a.
    return dst ? colorByCover[a] + byteMul(dst, 255 - a) : colorByCover[a];
}

// Byte-wise maximum, sixteen bytes per SSE2 step, with the rest done one at a time.
inline void maxRow(quint8 *dst, const quint8 *src, int n) {
    int i = 0;
#ifdef __SSE2__
    for (; i + 16 <= n; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(dst + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + i));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + i), _mm_max_epu8(a, b));
    }
#endif
    for (; i < n; ++i)
        dst[i] = std::max(dst[i], src[i]);
}

// Lays the colour with coverage `cov` over `base` wherever `cov` differs from what `shown` says
// the layer holds.
inline void composeRow(const quint8 *cov, quint8 *shown, const quint32 *base, quint32 *dst, int n,
                       const quint32 *color) {
    // shown holds the coverage already composed for each pixel and base the pixel from before the
    // stroke, so recomposing from base gives the result of one dab at the highest coverage,
    // however many dabs overlap.
    int i = 0;
#ifdef __SSE2__
    for (; i + 16 <= n; i += 16) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i *>(cov + i));
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i *>(shown + i));
        // Bit k of the mask is set where byte k of coverage equals shown; all sixteen equal skips
        // the group.
        const int same = _mm_movemask_epi8(_mm_cmpeq_epi8(c, s));
        if (same == 0xFFFF)
            continue;
        // Storing all sixteen is harmless, since the equal bytes are unchanged.
        _mm_storeu_si128(reinterpret_cast<__m128i *>(shown + i), c);
        for (int k = 0; k < 16; ++k) {
            if (!(same & (1 << k)))
                dst[i + k] = over(color, cov[i + k], base[i + k]);
        }
    }
#endif
    for (; i < n; ++i) {
        if (cov[i] != shown[i]) {
            shown[i] = cov[i];
            dst[i] = over(color, cov[i], base[i]);
        }
    }
}

// Deterministic noise in [0, 1) for the grain, so a mask is the same every time it is built.
inline double grainNoise(int x, int y, int seed) {
    // Mixes coordinates and seed into 32 bits; the low 24 bits scaled by 2^-24 give a value in [0,
    // 1).
    quint32 h = quint32(x) * 0x8DA6B343u ^ quint32(y) * 0xD8163841u ^ quint32(seed) * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return (h & 0xFFFFFF) / double(0x1000000);
}

bool finitePoint(const QPointF &p) {
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

// Parameter range [t0, t1] of the segment a->b inside `r`; false when it misses.
bool clipSegment(const QPointF &a, const QPointF &b, const QRectF &r, double *t0, double *t1) {
    // Liang-Barsky clipping: p and q per rectangle edge; entering edges raise lo, leaving edges
    // lower hi. For a from (-10, 5) to (10, 5) against a rectangle from x 0, lo becomes 0.5.
    double lo = 0, hi = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        // A segment parallel to an edge misses when it lies outside that edge.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            lo = std::max(lo, t);
        else
            hi = std::min(hi, t);
    }
    if (lo > hi)
        return false;
    *t0 = lo;
    *t1 = hi;
    return true;
}

} // namespace

BrushEngine::BrushEngine(QObject *parent) : QObject(parent) {}

BrushEngine::~BrushEngine() = default;

// Switching to another layer ends a running stroke; attaching the same layer again keeps it.
void BrushEngine::attach(QImage *layer) {
    if (layer != m_target && m_running)
        stop();
    m_target = layer;
}

void BrushEngine::detach() {
    attach(nullptr);
}

// Setters change m_settings only; a running stroke keeps the copy taken by start.
void BrushEngine::setBrushSize(int radius) {
    m_settings.brushSize = std::clamp(radius, 1, MaxBrushSize);
}
void BrushEngine::setGrain(int v) {
    m_settings.grain = std::clamp(v, 0, 100);
}
void BrushEngine::setEffectStrength(int v) {
    m_settings.effectStrength = std::clamp(v, 0, 255);
}
void BrushEngine::setSoftness(int v) {
    m_settings.softness = std::clamp(v, 0, 100);
}
void BrushEngine::setBrushKind(quint8 v) {
    m_settings.brushKind = std::min<quint8>(v, 13);
}
void BrushEngine::setDabSpacing(int v) {
    m_settings.dabSpacing = std::max(v, 1);
}

// m_dirty and m_painted are cleared even when start fails; a failed start leaves no stroke
// running.
bool BrushEngine::start(const QPointF &pos, qreal pressure) {
    if (m_running)
        stop();
    m_dirty = QRect();
    m_painted = QRect();
    if (!m_target || m_target->isNull() || !finitePoint(pos))
        return false;
    // The painting code reads and writes pixels as premultiplied quint32 values, so any other
    // format is converted first.
    if (m_target->format() != QImage::Format_ARGB32_Premultiplied)
        m_target->convertTo(QImage::Format_ARGB32_Premultiplied);

    m_stroke = m_settings;
    m_strokeSize = m_target->size();
    const SwColor c = m_stroke.color;
    // Swaps the low and high colour bytes into ARGB32 order with full alpha.
    const quint32 premul = 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
    // Entry a is the opaque colour scaled by a / 255, so entry 0 is fully transparent.
    for (quint32 a = 0; a < 256; ++a)
        m_colorByCover[a] = byteMul(premul, a);
    if (m_profileSoftness != m_stroke.softness)
        buildProfile();
    // Cleared only here, before any dab is collected, so no dab holds a pointer into a dropped
    // mask.
    if (m_maskBytes > MaskCacheLimit) {
        m_masks.clear();
        m_maskBytes = 0;
    }
    if (m_stroke.alphaPass)
        ensureStrokeBuffers();

    m_running = true;
    m_lastPos = pos;
    m_lastPressure = std::clamp<qreal>(pressure, 0, 1);
    m_carry = 0;
    m_dabs.clear();
    // The first dab is painted at once, so a click without movement leaves a mark.
    collectDab(pos, m_lastPressure);
    paintCollected();
    emit started();
    return true;
}

void BrushEngine::moveTo(const QPointF &pos, qreal pressure) {
    // Reset on every call, so m_dirty reports only this move, or nothing when the move is ignored.
    m_dirty = QRect();
    if (!m_running)
        return;
    m_dabs.clear();
    if (!finitePoint(pos))
        return;
    if (!layerStillValid()) {
        // The layer was replaced under the stroke: painting on would write into the wrong image.
        stop();
        return;
    }
    // A non-finite pressure keeps the last one.
    pressure = std::isfinite(pressure) ? std::clamp<qreal>(pressure, 0, 1) : m_lastPressure;
    const bool moved = pos != m_lastPos || pressure != m_lastPressure;
    // Single-dab strokes put one dab at each new position and ignore spacing.
    if (m_stroke.singleDab) {
        if (moved)
            collectDab(pos, pressure);
    } else {
        const bool spaced = collectSegment(m_lastPos, pos, m_lastPressure, pressure);
        // A move shorter than the remaining spacing can still leave a dab; carry restarts from it.
        if (!spaced && moved && m_stroke.dabShortMoves) {
            collectDab(pos, pressure);
            m_carry = 0;
        }
    }
    m_lastPos = pos;
    m_lastPressure = pressure;
    paintCollected();
}

void BrushEngine::stop() {
    if (!m_running)
        return;
    m_running = false;
    m_dabs.clear();
    emit finished();
}

// Also frees the masks and stroke buffers, which start and ensureStrokeBuffers rebuild.
void BrushEngine::terminate() {
    detach();
    m_masks.clear();
    m_maskBytes = 0;
    m_coverage.reset();
    m_shown.reset();
    m_base.reset();
    m_bufferSize = QSize();
    m_tileStamp.clear();
}

// The layer must keep the size and format the stroke began with, or the buffer and pixel offsets
// would not fit it.
bool BrushEngine::layerStillValid() const {
    return m_target && m_target->size() == m_strokeSize &&
           m_target->format() == QImage::Format_ARGB32_Premultiplied;
}

// m_carry is the path length since the last dab. With spacing 4, carry 1 and len 10: first is 3,
// count is floor(7 / 4) + 1 = 2, dabs fall at 3 and 7, and carry becomes 3. Pressure is
// interpolated linearly along the segment.
bool BrushEngine::collectSegment(const QPointF &from, const QPointF &to, qreal fromPressure,
                                 qreal toPressure) {
    const double len = std::hypot(to.x() - from.x(), to.y() - from.y());
    const double spacing = m_stroke.dabSpacing;
    const double first = spacing - m_carry; // path length to the next dab
    if (len < first) {
        m_carry += len;
        return false;
    }
    const double count = std::floor((len - first) / spacing) + 1;
    m_carry = len - (first + (count - 1) * spacing);

    // Walk only the part of the path whose dabs can reach the layer, so that a wild pointer
    // position costs nothing.
    const double reach = m_stroke.brushSize + 2.0;
    const QRectF area(-reach, -reach, m_strokeSize.width() + 2 * reach, m_strokeSize.height() + 2 * reach);
    double t0 = 0, t1 = 1;
    // A segment missing the area still used up its spacing, so it reports true with no dabs.
    if (!clipSegment(from, to, area, &t0, &t1))
        return true;
    // Only dab indices whose positions fall within [t0 * len, t1 * len] are collected; dab
    // positions stay the same as when walking the whole segment.
    const double kFirst = std::max(0.0, std::ceil((t0 * len - first) / spacing));
    const double kLast = std::min(count - 1, std::floor((t1 * len - first) / spacing));
    for (double k = kFirst; k <= kLast; k += 1) {
        const double t = (first + k * spacing) / len;
        collectDab(from + (to - from) * t, fromPressure + (toPressure - fromPressure) * t);
    }
    return true;
}

void BrushEngine::collectDab(const QPointF &centre, qreal pressure) {
    const double radius = std::max(0.5, m_stroke.brushSize * pressure);
    const double reach = radius + 2;
    const double cx = centre.x(), cy = centre.y();
    // Dabs whose reach cannot touch the layer are dropped before any mask is built.
    if (!(cx > -reach && cy > -reach && cx < m_strokeSize.width() + reach &&
          cy < m_strokeSize.height() + reach))
        return;

    int quarterRadius;
    int baseX, baseY, phaseX = 0, phaseY = 0;
    // Below the limit the centre is rounded to quarter pixels: cx 10.3 gives qx 41, baseX 10 and
    // phaseX 1; cx -0.3 gives qx -1, baseX -1 and phaseX 3. quarterRadius is at least 2, a radius
    // of 0.5.
    if (radius < SubPixelRadiusLimit) {
        quarterRadius = std::max(2, int(std::lround(radius * 4)));
        const double qx = std::round(cx * 4), qy = std::round(cy * 4);
        baseX = int(std::floor(qx / 4));
        baseY = int(std::floor(qy / 4));
        phaseX = int(qx) - baseX * 4;
        phaseY = int(qy) - baseY * 4;
    } else {
        // Large dabs use whole-pixel centres and a whole-pixel radius, still counted in quarters
        // for the key.
        quarterRadius = int(std::lround(radius)) * 4;
        baseX = int(std::lround(cx));
        baseY = int(std::lround(cy));
    }

    // Packs everything a mask depends on: quarter radius in the low 12 bits, the phases in 2 bits
    // each, softness, transparency and grain above. The colour is not part of it, since masks hold
    // coverage only.
    const quint64 key = quint64(quarterRadius) | quint64(phaseX) << 12 | quint64(phaseY) << 14 |
                        quint64(m_stroke.softness) << 16 | quint64(m_stroke.strokeTransparency) << 24 |
                        quint64(m_stroke.grain) << 32;
    auto it = m_masks.find(key);
    if (it == m_masks.end()) {
        std::unique_ptr<Mask> built = buildMask(quarterRadius, phaseX, phaseY);
        m_maskBytes += built->data.size() + sizeof(Mask);
        it = m_masks.emplace(key, std::move(built)).first;
    }
    const Mask *mask = it->second.get();
    // The dab is clipped to the layer; paintCollected finds the matching mask offset from baseX
    // and baseY.
    const QRect rect = QRect(baseX + mask->left, baseY + mask->top, mask->width, mask->height)
                           .intersected(QRect(QPoint(0, 0), m_strokeSize));
    if (!rect.isEmpty())
        m_dabs.push_back(Dab{rect, mask, baseX, baseY});
}

void BrushEngine::buildProfile() {
    // Transparency at distance d is min(1, 1.02 * (d / radius) ^ e); the profile holds the
    // coverage (1 - transparency) over d / radius.
    const double e = 10.0 - 9.55 * m_stroke.softness / 100.0;
    m_profile.resize(ProfileSamples + 2);
    for (int i = 0; i <= ProfileSamples; ++i) {
        const double u = double(i) / ProfileSamples;
        m_profile[i] = float(1.0 - std::min(1.0, 1.02 * std::pow(u, e)));
    }
    m_profile[ProfileSamples + 1] = 0;
    m_profileSoftness = m_stroke.softness;
    // Masks of the old softness stay cached under their own key.
}

// Samples a square of side 2 * reach + 1 around the sub-pixel centre, then keeps only the bounding
// box of nonzero coverage, with left and top relative to the dab's base pixel. quarterRadius 10
// gives radius 2.5, reach 4 and side 9.
std::unique_ptr<BrushEngine::Mask> BrushEngine::buildMask(int quarterRadius, int phaseX, int phaseY) const {
    const double radius = quarterRadius / 4.0;
    const double fx = phaseX / 4.0, fy = phaseY / 4.0;
    const int reach = int(std::ceil(radius)) + 1;
    const int side = 2 * reach + 1;
    const double opacity = 255.0 - m_stroke.strokeTransparency;
    const double grain = m_stroke.grain / 100.0;
    // The seed depends only on radius and phase, so the grain pattern of a given mask is
    // reproducible.
    const int seed = quarterRadius * 16 + phaseX * 4 + phaseY;

    std::vector<quint8> full(std::size_t(side) * side, 0);
    int minX = side, minY = side, maxX = -1, maxY = -1;
    for (int j = 0; j < side; ++j) {
        const double dy = (j - reach) - fy;
        for (int i = 0; i < side; ++i) {
            const double dx = (i - reach) - fx;
            const double u = std::sqrt(dx * dx + dy * dy) / radius;
            if (u >= 1.0)
                continue;
            const double s = u * ProfileSamples;
            const int k = int(s);
            const double f = s - k;
            // Linear interpolation between neighbouring profile samples.
            double cover = m_profile[k] * (1 - f) + m_profile[k + 1] * f;
            if (grain > 0)
                cover *= 1.0 - grain * grainNoise(i, j, seed);
            // Coverage is scaled by the stroke's opacity, 255 minus transparency, and clamped to
            // 255.
            const int v = int(std::lround(opacity * cover));
            if (v <= 0)
                continue;
            full[std::size_t(j) * side + i] = quint8(std::min(v, 255));
            minX = std::min(minX, i);
            maxX = std::max(maxX, i);
            minY = std::min(minY, j);
            maxY = std::max(maxY, j);
        }
    }

    auto mask = std::make_unique<Mask>();
    if (maxX < 0)
        return mask; // a fully transparent brush paints nothing
    mask->left = minX - reach;
    mask->top = minY - reach;
    mask->width = maxX - minX + 1;
    mask->height = maxY - minY + 1;
    mask->data.resize(std::size_t(mask->width) * mask->height);
    for (int j = 0; j < mask->height; ++j)
        std::memcpy(mask->data.data() + std::size_t(j) * mask->width,
                    full.data() + std::size_t(minY + j) * side + minX, std::size_t(mask->width));
    return mask;
}

// Buffers are reallocated only when the layer size changes; otherwise each stroke just advances
// m_strokeId, so every tile stamped by earlier strokes reads as not yet prepared.
void BrushEngine::ensureStrokeBuffers() {
    if (m_bufferSize != m_strokeSize) {
        const std::size_t n = std::size_t(m_strokeSize.width()) * m_strokeSize.height();
        // Touched once here so that the first stroke's moves do not pay for fresh pages; the
        // content is set per tile when a stroke first reaches it.
        m_coverage.reset(new quint8[n]);
        m_shown.reset(new quint8[n]);
        m_base.reset(new quint32[n]);
        std::memset(m_coverage.get(), 0, n);
        std::memset(m_shown.get(), 0, n);
        std::memset(m_base.get(), 0, n * sizeof(quint32));
        m_bufferSize = m_strokeSize;
        m_tilesX = (m_strokeSize.width() + TileSize - 1) / TileSize;
        m_tilesY = (m_strokeSize.height() + TileSize - 1) / TileSize;
        m_tileStamp.assign(std::size_t(m_tilesX) * m_tilesY, 0);
        m_strokeId = 0;
    }
    // When the 32-bit id wraps to 0, stamps are zeroed and the id restarts at 1 so old stamps
    // cannot match.
    if (++m_strokeId == 0) {
        std::fill(m_tileStamp.begin(), m_tileStamp.end(), 0);
        m_strokeId = 1;
    }
}

// On a tile's first touch in a stroke, copies its layer pixels into base and zeroes coverage and
// shown; later dabs on that tile find it stamped and skip it.
void BrushEngine::prepareTiles(const QRect &r) {
    const int w = m_strokeSize.width();
    const int bpl = int(m_target->bytesPerLine());
    const uchar *bits = m_target->constBits();
    for (int ty = r.top() / TileSize; ty <= r.bottom() / TileSize; ++ty) {
        for (int tx = r.left() / TileSize; tx <= r.right() / TileSize; ++tx) {
            quint32 &stamp = m_tileStamp[std::size_t(ty) * m_tilesX + tx];
            if (stamp == m_strokeId)
                continue;
            stamp = m_strokeId;
            const QRect tile = QRect(tx * TileSize, ty * TileSize, TileSize, TileSize)
                                   .intersected(QRect(QPoint(0, 0), m_strokeSize));
            for (int y = tile.top(); y <= tile.bottom(); ++y) {
                const std::size_t at = std::size_t(y) * w + tile.left();
                std::memcpy(m_base.get() + at,
                            reinterpret_cast<const quint32 *>(bits + std::size_t(y) * bpl) + tile.left(),
                            std::size_t(tile.width()) * 4);
                std::memset(m_coverage.get() + at, 0, std::size_t(tile.width()));
                std::memset(m_shown.get() + at, 0, std::size_t(tile.width()));
            }
        }
    }
}

void BrushEngine::paintCollected() {
    if (m_dabs.empty())
        return;
    // The union of this move's dab rectangles; pixels inside it that no dab reached have equal
    // coverage and shown, so composeRow leaves them alone.
    QRect dirty;
    for (const Dab &d : m_dabs)
        dirty |= d.rect;

    uchar *bits = m_target->bits();
    const int bpl = int(m_target->bytesPerLine());
    const quint32 *color = m_colorByCover.data();

    if (m_stroke.alphaPass) {
        // Dabs of one stroke never add up: coverage is the max over the dabs, and the colour is
        // laid with it over the layer as it was when the stroke began.
        prepareTiles(dirty);
        const int w = m_strokeSize.width();
        for (const Dab &d : m_dabs) {
            // Offset into the mask for a dab clipped at the layer's left or top: a mask starting
            // at -2 with the rect at 0 gives mx 2.
            const int mx = d.rect.left() - (d.baseX + d.mask->left);
            const int my = d.rect.top() - (d.baseY + d.mask->top);
            for (int y = 0; y < d.rect.height(); ++y) {
                const quint8 *src = d.mask->data.data() + std::size_t(my + y) * d.mask->width + mx;
                maxRow(m_coverage.get() + std::size_t(d.rect.top() + y) * w + d.rect.left(), src,
                       d.rect.width());
            }
        }
        // Only pixels whose coverage rose in this move are composed again.
        for (int y = dirty.top(); y <= dirty.bottom(); ++y) {
            const std::size_t row = std::size_t(y) * w + dirty.left();
            composeRow(m_coverage.get() + row, m_shown.get() + row, m_base.get() + row,
                       reinterpret_cast<quint32 *>(bits + std::size_t(y) * bpl) + dirty.left(), dirty.width(),
                       color);
        }
    } else {
        // Without an alpha pass each dab composes over the current pixel, so overlapping dabs add
        // up.
        for (const Dab &d : m_dabs) {
            const int mx = d.rect.left() - (d.baseX + d.mask->left);
            const int my = d.rect.top() - (d.baseY + d.mask->top);
            for (int y = 0; y < d.rect.height(); ++y) {
                const quint8 *src = d.mask->data.data() + std::size_t(my + y) * d.mask->width + mx;
                quint32 *dst =
                    reinterpret_cast<quint32 *>(bits + std::size_t(d.rect.top() + y) * bpl) + d.rect.left();
                for (int x = 0; x < d.rect.width(); ++x) {
                    const quint32 a = src[x];
                    if (a)
                        dst[x] = over(color, a, dst[x]);
                }
            }
        }
    }
    // m_dirty is this move's area; m_painted collects every area changed since start.
    m_dirty = dirty;
    m_painted |= dirty;
    m_dabs.clear();
}
