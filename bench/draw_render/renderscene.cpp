/*
 * Builds the object lists that the render benchmark and the demo program draw, and the picture
 * they show. demoScene lays out a fixed page row by row. mixedScene fills a given size with a
 * seeded random mix, with its pictures spread evenly and every tenth object given a soft shadow.
 * Both start each object from the same helper and then override fields per object. Point-based
 * kinds get their points through setBoxPoints after the box is final, because the points are
 * stored relative to it.
 */
#include "renderscene.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>

namespace {

// Every field not set here keeps the VectObject default, so each caller sets only what its object
// differs in; many demo objects overwrite the pen width of 3.
VectObject make(VectKind kind, int left, int top, int width, int height) {
    VectObject o;
    o.kind = kind;
    o.left = left;
    o.top = top;
    o.width = width;
    o.height = height;
    o.penWidth = 3;
    o.fontName = QStringLiteral("DejaVu Sans");
    return o;
}

// Points in pixels from the box's top-left corner, stored as fractions of the box.
void setBoxPoints(VectObject &o, const QVector<QPointF> &pixels) {
    // Replaces any existing points. It must run after width and height are final, because each
    // pixel is divided by them: (120, 60) in a 240 x 120 box becomes (0.5, 0.5).
    o.points.clear();
    // A zero width or height gives 0.0 on that axis instead of a division by zero.
    for (const QPointF &p : pixels)
        o.points.append(QPointF(o.width ? p.x() / o.width : 0.0, o.height ? p.y() / o.height : 0.0));
}

} // namespace

QImage samplePicture(const QSize &size) {
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    // The colour stops at 0.6 and 0.61 make an almost sharp horizon between sky and ground at 60 %
    // of the height.
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(70, 130, 200));
    sky.setColorAt(0.6, QColor(180, 215, 240));
    sky.setColorAt(0.61, QColor(90, 160, 70));
    sky.setColorAt(1, QColor(40, 110, 40));
    // This fill covers every pixel, which is needed because a QImage built from a size holds
    // uninitialised data.
    p.fillRect(img.rect(), sky);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 210, 60));
    // The sun's radius is an eighth of the height but at least 4 pixels; for a 400 x 300 picture
    // it is 37, centred at (300, 75).
    const int r = std::max(4, size.height() / 8);
    p.drawEllipse(QPoint(size.width() * 3 / 4, size.height() / 4), r, r);
    p.setBrush(QColor(120, 90, 60));
    // The triangle's base lies on the horizon at 60 % of the height, between 10 % and 70 % of the
    // width.
    p.drawPolygon(QPolygon({QPoint(size.width() / 10, size.height() * 6 / 10),
                            QPoint(size.width() * 4 / 10, size.height() / 5),
                            QPoint(size.width() * 7 / 10, size.height() * 6 / 10)}));
    return img;
}

