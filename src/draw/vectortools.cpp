/*
 * Works out the geometry of mouse edits on vector objects in page pixels: the box a drag draws,
 * where grips sit and which one the mouse hits, resizing by a grip, and moving single polyline
 * points. The kind predicates pick the path each function takes. End-grip kinds keep a signed
 * width and height measured from their start point, while other kinds are put in order through
 * vectNormalized, which also mirrors the points so the drawing stays where it was. vectGripPoints
 * sets the grip numbering, clockwise from the top-left corner, and vectGripAt and
 * vectResizedByGrip both rely on it, so an index found by one means the same grip to the other.
 */
#include "vectortools.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Zero counts as positive, so a zero delta that is scaled up to match the other side grows
// rightward or downward.
int sign(int v) {
    return v < 0 ? -1 : 1;
}

// Left, top, right (one past) and bottom (one past) of a box in order.
struct Edges {
    int l, t, r, b;
};

} // namespace

bool vectKeepsCorners(VectKind kind) {
    return kind == vkLine || kind == vkRuler || kind == vkLineLabel || kind == vkPolyline;
}

bool vectHasEndGrips(VectKind kind) {
    return kind == vkLine || kind == vkRuler || kind == vkLineLabel;
}

bool vectHasText(VectKind kind) {
    return kind == vkText || kind == vkMemo || kind == vkLineLabel;
}

bool vectHasPoints(VectKind kind) {
    return kind == vkPolyline || kind == vkAngle;
}

void vectSetDragGeometry(VectObject &o, const QPoint &from, const QPoint &to, bool constrain) {
    int dx = to.x() - from.x();
    int dy = to.y() - from.y();
    if (vectHasEndGrips(o.kind)) {
        if (constrain) {
            const int ax = std::abs(dx), ay = std::abs(dy);
            // Snaps to horizontal when the run is more than twice the rise, to vertical in the
            // opposite case, and otherwise to 45 degrees using the longer side: dx 10, dy 3 gives
            // (10, 0); dx 10, dy -7 gives (10, -10).
            if (ax > 2 * ay) {
                dy = 0;
            } else if (ay > 2 * ax) {
                dx = 0;
            } else {
                const int d = std::max(ax, ay);
                dx = sign(dx) * d;
                dy = sign(dy) * d;
            }
        }
        // End-grip kinds keep the signed delta as width and height, so the start stays at the
        // press point and the second end follows the mouse, even above or left of the start.
        o.left = from.x();
        o.top = from.y();
        o.width = dx;
        o.height = dy;
        return;
    }
    if (o.kind == vkPicture && o.aspectRatio && !o.bitmap.isNull()) {
        const double bw = o.bitmap.width(), bh = o.bitmap.height();
        // The larger relative extent wins, so the picture covers the whole drag: a 200x100 bitmap
        // dragged by (50, -80) gives scale max(0.25, 0.8) = 0.8, so the delta becomes (160, -80).
        const double scale = std::max(std::abs(dx) / bw, std::abs(dy) / bh);
        dx = sign(dx) * int(std::lround(bw * scale));
        dy = sign(dy) * int(std::lround(bh * scale));
    } else if (constrain) {
        const int d = std::max(std::abs(dx), std::abs(dy));
        dx = sign(dx) * d;
        dy = sign(dy) * d;
    }
    // A negative delta moves left or top back to the smaller coordinate so width and height stay
    // positive: from x 100 with dx -30 gives left 70, width 30.
    o.left = std::min(from.x(), from.x() + dx);
    o.top = std::min(from.y(), from.y() + dy);
    o.width = std::abs(dx);
    o.height = std::abs(dy);
}

VectObject vectNormalized(const VectObject &o) {
    VectObject n = o;
    // The points are stored as fractions of the box, so flipping the box's direction maps x to 1 -
    // x and each point keeps its page position: left 100, width -40 becomes left 60, width 40.
    if (n.width < 0) {
        n.left += n.width;
        n.width = -n.width;
        for (QPointF &f : n.points)
            f.setX(1.0 - f.x());
    }
    if (n.height < 0) {
        n.top += n.height;
        n.height = -n.height;
        for (QPointF &f : n.points)
            f.setY(1.0 - f.y());
    }
    return n;
}

QVector<QPoint> vectGripPoints(const VectObject &o) {
    QVector<QPoint> pts;
    if (vectHasEndGrips(o.kind)) {
        // Grip 0 is the start point and grip 1 is the far end; vectResizedByGrip uses these two
        // indices.
        pts << QPoint(o.left, o.top) << QPoint(o.left + o.width, o.top + o.height);
        return pts;
    }
    const QRect r = o.normalizedRect();
    // rr and b are one past the right and bottom pixel, unlike QRect::right() and bottom(), so the
    // grips sit on the outer edge: left 10 with width 20 gives rr 30.
    const int l = r.left(), t = r.top(), rr = r.left() + r.width(), b = r.top() + r.height();
    const int cx = (l + rr) / 2, cy = (t + b) / 2;
    // Index order: 0 top-left, 1 top middle, 2 top-right, 3 right middle, 4 bottom-right, 5 bottom
    // middle, 6 bottom-left, 7 left middle.
    pts << QPoint(l, t) << QPoint(cx, t) << QPoint(rr, t) << QPoint(rr, cy) << QPoint(rr, b) << QPoint(cx, b)
        << QPoint(l, b) << QPoint(l, cy);
    return pts;
}

