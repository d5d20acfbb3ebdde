// Pictures, scaled to their box, with an optional border; pictures scaled beforehand
// are kept per thread.
#include "vectrendersupport.h"

#include <QPaintDevice>
#include <vector>

namespace vectdraw {

namespace {

// Pictures scaled to the size they are shown at, per thread. Scaling a photograph costs
// far more than copying it, and the same pictures are drawn again at the same size
// (every flattening of a page, several objects showing one picture).
class ScaledPictures {
  public:
    // The picture as drawImage(QRect(QPoint(0, 0), size), bitmap) lays it over a
    // transparent picture with `hints`; null when it is too large to keep.
    QImage get(const QImage &bitmap, const QSize &size, QPainter::RenderHints hints) {
        const qint64 key = bitmap.cacheKey();
        const bool smooth = hints.testFlag(QPainter::SmoothPixmapTransform);
        const bool aa = hints.testFlag(QPainter::Antialiasing);
        for (Entry &e : entries) {
            if (e.key == key && e.image.size() == size && e.smooth == smooth && e.aa == aa) {
                e.lastUse = ++clock;
                return e.image;
            }
        }
        const qint64 bytes = qint64(size.width()) * size.height() * 4;
        if (bytes > Budget / 4)
            return QImage();
        QImage img(size, QImage::Format_ARGB32_Premultiplied);
        if (img.isNull())
            return img;
        img.fill(Qt::transparent);
        QPainter ip(&img);
        ip.setRenderHints(hints);
        ip.drawImage(QRectF(QPointF(0, 0), QSizeF(size)), bitmap);
        ip.end();
        while (!entries.empty() && (total + bytes > Budget || entries.size() >= MaxEntries)) {
            auto oldest =
                std::min_element(entries.begin(), entries.end(),
                                 [](const Entry &a, const Entry &b) { return a.lastUse < b.lastUse; });
            total -= qint64(oldest->image.sizeInBytes());
            entries.erase(oldest);
        }
        entries.push_back({key, smooth, aa, img, ++clock});
        total += qint64(img.sizeInBytes());
        return img;
    }

  private:
    static constexpr qint64 Budget = 64ll * 1024 * 1024;
    static constexpr size_t MaxEntries = 64;
    struct Entry {
        qint64 key;
        bool smooth, aa;
        QImage image;
        quint64 lastUse;
    };
    std::vector<Entry> entries;
    qint64 total = 0;
    quint64 clock = 0;
};

// Whether `area` lands on whole device pixels at their natural size, so that a picture
// scaled beforehand copies over exactly what scaling while drawing would give.
bool onWholePixels(const QPainter &p, const QRectF &area) {
    const QTransform &t = p.transform();
    const QPaintDevice *dev = p.device();
    if (t.type() > QTransform::TxTranslate || !dev || dev->devicePixelRatioF() != 1.0)
        return false;
    const double x = area.left() + t.dx(), y = area.top() + t.dy();
    return x == std::floor(x) && y == std::floor(y) && area.width() == std::floor(area.width()) &&
           area.height() == std::floor(area.height()) && std::abs(x) < 1e9 && std::abs(y) < 1e9;
}

void draw(QPainter &p, const VectObject &o, const VectRenderContext &ctx) {
    const QRectF area = areaRect(o);
    if (!o.bitmap.isNull() && area.width() > 0 && area.height() > 0) {
        p.save();
        p.setRenderHint(QPainter::SmoothPixmapTransform, ctx.antiAlias);
        const QSize size(int(area.width()), int(area.height()));
        QImage scaled;
        if (size != o.bitmap.size() && onWholePixels(p, area)) {
            thread_local ScaledPictures pictures;
            scaled = pictures.get(o.bitmap, size, p.renderHints());
        }
        if (!scaled.isNull()) {
            // A copy onto whole pixels: the smooth hints only send it down the platform's
            // slower, threaded path.
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setRenderHint(QPainter::SmoothPixmapTransform, false);
            p.drawImage(area.topLeft(), scaled);
        } else
            p.drawImage(area, o.bitmap);
        p.restore();
    } else if (o.bitmap.isNull()) {
        // A picture that could not be loaded still shows where it is.
        QPen pen(QColor(128, 128, 128), 1, Qt::DashLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(centreRect(o));
    }
    if (o.bitmapBorder && hasPen(o)) {
        p.setPen(makePen(o, penWidthOf(o), Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        p.drawRect(centreRect(o));
    }
}

QRectF bounds(const VectObject &o, const VectRenderContext &) {
    const double pm = hasPen(o) ? penWidthOf(o) : 0.0;
    QRectF r = areaRect(o);
    if (o.bitmapBorder)
        r = r.adjusted(-pm, -pm, pm, pm);
    return r;
}

} // namespace

const VectKindRenderer PictureRenderer{draw, withAaMargin<bounds>, areaRect, boxDistance};

} // namespace vectdraw
