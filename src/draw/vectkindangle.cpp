// Angles: two arms from a vertex, the arc between them shaded (a square mark for a
// right angle) and the angle in degrees beside it.
#include "vectrendersupport.h"

#include "vectreadout.h"
#include <QtMath>

namespace vectdraw {

namespace {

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

// Uses only the first three points. With fewer points, or an arm of zero length, only pts and font
// are filled in and complete stays false, so draw renders just the polyline.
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
    // y is negated because screen y grows downward, while QPainter's arc angles use y up.
    const double a0 = std::atan2(-d0.y(), d0.x()), a2 = std::atan2(-d2.y(), d2.x());
    double span = qRadiansToDegrees(a2 - a0);
    // The span is brought into (-180, 180] so the arc takes the shorter way, and its sign gives
    // the direction. For example, 170 and -170 degrees give a raw -340, which becomes +20.
    while (span > 180)
        span -= 360;
    while (span <= -180)
        span += 360;
    g.label = vectAngleReadout(o);
    // A right angle is recognised from the rounded readout, so any angle that rounds to 90
    // degrees, such as 89.6, gets the square mark instead of an arc.
    g.right = g.label == QString::number(90) + QChar(0x00B0);
    // The radius is 35% of the shorter arm, held between 10 and 60. For example, arms of 100 and
    // 40 give 14.
    const double r = std::clamp(std::min(l0, l2) * 0.35, 10.0, 60.0);
    g.arcRect = QRectF(v.x() - r, v.y() - r, 2 * r, 2 * r);
    g.startDeg = qRadiansToDegrees(a0);
    g.spanDeg = span;
    const QPointF u0 = d0 / l0, u2 = d2 / l2;
    if (g.right) {
        const double s = r * 0.6;
        // The mark's corners are 0.6r along each arm and at their sum. With perpendicular unit
        // arms, these points and the vertex form a square.
        g.rightMark = QPolygonF({v + u0 * s, v + (u0 + u2) * s, v + u2 * s});
    }
    // The readout sits on the bisector, just beyond the arc.
    QPointF bis = u0 + u2;
    const double bl = std::hypot(bis.x(), bis.y());
    // When the arms point in opposite directions, u0+u2 is close to zero. The label then goes
    // along the perpendicular of the first arm.
    bis = bl > 1e-6 ? bis / bl : QPointF(-u0.y(), u0.x());
    const QSizeF ts = textSize(g.font, g.label);
    // Half the larger text side is added so that the label box clears the arc.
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
    // The arc and label count toward the bounds only for a complete angle.
    if (g.complete) {
        r = r.united(g.arcRect.adjusted(-m, -m, m, m));
        const double tm = g.font.pixelSize() * 0.3 + 2;
        r = r.united(g.labelRect.adjusted(-tm, -tm, tm, tm));
    }
    return r;
}

void draw(QPainter &p, const VectObject &o, const VectRenderContext &) {
    const AngleGeom g = angleGeom(o);
    // Two points still draw one arm, and fewer than two draw nothing.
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
        // The filled square runs from the vertex through the three mark points.
        square.prepend(g.pts[1]);
        p.setPen(Qt::NoPen);
        p.setBrush(shade);
        drawInBands(p, square.boundingRect(), TranslucentBandRows, [&] { p.drawPolygon(square); });
        p.setPen(hasPen(o) ? QPen(color, arcPen, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin)
                           : QPen(Qt::NoPen));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(g.rightMark);
    } else {
        // QPainter takes arc angles in sixteenths of a degree, so 45 degrees becomes 720.
        const int start = qRound(g.startDeg * 16), span = qRound(g.spanDeg * 16);
        // The arc pen is saved before the fill clears it. The outline then uses the width chosen
        // above, or no pen when the object has none.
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

QRectF bounds(const VectObject &o, const VectRenderContext &) {
    return angleGeomBounds(o, angleGeom(o));
}

// The arms' end points and the vertex (a fourth point, if any, is not drawn).
QVector<QPointF> armPoints(const VectObject &o) {
    QVector<QPointF> pts = absolutePoints(o);
    if (pts.size() > 3)
        pts.resize(3);
    return pts;
}

// The arc and the label are left out of the core: only the arm points plus half a pixel on each
// side count.
QRectF core(const VectObject &o) {
    constexpr double H = 0.5;
    const QVector<QPointF> pts = armPoints(o);
    if (pts.isEmpty())
        return QRectF();
    return QPolygonF(pts).boundingRect().adjusted(-H, -H, H, H);
}

double distance(const VectObject &o, const QPointF &p) {
    // The hit distance is measured to the arms' polyline only, not to the arc or the label.
    return polylineDistance(p, unshift(armPoints(o)), false);
}

} // namespace

const VectKindRenderer AngleRenderer{draw, withAaMargin<bounds>, core, distance};

} // namespace vectdraw

using namespace vectdraw;

// Returns the interior angle from 0 to 180 degrees, rounded, with a degree sign. It returns an
// empty string for fewer than three points or an arm of zero length.
QString vectAngleReadout(const VectObject &o) {
    const QVector<QPointF> pts = absolutePoints(o);
    if (pts.size() < 3)
        return QString();
    const QPointF d0 = pts[0] - pts[1], d2 = pts[2] - pts[1];
    if (std::hypot(d0.x(), d0.y()) <= 0 || std::hypot(d2.x(), d2.y()) <= 0)
        return QString();
    const double cross = d0.x() * d2.y() - d0.y() * d2.x();
    const double dot = QPointF::dotProduct(d0, d2);
    // Using the absolute cross product makes the angle unsigned. For example, d0 (10,0) and d2
    // (-10,0) give cross 0 and dot -100, which is 180 degrees, while (1,0) and (0,1) give 90.
    const double deg = qRadiansToDegrees(std::atan2(std::abs(cross), dot));
    return QString::number(std::lround(deg)) + QChar(0x00B0);
}
