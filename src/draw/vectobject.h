#pragma once

#include "swcolor.h"

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVector>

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

// Object style flags.
enum VectStyleFlag : quint8 {
    vsSelectable = 1,
    vsMovable = 2,
    vsSizeable = 4,
    vsVisible = 8,
};
constexpr quint8 vsAll = vsSelectable | vsMovable | vsSizeable | vsVisible;

// Pen styles, numbered as the property panel and the stored objects number them.
enum VectPenStyle : quint8 { psSolid = 0, psDash = 1, psDot = 2, psDashDot = 3, psDashDotDot = 4, psClear = 5 };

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

    QString fontName = QStringLiteral("Arial"); // at most 31 characters are kept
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
    // Polyline points relative to (left, top); they scale with width and height.
    QVector<QPointF> points;

    VectSoftShadow softShadow;
    quint8 style = vsAll;

    // The box with its corners put in order (for hit tests and repaint areas).
    QRect normalizedRect() const { return QRect(left, top, width, height).normalized(); }
    bool isLineLike() const {
        return kind == vkLine || kind == vkRuler || kind == vkLineLabel || kind == vkPolyline || kind == vkAngle;
    }
};
