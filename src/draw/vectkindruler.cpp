// Rulers: a line with millimetre ticks and its length as a readout that never reads
// upside down.
#include "vectrendersupport.h"

#include "vectreadout.h"
#include <QtMath>
#include <vector>

namespace vectdraw {

namespace {

// Falls back to 96/25.4 (about 3.78 px/mm) for zero, negative, tiny (0.01 or less), NaN or
// infinite scales; NaN fails the comparison.
double usablePixelsPerMm(double v) {
    return v > 0.01 && std::isfinite(v) ? v : 96.0 / 25.4;
}

// Ruler line, ticks and readout placement, computed once and shared by draw and bounds.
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
    // Ticks use half the line's pen, clamped to 1..2 px.
    g.tickPen = std::clamp(pw * 0.5, 1.0, 2.0);

    // Ticks hang on the lower side of the line (the right side for a vertical one);
    // the readout sits on the other side.
    QPointF u = len > 0 ? d / len : QPointF(1, 0);
    QPointF n(-u.y(), u.x());
    // The normal is flipped to point down, or to the right when it is horizontal; for a line drawn
    // right to left, u = (-1,0) gives (0,-1), which is flipped to (0,1).
    if (n.y() < 0 || (n.y() == 0 && n.x() < 0))
        n = -n;
    const double minorLen = 6, midLen = 10, majorLen = 15;
    // Ticks start at the stroke's edge, half a pen from the line.
    const double off = pw / 2.0;
    if (len > 0) {
        double step = 1;
        // Takes the first step whose ticks are at least 4 px apart and number at most 4000, or
        // 1000 if none fits; at 3.78 px/mm a 1 mm step gives 3.78 px, so 2 mm is chosen.
        for (double s : {1.0, 2.0, 5.0, 10.0, 50.0, 100.0, 500.0, 1000.0}) {
            step = s;
            if (s * ppmm >= 4.0 && mm / s <= 4000)
                break;
        }
        // The epsilon keeps a whole multiple from being lost to rounding, so 9.9999999999 counts
        // as 10 ticks.
        const long count = long(std::floor(mm / step + 1e-9));
        g.ticks.reserve(size_t(count) + 2);
        for (long i = 0; i <= count; ++i) {
            const double at = i * step;
            const long whole = std::lround(at);
            // Tick length goes by millimetre value: multiples of 10 are major, of 5 middle, the
            // rest minor; with a 2 mm step, 0, 10 and 20 are major.
            const double l = whole % 10 == 0 ? majorLen : whole % 5 == 0 ? midLen : minorLen;
            const QPointF p = g.a + u * (at * ppmm) + n * off;
            g.ticks.emplace_back(p, p + n * l);
        }
        // The end of the line always gets a major tick, whatever the step.
        const QPointF e = g.b + n * off;
        g.ticks.emplace_back(e, e + n * majorLen);
    }
    g.reach = off + majorLen + g.tickPen;

    // The readout follows the line but never reads upside down.
    double deg = qRadiansToDegrees(std::atan2(d.y(), d.x()));
    // The angle is folded into (-90, 90]: a line pointing left (180°) reads at 0°, and -135°
    // becomes 45°.
    if (deg > 90)
        deg -= 180;
    else if (deg <= -90)
        deg += 180;
    const QSizeF ts = textSize(rulerFont(), g.label);
    const double w = ts.width() + 12, h = ts.height() + 4;
    g.labelRect = QRectF(-w / 2, -h / 2, w, h);
    // The readout sits opposite the ticks, 4 px beyond the stroke's edge, measured to the label's
    // centre.
    const QPointF mid = (g.a + g.b) / 2 - n * (off + 4 + h / 2);
    g.labelTurn.translate(mid.x(), mid.y());
    g.labelTurn.rotate(deg);
    // reach grows to take in the label's far edge plus 2 px.
    g.reach = std::max(g.reach, off + 4 + h + 2);
    return g;
}

QRectF rulerGeomBounds(const RulerGeom &g) {
    QRectF r = QRectF(g.a, g.b).normalized();
    // AaMargin is added here as well as by withAaMargin in the table entry.
    const double m = g.reach + AaMargin;
    r.adjust(-m, -m, m, m);
    return r.united(g.labelTurn.mapRect(g.labelRect.adjusted(-2, -2, 2, 2)));
}

void draw(QPainter &p, const VectObject &o, const VectRenderContext &ctx) {
    const RulerGeom g = rulerGeom(o, ctx);
    const QColor color = swToQColor(o.penColor);
    // Without a pen, neither the line nor the ticks are drawn, but the readout still is.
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
    // The translucent white fill goes through drawInBands; the outline and the text are then drawn
    // over it in one pass.
    drawInBands(p, g.labelRect, TranslucentBandRows, [&] { p.drawRoundedRect(g.labelRect, radius, radius); });
    p.setPen(QPen(color, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(g.labelRect, radius, radius);
    p.setFont(rulerFont());
    p.drawText(g.labelRect, Qt::AlignCenter, g.label);
    p.restore();
}

QRectF bounds(const VectObject &o, const VectRenderContext &ctx) {
    return rulerGeomBounds(rulerGeom(o, ctx));
}

} // namespace

const VectKindRenderer RulerRenderer{draw, withAaMargin<bounds>, lineCore, lineDistance};

} // namespace vectdraw

using namespace vectdraw;

QString vectRulerReadout(const VectObject &o, double pixelsPerMm) {
    const QPointF d = lineEnd(o) - lineStart(o);
    // Pixel length divided by px/mm and rounded to whole millimetres: 100 px at 96/25.4 px/mm
    // gives 26.46, shown as "26 mm".
    return QStringLiteral("%1 mm").arg(qRound64(std::hypot(d.x(), d.y()) / usablePixelsPerMm(pixelsPerMm)));
}
