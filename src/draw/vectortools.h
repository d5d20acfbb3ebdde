#pragma once

#include "vectobject.h"

#include <QPoint>
#include <QVector>

// Geometry of mouse edits on vector objects, in page pixels: the box of an object drawn
// by a drag, grips, resizing by a grip, moving polyline points and putting corners in
// order. Plain functions over VectObject, so the view's tools stay small.

// Lines, rulers, lines with label and polylines keep their corners as drawn.
bool vectKeepsCorners(VectKind kind);
// Lines, rulers and lines with label are edited by their two end points.
bool vectHasEndGrips(VectKind kind);
// Text boxes, memos and lines with label carry a text the user edits in place.
bool vectHasText(VectKind kind);
// Polylines and angles are made of points.
bool vectHasPoints(VectKind kind);

// Sets the box of `o` for a drag from `from` to `to`. Line kinds start at `from`; other
// kinds are put in order. `constrain` (Shift) makes squares and circles and turns lines to
// steps of 45 degrees. A picture with AspectRatio keeps its picture's proportions.
void vectSetDragGeometry(VectObject &o, const QPoint &from, const QPoint &to, bool constrain);

// The same box with positive width and height; the points of polylines and angles are
// mirrored with it, so the object looks the same.
VectObject vectNormalized(const VectObject &o);

// Grip positions: the two end points for line kinds, else the corners and edge middles of
// the box, clockwise from the top-left corner.
QVector<QPoint> vectGripPoints(const VectObject &o);
// Index of the grip within `halfSize` of `p` (the last one wins where grips overlap), or -1.
int vectGripAt(const VectObject &o, const QPoint &p, int halfSize);
// `orig` resized by dragging its grip `grip` by `delta`. Corner grips of an object with
// AspectRatio keep its proportions, edge grips then scale the other side about its middle.
// Kinds that do not keep their corners come out in order.
VectObject vectResizedByGrip(const VectObject &orig, int grip, const QPoint &delta);

// Index of the point of a polyline or angle within `halfSize` of `p`, or -1.
int vectPointAt(const VectObject &o, const QPoint &p, int halfSize);
// `orig` with its point `index` moved to `to`; the box is fitted to the points again.
VectObject vectWithPointMoved(const VectObject &orig, int index, const QPointF &to);
