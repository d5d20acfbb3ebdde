#include "vectrendersupport.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>

#include <limits>

namespace vectdraw {

double clampCoord(double v) {
    return std::clamp(v, -CoordLimit, CoordLimit);
}

double penWidthOf(const VectObject &o) {
    return double(std::clamp(o.penWidth, 1, MaxPenWidth));
}

bool hasPen(const VectObject &o) {
    return o.penStyle != psClear;
}

Qt::PenStyle qtPenStyle(quint8 s) {
    switch (s) {
    case psDash:
        return Qt::DashLine;
    case psDot:
        return Qt::DotLine;
    case psDashDot:
        return Qt::DashDotLine;
    case psDashDotDot:
        return Qt::DashDotDotLine;
    case psClear:
        return Qt::NoPen;
    default:
        return Qt::SolidLine;
    }
}

QPen makePen(const VectObject &o, double width, Qt::PenCapStyle cap, Qt::PenJoinStyle join, bool forceSolid) {
    if (!hasPen(o))
        return QPen(Qt::NoPen);
    const Qt::PenStyle style = forceSolid ? Qt::SolidLine : qtPenStyle(o.penStyle);
    // Dashes with round ends would close their own gaps.
    QPen pen(QBrush(swToQColor(o.penColor)), width, style, style == Qt::SolidLine ? cap : Qt::FlatCap, join);
    pen.setMiterLimit(2.0);
    return pen;
}

// Hatches drawn from small tiles: lines 2 pixels apart from the next are too faint on a
// projector, so the tiles are a little coarser than the platform's own patterns.
QImage hatchTile(quint8 style, QRgb color) {
    constexpr int S = 10;
    QImage tile(S, S, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    QPainter tp(&tile);
    tp.setPen(Qt::NoPen);
    tp.setBrush(QColor::fromRgba(color));
    const bool h = style == bsHorizontal || style == bsCross;
    const bool v = style == bsVertical || style == bsCross;
    const bool f = style == bsFDiagonal || style == bsDiagCross;
    const bool b = style == bsBDiagonal || style == bsDiagCross;
    if (h)
        tp.drawRect(0, S / 2 - 1, S, 2);
    if (v)
        tp.drawRect(S / 2 - 1, 0, 2, S);
    tp.setRenderHint(QPainter::Antialiasing);
    tp.setPen(QPen(QColor::fromRgba(color), 1.5, Qt::SolidLine, Qt::FlatCap));
    // Copies one tile to either side keep the diagonals seamless across tile edges.
    for (int k = -1; k <= 1; ++k) {
        if (f)
            tp.drawLine(QPointF(k * S - 1, -1), QPointF(k * S + S + 1, S + 1));
        if (b)
            tp.drawLine(QPointF(k * S - 1, S + 1), QPointF(k * S + S + 1, -1));
    }
    tp.end();
    return tile;
}

QBrush makeBrush(SwColor color, quint8 style) {
    if (style == bsClear)
        return QBrush(Qt::NoBrush);
    const QColor c = swToQColor(color);
    if (style > bsDiagCross || style == bsSolid)
        return QBrush(c);
    thread_local QHash<quint64, QImage> tiles;
    const quint64 key = (quint64(style) << 32) | c.rgba();
    auto it = tiles.constFind(key);
    if (it == tiles.constEnd()) {
        if (tiles.size() > 256)
            tiles.clear();
        it = tiles.insert(key, hatchTile(style, c.rgba()));
    }
    return QBrush(*it);
}

int fontPixelSize(const VectObject &o) {
    const int h = o.fontHeight == 0 ? 30 : std::abs(o.fontHeight == INT_MIN ? 1000 : o.fontHeight);
    return std::clamp(h, 4, 1000);
}

// Fonts are kept per thread: a new font is matched against the font database again on
// first use, which costs more than laying out a short label.
struct FontKey {
    QString name;
    int pixelSize;
    quint8 styles;
    bool operator==(const FontKey &o) const {
        return pixelSize == o.pixelSize && styles == o.styles && name == o.name;
    }
};

size_t qHash(const FontKey &k, size_t seed = 0) {
    return qHashMulti(seed, k.name, k.pixelSize, k.styles);
}

QFont objectFont(const VectObject &o) {
    thread_local QHash<FontKey, QFont> fonts;
    FontKey key{o.fontName.left(31), fontPixelSize(o), quint8(o.fontStyles & 0x0F)};
    auto it = fonts.constFind(key);
    if (it != fonts.constEnd())
        return *it;
    QFont f(key.name);
    f.setPixelSize(key.pixelSize);
    f.setBold(o.fontStyles & fsBold);
    f.setItalic(o.fontStyles & fsItalic);
    f.setUnderline(o.fontStyles & fsUnderline);
    f.setStrikeOut(o.fontStyles & fsStrikeout);
    if (fonts.size() >= 256)
        fonts.clear();
    fonts.insert(key, f);
    return f;
}

// The application's font, bold and 15 pixels high; made again when that font changes.
QFont rulerFont() {
    thread_local QFont base, font;
    thread_local bool made = false;
    const QFont app = QGuiApplication::font();
    if (!made || !(app == base)) {
        base = app;
        font = QFont();
        font.setPixelSize(15);
        font.setBold(true);
        made = true;
    }
    return font;
}

bool fontsUsable() {
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}

// Size of laid-out text (no wrapping); estimated when no font database is available.
QSizeF textSize(const QFont &f, const QString &text) {
    if (!fontsUsable()) {
        const QStringList lines = text.split(QLatin1Char('\n'));
        int longest = 0;
        for (const QString &l : lines)
            longest = std::max(longest, int(l.size()));
        return QSizeF(longest * f.pixelSize() * 0.6, lines.size() * f.pixelSize() * 1.25);
    }
    const QFontMetricsF fm(f);
    const QRectF r = fm.boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::AlignLeft | Qt::AlignTop, text);
    return QSizeF(r.width(), std::max(r.height(), fm.height()));
}

// Where laid-out text lands inside `rect`, overflow included, with room for italic
// overhang and hinting.
QRectF textExtent(const QFont &f, const QRectF &rect, int flags, const QString &text) {
    QRectF r;
    if (fontsUsable()) {
        r = QFontMetricsF(f).boundingRect(rect, flags, text);
    } else {
        const QSizeF s = textSize(f, text);
        r = QRectF(rect.topLeft(), s);
    }
    const double m = f.pixelSize() * 0.3 + 2.0;
    return r.united(rect).adjusted(-m, -m, m, m);
}

// ---- geometry shared by drawing, bounds and hit tests --------------------------------

QPointF pixelPoint(double x, double y) {
    return QPointF(clampCoord(x) + 0.5, clampCoord(y) + 0.5);
}

QPointF lineStart(const VectObject &o) {
    return pixelPoint(o.left, o.top);
}

QPointF lineEnd(const VectObject &o) {
    return pixelPoint(double(o.left) + o.width, double(o.top) + o.height);
}

// The box through the centres of its edge pixels.
QRectF centreRect(const VectObject &o) {
    double x0 = clampCoord(o.left), x1 = clampCoord(double(o.left) + o.width);
    double y0 = clampCoord(o.top), y1 = clampCoord(double(o.top) + o.height);
    if (x1 < x0)
        std::swap(x0, x1);
    if (y1 < y0)
        std::swap(y0, y1);
    return QRectF(x0 + 0.5, y0 + 0.5, std::max(0.0, x1 - x0 - 1), std::max(0.0, y1 - y0 - 1));
}

// The pixels the box covers.
QRectF areaRect(const VectObject &o) {
    const QRectF c = centreRect(o);
    return c.adjusted(-0.5, -0.5, 0.5, 0.5);
}

// Points are stored as fractions of the box, so they follow it when it moves or scales.
QVector<QPointF> absolutePoints(const VectObject &o) {
    QVector<QPointF> pts;
    pts.reserve(o.points.size());
    for (const QPointF &f : o.points) {
        const double fx = std::isfinite(f.x()) ? f.x() : 0.0;
        const double fy = std::isfinite(f.y()) ? f.y() : 0.0;
        pts.append(pixelPoint(o.left + fx * o.width, o.top + fy * o.height));
    }
    return pts;
}

// Text boxes and line labels turn about their centre.
QTransform rotationAbout(const QPointF &c, int tenths) {
    if (tenths % 3600 == 0)
        return QTransform();
    QTransform t;
    t.translate(c.x(), c.y());
    // Within one turn first: the negation of INT_MIN does not exist.
    t.rotate(-(tenths % 3600) / 10.0);
    t.translate(-c.x(), -c.y());
    return t;
}

// Round ends and corners show from about 4 pixels on; below that square ones look the
// same and cost the rasteriser a fraction.
Qt::PenCapStyle roundCap(const VectObject &o) {
    return penWidthOf(o) >= 4 ? Qt::RoundCap : Qt::SquareCap;
}

Qt::PenJoinStyle roundJoin(const VectObject &o) {
    return penWidthOf(o) >= 4 ? Qt::RoundJoin : Qt::MiterJoin;
}

// Without an outline the fill covers the box's pixels in full.
QRectF fillRect(const VectObject &o) {
    return hasPen(o) ? centreRect(o) : areaRect(o);
}

// ---- distances ---------------------------------------------------------------------

double segmentDistance(const QPointF &p, const QPointF &a, const QPointF &b) {
    const QPointF ab = b - a;
    const double len2 = QPointF::dotProduct(ab, ab);
    double t = len2 > 0 ? QPointF::dotProduct(p - a, ab) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const QPointF d = p - (a + t * ab);
    return std::hypot(d.x(), d.y());
}

double polylineDistance(const QPointF &p, const QVector<QPointF> &pts, bool closed) {
    if (pts.isEmpty())
        return std::numeric_limits<double>::infinity();
    double best = std::hypot(p.x() - pts[0].x(), p.y() - pts[0].y());
    for (int i = 1; i < pts.size(); ++i)
        best = std::min(best, segmentDistance(p, pts[i - 1], pts[i]));
    if (closed && pts.size() > 2)
        best = std::min(best, segmentDistance(p, pts.last(), pts.first()));
    return best;
}

double rectDistance(const QPointF &p, const QRectF &r) {
    const double dx = std::max({r.left() - p.x(), 0.0, p.x() - r.right()});
    const double dy = std::max({r.top() - p.y(), 0.0, p.y() - r.bottom()});
    return std::hypot(dx, dy);
}

// Hit tests work on pixel numbers: shift the drawing geometry back by half a pixel.
QPointF unshift(const QPointF &p) {
    return p - QPointF(0.5, 0.5);
}

QVector<QPointF> unshift(const QVector<QPointF> &pts) {
    QVector<QPointF> r;
    r.reserve(pts.size());
    for (const QPointF &p : pts)
        r.append(unshift(p));
    return r;
}

bool insidePolygon(const QPointF &p, const QVector<QPointF> &pts) {
    return pts.size() > 2 && QPolygonF(pts).containsPoint(p, Qt::OddEvenFill);
}

double boxDistance(const VectObject &o, const QPointF &p) {
    return rectDistance(p, centreRect(o).translated(-0.5, -0.5));
}

} // namespace vectdraw
