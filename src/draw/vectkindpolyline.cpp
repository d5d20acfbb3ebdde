// Polylines, and polygons when PolylineClosed is set (filled inside).
#include "vectrendersupport.h"

namespace vectdraw {

namespace {

void draw(QPainter &p, const VectObject &o, const VectRenderContext &) {
    const QVector<QPointF> pts = absolutePoints(o);
    if (pts.isEmpty())
        return;
    // A single point is drawn as one dot with a round cap.
    if (pts.size() == 1) {
        p.setPen(makePen(o, penWidthOf(o), Qt::RoundCap, Qt::RoundJoin, true));
        p.drawPoint(pts.first());
        return;
    }
    if (o.polylineClosed) {
        // Closed shapes pass the points' bounding box to fillAndStroke and use mitre joins.
        fillAndStroke(p, makeBrush(o.brushColor, o.brushStyle),
                      makePen(o, penWidthOf(o), Qt::RoundCap, Qt::MiterJoin), QPolygonF(pts).boundingRect(),
                      [&] { p.drawPolygon(pts.constData(), int(pts.size())); });
    } else {
        // Open lines leave their caps and joins to roundCap and roundJoin.
        p.setPen(makePen(o, penWidthOf(o), roundCap(o), roundJoin(o)));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(pts.constData(), int(pts.size()));
    }
}

// Nothing at all without points.
QRectF bounds(const VectObject &o, const VectRenderContext &) {
    const QVector<QPointF> pts = absolutePoints(o);
    if (pts.isEmpty())
        return QRectF();
    // Mitred corners reach out by up to the miter limit (2) times half the pen.
    const double pm = hasPen(o) ? penWidthOf(o) : 0.0;
    // With a pen the margin is a full pen width, which covers mitred corners; without one it is
    // still half of penWidthOf. AaMargin is added here, so the table entry below does not wrap
    // bounds in withAaMargin.
    const double m = std::max(pm, penWidthOf(o) / 2) + AaMargin;
    return QPolygonF(pts).boundingRect().adjusted(-m, -m, m, m);
}

QRectF core(const VectObject &o) {
    constexpr double H = 0.5;
    const QVector<QPointF> pts = absolutePoints(o);
    if (pts.isEmpty())
        return QRectF();
    // The core is the points' box widened by half a pixel, and empty without points.
    return QPolygonF(pts).boundingRect().adjusted(-H, -H, H, H);
}

double distance(const VectObject &o, const QPointF &p) {
    const QVector<QPointF> pts = unshift(absolutePoints(o));
    // Inside a closed polygon a point is a hit at 0; otherwise the distance is to the nearest
    // edge, and polylineDistance is told whether the closing edge counts.
    if (o.polylineClosed && insidePolygon(p, pts))
        return 0.0;
    return polylineDistance(p, pts, o.polylineClosed);
}

} // namespace

// bounds is used unwrapped because it already adds AaMargin itself.
const VectKindRenderer PolylineRenderer{draw, bounds, core, distance};

} // namespace vectdraw
