#include "vectrender.h"

#include "vectpicturecache.h"
#include "vectrendersupport.h"
#include "vectshadow.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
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

// The region of the device that the object's kept picture covers, and its size in kB.
QRect lookRegion(const Placement &pl, qint64 *kb) {
    const QRect region = (pl.bodyDev | pl.shadowDev) & pl.device;
    *kb = qint64(region.width() * pl.dpr) * qint64(region.height() * pl.dpr) * 4 / 1024 + 1;
    return region;
}

// Renders the object as it shows on the whole device (shadow and transparency included)
// and keeps the parts that hold anything in `look`. Touches no cache: safe on any thread.
bool renderLook(quint64 key, const Placement &pl, const VectObject &o, const VectRenderContext &ctx,
                CachedLook *look) {
    qint64 regionKb = 0;
    const QRect region = lookRegion(pl, &regionKb);
    // The picture itself is not kept alive by the cache: its key tells changes apart.
    look->obj = o;
    look->obj.bitmap = QImage();
    look->obj.bitmapEncoded.clear();
    look->bitmapKey = o.bitmap.cacheKey();
    look->transform = pl.transform;
    look->device = pl.device;
    look->dpr = pl.dpr;
    look->antiAlias = ctx.antiAlias;
    look->pixelsPerMm = ctx.pixelsPerMm;
    look->pos = region.topLeft();
    look->key = key;
    if (!region.isEmpty()) {
        QImage image(region.size() * pl.dpr, QImage::Format_ARGB32_Premultiplied);
        if (image.isNull())
            return false;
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
        if (!lookPieces(image, &look->pieces))
            return false;
    }
    look->kb = piecesKb(look->pieces);
    return true;
}

// Renders the object's picture and keeps it; null when it cannot be kept.
const CachedLook *makeLook(quint64 key, const Placement &pl, const VectObject &o,
                           const VectRenderContext &ctx) {
    LookCache &cache = lookCache();
    // Room for the whole picture is made first, before drawing into it: what is kept in the
    // end is rarely more.
    qint64 regionKb = 0;
    lookRegion(pl, &regionKb);
    if (regionKb > CacheEntryMaxKb || !cache.makeRoom(regionKb))
        return nullptr;
    CachedLook look;
    if (!renderLook(key, pl, o, ctx, &look) || !cache.makeRoom(look.kb))
        return nullptr;
    return cache.insert(std::move(look));
}

// The painter's settings while an object is drawn.
void setObjectHints(QPainter &p, const VectRenderContext &ctx) {
    p.setRenderHint(QPainter::Antialiasing, ctx.antiAlias);
    // Text stays smooth: jagged letters are unreadable on a projector.
    p.setRenderHint(QPainter::TextAntialiasing, true);
}

// Whether a kept picture may stand in for the drawing: only where it is laid over the page.
bool mayReuse(const QPainter &p, const Placement &pl, const VectObject &o, const VectRenderContext &ctx) {
    const bool highlight = o.kind == vkBox && o.boxHighlight;
    return !highlight && ctx.reusePictures && !pl.device.isNull() &&
           p.compositionMode() == QPainter::CompositionMode_SourceOver;
}

// Threads that make the pictures of a page's objects beside the user-interface thread. They
// live on, so that what they keep per thread (fonts, glyphs) stays warm.
QThreadPool &lookMakers() {
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(std::clamp(QThread::idealThreadCount() - 1, 1, 3));
        p->setExpiryTimeout(-1);
        return p;
    }();
    return *pool;
}

} // namespace

void drawVectObject(QPainter &p, const VectObject &o, const VectRenderContext &ctx) {
    if (!(o.style & vsVisible) || o.transparency <= 0)
        return;
    p.save();
    setObjectHints(p, ctx);
    Placement pl = placeOnDevice(p);
    const bool highlight = o.kind == vkBox && o.boxHighlight;
    const bool reuse = mayReuse(p, pl, o, ctx);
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

void prepareVectObjects(QPainter &p, const std::vector<const VectObject *> &objects,
                        const VectRenderContext &ctx) {
    if (!ctx.reusePictures || objects.size() < 2)
        return;
    p.save();
    setObjectHints(p, ctx);
    const Placement base = placeOnDevice(p);
    struct Job {
        const VectObject *o;
        quint64 key;
        CachedLook look;
        bool made = false;
    };
    std::vector<Job> jobs;
    LookCache &cache = lookCache();
    for (const VectObject *o : objects) {
        if (!(o->style & vsVisible) || o->transparency <= 0 || !mayReuse(p, base, *o, ctx))
            continue;
        const quint64 key = lookKey(*o, base, ctx);
        if (!findLook(key, base, *o, ctx))
            jobs.push_back({o, key, CachedLook(), false});
    }
    p.restore();
    // Few new objects are drawn as they come; a page of them is shared out.
    constexpr size_t MinJobs = 8;
    if (jobs.size() < MinJobs)
        return;
    // In batches, so that the pictures waiting to be kept stay few and small; what a batch
    // leaves over is made as it is drawn.
    constexpr size_t Batch = 32;
    constexpr qint64 BatchKb = 16 * 1024;
    QThreadPool &pool = lookMakers();
    for (size_t first = 0; first < jobs.size(); first += Batch) {
        const size_t last = std::min(jobs.size(), first + Batch);
        std::atomic<size_t> next{first};
        std::atomic<qint64> madeKb{0};
        auto work = [&] {
            for (size_t i = next++; i < last && madeKb.load() < BatchKb; i = next++) {
                Job &j = jobs[i];
                Placement pl = base;
                const QRect body = toPixelRect(bodyBounds(*j.o, ctx));
                placeObject(pl, *j.o, body);
                qint64 regionKb = 0;
                lookRegion(pl, &regionKb);
                if (body.isEmpty() ||
                    !(pl.visible.intersects(pl.bodyDev) || pl.visible.intersects(pl.shadowDev)) ||
                    regionKb > CacheEntryMaxKb)
                    continue;
                j.made = renderLook(j.key, pl, *j.o, ctx, &j.look);
                if (j.made)
                    madeKb += j.look.kb;
            }
        };
        const int helpers = std::min<int>(pool.maxThreadCount(), int(last - first) - 1);
        QSemaphore done;
        for (int h = 0; h < helpers; ++h)
            pool.start([&] {
                work();
                done.release();
            });
        work();
        done.acquire(helpers);
        for (size_t i = first; i < last; ++i) {
            Job &j = jobs[i];
            if (!j.made)
                continue;
            // A page larger than the budget keeps what fits; the rest is drawn as it comes.
            if (!cache.makeRoom(j.look.kb))
                return;
            cache.insert(std::move(j.look));
            j.look = CachedLook();
        }
    }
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
