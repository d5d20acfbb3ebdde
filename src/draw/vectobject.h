#pragma once

#include "swcolor.h"

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QVector>
#include <QtMath>

// Kind codes of vector objects; the numbers are stored in object streams and
// used by the toolbar and the property bindings. 4 is not used.
enum VectKind : quint8 {
    vkNone = 0,
    vkLine = 1,
    vkBox = 2,
    vkEllipse = 3,
    vkPicture = 5,
    vkText = 6,
    vkRuler = 7,
    vkPolyline = 8, // a polygon when PolylineClosed is set
    vkAngle = 9,
    vkMemo = 10,
    vkLineLabel = 11,
};

// True for the codes of the ten kinds above.
inline bool vectIsKnownKind(int code) {
    return code >= vkLine && code <= vkLineLabel && code != 4;
}

// Object style flags.
enum VectStyleFlag : quint8 {
    vsSelectable = 1,
    vsMovable = 2,
    vsSizeable = 4,
    vsVisible = 8,
};
constexpr quint8 vsAll = vsSelectable | vsMovable | vsSizeable | vsVisible;

// Pen styles, numbered as the property panel and the stored objects number them.
enum VectPenStyle : quint8 {
    psSolid = 0,
    psDash = 1,
    psDot = 2,
    psDashDot = 3,
    psDashDotDot = 4,
    psClear = 5
};

// Fill patterns, numbered as the property panel and the stored objects number them.
enum VectBrushStyle : quint8 {
    bsSolid = 0,
    bsClear = 1,
    bsHorizontal = 2,
    bsVertical = 3,
    bsFDiagonal = 4,
    bsBDiagonal = 5,
    bsCross = 6,
    bsDiagCross = 7,
};

// End caps of line-like objects.
enum VectEndShape : quint8 { esNone = 0, esArrowIn = 1, esArrowOut = 2 };

// Font style bits.
enum VectFontStyle : quint8 { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeout = 8 };

struct VectSoftShadow {
    bool enabled = false;
    double radius = 3.0;
    int offsetX = 5;
    int offsetY = 5;
    bool operator==(const VectSoftShadow &o) const {
        return enabled == o.enabled && radius == o.radius && offsetX == o.offsetX && offsetY == o.offsetY;
    }
};

// One shape of the vector layer: plain data. The layer refers to objects by handle;
// handle -1 is the template every new object copies.
struct VectObject {
    VectKind kind = vkNone;
    // Bounding box in page-image pixels. For lines, rulers, lines with label and
    // polylines the corners stay as drawn (start at left/top, end at left+width/top+height),
    // so width and height may be 0 or negative.
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    SwColor penColor = 0;
    quint8 penStyle = psSolid;
    int penWidth = 1;
    SwColor brushColor = 0xFFFFFF;
    quint8 brushStyle = bsSolid;
    int transparency = 255; // 0..255, 255 opaque

    quint8 beginShape = esNone;
    quint8 endShape = esNone;
    int shapeWidth = 20;
    int shapeHeight = 33;

    quint8 labelPosition = 0; // 0 at the start, 1 at the end
    SwColor labelBrushColor = 0x00FFFF;
    quint8 labelBrushStyle = bsSolid;

    bool boxHighlight = false;
    bool bitmapBorder = false;

    static constexpr int MaxFontNameLength = 31;
    QString fontName =
        QStringLiteral("Arial"); // at most 31 characters are kept (the layer cuts longer names)
    int fontHeight = 30;
    int fontAngle = 0; // tenths of a degree
    quint8 fontStyles = 0;
    bool fontLocked = false;
    QString text;

    QImage bitmap;
    // The picture's encoded bytes (PNG), kept beside the image so that storing the
    // objects after every edit does not encode every picture again. Empty when unknown;
    // must be cleared whenever `bitmap` changes.
    QByteArray bitmapEncoded;
    bool aspectRatio = false;