QVector<VectObject> demoScene() {
    QVector<VectObject> v;

    // Row 1: lines with every pen style and end cap.
    const quint8 penStyles[] = {psSolid, psDash, psDot, psDashDot, psDashDotDot};
    for (int i = 0; i < 5; ++i) {
        VectObject o = make(vkLine, 40, 40 + i * 28, 260, 0);
        o.penStyle = penStyles[i];
        o.penColor = swRgb(30, 30, 30);
        o.penWidth = 1 + i;
        v.append(o);
    }
    {
        VectObject o = make(vkLine, 340, 170, 230, -120);
        o.penColor = swRgb(200, 30, 30);
        o.brushColor = swRgb(200, 30, 30);
        o.endShape = esArrowOut;
        o.penWidth = 4;
        v.append(o);
        VectObject b = make(vkLine, 600, 50, 220, 0);
        b.penColor = swRgb(20, 90, 200);
        b.brushColor = swRgb(120, 180, 255);
        b.beginShape = esArrowIn;
        b.endShape = esArrowOut;
        v.append(b);
        VectObject c = make(vkLine, 820, 120, -220, 40);
        c.penColor = swRgb(20, 140, 60);
        c.brushColor = swRgb(20, 140, 60);
        c.beginShape = esArrowOut;
        c.endShape = esArrowIn;
        c.penStyle = psDash;
        v.append(c);
    }

    // Row 2: boxes and ellipses with every fill pattern.
    const quint8 fills[] = {bsSolid,     bsClear,     bsHorizontal, bsVertical,
                            bsFDiagonal, bsBDiagonal, bsCross,      bsDiagCross};
    const SwColor fillColors[] = {swRgb(255, 200, 80), 0,
                                  swRgb(40, 120, 220), swRgb(220, 60, 60),
                                  swRgb(40, 160, 80),  swRgb(150, 60, 200),
                                  swRgb(0, 150, 160),  swRgb(230, 120, 0)};
    for (int i = 0; i < 8; ++i) {
        // Even indices give boxes and odd ones ellipses, 110 pixels apart, so the eighth starts at
        // x = 810.
        VectObject o = make(i % 2 ? vkEllipse : vkBox, 40 + i * 110, 210, 95, 80);
        o.brushStyle = fills[i];
        o.brushColor = fillColors[i];
        o.penColor = swRgb(40, 40, 40);
        o.penWidth = 2;
        v.append(o);
    }
    {
        VectObject o = make(vkBox, 940, 40, 150, 110);
        o.brushColor = swRgb(90, 170, 250);
        o.penColor = swRgb(20, 60, 120);
        o.softShadow.enabled = true;
        o.softShadow.radius = 8;
        o.softShadow.offsetX = 8;
        o.softShadow.offsetY = 8;
        v.append(o);
        VectObject t = make(vkEllipse, 1010, 90, 180, 120);
        t.brushColor = swRgb(250, 90, 90);
        t.penColor = swRgb(120, 20, 20);
        t.transparency = 127;
        v.append(t);
    }

    // Row 3: a picture, a highlighted box over it, texts and a memo.
    {
        // The 400 x 300 picture is placed in a 240 x 160 box.
        VectObject pic = make(vkPicture, 40, 330, 240, 160);
        pic.bitmap = samplePicture(QSize(400, 300));
        pic.bitmapBorder = true;
        pic.penWidth = 2;
        pic.penColor = swRgb(60, 60, 60);
        pic.softShadow.enabled = true;
        v.append(pic);
        VectObject hl = make(vkBox, 60, 430, 200, 40);
        hl.boxHighlight = true;
        hl.brushColor = swRgb(255, 255, 0);
        hl.penColor = swRgb(200, 160, 0);
        v.append(hl);

        VectObject t = make(vkText, 320, 330, 270, 60);
        t.text = QStringLiteral("Photosynthesis");
        t.fontHeight = 30;
        t.fontStyles = fsBold;
        t.brushColor = swRgb(230, 245, 255);
        t.penColor = swRgb(20, 60, 140);
        t.penWidth = 2;
        v.append(t);
        VectObject r = make(vkText, 330, 410, 230, 50);
        r.text = QStringLiteral("rotated 15\u00B0");
        r.fontHeight = 26;
        r.fontStyles = fsItalic | fsUnderline;
        r.fontAngle = 150;
        r.brushStyle = bsClear;
        r.penStyle = psClear;
        r.penColor = swRgb(180, 30, 120);
        v.append(r);
        VectObject s = make(vkText, 320, 470, 260, 40);
        s.text = QStringLiteral("crossed out");
        s.fontHeight = 24;
        s.fontStyles = fsStrikeout;
        s.brushStyle = bsClear;
        s.penStyle = psDot;
        s.penWidth = 1;
        v.append(s);

        VectObject m = make(vkMemo, 610, 330, 280, 170);
        m.text = QStringLiteral("Plants turn light, water and carbon dioxide into sugar and oxygen. "
                                "The green pigment chlorophyll catches the light.");
        m.fontHeight = 18;
        m.brushColor = swRgb(255, 250, 200);
        m.penColor = swRgb(120, 100, 20);
        m.penWidth = 1;
        m.softShadow.enabled = true;
        m.softShadow.radius = 6;
        m.softShadow.offsetX = 4;
        m.softShadow.offsetY = 4;
        v.append(m);
    }

    // Row 4: polyline, polygon, angle, ruler, line with label.
    {
        VectObject pl = make(vkPolyline, 40, 540, 240, 120);
        // Pixel points in the 240 x 120 box; setBoxPoints turns the last one, (240, 60), into (1,
        // 0.5).
        setBoxPoints(pl, {{0, 100}, {50, 20}, {110, 90}, {170, 0}, {240, 60}});
        pl.penColor = swRgb(0, 120, 200);
        pl.penWidth = 4;
        v.append(pl);
        VectObject pg = make(vkPolyline, 310, 530, 200, 140);
        setBoxPoints(pg, {{100, 0}, {200, 60}, {160, 140}, {40, 140}, {0, 60}});
        pg.polylineClosed = true;
        pg.brushColor = swRgb(160, 230, 160);
        pg.penColor = swRgb(30, 110, 30);
        pg.softShadow.enabled = true;
        v.append(pg);
        VectObject an = make(vkAngle, 560, 540, 200, 130);
        setBoxPoints(an, {{200, 20}, {0, 130}, {200, 130}});
        an.penColor = swRgb(160, 40, 160);
        an.fontHeight = 22;
        v.append(an);
        VectObject rt = make(vkAngle, 800, 530, 120, 140);
        setBoxPoints(rt, {{0, 0}, {0, 140}, {120, 140}});
        rt.penColor = swRgb(40, 40, 160);
        rt.fontHeight = 18;
        v.append(rt);
        VectObject ru = make(vkRuler, 40, 720, 500, 0);
        ru.penColor = swRgb(0, 0, 255);
        ru.penWidth = 2;
        v.append(ru);
        VectObject ru2 = make(vkRuler, 980, 520, 200, 230);
        ru2.penColor = swRgb(200, 0, 0);
        ru2.penWidth = 2;
        v.append(ru2);
        VectObject ll = make(vkLineLabel, 620, 730, 250, -40);
        ll.text = QStringLiteral("Leaf");
        ll.fontHeight = 22;
        ll.penWidth = 2;
        ll.endShape = esArrowOut;
        ll.brushColor = 0;
        v.append(ll);
        VectObject l2 = make(vkLineLabel, 1240, 300, -280, 100);
        l2.text = QStringLiteral("Sun light");
        l2.fontHeight = 20;
        l2.labelPosition = 1;
        l2.labelBrushColor = swRgb(200, 255, 200);
        l2.beginShape = esArrowOut;
        l2.brushColor = swRgb(255, 200, 0);
        l2.penColor = swRgb(120, 80, 0);
        l2.penWidth = 3;
        v.append(l2);
    }
    return v;
}