int vectGripAt(const VectObject &o, const QPoint &p, int halfSize) {
    const QVector<QPoint> grips = vectGripPoints(o);
    // Scans backwards so that, where a small box makes grips overlap, the grip listed last wins.
    for (int i = grips.size() - 1; i >= 0; --i) {
        if (std::abs(grips[i].x() - p.x()) <= halfSize && std::abs(grips[i].y() - p.y()) <= halfSize)
            return i;
    }
    return -1;
}

VectObject vectResizedByGrip(const VectObject &orig, int grip, const QPoint &delta) {
    if (vectHasEndGrips(orig.kind)) {
        VectObject o = orig;
        // Moving the start shifts left and top and takes the same delta off width and height, so
        // the far end stays put; any other grip index leaves the line unchanged.
        if (grip == 0) {
            o.left += delta.x();
            o.top += delta.y();
            o.width -= delta.x();
            o.height -= delta.y();
        } else if (grip == 1) {
            o.width += delta.x();
            o.height += delta.y();
        }
        return o;
    }
    if (grip < 0 || grip > 7)
        return orig;
    // Starts from the normalized box so the edges are in order before they move; w0 and h0 keep
    // the original proportions.
    VectObject n = vectNormalized(orig);
    const int w0 = n.width, h0 = n.height;
    Edges e{n.left, n.top, n.left + n.width, n.top + n.height};
    const bool movesLeft = grip == 0 || grip == 6 || grip == 7;
    const bool movesRight = grip == 2 || grip == 3 || grip == 4;
    const bool movesTop = grip == 0 || grip == 1 || grip == 2;
    const bool movesBottom = grip == 4 || grip == 5 || grip == 6;
    if (movesLeft)
        e.l += delta.x();
    if (movesRight)
        e.r += delta.x();
    if (movesTop)
        e.t += delta.y();
    if (movesBottom)
        e.b += delta.y();

    // Proportions are kept only when both original sides are positive, which also keeps the
    // divisions below away from zero.
    if (orig.aspectRatio && w0 > 0 && h0 > 0) {
        const bool corner = grip % 2 == 0;
        if (corner) {
            const int w = e.r - e.l, h = e.b - e.t;
            // At a corner the larger relative change wins and the opposite corner stays fixed:
            // with w0 100, h0 50, dragging grip 4 to w 120, h 80 gives scale 1.6, so the box
            // becomes 160 by 80. The signs survive, so dragging past the opposite edge flips the
            // box.
            const double scale = std::max(std::abs(w) / double(w0), std::abs(h) / double(h0));
            const int nw = sign(w) * int(std::lround(w0 * scale));
            const int nh = sign(h) * int(std::lround(h0 * scale));
            if (movesLeft)
                e.l = e.r - nw;
            else
                e.r = e.l + nw;
            if (movesTop)
                e.t = e.b - nh;
            else
                e.b = e.t + nh;
        } else if (movesTop || movesBottom) {
            // An edge grip on the top or bottom sets the height, and the width follows it about
            // the old horizontal middle: with w0 100 and h0 50, a new height of 60 gives width
            // 120, centred on n.left + 50.
            const int nw = int(std::lround(std::abs(e.b - e.t) * double(w0) / h0));
            const int cx = n.left + w0 / 2;
            e.l = cx - nw / 2;
            e.r = e.l + nw;
        } else {
            const int nh = int(std::lround(std::abs(e.r - e.l) * double(h0) / w0));
            const int cy = n.top + h0 / 2;
            e.t = cy - nh / 2;
            e.b = e.t + nh;
        }
    }
    n.left = e.l;
    n.top = e.t;
    n.width = e.r - e.l;
    n.height = e.b - e.t;
    // A drag past the opposite edge leaves a negative width or height here; only kinds that keep
    // their corners stay that way.
    return vectKeepsCorners(n.kind) ? n : vectNormalized(n);
}

int vectPointAt(const VectObject &o, const QPoint &p, int halfSize) {
    if (!vectHasPoints(o.kind))
        return -1;
    // Scans backwards so the last of several overlapping points wins.
    for (int i = o.points.size() - 1; i >= 0; --i) {
        const QPointF q = o.pagePoint(i);
        if (std::abs(q.x() - p.x()) <= halfSize && std::abs(q.y() - p.y()) <= halfSize)
            return i;
    }
    return -1;
}

VectObject vectWithPointMoved(const VectObject &orig, int index, const QPointF &to) {
    VectObject o = orig;
    // Works on page positions and gives them back through setPagePoints, so the box is fitted to
    // them again; an index out of range returns an unchanged copy.
    QVector<QPointF> pts = orig.pagePoints();
    if (index < 0 || index >= pts.size())
        return o;
    pts[index] = to;
    o.setPagePoints(pts);
    return o;
}
