#pragma once

// What the drawing of vector objects shares between the kinds: pens, fills, fonts, text
// measures, the box and point geometry, the banded fills and the distance measures; and
// the table through which each kind draws itself, tells its bounds and measures hit
// distances. Private to the drawing model.

#include "vectobject.h"
#include "vectrender.h"

#include <QBrush>
#include <QFont>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QRectF>
#include <QTransform>

#include <algorithm>
#include <cmath>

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
// A text box turns its text by FontAngle (tenths of a degree, counter-clockwise) about the
// box's centre; the box itself stays upright, so grips, the rubber band, the text editor
// and the hit test all use the box as it is. A line label turns as a whole about the
// line's end. Text is never cut: a text box grows to its text (vectTextFitSize) and text
// that still overflows is drawn beyond the box.

namespace vectdraw {

constexpr double CoordLimit = 4.0e6; // keeps odd coordinates inside what the rasteriser handles
constexpr int MaxPenWidth = 1000;
constexpr double AaMargin = 2.0;
constexpr double ShadowDarkness = 0.5;

// What one kind of object knows about itself: all four go together, so a kind is read and
// changed in one place (one source file per kind).
struct VectKindRenderer {
    // Everything but the shadow, with the painter's current settings.
    void (*draw)(QPainter &p, const VectObject &o, const VectRenderContext &ctx);
    // Every pixel the drawing can touch, the anti-aliasing margin included.
    QRectF (*bounds)(const VectObject &o, const VectRenderContext &ctx);
    // A part of the bounds that is cheap to find: where it meets the visible area, the
    // object shows. Empty when there is no such cheap part.
    QRectF (*core)(const VectObject &o);
    // Distance from `p` (pixel numbers) to the drawn geometry, 0 inside filled areas.
    double (*distance)(const VectObject &o, const QPointF &p);
};

// Bounds with the margin that anti-aliased edges may reach beyond the geometry.
template <QRectF (*Bounds)(const VectObject &, const VectRenderContext &)>
QRectF withAaMargin(const VectObject &o, const VectRenderContext &ctx) {
    return Bounds(o, ctx).adjusted(-AaMargin, -AaMargin, AaMargin, AaMargin);
}

// The renderer of a kind; null for codes of no kind.
const VectKindRenderer *kindRenderer(int kind);

extern const VectKindRenderer LineRenderer;
extern const VectKindRenderer BoxRenderer;
extern const VectKindRenderer EllipseRenderer;
extern const VectKindRenderer PictureRenderer;
extern const VectKindRenderer TextRenderer;
extern const VectKindRenderer RulerRenderer;
extern const VectKindRenderer PolylineRenderer;
extern const VectKindRenderer AngleRenderer;
extern const VectKindRenderer MemoRenderer;
extern const VectKindRenderer LineLabelRenderer;

// --- pens, fills and fonts
double clampCoord(double v);
double penWidthOf(const VectObject &o);
bool hasPen(const VectObject &o);
Qt::PenStyle qtPenStyle(quint8 s);
QPen makePen(const VectObject &o, double width, Qt::PenCapStyle cap, Qt::PenJoinStyle join,
             bool forceSolid = false);
QBrush makeBrush(SwColor color, quint8 style);
int fontPixelSize(const VectObject &o);
QFont objectFont(const VectObject &o);
QFont rulerFont();
bool fontsUsable();
QSizeF textSize(const QFont &f, const QString &text);
QRectF textExtent(const QFont &f, const QRectF &rect, int flags, const QString &text);
Qt::PenCapStyle roundCap(const VectObject &o);
Qt::PenJoinStyle roundJoin(const VectObject &o);

// --- geometry
QPointF pixelPoint(double x, double y);
QPointF lineStart(const VectObject &o);
QPointF lineEnd(const VectObject &o);
QRectF centreRect(const VectObject &o);
QRectF areaRect(const VectObject &o);
QRectF fillRect(const VectObject &o);
QVector<QPointF> absolutePoints(const VectObject &o);
QTransform rotationAbout(const QPointF &c, int tenths);

// --- distances (pixel numbers)
double segmentDistance(const QPointF &p, const QPointF &a, const QPointF &b);
double polylineDistance(const QPointF &p, const QVector<QPointF> &pts, bool closed);
double rectDistance(const QPointF &p, const QRectF &r);
QPointF unshift(const QPointF &p);
QVector<QPointF> unshift(const QVector<QPointF> &pts);
bool insidePolygon(const QPointF &p, const QVector<QPointF> &pts);
// Distance to the box of `o` (its pixels), 0 inside.
double boxDistance(const VectObject &o, const QPointF &p);

// --- shared by kinds: the line (rulers and lines with label lie on one too)
struct LineGeom {
    QPointF from, to;   // the stroke, shortened under "arrow out" heads
    QPolygonF heads[2]; // begin, end (empty when none)
    double headPen = 0;
};

LineGeom lineGeom(const VectObject &o);
QRectF lineGeomBounds(const VectObject &o, const LineGeom &g);
void drawLineKind(QPainter &p, const VectObject &o);
// The line's own rectangle, half a pixel around; and the distance to the line.
QRectF lineCore(const VectObject &o);
double lineDistance(const VectObject &o, const QPointF &p);

// --- shared by text boxes and memos
struct TextGeom {
    QRectF box;      // outline through edge-pixel centres
    QRectF textRect; // where the text is laid out
    int flags = 0;
    QTransform turn; // of the text only; identity for memos
    QFont font;
    double pad = 0; // between the box's outline and the text
};

TextGeom textGeom(const VectObject &o);
QRectF textGeomBounds(const VectObject &o, const TextGeom &g);
void drawTextKind(QPainter &p, const VectObject &o);

// A box with BoxHighlight: the page under it keeps only the bits of the fill colour.
void drawHighlightBox(QPainter &p, const VectObject &o);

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

} // namespace vectdraw
