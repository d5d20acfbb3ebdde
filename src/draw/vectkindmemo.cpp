// Memos: text wrapped at word boundaries inside a box that grows downwards; laid out as
// text boxes are (vectkindtext.cpp), never turned.
#include "vectrendersupport.h"

namespace vectdraw {

namespace {

void draw(QPainter &p, const VectObject &o, const VectRenderContext &) {
    drawTextKind(p, o);
}

QRectF bounds(const VectObject &o, const VectRenderContext &) {
    return textGeomBounds(o, textGeom(o));
}

} // namespace

const VectKindRenderer MemoRenderer{draw, withAaMargin<bounds>, areaRect, boxDistance};

} // namespace vectdraw
