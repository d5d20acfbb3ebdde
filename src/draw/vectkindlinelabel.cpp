// Lines with label: a line (as vectkindline.cpp draws it) with a rounded label at its
// start or end, turned as a whole by FontAngle about that end.
#include "vectrendersupport.h"

namespace vectdraw {

namespace {

// Label box, turn, font and outline width, built the same way for draw, bounds and distance, so
// the three always agree.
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
    // Padding grows with the font: at 30 px, padX is 10.5 and padY is 4.5; small fonts keep at
    // least 4 and 2.
    const double padX = std::max(4.0, px * 0.35), padY = std::max(2.0, px * 0.15);
    const double h = ts.height() + 2 * padY;
    // The width is never less than the height, so short or empty text still gives a label at least
    // as wide as it is tall.
    const double w = std::max(ts.width() + 2 * padX, h);
    // Only labelPosition 1 puts the label at the end; any other value puts it at the start.
    const QPointF c = o.labelPosition == 1 ? lineEnd(o) : lineStart(o);
    g.rect = QRectF(c.x() - w / 2, c.y() - h / 2, w, h);
    g.turn = rotationAbout(c, o.fontAngle);
    g.outline = hasPen(o) ? std::min(penWidthOf(o), 3.0) : 0.0;
    return g;
}

QRectF labelGeomBounds(const LabelGeom &g) {
    // The margin adds the outline and 0.3 of the font's pixel size plus 2 on every side, then
    // takes the box of the rotated rectangle.
    const double m = g.outline + g.font.pixelSize() * 0.3 + 2;
    return g.turn.mapRect(g.rect.adjusted(-m, -m, m, m));
}

void draw(QPainter &p, const VectObject &o, const VectRenderContext &) {
    drawLineKind(p, o);
    const LabelGeom g = labelGeom(o);
    p.save();
    // Combining with the current transform turns the label on top of whatever the painter already
    // maps.
    p.setTransform(g.turn, true);
    const QPen outline =
        g.outline > 0 ? QPen(swToQColor(o.penColor), g.outline, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin)
                      : QPen(Qt::NoPen);
    // The corner radius is at most 6, or a quarter of the height for low labels.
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

QRectF bounds(const VectObject &o, const VectRenderContext &) {
    return lineGeomBounds(o, lineGeom(o)).united(labelGeomBounds(labelGeom(o)));
}

double distance(const VectObject &o, const QPointF &p) {
    const LabelGeom g = labelGeom(o);
    // The point goes back through the inverse turn into the label's upright frame, after the
    // half-pixel shift, so rectDistance can test the plain rectangle.
    const QPointF local = g.turn.inverted().map(p + QPointF(0.5, 0.5));
    return std::min(lineDistance(o, p), rectDistance(local, g.rect));
}

} // namespace

const VectKindRenderer LineLabelRenderer{draw, withAaMargin<bounds>, lineCore, distance};

} // namespace vectdraw
