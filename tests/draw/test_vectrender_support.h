#pragma once

#include "vectbuilders.h"
#include "vectobject.h"
#include "vectrender.h"

#include <QImage>
#include <QPainter>

// Small helpers shared by the rendering tests.

// Text in a font every test machine has, so reference pictures match.
inline VectObject makeObject(VectKind kind, int left, int top, int width, int height) {
    VectObject o = testshapes::shape(kind, left, top, width, height);
    o.fontName = QStringLiteral("DejaVu Sans");
    return o;
}

// Sets points given in pixels from the box's top-left corner (stored as fractions of the box).
inline void setBoxPoints(VectObject &o, const QVector<QPointF> &pixels) {
    o.points.clear();
    for (const QPointF &p : pixels)
        o.points.append(QPointF(o.width ? p.x() / o.width : 0.0, o.height ? p.y() / o.height : 0.0));
}

inline VectRenderContext directContext(bool antiAlias = true) {
    VectRenderContext ctx;
    ctx.antiAlias = antiAlias;
    ctx.reusePictures = false;
    return ctx;
}

inline QImage canvas(const QSize &size, const QColor &background = Qt::white) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(background);
    return img;
}

inline QImage render(const VectObject &o, const QSize &size, const QColor &background = Qt::white,
                     const VectRenderContext &ctx = directContext()) {
    QImage img = canvas(size, background);
    QPainter p(&img);
    drawVectObject(p, o, ctx);
    p.end();
    return img;
}

// Largest channel difference between two colours.
inline int colorDistance(QRgb a, QRgb b) {
    return std::max(
        {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// Pixels that differ from `background` by more than `tolerance`.
inline int inkCount(const QImage &img, const QRect &area, QRgb background = 0xFFFFFFFF, int tolerance = 16) {
    int n = 0;
    const QRect r = area & img.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (colorDistance(img.pixel(x, y), background) > tolerance)
                ++n;
    return n;
}

// Bounding box of the pixels that differ from `background`.
inline QRect inkBounds(const QImage &img, QRgb background = 0xFFFFFFFF, int tolerance = 16) {
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (colorDistance(img.pixel(x, y), background) > tolerance)
                r |= QRect(x, y, 1, 1);
    return r;
}
