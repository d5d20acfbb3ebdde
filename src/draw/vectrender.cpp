#include "vectrender.h"

#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

QRectF boxOf(const VectObject &o) {
    return QRectF(o.left + 0.5, o.top + 0.5, o.width, o.height).normalized();
}

QPen penOf(const VectObject &o) {
    if (o.penStyle == psClear)
        return Qt::NoPen;
    QPen pen(swToQColor(o.penColor), std::max(1, o.penWidth));
    return pen;
}

double segmentDistance(const QPointF &p, const QPointF &a, const QPointF &b) {
    const QPointF ab = b - a;
    const double len2 = QPointF::dotProduct(ab, ab);
    double t = len2 > 0 ? QPointF::dotProduct(p - a, ab) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const QPointF d = p - (a + t * ab);
    return std::hypot(d.x(), d.y());
}

} // namespace

void drawVectObject(QPainter &p, const VectObject &o, const VectRenderContext &ctx) {
    if (!(o.style & vsVisible))
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, ctx.antiAlias);
    p.setPen(penOf(o));
    p.setBrush(o.brushStyle == bsClear ? QBrush(Qt::NoBrush) : QBrush(swToQColor(o.brushColor)));
    const QRectF r = boxOf(o);
    switch (o.kind) {
    case vkBox:
        p.drawRect(r);
        break;
    case vkEllipse:
        p.drawEllipse(r);
        break;
    default:
        p.drawLine(QPointF(o.left + 0.5, o.top + 0.5),
                   QPointF(o.left + o.width + 0.5, o.top + o.height + 0.5));
        break;
    }
    p.restore();
}

QRect vectObjectPaintBounds(const VectObject &o, const VectRenderContext &) {
    const int m = std::max(1, o.penWidth) + 2;
    return o.normalizedRect().adjusted(-m, -m, m + 1, m + 1);
}

double vectObjectDistance(const VectObject &o, const QPointF &p) {
    const QPointF a(o.left, o.top);
    const QPointF b(o.left + o.width, o.top + o.height);
    if (o.isLineLike())
        return segmentDistance(p, a, b);
    const QRectF r = QRectF(a, b).normalized();
    if (r.contains(p))
        return 0.0;
    const double dx = std::max({r.left() - p.x(), 0.0, p.x() - r.right()});
    const double dy = std::max({r.top() - p.y(), 0.0, p.y() - r.bottom()});
    return std::hypot(dx, dy);
}
