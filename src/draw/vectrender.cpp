#include "vectrender.h"

#include "vectpicturecache.h"
#include "vectrendersupport.h"
#include "vectshadow.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>

// Drawing an object: the kind draws its body (one source file per kind, vectkind*.cpp);
// here the body gets its shadow and transparency, and finished pictures of unchanged
// objects are reused (vectpicturecache.cpp).

using namespace vectdraw;

const VectKindRenderer *vectdraw::kindRenderer(int kind) {
    switch (kind) {
    case vkLine:
        return &LineRenderer;
    case vkBox:
        return &BoxRenderer;
    case vkEllipse:
        return &EllipseRenderer;
    case vkPicture:
        return &PictureRenderer;
    case vkText:
        return &TextRenderer;
    case vkRuler:
        return &RulerRenderer;
    case vkPolyline:
        return &PolylineRenderer;
    case vkAngle:
        return &AngleRenderer;
    case vkMemo:
        return &MemoRenderer;
    case vkLineLabel:
        return &LineLabelRenderer;
    default:
        return nullptr;
    }
}

namespace {

// Everything but the shadow, with the painter's current settings.
void drawBody(QPainter &p, const VectObject &o, const VectRenderContext &ctx) {
    if (const VectKindRenderer *k = kindRenderer(o.kind))
        k->draw(p, o, ctx);
}

QRectF bodyBounds(const VectObject &o, const VectRenderContext &ctx) {
    const VectKindRenderer *k = kindRenderer(o.kind);
    return k ? k->bounds(o, ctx) : QRectF();
}

// A part of what bodyBounds covers that is cheap to find: where it meets the visible
// area, the object shows. Empty when there is no such cheap part.
QRectF coreRect(const VectObject &o) {
    const VectKindRenderer *k = kindRenderer(o.kind);
    return k ? k->core(o) : QRectF();
}

QRect toPixelRect(const QRectF &r) {
    if (r.isNull() || !std::isfinite(r.left()) || !std::isfinite(r.right()) || !std::isfinite(r.top()) ||
        !std::isfinite(r.bottom()))
        return QRect();
    constexpr double L = 1 << 29;
    const int x0 = int(std::floor(std::clamp(r.left(), -L, L)));
    const int y0 = int(std::floor(std::clamp(r.top(), -L, L)));
    const int x1 = int(std::ceil(std::clamp(r.right(), -L, L)));
    const int y1 = int(std::ceil(std::clamp(r.bottom(), -L, L)));
    return QRect(QPoint(x0, y0), QPoint(x1, y1));
}

QRect shadowRect(const QRect &body, const VectObject &o) {
    const int s = vectShadowSpread(o.softShadow.radius) + 1;
    const int dx = std::clamp(o.softShadow.offsetX, -100000, 100000);
    const int dy = std::clamp(o.softShadow.offsetY, -100000, 100000);
    return body.adjusted(-s, -s, s, s).translated(dx, dy);
}

Placement placeOnDevice(QPainter &p) {
    Placement pl;
    pl.transform = p.transform();
    pl.hints = p.renderHints();
    const QPaintDevice *dev = p.device();
    pl.dpr = dev ? dev->devicePixelRatioF() : 1.0;
    pl.device = dev ? QRect(0, 0, dev->width(), dev->height()) : QRect();
    pl.visible = pl.device;
    if (p.hasClipping())
        pl.visible &= pl.transform.mapRect(p.clipBoundingRect()).toAlignedRect();
    return pl;
}

void placeObject(Placement &pl, const VectObject &o, const QRect &body) {
    pl.bodyDev = pl.transform.mapRect(QRectF(body)).toAlignedRect();
    if (o.softShadow.enabled) {
        const double scale = std::sqrt(std::abs(pl.transform.determinant()));
        const double radius =
            std::isfinite(o.softShadow.radius) ? std::clamp(o.softShadow.radius, 0.0, 200.0) : 0.0;
        pl.shadowRadius = radius * (std::isfinite(scale) ? scale : 1.0);
        const QPointF off(std::clamp(o.softShadow.offsetX, -100000, 100000),
                          std::clamp(o.softShadow.offsetY, -100000, 100000));
        pl.shadowOffset = pl.transform.map(off) - pl.transform.map(QPointF(0, 0));
        const int s = vectShadowSpread(pl.shadowRadius) + 1;
        pl.shadowDev = pl.bodyDev.adjusted(-s, -s, s, s).translated(pl.shadowOffset.toPoint());
    }
}

// The part of the body worth rendering to show `area`: what lies inside it, plus
// what throws a shadow into it.
QRect neededBody(const Placement &pl, const QRect &area) {
    QRect need = pl.bodyDev & area;
    if (!pl.shadowDev.isNull()) {
        const int s = vectShadowSpread(pl.shadowRadius) + 1;
        need |= pl.bodyDev & area.adjusted(-s, -s, s, s).translated(-pl.shadowOffset.toPoint());
    }
    return need;
}

// The object alone in a transparent picture of `devRect` (device coordinates).
QImage renderBodyImage(const Placement &pl, const VectObject &o, const VectRenderContext &ctx,
                       const QRect &devRect, bool silhouetteOnly) {
    QImage img(devRect.size() * pl.dpr, QImage::Format_ARGB32_Premultiplied);
    if (img.isNull())
        return img;
    img.setDevicePixelRatio(pl.dpr);
    img.fill(Qt::transparent);
    QPainter ip(&img);
    ip.setRenderHints(pl.hints);
    ip.setTransform(pl.transform * QTransform::fromTranslate(-devRect.x(), -devRect.y()));
    if (silhouetteOnly) // BoxHighlight works on the page itself; its shadow is the box's area
        ip.fillRect(areaRect(o), Qt::black);
    else
        drawBody(ip, o, ctx);
    ip.end();
    return img;
}

// Draws the shadow and then the body at the object's transparency through `out`,
// whose coordinates are device coordinates. A BoxHighlight body is left to the caller.
void paintLayered(QPainter &out, const Placement &pl, const VectObject &o, const VectRenderContext &ctx,
                  const QRect &need, bool highlight) {
    if (need.isEmpty())
        return;
    const double opacity = std::min(o.transparency, 255) / 255.0;
    const QImage img = renderBodyImage(pl, o, ctx, need, highlight);
    if (img.isNull())
        return;
    const qreal base = out.opacity();
    const QPainter::RenderHints hints = out.renderHints();
    out.setOpacity(base * opacity);
    if (!pl.shadowDev.isNull()) {
        QImage sh = vectBlurredShadow(img, pl.shadowRadius * pl.dpr, ShadowDarkness);
        sh.setDevicePixelRatio(pl.dpr);
        const double spread = vectShadowSpread(pl.shadowRadius * pl.dpr) / pl.dpr;
        const QPointF at = QPointF(need.topLeft()) - QPointF(spread, spread) + pl.shadowOffset;
        // Copies onto whole pixels need no smoothing, which only sends them down the
        // platform's slower, threaded path.
        const bool whole = pl.dpr == 1.0 && at.x() == std::floor(at.x()) && at.y() == std::floor(at.y());
        out.setRenderHint(QPainter::Antialiasing, !whole && hints.testFlag(QPainter::Antialiasing));
        out.setRenderHint(QPainter::SmoothPixmapTransform,
                          !whole && hints.testFlag(QPainter::SmoothPixmapTransform));
        out.drawImage(at, sh);
    }
    if (!highlight) {
        const bool whole = pl.dpr == 1.0;
        out.setRenderHint(QPainter::Antialiasing, !whole && hints.testFlag(QPainter::Antialiasing));
        out.setRenderHint(QPainter::SmoothPixmapTransform,
                          !whole && hints.testFlag(QPainter::SmoothPixmapTransform));
        out.drawImage(need.topLeft(), img);
    }
    out.setRenderHints(hints, true);
    out.setRenderHints(~hints, false);
    out.setOpacity(base);
}

// Renders the object as it shows on the whole device (shadow and transparency
// included) and keeps the parts that hold anything; null when it cannot be kept.
const CachedLook *makeLook(quint64 key, const Placement &pl, const VectObject &o,
                           const VectRenderContext &ctx) {
    LookCache &cache = lookCache();
    const QRect region = (pl.bodyDev | pl.shadowDev) & pl.device;
    // Room for the whole picture is made first, before drawing into it: what is kept in the
    // end is rarely more.
    const qint64 regionKb = qint64(region.width() * pl.dpr) * qint64(region.height() * pl.dpr) * 4 / 1024 + 1;
    if (regionKb > CacheEntryMaxKb || !cache.makeRoom(regionKb))
        return nullptr;
    CachedLook look;
    // The picture itself is not kept alive by the cache: its key tells changes apart.
    look.obj = o;
    look.obj.bitmap = QImage();
    look.obj.bitmapEncoded.clear();
    look.bitmapKey = o.bitmap.cacheKey();
    look.transform = pl.transform;
    look.device = pl.device;
    look.dpr = pl.dpr;
    look.antiAlias = ctx.antiAlias;
    look.pixelsPerMm = ctx.pixelsPerMm;
    look.pos = region.topLeft();
    look.key = key;
    if (!region.isEmpty()) {
        QImage image(region.size() * pl.dpr, QImage::Format_ARGB32_Premultiplied);
        if (image.isNull())
            return nullptr;
        image.setDevicePixelRatio(pl.dpr);
        image.fill(Qt::transparent);
        QPainter cp(&image);
        if (pl.shadowDev.isNull() && o.transparency >= 255) {
            cp.setRenderHints(pl.hints);
            cp.setTransform(pl.transform * QTransform::fromTranslate(-region.x(), -region.y()));
            drawBody(cp, o, ctx);
        } else {
            cp.translate(-region.x(), -region.y());
            paintLayered(cp, pl, o, ctx, neededBody(pl, pl.device), false);
        }
        cp.end();
        // Most of an object's box is empty (slanted lines, ruler readouts, margins): only
        // what holds anything is kept, so that more of a page's objects, and of the pages
        // the user goes back to, fit the budget.
        if (!lookPieces(image, &look.pieces))
            return nullptr;
    }
    look.kb = piecesKb(look.pieces);
    if (!cache.makeRoom(look.kb))
        return nullptr;
    return cache.insert(std::move(look));
}

} // namespace

