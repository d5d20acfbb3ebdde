// Boxes, filled and outlined, or marking the page like a highlighter (BoxHighlight).
#include "vectrendersupport.h"

#include <QPaintEngine>

namespace vectdraw {

namespace {

// Fills and strokes fillRect(o) with square caps and mitre joins, so the box keeps sharp corners.
void draw(QPainter &p, const VectObject &o, const VectRenderContext &) {
    const QRectF r = fillRect(o);
    fillAndStroke(p, makeBrush(o.brushColor, o.brushStyle),
                  makePen(o, penWidthOf(o), Qt::SquareCap, Qt::MiterJoin), r, [&] { p.drawRect(r); });
}

QRectF bounds(const VectObject &o, const VectRenderContext &) {
    // The margin is a full pen width on each side of centreRect, or none without a pen; for
    // example pen 4 on (10,10,100×50) gives (6,6,108×58).
    const double pm = hasPen(o) ? penWidthOf(o) : 0.0;
    QRectF r = centreRect(o).adjusted(-pm, -pm, pm, pm);
    // A highlight also fills areaRect, so the repaint area has to cover that as well.
    if (o.boxHighlight)
        r = r.united(areaRect(o));
    return r;
}

} // namespace

void drawHighlightBox(QPainter &p, const VectObject &o) {
    p.save();
    // The save/restore pair keeps the antialias and composition changes to the fill alone; the
    // outline after restore draws with the painter's normal state and a 1-pixel pen.
    p.setRenderHint(QPainter::Antialiasing, false);
    QPaintEngine *engine = p.paintEngine();
    // paintEngine may be null, so it is checked before asking for raster operations.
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

// Bounds get the antialias margin from withAaMargin; areaRect is the core and boxDistance the hit
// test.
const VectKindRenderer BoxRenderer{draw, withAaMargin<bounds>, areaRect, boxDistance};

} // namespace vectdraw
