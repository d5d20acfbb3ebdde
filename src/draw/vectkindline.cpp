// Lines: the stroke with its end caps; rulers and lines with label draw and measure
// their line through the same geometry.
#include "vectrendersupport.h"

namespace vectdraw {

namespace {

bool hasArrows(const VectObject &o) {
    // Only the kinds whose panel offers end caps draw them: others keep what the
    // new-object defaults carried over from the last line.
    return (o.kind == vkLine || o.kind == vkLineLabel) &&
           (o.beginShape == esArrowIn || o.beginShape == esArrowOut || o.endShape == esArrowIn ||
            o.endShape == esArrowOut);
}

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

void draw(QPainter &p, const VectObject &o, const VectRenderContext &) {
    drawLineKind(p, o);
}

QRectF bounds(const VectObject &o, const VectRenderContext &) {
    return lineGeomBounds(o, lineGeom(o));
}

} // namespace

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

QRectF lineCore(const VectObject &o) {
    constexpr double H = 0.5;
    return QRectF(lineStart(o), lineEnd(o)).normalized().adjusted(-H, -H, H, H);
}

double lineDistance(const VectObject &o, const QPointF &p) {
    return segmentDistance(p, unshift(lineStart(o)), unshift(lineEnd(o)));
}

const VectKindRenderer LineRenderer{draw, withAaMargin<bounds>, lineCore, lineDistance};

} // namespace vectdraw