void drawVectObject(QPainter &p, const VectObject &o, const VectRenderContext &ctx) {
    if (!(o.style & vsVisible) || o.transparency <= 0)
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, ctx.antiAlias);
    // Text stays smooth: jagged letters are unreadable on a projector.
    p.setRenderHint(QPainter::TextAntialiasing, true);
    Placement pl = placeOnDevice(p);
    const bool highlight = o.kind == vkBox && o.boxHighlight;
    // A kept picture stands in for the drawing only where it is laid over the page.
    const bool reuse = !highlight && ctx.reusePictures && !pl.device.isNull() &&
                       p.compositionMode() == QPainter::CompositionMode_SourceOver;
    quint64 key = 0;
    if (reuse) {
        key = lookKey(o, pl, ctx);
        if (const CachedLook *look = findLook(key, pl, o, ctx)) {
            drawLook(p, *look);
            p.restore();
            return;
        }
    }

    // Drawn straight onto the device, an object needs its full bounds (text layout, ruler
    // ticks, label sizes) only to learn whether it shows at all; its core usually tells.
    const bool direct = !o.softShadow.enabled && (o.transparency >= 255 || highlight);
    if (direct && !reuse) {
        const QRectF core = coreRect(o);
        if (!core.isEmpty() &&
            (pl.device.isNull() || pl.visible.intersects(pl.transform.mapRect(core).toAlignedRect()))) {
            if (highlight)
                drawHighlightBox(p, o);
            else
                drawBody(p, o, ctx);
            p.restore();
            return;
        }
    }

    const QRect body = toPixelRect(bodyBounds(o, ctx));
    placeObject(pl, o, body);
    const bool shown =
        !pl.device.isNull() ? pl.visible.intersects(pl.bodyDev) || pl.visible.intersects(pl.shadowDev) : true;
    if (body.isEmpty() || !shown) {
        p.restore();
        return;
    }
    if (reuse) {
        if (const CachedLook *look = makeLook(key, pl, o, ctx)) {
            drawLook(p, *look);
            p.restore();
            return;
        }
    }

    if (pl.shadowDev.isNull() && (o.transparency >= 255 || highlight)) {
        if (highlight)
            drawHighlightBox(p, o);
        else
            drawBody(p, o, ctx);
    } else {
        const QRect need = pl.device.isNull() ? pl.bodyDev : neededBody(pl, pl.visible);
        p.resetTransform();
        paintLayered(p, pl, o, ctx, need, highlight);
        if (highlight) {
            p.setTransform(pl.transform);
            drawHighlightBox(p, o);
        }
    }
    p.restore();
}

QRect vectObjectPaintBounds(const VectObject &o, const VectRenderContext &ctx) {
    const QRect body = toPixelRect(bodyBounds(o, ctx));
    if (body.isEmpty() || !o.softShadow.enabled)
        return body;
    return body | shadowRect(body, o);
}

double vectObjectDistance(const VectObject &o, const QPointF &p) {
    const VectKindRenderer *k = kindRenderer(o.kind);
    // Objects of no kind are measured by their box.
    return k ? k->distance(o, p) : boxDistance(o, p);
}
