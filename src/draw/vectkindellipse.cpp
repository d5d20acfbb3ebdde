// Ellipses, filled and outlined.
#include "vectrendersupport.h"

#include <limits>

namespace vectdraw {

namespace {

// Same path as boxes, but with round caps and joins, since an ellipse has no corners.
void draw(QPainter &p, const VectObject &o, const VectRenderContext &) {
    const QRectF r = fillRect(o);
    fillAndStroke(p, makeBrush(o.brushColor, o.brushStyle),
                  makePen(o, penWidthOf(o), Qt::RoundCap, Qt::RoundJoin), r, [&] { p.drawEllipse(r); });
}

// As for boxes, centreRect grows by a full pen width on every side.
QRectF bounds(const VectObject &o, const VectRenderContext &) {
    const double pm = hasPen(o) ? penWidthOf(o) : 0.0;
    return centreRect(o).adjusted(-pm, -pm, pm, pm);
}

double ellipseDistance(const QPointF &p, const QRectF &r) {
    const QPointF c = r.center();
    const double a = r.width() / 2, b = r.height() / 2;
    // A flat ellipse, with a zero or negative half-axis, is measured as the segment from corner to
    // corner; width 0 gives a vertical segment.
    if (a <= 0 || b <= 0)
        return segmentDistance(p, r.topLeft(), r.bottomRight());
    const double nx = (p.x() - c.x()) / a, ny = (p.y() - c.y()) / b;
    // In coordinates scaled by the half-axes the ellipse is the unit circle, so every point on or
    // inside the fill is a hit at distance 0.
    if (nx * nx + ny * ny <= 1.0)
        return 0.0;
    // The outline as a fine polygon: exact to a small fraction of a pixel for any
    // ellipse that fits on a screen.
    constexpr int N = 180;
    // Starting at infinity lets the first chord always set the result.
    double best = std::numeric_limits<double>::infinity();
    QPointF prev(c.x() + a, c.y());
    // 180 chords of 2 degrees each; at i == N the angle is back at 0, closing the outline at
    // prev's starting point.
    for (int i = 1; i <= N; ++i) {
        const double t = 2 * M_PI * i / N;
        const QPointF cur(c.x() + a * std::cos(t), c.y() + b * std::sin(t));
        best = std::min(best, segmentDistance(p, prev, cur));
        prev = cur;
    }
    return best;
}

double distance(const VectObject &o, const QPointF &p) {
    // The ellipse is tested half a pixel up and left of centreRect.
    return ellipseDistance(p, centreRect(o).translated(-0.5, -0.5));
}

} // namespace

const VectKindRenderer EllipseRenderer{draw, withAaMargin<bounds>, areaRect, distance};

} // namespace vectdraw
