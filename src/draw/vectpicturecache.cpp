/*
 * Keeps finished object pictures per thread and draws them back. lookKey hashes every field that
 * shapes an object's picture, together with its placement and render context. findLook looks that
 * key up in the calling thread's LookCache and confirms the entry field by field. A rendered
 * picture is cut by opaqueBands and lookPieces into bands of rows that hold pixels, and piecesKb
 * sizes them against the cache budget. drawLook copies those pieces back onto the device.
 */
#include "vectpicturecache.h"

#include <QHash>

#include <algorithm>

namespace vectdraw {

namespace {

// Compares the stored object with `b` over the fields lookKey hashes, but the picture only by its
// cache key, since the stored copy lacks it. Of `style`, only the visibility bit counts.
bool sameLook(const CachedLook &look, const VectObject &b) {
    const VectObject &a = look.obj;
    return a.kind == b.kind && a.left == b.left && a.top == b.top && a.width == b.width &&
           a.height == b.height && a.penColor == b.penColor && a.penStyle == b.penStyle &&
           a.penWidth == b.penWidth && a.brushColor == b.brushColor && a.brushStyle == b.brushStyle &&
           a.transparency == b.transparency && a.beginShape == b.beginShape && a.endShape == b.endShape &&
           a.shapeWidth == b.shapeWidth && a.shapeHeight == b.shapeHeight &&
           a.labelPosition == b.labelPosition && a.labelBrushColor == b.labelBrushColor &&
           a.labelBrushStyle == b.labelBrushStyle && a.boxHighlight == b.boxHighlight &&
           a.bitmapBorder == b.bitmapBorder && a.fontName == b.fontName && a.fontHeight == b.fontHeight &&
           a.fontAngle == b.fontAngle && a.fontStyles == b.fontStyles && a.text == b.text &&
           look.bitmapKey == b.bitmap.cacheKey() && a.polylineClosed == b.polylineClosed &&
           a.points == b.points && a.softShadow == b.softShadow &&
           (a.style & vsVisible) == (b.style & vsVisible);
}

// 64-bit, so a 50000 by 50000 box (2.5e9 pixels) does not overflow int.
qint64 area(const QRect &r) {
    return qint64(r.width()) * r.height();
}

} // namespace

// Each qHashMulti call is seeded with the previous hash, so the fields chain into one value.
// Points go in one at a time, so their order changes the key. Only the device's size is hashed;
// findLook still compares its whole rect.
quint64 lookKey(const VectObject &o, const Placement &pl, const VectRenderContext &ctx) {
    const QTransform &t = pl.transform;
    size_t h =
        qHashMulti(0, int(o.kind), o.left, o.top, o.width, o.height, o.penColor, int(o.penStyle), o.penWidth,
                   o.brushColor, int(o.brushStyle), o.transparency, int(o.beginShape), int(o.endShape));
    h = qHashMulti(h, o.shapeWidth, o.shapeHeight, int(o.labelPosition), o.labelBrushColor,
                   int(o.labelBrushStyle), o.boxHighlight, o.bitmapBorder, o.fontName, o.fontHeight,
                   o.fontAngle, int(o.fontStyles), o.text);
    h = qHashMulti(h, o.bitmap.cacheKey(), o.polylineClosed, o.softShadow.enabled, o.softShadow.radius,
                   o.softShadow.offsetX, o.softShadow.offsetY);
    for (const QPointF &pt : o.points)
        h = qHashMulti(h, pt.x(), pt.y());
    h = qHashMulti(h, t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy(), t.m13(), t.m23(), t.m33());
    h = qHashMulti(h, pl.device.width(), pl.device.height(), pl.dpr, ctx.antiAlias, ctx.pixelsPerMm);
    return quint64(h);
}

LookCache &lookCache() {
    // One cache per thread, so no locking is needed and no picture is shared between threads.
    thread_local LookCache cache;
    return cache;
}

const CachedLook *findLook(quint64 key, const Placement &pl, const VectObject &o,
                           const VectRenderContext &ctx) {
    LookCache &cache = lookCache();
    const CachedLook *hit = cache.find(key);
    if (!hit)
        return nullptr;
    // Equal keys may still be a hash collision or a changed object, so every input is compared. A
    // mismatch drops the entry under that key.
    if (sameLook(*hit, o) && hit->transform == pl.transform && hit->device == pl.device &&
        hit->dpr == pl.dpr && hit->antiAlias == ctx.antiAlias && hit->pixelsPerMm == ctx.pixelsPerMm)
        return hit;
    cache.remove(key);
    return nullptr;
}

// Bands of rows cut down to what they hold: copying a picture costs by its area, and
// the boxes of slanted lines and of margins are mostly empty.
QVector<QRect> opaqueBands(const QImage &img) {
    constexpr int BandRows = 8;
    QVector<QRect> bands;
    // Rows go in groups of eight: a 20-row picture gives groups starting at 0, 8 and 16, and the
    // last group has 4 rows.
    for (int y0 = 0; y0 < img.height(); y0 += BandRows) {
        const int y1 = std::min(img.height(), y0 + BandRows);
        int x0 = img.width(), x1 = -1, top = -1, bottom = -1;
        for (int y = y0; y < y1; ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
            int l = 0;
            // Finds the leftmost pixel with any alpha. A fully transparent row adds nothing to the
            // band.
            while (l < img.width() && qAlpha(line[l]) == 0)
                ++l;
            if (l == img.width())
                continue;
            int r = img.width() - 1;
            // Stops at `l`, so a row with a single opaque pixel gives r == l.
            while (r > l && qAlpha(line[r]) == 0)
                --r;
            x0 = std::min(x0, l);
            x1 = std::max(x1, r);
            if (top < 0)
                top = y;
            bottom = y;
        }
        // All rows of the group were transparent, so no band is made.
        if (x1 < 0)
            continue;
        const QRect band(QPoint(x0, top), QPoint(x1, bottom));
        // Neighbours that cover nearly the same columns go out in one copy: each copy
        // has a cost of its own.
        if (!bands.isEmpty()) {
            const QRect joined = bands.last() | band;
            const qint64 apart = area(bands.last()) + area(band);
            // Joins when the union is at most 1.25 times the two areas. Two full-width 100 by 8
            // bands join (1600 against 1600). Bands at columns 0–9 and 90–99 stay apart (1600
            // against 160).
            if (area(joined) * 4 <= apart * 5) {
                bands.last() = joined;
                continue;
            }
        }
        bands.append(band);
    }
    return bands;
}

bool lookPieces(const QImage &img, QVector<LookPiece> *pieces) {
    pieces->clear();
    const QVector<QRect> bands = opaqueBands(img);
    pieces->reserve(bands.size());
    // At other ratios every piece keeps the whole image and uses its band as the source.
    const bool cut = img.devicePixelRatio() == 1.0;
    for (const QRect &b : bands) {
        if (cut) {
            QImage piece = img.copy(b);
            // A null copy means no memory. No partial set of pieces is left behind.
            if (piece.isNull()) {
                pieces->clear();
                return false;
            }
            pieces->append({piece, piece.rect(), b});
        } else {
            pieces->append({img, b, b});
        }
    }
    return true;
}

qint64 piecesKb(const QVector<LookPiece> &pieces) {
    // What a piece takes besides its pixels: its image's header and allocation.
    constexpr qint64 PieceOverhead = 256;
    qint64 bytes = 0;
    // Only the previous piece is checked, which covers the uncut case where every piece shares one
    // image.
    const QImage *counted = nullptr;
    for (const LookPiece &piece : pieces) {
        // Pieces that share one picture take its memory once.
        if (counted && piece.image.cacheKey() == counted->cacheKey())
            continue;
        bytes += piece.image.sizeInBytes() + PieceOverhead;
        counted = &piece.image;
    }
    // Always adds one: 1000 bytes gives 1 KB, and no pieces still gives 1.
    return bytes / 1024 + 1;
}

void drawLook(QPainter &p, const CachedLook &look) {
    // Bands are in device pixels measured from `pos`, so any painter transform would misplace
    // them.
    p.resetTransform();
    const qreal dpr = look.dpr;
    if (dpr == 1.0) { // copies onto whole pixels: smoothing would only slow them down
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    }
    for (const LookPiece &piece : look.pieces) {
        const QRect &b = piece.band;
        // At ratio 2, a band at x 40 and 20 wide lands at pos.x + 20 and is 10 wide.
        const QRectF target(look.pos.x() + b.x() / dpr, look.pos.y() + b.y() / dpr, b.width() / dpr,
                            b.height() / dpr);
        p.drawImage(target, piece.image, QRectF(piece.source));
    }
}

} // namespace vectdraw