QVector<VectObject> mixedScene(int count, const QSize &size, int pictures, const QSize &pictureSize) {
    static const VectKind kinds[] = {vkLine,     vkBox,   vkEllipse, vkText,     vkRuler,
                                     vkPolyline, vkAngle, vkMemo,    vkLineLabel};
    // The constant seed makes every call with the same arguments return the same scene, so runs
    // can be compared.
    QRandomGenerator rng(1234);
    // Generated once, outside the loop, and assigned to every picture object.
    const QImage picture = samplePicture(pictureSize);
    QVector<VectObject> v;
    v.reserve(count);
    for (int i = 0; i < count; ++i) {
        // True when i * pictures / count steps up at i + 1, which happens exactly `pictures` times
        // over the loop as long as pictures is at most count. With 1,000 objects and 20 pictures
        // this is true for i = 49, 99, ..., 999, one every 50.
        const bool isPicture = i * pictures / count != (i + 1) * pictures / count;
        // A picture takes the place of the kind that its index would have had in the cycle of
        // nine.
        const VectKind kind = isPicture ? vkPicture : kinds[i % 9];
        // Widths are 40 to 199 and heights 30 to 149. The left and top are drawn below the size
        // minus the box, so the box stays on the page.
        const int w = 40 + int(rng.bounded(160)), h = 30 + int(rng.bounded(120));
        VectObject o =
            make(kind, int(rng.bounded(size.width() - w)), int(rng.bounded(size.height() - h)), w, h);
        o.penColor = swRgb(int(rng.bounded(200)), int(rng.bounded(200)), int(rng.bounded(200)));
        o.brushColor = swRgb(int(rng.bounded(256)), int(rng.bounded(256)), int(rng.bounded(256)));
        // Cycles through eight brush and five pen style values by index.
        o.brushStyle = quint8(i % 8);
        o.penStyle = quint8(i % 5);
        o.fontHeight = 16 + int(rng.bounded(16));
        // Pictures get half the picture's size and a new position drawn for that size. These two
        // extra draws shift the random values of every later object.
        if (kind == vkPicture) {
            o.bitmap = picture;
            o.width = pictureSize.width() / 2;
            o.height = pictureSize.height() / 2;
            o.left = int(rng.bounded(size.width() - o.width));
            o.top = int(rng.bounded(size.height() - o.height));
            o.bitmapBorder = true;
        }
        if (kind == vkLine || kind == vkLineLabel)
            o.endShape = esArrowOut;
        // The points come from w and h, which still equal the box because only pictures change it.
        // For w = 90 and h = 60 they become (0, 1), (1/3, 0), (2/3, 1) and (1, 0.5).
        if (kind == vkPolyline)
            setBoxPoints(o, {{0, double(h)}, {w / 3.0, 0}, {w * 2 / 3.0, double(h)}, {double(w), h / 2.0}});
        if (kind == vkAngle)
            setBoxPoints(o, {{double(w), 0}, {0, double(h)}, {double(w), double(h)}});
        if (kind == vkText || kind == vkLineLabel)
            o.text = QStringLiteral("Label %1").arg(i);
        if (kind == vkMemo)
            o.text = QStringLiteral("A memo with a few words that wrap inside the box");
        // 100 of 1,000 objects get a shadow. With 20 pictures, every picture index ends in 9, so
        // no picture gets one.
        o.softShadow.enabled = i % 10 == 0;
        v.append(o);
    }
    return v;
}
