#include "vectrender.h"

#include "vectreadout.h"
#include "vectshadow.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <list>
#include <optional>
#include <unordered_map>
#include <vector>

// Geometry conventions: object coordinates name pixels. Strokes are laid through pixel
// centres (x + 0.5), so a 1-pixel outline of a box covers exactly the pixels Left to
// Left + Width - 1, and odd pen widths stay sharp. Hit distances work on the pixel
// numbers themselves.
//
// End caps: "arrow out" puts the tip on the line's end, pointing away from the line;
// "arrow in" puts the tip on the line's end too, but the head lies beyond the end and
// points back onto the line. ShapeWidth is the head's width across the line,
// ShapeHeight its length along it.
//
// Text boxes and line labels turn by FontAngle (tenths of a degree, counter-clockwise)
// about their own centre.

namespace {

constexpr double CoordLimit = 4.0e6; // keeps odd coordinates inside what the rasteriser handles
constexpr int MaxPenWidth = 1000;
constexpr double AaMargin = 2.0;
constexpr double ShadowDarkness = 0.5;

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

QPen makePen(const VectObject &o, double width, Qt::PenCapStyle cap, Qt::PenJoinStyle join,
             bool forceSolid = false) {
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

bool hasArrows(const VectObject &o) {
    // Only the kinds whose panel offers end caps draw them: others keep what the
    // new-object defaults carried over from the last line.
    return (o.kind == vkLine || o.kind == vkLineLabel) &&
           (o.beginShape == esArrowIn || o.beginShape == esArrowOut || o.endShape == esArrowIn ||
            o.endShape == esArrowOut);
}

struct LineGeom {
    QPointF from, to;   // the stroke, shortened under "arrow out" heads
    QPolygonF heads[2]; // begin, end (empty when none)
    double headPen = 0;
};

QPolygonF arrowHead(const VectObject &o, const QPointF &tip, const QPointF &outward, quint8 shape,
                    QPointF *strokeEnd) {
    *strokeEnd = tip;
    if (shape != esArrowIn && shape != esArrowOut)
        return QPolygonF();
    const double len = std::clamp(double(o.shapeHeight), 0.0, 2000.0);
    const double half = std::clamp(double(o.shapeWidth), 0.0, 2000.0) / 2.0;
    if (len <= 0 || half <= 0)
        return QPolygonF();
    const QPointF normal(-outward.y(), outward.x());
    const QPointF base = shape == esArrowOut ? tip - outward * len : tip + outward * len;
    // The stroke ends just inside an outward head, so a wide pen does not blunt its tip.
    if (shape == esArrowOut)
        *strokeEnd = base + outward * std::min(1.0, len);
    return QPolygonF({tip, base + normal * half, base - normal * half, tip});
}

LineGeom lineGeom(const VectObject &o) {
    LineGeom g;
    g.from = lineStart(o);
    g.to = lineEnd(o);
    if (!hasArrows(o))
        return g;
    const QPointF d = g.to - g.from;
    const double len = std::hypot(d.x(), d.y());
    if (len <= 0)
        return g;
    const QPointF u = d / len;
    QPointF a, b;
    g.heads[0] = arrowHead(o, g.from, -u, o.beginShape, &a);
    g.heads[1] = arrowHead(o, g.to, u, o.endShape, &b);
    g.from = a;
    g.to = b;
    g.headPen = std::min(penWidthOf(o), 2.0);
    return g;
}

QRectF lineGeomBounds(const VectObject &o, const LineGeom &g) {
    QRectF r = QRectF(g.from, g.to).normalized();
    r = r.united(QRectF(lineStart(o), lineEnd(o)).normalized());
    const double m = hasPen(o) ? penWidthOf(o) / 2.0 : 0.0;
    r.adjust(-m, -m, m, m);
    for (const QPolygonF &h : g.heads) {
        if (h.isEmpty())
            continue;
        // A mitred tip reaches out by up to the miter limit times half the pen.
        const double hm = g.headPen * 1.5;
        r = r.united(h.boundingRect().adjusted(-hm, -hm, hm, hm));
    }
    return r;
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

struct TextGeom {
    QRectF box;      // outline through edge-pixel centres
    QRectF textRect; // where the text is laid out
    int flags = 0;
    QTransform turn; // identity for memos
    QFont font;
};

TextGeom textGeom(const VectObject &o) {
    TextGeom g;
    g.box = centreRect(o);
    const double pad = (hasPen(o) ? penWidthOf(o) / 2.0 : 0.0) + 4.0;
    g.textRect = g.box.adjusted(pad, pad, -pad, -pad);
    if (g.textRect.width() < 0)
        g.textRect.setWidth(0);
    if (g.textRect.height() < 0)
        g.textRect.setHeight(0);
    g.font = objectFont(o);
    if (o.kind == vkMemo) {
        g.flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    } else {
        g.flags = Qt::AlignLeft | Qt::AlignVCenter;
        g.turn = rotationAbout(g.box.center(), o.fontAngle);
    }
    return g;
}

QRectF textGeomBounds(const VectObject &o, const TextGeom &g) {
    const double m = hasPen(o) ? penWidthOf(o) : 0.0;
    QRectF r = g.box.adjusted(-m, -m, m, m);
    if (!o.text.isEmpty())
        r = r.united(textExtent(g.font, g.textRect, g.flags, o.text));
    return g.turn.mapRect(r);
}

struct LabelGeom {
    QRectF rect; // unrotated, centred on the line's end
    QTransform turn;
    QFont font;
    double outline = 0;
};

LabelGeom labelGeom(const VectObject &o) {
    LabelGeom g;
    g.font = objectFont(o);
    const double px = g.font.pixelSize();
    const QSizeF ts = textSize(g.font, o.text);
    const double padX = std::max(4.0, px * 0.35), padY = std::max(2.0, px * 0.15);
    const double h = ts.height() + 2 * padY;
    const double w = std::max(ts.width() + 2 * padX, h);
    const QPointF c = o.labelPosition == 1 ? lineEnd(o) : lineStart(o);
    g.rect = QRectF(c.x() - w / 2, c.y() - h / 2, w, h);
    g.turn = rotationAbout(c, o.fontAngle);
    g.outline = hasPen(o) ? std::min(penWidthOf(o), 3.0) : 0.0;
    return g;
}

QRectF labelGeomBounds(const LabelGeom &g) {
    const double m = g.outline + g.font.pixelSize() * 0.3 + 2;
    return g.turn.mapRect(g.rect.adjusted(-m, -m, m, m));
}

double usablePixelsPerMm(double v) {
    return v > 0.01 && std::isfinite(v) ? v : 96.0 / 25.4;
}

struct RulerGeom {
    QPointF a, b;
    std::vector<QLineF> ticks;
    double tickPen = 1;
    QString label;
    QRectF labelRect; // centred on the origin, in the label's own frame
    QTransform labelTurn;
    double reach = 0; // farthest the ticks and the label get from the line
};

RulerGeom rulerGeom(const VectObject &o, const VectRenderContext &ctx) {
    RulerGeom g;
    g.a = lineStart(o);
    g.b = lineEnd(o);
    const double ppmm = usablePixelsPerMm(ctx.pixelsPerMm);
    const QPointF d = g.b - g.a;
    const double len = std::hypot(d.x(), d.y());
    const double mm = len / ppmm;
    g.label = vectRulerReadout(o, ppmm);
    const double pw = penWidthOf(o);
    g.tickPen = std::clamp(pw * 0.5, 1.0, 2.0);

    // Ticks hang on the lower side of the line (the right side for a vertical one);
    // the readout sits on the other side.
    QPointF u = len > 0 ? d / len : QPointF(1, 0);
    QPointF n(-u.y(), u.x());
    if (n.y() < 0 || (n.y() == 0 && n.x() < 0))
        n = -n;
    const double minorLen = 6, midLen = 10, majorLen = 15;
    const double off = pw / 2.0;
    if (len > 0) {
        double step = 1;
        for (double s : {1.0, 2.0, 5.0, 10.0, 50.0, 100.0, 500.0, 1000.0}) {
            step = s;
            if (s * ppmm >= 4.0 && mm / s <= 4000)
                break;
        }
        const long count = long(std::floor(mm / step + 1e-9));
        g.ticks.reserve(size_t(count) + 2);
        for (long i = 0; i <= count; ++i) {
            const double at = i * step;
            const long whole = std::lround(at);
            const double l = whole % 10 == 0 ? majorLen : whole % 5 == 0 ? midLen : minorLen;
            const QPointF p = g.a + u * (at * ppmm) + n * off;
            g.ticks.emplace_back(p, p + n * l);
        }
        const QPointF e = g.b + n * off;
        g.ticks.emplace_back(e, e + n * majorLen);
    }
    g.reach = off + majorLen + g.tickPen;

    // The readout follows the line but never reads upside down.
    double deg = qRadiansToDegrees(std::atan2(d.y(), d.x()));
    if (deg > 90)
        deg -= 180;
    else if (deg <= -90)
        deg += 180;
    const QSizeF ts = textSize(rulerFont(), g.label);
    const double w = ts.width() + 12, h = ts.height() + 4;
    g.labelRect = QRectF(-w / 2, -h / 2, w, h);
    const QPointF mid = (g.a + g.b) / 2 - n * (off + 4 + h / 2);
    g.labelTurn.translate(mid.x(), mid.y());
    g.labelTurn.rotate(deg);
    g.reach = std::max(g.reach, off + 4 + h + 2);
    return g;
}

QRectF rulerGeomBounds(const RulerGeom &g) {
    QRectF r = QRectF(g.a, g.b).normalized();
    const double m = g.reach + AaMargin;
    r.adjust(-m, -m, m, m);
    return r.united(g.labelTurn.mapRect(g.labelRect.adjusted(-2, -2, 2, 2)));
}

struct AngleGeom {
    QVector<QPointF> pts; // the arms' end points and vertex, or fewer when incomplete
    bool complete = false;
    QRectF arcRect;
    double startDeg = 0, spanDeg = 0; // QPainter's convention: counter-clockwise, y up
    bool right = false;
    QPolygonF rightMark;
    QString label;
    QRectF labelRect;
    QFont font;
};

AngleGeom angleGeom(const VectObject &o) {
    AngleGeom g;
    g.pts = absolutePoints(o);
    if (g.pts.size() > 3)
        g.pts.resize(3);
    g.font = objectFont(o);
    if (g.pts.size() < 3)
        return g;
    const QPointF v = g.pts[1];
    const QPointF d0 = g.pts[0] - v, d2 = g.pts[2] - v;
    const double l0 = std::hypot(d0.x(), d0.y()), l2 = std::hypot(d2.x(), d2.y());
    if (l0 <= 0 || l2 <= 0)
        return g;
    g.complete = true;
    const double a0 = std::atan2(-d0.y(), d0.x()), a2 = std::atan2(-d2.y(), d2.x());
    double span = qRadiansToDegrees(a2 - a0);
    while (span > 180)
        span -= 360;
    while (span <= -180)
        span += 360;
    g.label = vectAngleReadout(o);
    g.right = g.label == QString::number(90) + QChar(0x00B0);
    const double r = std::clamp(std::min(l0, l2) * 0.35, 10.0, 60.0);
    g.arcRect = QRectF(v.x() - r, v.y() - r, 2 * r, 2 * r);
    g.startDeg = qRadiansToDegrees(a0);
    g.spanDeg = span;
    const QPointF u0 = d0 / l0, u2 = d2 / l2;
    if (g.right) {
        const double s = r * 0.6;
        g.rightMark = QPolygonF({v + u0 * s, v + (u0 + u2) * s, v + u2 * s});
    }
    // The readout sits on the bisector, just beyond the arc.
    QPointF bis = u0 + u2;
    const double bl = std::hypot(bis.x(), bis.y());
    bis = bl > 1e-6 ? bis / bl : QPointF(-u0.y(), u0.x());
    const QSizeF ts = textSize(g.font, g.label);
    const double dist = r + 6 + std::max(ts.width(), ts.height()) / 2;
    const QPointF c = v + bis * dist;
    g.labelRect = QRectF(c.x() - ts.width() / 2, c.y() - ts.height() / 2, ts.width(), ts.height());
    return g;
}

QRectF angleGeomBounds(const VectObject &o, const AngleGeom &g) {
    if (g.pts.isEmpty())
        return QRectF();
    QRectF r = QPolygonF(g.pts).boundingRect();
    const double m = (hasPen(o) ? penWidthOf(o) : 0.0) + AaMargin;
    r.adjust(-m, -m, m, m);
    if (g.complete) {
        r = r.united(g.arcRect.adjusted(-m, -m, m, m));
        const double tm = g.font.pixelSize() * 0.3 + 2;
        r = r.united(g.labelRect.adjusted(-tm, -tm, tm, tm));
    }
    return r;
}

// ---- drawing of each kind ----------------------------------------------------------

// Round ends and corners show from about 4 pixels on; below that square ones look the
// same and cost the rasteriser a fraction.
Qt::PenCapStyle roundCap(const VectObject &o) {
    return penWidthOf(o) >= 4 ? Qt::RoundCap : Qt::SquareCap;
}

Qt::PenJoinStyle roundJoin(const VectObject &o) {
    return penWidthOf(o) >= 4 ? Qt::RoundJoin : Qt::MiterJoin;
}

// Draws `shape`, lying within `bounds`, in bands of `rows` device rows. The platform
// hands a blended fill (textures, translucent colours) of many spans to worker threads
// and waits for them, which for a shape of this size costs more in waking them than the
// fill itself; a band's fill stays on the drawing thread. The pixels are the same.
template <typename Shape> void drawInBands(QPainter &p, const QRectF &bounds, int rows, Shape shape) {
    const QTransform t = p.transform();
    const QRect dev = t.mapRect(bounds).toAlignedRect().adjusted(-1, -1, 1, 1);
    if (dev.height() <= rows || dev.height() > 100000) {
        shape();
        return;
    }
    for (int y = dev.top(); y <= dev.bottom(); y += rows) {
        p.save();
        p.resetTransform(); // the bands are rows of device pixels
        p.setClipRect(QRect(dev.left(), y, dev.width(), rows), Qt::IntersectClip);
        p.setTransform(t);
        shape();
        p.restore();
    }
}

// An anti-aliased row holds several spans of differing coverage.
constexpr int TranslucentBandRows = 16;

// Fills a shape lying within `bounds` and outlines it. Hatches go on without
// anti-aliasing: the platform's anti-aliased texture fill costs many times more, and
// thin hatch lines gain nothing from it (the outline, drawn smooth, covers the shape's
// edge). A hatch row is one span, so bands of 64 rows stay on the drawing thread.
template <typename Shape>
void fillAndStroke(QPainter &p, const QBrush &brush, const QPen &pen, const QRectF &bounds, Shape shape) {
    if (brush.style() != Qt::TexturePattern) {
        p.setPen(pen);
        p.setBrush(brush);
        shape();
        return;
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(brush);
    drawInBands(p, bounds, 64, shape);
    p.restore();
    if (pen.style() != Qt::NoPen) {
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        shape();
    }
}

void drawLineKind(QPainter &p, const VectObject &o) {
    const LineGeom g = lineGeom(o);
    const bool capped = !g.heads[0].isEmpty() || !g.heads[1].isEmpty();
    p.setPen(makePen(o, penWidthOf(o), capped ? Qt::FlatCap : roundCap(o), roundJoin(o)));
    p.setBrush(Qt::NoBrush);
    p.drawLine(g.from, g.to);
    if (capped) {
        const QPen pen = makePen(o, g.headPen, Qt::FlatCap, Qt::MiterJoin, true);
        const QBrush brush = makeBrush(o.brushColor, o.brushStyle);
        for (const QPolygonF &h : g.heads)
            if (!h.isEmpty())
                fillAndStroke(p, brush, pen, h.boundingRect(), [&] { p.drawPolygon(h); });
    }
}

// Without an outline the fill covers the box's pixels in full.
QRectF fillRect(const VectObject &o) {
    return hasPen(o) ? centreRect(o) : areaRect(o);
}

void drawBox(QPainter &p, const VectObject &o) {
    const QRectF r = fillRect(o);
    fillAndStroke(p, makeBrush(o.brushColor, o.brushStyle),
                  makePen(o, penWidthOf(o), Qt::SquareCap, Qt::MiterJoin), r, [&] { p.drawRect(r); });
}

void drawHighlightBox(QPainter &p, const VectObject &o) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    QPaintEngine *engine = p.paintEngine();
    if (engine && engine->hasFeature(QPaintEngine::RasterOpModes))
        p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    else // devices without raster operations get the nearest look: a multiplied tint
        p.setCompositionMode(QPainter::CompositionMode_Multiply);
    p.fillRect(areaRect(o), swToQColor(o.brushColor));
    p.restore();
    if (hasPen(o)) {
        p.setPen(makePen(o, 1.0, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        p.drawRect(centreRect(o));
    }
}

void drawEllipse(QPainter &p, const VectObject &o) {
    const QRectF r = fillRect(o);
    fillAndStroke(p, makeBrush(o.brushColor, o.brushStyle),
                  makePen(o, penWidthOf(o), Qt::RoundCap, Qt::RoundJoin), r, [&] { p.drawEllipse(r); });
}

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

void drawPicture(QPainter &p, const VectObject &o, const VectRenderContext &ctx) {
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

void drawTextKind(QPainter &p, const VectObject &o) {
    const TextGeom g = textGeom(o);
    p.save();
    p.setTransform(g.turn, true);
    if (hasPen(o) || o.brushStyle != bsClear) {
        const QRectF r = hasPen(o) ? g.box : areaRect(o);
        fillAndStroke(p, makeBrush(o.brushColor, o.brushStyle),
                      makePen(o, penWidthOf(o), Qt::SquareCap, Qt::MiterJoin), r, [&] { p.drawRect(r); });
    }
    if (!o.text.isEmpty()) {
        // The text keeps the pen colour even when the outline is switched off.
        p.setPen(swToQColor(o.penColor));
        p.setFont(g.font);
        p.drawText(g.textRect, g.flags, o.text);
    }
    p.restore();
}

void drawRuler(QPainter &p, const VectObject &o, const VectRenderContext &ctx) {
    const RulerGeom g = rulerGeom(o, ctx);
    const QColor color = swToQColor(o.penColor);
    if (hasPen(o)) {
        p.setPen(makePen(o, penWidthOf(o), Qt::FlatCap, Qt::MiterJoin));
        p.drawLine(g.a, g.b);
        p.setPen(QPen(color, g.tickPen, Qt::SolidLine, Qt::FlatCap));
        p.drawLines(g.ticks.data(), int(g.ticks.size()));
    }
    p.save();
    p.setTransform(g.labelTurn, true);
    const double radius = g.labelRect.height() / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 230));
    drawInBands(p, g.labelRect, TranslucentBandRows, [&] { p.drawRoundedRect(g.labelRect, radius, radius); });
    p.setPen(QPen(color, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(g.labelRect, radius, radius);
    p.setFont(rulerFont());
    p.drawText(g.labelRect, Qt::AlignCenter, g.label);
    p.restore();
}

void drawPolyline(QPainter &p, const VectObject &o) {
    const QVector<QPointF> pts = absolutePoints(o);
    if (pts.isEmpty())
        return;
    if (pts.size() == 1) {
        p.setPen(makePen(o, penWidthOf(o), Qt::RoundCap, Qt::RoundJoin, true));
        p.drawPoint(pts.first());
        return;
    }
    if (o.polylineClosed) {
        fillAndStroke(p, makeBrush(o.brushColor, o.brushStyle),
                      makePen(o, penWidthOf(o), Qt::RoundCap, Qt::MiterJoin), QPolygonF(pts).boundingRect(),
                      [&] { p.drawPolygon(pts.constData(), int(pts.size())); });
    } else {
        p.setPen(makePen(o, penWidthOf(o), roundCap(o), roundJoin(o)));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(pts.constData(), int(pts.size()));
    }
}

void drawAngle(QPainter &p, const VectObject &o) {
    const AngleGeom g = angleGeom(o);
    if (g.pts.size() < 2)
        return;
    const QColor color = swToQColor(o.penColor);
    p.setPen(makePen(o, penWidthOf(o), roundCap(o), roundJoin(o)));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(g.pts.constData(), int(g.pts.size()));
    if (!g.complete)
        return;
    const double arcPen = std::clamp(penWidthOf(o) * 0.6, 1.0, 3.0);
    QColor shade = color;
    shade.setAlpha(48);
    p.setPen(hasPen(o) ? QPen(color, arcPen, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin) : QPen(Qt::NoPen));
    if (g.right) {
        QPolygonF square = g.rightMark;
        square.prepend(g.pts[1]);
        p.setPen(Qt::NoPen);
        p.setBrush(shade);
        drawInBands(p, square.boundingRect(), TranslucentBandRows, [&] { p.drawPolygon(square); });
        p.setPen(hasPen(o) ? QPen(color, arcPen, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin)
                           : QPen(Qt::NoPen));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(g.rightMark);
    } else {
        const int start = qRound(g.startDeg * 16), span = qRound(g.spanDeg * 16);
        const QPen arcLine = p.pen();
        p.setPen(Qt::NoPen);
        p.setBrush(shade);
        drawInBands(p, g.arcRect, TranslucentBandRows, [&] { p.drawPie(g.arcRect, start, span); });
        p.setPen(arcLine);
        p.setBrush(Qt::NoBrush);
        p.drawArc(g.arcRect, start, span);
    }
    p.setPen(color);
    p.setFont(g.font);
    p.drawText(g.labelRect, Qt::AlignCenter | Qt::TextDontClip, g.label);
}

void drawLineLabel(QPainter &p, const VectObject &o) {
    drawLineKind(p, o);
    const LabelGeom g = labelGeom(o);
    p.save();
    p.setTransform(g.turn, true);
    const QPen outline =
        g.outline > 0 ? QPen(swToQColor(o.penColor), g.outline, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin)
                      : QPen(Qt::NoPen);
    const double radius = std::min(6.0, g.rect.height() / 4);
    fillAndStroke(p, makeBrush(o.labelBrushColor, o.labelBrushStyle), outline, g.rect,
                  [&] { p.drawRoundedRect(g.rect, radius, radius); });
    if (!o.text.isEmpty()) {
        p.setPen(swToQColor(o.penColor));
        p.setFont(g.font);
        p.drawText(g.rect, Qt::AlignCenter, o.text);
    }
    p.restore();
}

// Everything but the shadow, with the painter's current settings.
void drawBody(QPainter &p, const VectObject &o, const VectRenderContext &ctx) {
    switch (o.kind) {
    case vkLine:
        drawLineKind(p, o);
        break;
    case vkBox:
        drawBox(p, o);
        break;
    case vkEllipse:
        drawEllipse(p, o);
        break;
    case vkPicture:
        drawPicture(p, o, ctx);
        break;
    case vkText:
    case vkMemo:
        drawTextKind(p, o);
        break;
    case vkRuler:
        drawRuler(p, o, ctx);
        break;
    case vkPolyline:
        drawPolyline(p, o);
        break;
    case vkAngle:
        drawAngle(p, o);
        break;
    case vkLineLabel:
        drawLineLabel(p, o);
        break;
    default:
        break;
    }
}

QRectF bodyBounds(const VectObject &o, const VectRenderContext &ctx) {
    const double pm = hasPen(o) ? penWidthOf(o) : 0.0;
    QRectF r;
    switch (o.kind) {
    case vkLine:
        r = lineGeomBounds(o, lineGeom(o));
        break;
    case vkBox:
    case vkEllipse:
        r = centreRect(o).adjusted(-pm, -pm, pm, pm);
        if (o.kind == vkBox && o.boxHighlight)
            r = r.united(areaRect(o));
        break;
    case vkPicture:
        r = areaRect(o);
        if (o.bitmapBorder)
            r = r.adjusted(-pm, -pm, pm, pm);
        break;
    case vkText:
    case vkMemo:
        r = textGeomBounds(o, textGeom(o));
        break;
    case vkRuler:
        r = rulerGeomBounds(rulerGeom(o, ctx));
        break;
    case vkPolyline: {
        const QVector<QPointF> pts = absolutePoints(o);
        if (pts.isEmpty())
            return QRectF();
        // Mitred corners reach out by up to the miter limit (2) times half the pen.
        const double m = std::max(pm, penWidthOf(o) / 2);
        r = QPolygonF(pts).boundingRect().adjusted(-m, -m, m, m);
        break;
    }
    case vkAngle:
        r = angleGeomBounds(o, angleGeom(o));
        break;
    case vkLineLabel:
        r = lineGeomBounds(o, lineGeom(o)).united(labelGeomBounds(labelGeom(o)));
        break;
    default:
        return QRectF();
    }
    return r.adjusted(-AaMargin, -AaMargin, AaMargin, AaMargin);
}

// A part of what bodyBounds covers that is cheap to find: where it meets the visible
// area, the object shows. Empty when there is no such cheap part.
QRectF coreRect(const VectObject &o) {
    constexpr double H = 0.5;
    switch (o.kind) {
    case vkText:
        if (o.fontAngle % 3600 != 0)
            return QRectF(); // a turned box need not cover its unturned self
        return areaRect(o);
    case vkBox:
    case vkEllipse:
    case vkPicture:
    case vkMemo:
        return areaRect(o);
    case vkLine:
    case vkLineLabel:
    case vkRuler:
        return QRectF(lineStart(o), lineEnd(o)).normalized().adjusted(-H, -H, H, H);
    case vkPolyline:
    case vkAngle: {
        QVector<QPointF> pts = absolutePoints(o);
        if (pts.isEmpty())
            return QRectF();
        if (o.kind == vkAngle && pts.size() > 3)
            pts.resize(3);
        return QPolygonF(pts).boundingRect().adjusted(-H, -H, H, H);
    }
    default:
        return QRectF();
    }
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

// Where an object lands on the device (painter coordinates after the transform).
struct Placement {
    QRect device;    // the painter's device, clip ignored
    QRect visible;   // the device within the painter's clip
    QRect bodyDev;   // the object without its shadow
    QRect shadowDev; // its shadow; null without one
    QPointF shadowOffset;
    double shadowRadius = 0;
    QTransform transform;
    QPainter::RenderHints hints;
    qreal dpr = 1.0;
};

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

// ---- pictures of unchanged objects ----------------------------------------------------
//
// Screen repaints draw the same objects again and again; anti-aliased paths, text and
// shadow blurs cost far more than copying a finished picture. Each thread keeps the
// most recently drawn objects' pictures, keyed by everything that shapes them.

constexpr qint64 CacheBudgetKb = 128 * 1024;
constexpr qint64 CacheEntryMaxKb = 16 * 1024;

struct CachedLook {
    VectObject obj; // without its picture, which is known by `bitmapKey`
    qint64 bitmapKey = 0;
    QTransform transform;
    QRect device;
    qreal dpr = 1.0;
    bool antiAlias = true;
    double pixelsPerMm = 0;
    QImage image;
    QPoint pos;
    QVector<QRect> bands; // the parts of `image` that hold anything, in image pixels
    qint64 kb = 0;
    quint64 key = 0;
    quint64 lastUse = 0;
};

// Least recently used first out, except that pictures used since the least recent one
// came in last are never pushed out for a new one: when a page needs more than the
// budget, a stable part of it stays cached instead of every picture pushing out the
// next one needed.
class LookCache {
  public:
    CachedLook *find(quint64 key) {
        auto it = index.find(key);
        if (it == index.end())
            return nullptr;
        order.splice(order.begin(), order, it->second);
        it->second->lastUse = ++clock;
        return &*it->second;
    }
    void remove(quint64 key) {
        auto it = index.find(key);
        if (it == index.end())
            return;
        total -= it->second->kb;
        order.erase(it->second);
        index.erase(it);
    }
    // False when the picture does not fit without pushing out ones still in use.
    bool makeRoom(qint64 kb) {
        const quint64 sweep = clock > quint64(index.size()) ? clock - quint64(index.size()) : 0;
        while (total + kb > CacheBudgetKb && !order.empty()) {
            if (order.back().lastUse > sweep)
                return false;
            remove(order.back().key);
        }
        return total + kb <= CacheBudgetKb;
    }
    CachedLook *insert(CachedLook &&look) {
        remove(look.key);
        look.lastUse = ++clock;
        order.push_front(std::move(look));
        index[order.front().key] = order.begin();
        total += order.front().kb;
        return &order.front();
    }

  private:
    std::list<CachedLook> order;
    std::unordered_map<quint64, std::list<CachedLook>::iterator> index;
    qint64 total = 0;
    quint64 clock = 0;
};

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
    thread_local LookCache cache;
    return cache;
}

const CachedLook *findLook(quint64 key, const Placement &pl, const VectObject &o,
                           const VectRenderContext &ctx) {
    LookCache &cache = lookCache();
    const CachedLook *hit = cache.find(key);
    if (!hit)
        return nullptr;
    if (sameLook(*hit, o) && hit->transform == pl.transform && hit->device == pl.device &&
        hit->dpr == pl.dpr && hit->antiAlias == ctx.antiAlias && hit->pixelsPerMm == ctx.pixelsPerMm)
        return hit;
    cache.remove(key);
    return nullptr;
}

qint64 area(const QRect &r) {
    return qint64(r.width()) * r.height();
}

// Bands of rows cut down to what they hold: copying a picture costs by its area, and
// the boxes of slanted lines and of margins are mostly empty.
QVector<QRect> opaqueBands(const QImage &img) {
    constexpr int BandRows = 8;
    QVector<QRect> bands;
    for (int y0 = 0; y0 < img.height(); y0 += BandRows) {
        const int y1 = std::min(img.height(), y0 + BandRows);
        int x0 = img.width(), x1 = -1, top = -1, bottom = -1;
        for (int y = y0; y < y1; ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
            int l = 0;
            while (l < img.width() && qAlpha(line[l]) == 0)
                ++l;
            if (l == img.width())
                continue;
            int r = img.width() - 1;
            while (r > l && qAlpha(line[r]) == 0)
                --r;
            x0 = std::min(x0, l);
            x1 = std::max(x1, r);
            if (top < 0)
                top = y;
            bottom = y;
        }
        if (x1 < 0)
            continue;
        const QRect band(QPoint(x0, top), QPoint(x1, bottom));
        // Neighbours that cover nearly the same columns go out in one copy: each copy
        // has a cost of its own.
        if (!bands.isEmpty()) {
            const QRect joined = bands.last() | band;
            const qint64 apart = area(bands.last()) + area(band);
            if (area(joined) * 4 <= apart * 5) {
                bands.last() = joined;
                continue;
            }
        }
        bands.append(band);
    }
    return bands;
}

// Renders the object as it shows on the whole device (shadow and transparency
// included) and keeps it; null when it cannot be kept.
const CachedLook *makeLook(quint64 key, const Placement &pl, const VectObject &o,
                           const VectRenderContext &ctx) {
    LookCache &cache = lookCache();
    const QRect region = (pl.bodyDev | pl.shadowDev) & pl.device;
    const qint64 kb = qint64(region.width() * pl.dpr) * qint64(region.height() * pl.dpr) * 4 / 1024 + 1;
    if (kb > CacheEntryMaxKb || !cache.makeRoom(kb))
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
    look.kb = kb;
    look.key = key;
    if (!region.isEmpty()) {
        look.image = QImage(region.size() * pl.dpr, QImage::Format_ARGB32_Premultiplied);
        if (look.image.isNull())
            return nullptr;
        look.image.setDevicePixelRatio(pl.dpr);
        look.image.fill(Qt::transparent);
        QPainter cp(&look.image);
        if (pl.shadowDev.isNull() && o.transparency >= 255) {
            cp.setRenderHints(pl.hints);
            cp.setTransform(pl.transform * QTransform::fromTranslate(-region.x(), -region.y()));
            drawBody(cp, o, ctx);
        } else {
            cp.translate(-region.x(), -region.y());
            paintLayered(cp, pl, o, ctx, neededBody(pl, pl.device), false);
        }
        cp.end();
        look.bands = opaqueBands(look.image);
    }
    return cache.insert(std::move(look));
}

void drawLook(QPainter &p, const CachedLook &look) {
    p.resetTransform();
    const qreal dpr = look.dpr;
    if (dpr == 1.0) { // copies onto whole pixels: smoothing would only slow them down
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    }
    for (const QRect &b : look.bands) {
        const QRectF target(look.pos.x() + b.x() / dpr, look.pos.y() + b.y() / dpr, b.width() / dpr,
                            b.height() / dpr);
        p.drawImage(target, look.image, QRectF(b));
    }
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

QString vectRulerReadout(const VectObject &o, double pixelsPerMm) {
    const QPointF d = lineEnd(o) - lineStart(o);
    return QStringLiteral("%1 mm").arg(qRound64(std::hypot(d.x(), d.y()) / usablePixelsPerMm(pixelsPerMm)));
}

QString vectAngleReadout(const VectObject &o) {
    const QVector<QPointF> pts = absolutePoints(o);
    if (pts.size() < 3)
        return QString();
    const QPointF d0 = pts[0] - pts[1], d2 = pts[2] - pts[1];
    if (std::hypot(d0.x(), d0.y()) <= 0 || std::hypot(d2.x(), d2.y()) <= 0)
        return QString();
    const double cross = d0.x() * d2.y() - d0.y() * d2.x();
    const double dot = QPointF::dotProduct(d0, d2);
    const double deg = qRadiansToDegrees(std::atan2(std::abs(cross), dot));
    return QString::number(std::lround(deg)) + QChar(0x00B0);
}

QRect vectObjectPaintBounds(const VectObject &o, const VectRenderContext &ctx) {
    const QRect body = toPixelRect(bodyBounds(o, ctx));
    if (body.isEmpty() || !o.softShadow.enabled)
        return body;
    return body | shadowRect(body, o);
}

namespace {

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

double ellipseDistance(const QPointF &p, const QRectF &r) {
    const QPointF c = r.center();
    const double a = r.width() / 2, b = r.height() / 2;
    if (a <= 0 || b <= 0)
        return segmentDistance(p, r.topLeft(), r.bottomRight());
    const double nx = (p.x() - c.x()) / a, ny = (p.y() - c.y()) / b;
    if (nx * nx + ny * ny <= 1.0)
        return 0.0;
    // The outline as a fine polygon: exact to a small fraction of a pixel for any
    // ellipse that fits on a screen.
    constexpr int N = 180;
    double best = std::numeric_limits<double>::infinity();
    QPointF prev(c.x() + a, c.y());
    for (int i = 1; i <= N; ++i) {
        const double t = 2 * M_PI * i / N;
        const QPointF cur(c.x() + a * std::cos(t), c.y() + b * std::sin(t));
        best = std::min(best, segmentDistance(p, prev, cur));
        prev = cur;
    }
    return best;
}

bool insidePolygon(const QPointF &p, const QVector<QPointF> &pts) {
    return pts.size() > 2 && QPolygonF(pts).containsPoint(p, Qt::OddEvenFill);
}

} // namespace

double vectObjectDistance(const VectObject &o, const QPointF &p) {
    const QRectF box = centreRect(o).translated(-0.5, -0.5);
    switch (o.kind) {
    case vkLine:
    case vkRuler:
        return segmentDistance(p, unshift(lineStart(o)), unshift(lineEnd(o)));
    case vkLineLabel: {
        const double d = segmentDistance(p, unshift(lineStart(o)), unshift(lineEnd(o)));
        const LabelGeom g = labelGeom(o);
        const QPointF local = g.turn.inverted().map(p + QPointF(0.5, 0.5));
        return std::min(d, rectDistance(local, g.rect));
    }
    case vkPolyline: {
        const QVector<QPointF> pts = unshift(absolutePoints(o));
        if (o.polylineClosed && insidePolygon(p, pts))
            return 0.0;
        return polylineDistance(p, pts, o.polylineClosed);
    }
    case vkAngle: {
        QVector<QPointF> pts = unshift(absolutePoints(o));
        if (pts.size() > 3)
            pts.resize(3);
        return polylineDistance(p, pts, false);
    }
    case vkEllipse:
        return ellipseDistance(p, box);
    case vkText: {
        const QTransform turn = rotationAbout(box.center(), o.fontAngle);
        return rectDistance(turn.inverted().map(p), box);
    }
    case vkBox:
    case vkPicture:
    case vkMemo:
    default:
        return rectDistance(p, box);
    }
}