    bool polylineClosed = false;
    // Points of polylines (and of angles: first arm end, vertex, second arm end) as
    // fractions of the box: a point (fx, fy) lies at (left + fx * width, top + fy * height).
    // So changing left/top moves them and changing width/height scales (or mirrors) them
    // with the box, and nothing else has to be kept in step. Fractions normally lie in
    // 0..1; use pagePoints()/setPagePoints() to work in page pixels.
    QVector<QPointF> points;

    VectSoftShadow softShadow;
    quint8 style = vsAll;

    // The box with its corners put in order (for hit tests and repaint areas).
    QRect normalizedRect() const { return QRect(left, top, width, height).normalized(); }

    // Point i of `points` in page pixels.
    QPointF pagePoint(int i) const {
        const QPointF &f = points.at(i);
        return QPointF(left + f.x() * width, top + f.y() * height);
    }
    QVector<QPointF> pagePoints() const {
        QVector<QPointF> out;
        out.reserve(points.size());
        for (int i = 0; i < points.size(); ++i)
            out.append(pagePoint(i));
        return out;
    }
    // Stores page-pixel points and fits the box around them (whole pixels, so the box
    // may be up to one pixel larger than the points' extent).
    void setPagePoints(const QVector<QPointF> &pts) {
        points.clear();
        if (pts.isEmpty())
            return;
        qreal x0 = pts[0].x(), y0 = pts[0].y(), x1 = x0, y1 = y0;
        for (const QPointF &q : pts) {
            x0 = qMin(x0, q.x());
            y0 = qMin(y0, q.y());
            x1 = qMax(x1, q.x());
            y1 = qMax(y1, q.y());
        }
        left = qFloor(x0);
        top = qFloor(y0);
        width = qCeil(x1) - left;
        height = qCeil(y1) - top;
        points.reserve(pts.size());
        for (const QPointF &q : pts)
            points.append(
                QPointF(width ? (q.x() - left) / width : 0.0, height ? (q.y() - top) / height : 0.0));
    }

    // Makes width and height non-negative without moving anything on the page (the
    // points keep their page positions). For kinds whose corners are not kept as drawn.
    void orderCorners() {
        if (width < 0) {
            left += width;
            width = -width;
            for (QPointF &f : points)
                f.setX(1.0 - f.x());
        }
        if (height < 0) {
            top += height;
            height = -height;
            for (QPointF &f : points)
                f.setY(1.0 - f.y());
        }
    }

    // FontAngle in degrees; stored as whole tenths of a degree.
    double fontAngleDegrees() const { return fontAngle / 10.0; }
    void setFontAngleDegrees(double degrees) { fontAngle = qRound(degrees * 10.0); }
    // Same content: every property a user can see or change (a picture by identity, the
    // cached encoding aside). Tells a real edit from one that changed nothing.
    bool sameAs(const VectObject &o) const {
        return kind == o.kind && left == o.left && top == o.top && width == o.width && height == o.height &&
               penColor == o.penColor && penStyle == o.penStyle && penWidth == o.penWidth &&
               brushColor == o.brushColor && brushStyle == o.brushStyle && transparency == o.transparency &&
               beginShape == o.beginShape && endShape == o.endShape && shapeWidth == o.shapeWidth &&
               shapeHeight == o.shapeHeight && labelPosition == o.labelPosition &&
               labelBrushColor == o.labelBrushColor && labelBrushStyle == o.labelBrushStyle &&
               boxHighlight == o.boxHighlight && bitmapBorder == o.bitmapBorder && fontName == o.fontName &&
               fontHeight == o.fontHeight && fontAngle == o.fontAngle && fontStyles == o.fontStyles &&
               fontLocked == o.fontLocked && text == o.text && bitmap.cacheKey() == o.bitmap.cacheKey() &&
               aspectRatio == o.aspectRatio && polylineClosed == o.polylineClosed && points == o.points &&
               softShadow == o.softShadow && style == o.style;
    }
    bool isLineLike() const {
        return kind == vkLine || kind == vkRuler || kind == vkLineLabel || kind == vkPolyline ||
               kind == vkAngle;
    }
};
