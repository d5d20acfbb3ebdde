#pragma once

// Vector objects for tests: an object of a kind in a given box, the boxes and lines most
// tests draw, and adding one to a layer as the mouse would (one undo step). Header-only,
// for the tests that link the drawing model.

#include "vectobject.h"
#include "vectorlayer.h"

#include <QRect>

namespace testshapes {

// An object of `kind` in the box (left, top, width, height), every other property at the
// object's own default.
inline VectObject shape(VectKind kind, int left, int top, int width, int height) {
    VectObject o;
    o.kind = kind;
    o.left = left;
    o.top = top;
    o.width = width;
    o.height = height;
    return o;
}

// A filled box without outline, so that its pixels are the fill alone.
inline VectObject box(int left, int top, int width, int height, SwColor fill = 0x0000FF) {
    VectObject o = shape(vkBox, left, top, width, height);
    o.brushColor = fill;
    o.penStyle = psClear;
    return o;
}

// A line from (x0, y0) to (x1, y1).
inline VectObject line(int x0, int y0, int x1, int y1) {
    return shape(vkLine, x0, y0, x1 - x0, y1 - y0);
}

// Adds an object of `kind` made from the layer's new-object defaults, as a finished mouse
// drag makes one: one undo step. Returns its handle.
inline int addShape(VectorLayer *layer, VectKind kind, int left, int top, int width, int height,
                    quint8 style = vsAll) {
    VectorLayer::Step step(layer);
    VectObject o = layer->object(VectorLayer::DefaultsHandle);
    o.kind = kind;
    o.left = left;
    o.top = top;
    o.width = width;
    o.height = height;
    o.style = style;
    return layer->addObject(o);
}

inline int addShape(VectorLayer *layer, VectKind kind, const QRect &r, quint8 style = vsAll) {
    return addShape(layer, kind, r.left(), r.top(), r.width(), r.height(), style);
}

} // namespace testshapes
