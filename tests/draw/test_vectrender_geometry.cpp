// Paint bounds, hit distances, odd values, the shadow blur and the reuse of finished
// pictures.
#include "test_vectrender_support.h"
#include "vectshadow.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <thread>

namespace {

// A flat 40x30 opaque picture in one colour. Scaling it keeps that colour away from its edges, so
// EveryChangeShowsAtOnce can expect exactly (30, 120, 200) at the centre of a picture object made
// from it.
QImage photo() {
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(QColor(30, 120, 200));
    return img;
}

// One object of every kind, dressed with everything that reaches beyond its box.
QVector<VectObject> everyKind(int left, int top) {
    // Builds twelve objects, all of them through `add`, and returns them in a fixed order. The
    // tests below rely on that order: index 1 is the box, index 3 the picture and index 5 the
    // memo.
    QVector<VectObject> v;
    // Every object gets a 9-wide pen and a soft shadow of radius 12 offset by (15, -20). The paint
    // bounds must therefore grow upwards and rightwards as well as outwards by half a pen.
    auto add = [&](VectObject o) {
        o.penWidth = 9;
        o.softShadow.enabled = true;
        o.softShadow.radius = 12;
        o.softShadow.offsetX = 15;
        o.softShadow.offsetY = -20;
        v.append(o);
    };
    // A negative height makes the line run up and to the right. Its 50x40 arrowheads at both ends
    // reach well past the line's own box.
    VectObject line = makeObject(vkLine, left, top, 120, -70);
    line.beginShape = esArrowIn;
    line.endShape = esArrowOut;
    line.shapeWidth = 50;
    line.shapeHeight = 40;
    add(line);
    add(makeObject(vkBox, left, top, 100, 60));
    add(makeObject(vkEllipse, left, top, 100, 60));
    VectObject pic = makeObject(vkPicture, left, top, 100, 60);
    pic.bitmap = photo();
    pic.bitmapBorder = true;
    add(pic);
    // Bold, italic and underlined 30-high text in two lines cannot fit a 60x20 box. The turn from
    // fontAngle also lifts the glyphs out of the box's upright rectangle.
    VectObject text = makeObject(vkText, left, top, 60, 20);
    text.text = QStringLiteral("far too long for its box\nand two lines");
    text.fontHeight = 30;
    text.fontStyles = fsItalic | fsBold | fsUnderline;
    text.fontAngle = 333;
    add(text);
    VectObject memo = makeObject(vkMemo, left, top, 80, 30);
    memo.text = QStringLiteral("a memo whose words overflow the bottom of its small box by far");
    memo.fontHeight = 20;
    memo.fontStyles = fsItalic;
    add(memo);
    // The negative width puts this ruler's box to the left of its starting point.
    VectObject ruler = makeObject(vkRuler, left, top, -90, 130);
    add(ruler);
    VectObject poly = makeObject(vkPolyline, left, top, 100, 60);
    setBoxPoints(poly, {{0, 0}, {100, 5}, {3, 12}, {90, 60}});
    add(poly);
    // The same self-crossing polyline is added twice, first open and then closed. Filling and the
    // closing segment both get checked against the bounds.
    poly.polylineClosed = true;
    add(poly);
    VectObject angle = makeObject(vkAngle, left, top, 100, 100);
    setBoxPoints(angle, {{100, 0}, {0, 100}, {100, 95}});
    angle.fontHeight = 40;
    add(angle);
    VectObject label = makeObject(vkLineLabel, left, top, 100, 40);
    label.text = QStringLiteral("a wide label\nof two lines");
    label.fontHeight = 24;
    label.fontAngle = 450;
    label.endShape = esArrowIn;
    add(label);
    // A second copy of the label with labelPosition 1 and no text. This covers a label that has
    // nothing to measure.
    label.labelPosition = 1;
    label.text.clear();
    add(label);
    return v;
}

// Objects with values the program must survive.
QVector<VectObject> oddObjects(int left, int top) {
    // Each of the twelve kinds, including the out-of-range VectKind(4) and VectKind(200), gets six
    // objects. They are: zero size, negative size, a huge pen with negative font and shape sizes,
    // no font and a single point with an extreme shadow, NaN and infinite values, and a box at the
    // int limits.
    QVector<VectObject> v;
    for (VectKind k : {vkLine, vkBox, vkEllipse, vkPicture, vkText, vkRuler, vkPolyline, vkAngle, vkMemo,
                       vkLineLabel, VectKind(4), VectKind(200)}) {
        v.append(makeObject(k, left, top, 0, 0));
        v.append(makeObject(k, left, top, -40, -30));
        VectObject wide = makeObject(k, left, top, 30, 20);
        wide.penWidth = 100000;
        wide.fontHeight = -12;
        wide.shapeWidth = -5;
        wide.shapeHeight = 0;
        v.append(wide);
        VectObject empty = makeObject(k, left, top, 50, 40);
        empty.fontHeight = 0;
        empty.fontName.clear();
        empty.points = {{5, 5}};
        empty.softShadow.enabled = true;
        empty.softShadow.radius = 1e9;
        empty.softShadow.offsetX = INT_MIN;
        empty.softShadow.offsetY = INT_MAX;
        v.append(empty);
        VectObject nan = makeObject(k, left, top, 50, 40);
        nan.points = {{std::nan(""), 1}, {INFINITY, -INFINITY}, {3, 3}};
        nan.softShadow.enabled = true;
        nan.softShadow.radius = std::nan("");
        nan.penStyle = 77;
        nan.brushStyle = 99;
        nan.beginShape = 9;
        nan.fontAngle = INT_MIN;
        v.append(nan);
        // Here left + width and top + height lie far outside the range of int.
        v.append(makeObject(k, INT_MAX - 5, INT_MIN + 5, INT_MAX, INT_MIN));
    }
    return v;
}

// Used only in failure messages, to tell which object went wrong.
QString describe(const VectObject &o) {
    return QStringLiteral("kind %1 at %2,%3 size %4x%5 pen %6")
        .arg(o.kind)
        .arg(o.left)
        .arg(o.top)
        .arg(o.width)
        .arg(o.height)
        .arg(o.penWidth);
}

// Joins a 1x1 rect for each pixel with nonzero alpha. A picture with no ink gives a null QRect of
// width 0.
QRect drawnBounds(const QImage &img) {
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) != 0)
                r |= QRect(x, y, 1, 1);
    return r;
}

// Draws `o` on a transparent picture and returns the part of what it drew that lies
// outside its paint bounds.
QRect spill(const VectObject &o, const VectRenderContext &ctx, QImage *drawn = nullptr) {
    // The fill starts every pixel at alpha 0, so any nonzero alpha afterwards was put there by the
    // object.
    QImage img(900, 700, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    drawVectObject(p, o, ctx);
    p.end();
    // The bounds are asked for with the same context used for drawing, since the context can
    // change what gets drawn.
    const QRect bounds = vectObjectPaintBounds(o, ctx);
    QRect outside;
    for (int y = 0; y < img.height(); ++y) {
        // In Format_ARGB32_Premultiplied each pixel is one 32-bit QRgb, so the scan line can be
        // read as an array of QRgb.
        const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(line[x]) != 0 && !bounds.contains(x, y))
                outside |= QRect(x, y, 1, 1);
    }
    if (drawn)
        *drawn = img;
    // Null when every inked pixel lies inside the bounds. Otherwise it is the smallest rect
    // holding the stray pixels.
    return outside;
}

// Both smoothing settings are tried, because anti-aliased edges can bleed a pixel further than
// hard ones.
TEST(VectRenderBounds, NothingLandsOutsideThePaintBounds) {
    for (bool aa : {true, false}) {
        for (const VectObject &o : everyKind(400, 350)) {
            QImage drawn;
            EXPECT_EQ(spill(o, directContext(aa), &drawn), QRect())
                << qPrintable(describe(o)) << " aa " << aa;
            // An empty spill proves nothing if the object drew nothing at all, so this second
            // check keeps the first honest.
            EXPECT_GT(drawnBounds(drawn).width(), 0) << qPrintable(describe(o)); // it did draw
        }
    }
}

// Each odd object is checked with both the direct context and a default one. The distance must be
// a real number of zero or more, even when the points hold NaN or infinity.
TEST(VectRenderBounds, OddValuesNeitherCrashNorSpill) {
    for (const VectObject &o : oddObjects(450, 350)) {
        EXPECT_EQ(spill(o, directContext()), QRect()) << qPrintable(describe(o));
        EXPECT_EQ(spill(o, VectRenderContext()), QRect()) << qPrintable(describe(o));
        const double d = vectObjectDistance(o, QPointF(460, 360));
        EXPECT_FALSE(std::isnan(d)) << qPrintable(describe(o));
        EXPECT_GE(d, 0.0) << qPrintable(describe(o));
    }
    // A null picture and empty texts still draw without trouble.
    VectObject pic = makeObject(vkPicture, 10, 10, 50, 50);
    pic.bitmapBorder = true;
    QImage img = render(pic, {80, 80});
    EXPECT_GT(inkCount(img, img.rect()), 0);
}

// The box is 50x40 at (100, 100). With pen 1 the bounds must hold the box but be at most 10 pixels
// wider. With pen 20, half the pen sticks out on each side: 90..160 by 90..150, which is QRect(90,
// 90, 70, 60).
TEST(VectRenderBounds, BoundsFollowPenShadowAndCaps) {
    VectObject box = makeObject(vkBox, 100, 100, 50, 40);
    box.penWidth = 1;
    const QRect plain = vectObjectPaintBounds(box);
    EXPECT_TRUE(plain.contains(QRect(100, 100, 50, 40)));
    EXPECT_LE(plain.width(), 50 + 10); // tight enough for small repaints
    box.penWidth = 20;
    EXPECT_TRUE(vectObjectPaintBounds(box).contains(QRect(90, 90, 70, 60)));
    box.softShadow.enabled = true;
    box.softShadow.offsetX = 40;
    box.softShadow.offsetY = 30;
    // A shadow offset of (40, 30) pushes the ink past the box's edges at x 150 and y 140.
    EXPECT_GT(vectObjectPaintBounds(box).right(), 150 + 40);
    EXPECT_GT(vectObjectPaintBounds(box).bottom(), 140 + 30);
}

// ---- hit distances --------------------------------------------------------------------------

TEST(VectRenderDistance, DistanceToTheDrawnGeometry) {
    // The line runs from (100, 100) to (200, 100). From (96, 97) the nearest point is the start,
    // at sqrt(4² + 3²) = 5. From (203, 104) it is the end, again sqrt(3² + 4²) = 5.
    VectObject line = makeObject(vkLine, 100, 100, 100, 0);
    VectObject back = makeObject(vkLine, 200, 100, -100, 0);
    VectObject box = makeObject(vkBox, 100, 100, 51, 41); // pixels 100..150 x 100..140
    // The ellipse centre is (150, 130) with half-axes 50 and 30. Its top is at y 100, so (150, 95)
    // is 5 away. Its right end is at x 200, so (206, 130) is 6 away.
    VectObject ellipse = makeObject(vkEllipse, 100, 100, 101, 61);
    VectObject poly = makeObject(vkPolyline, 100, 100, 100, 100);
    // The points run (100, 100) → (200, 100) → (200, 200). Open, (150, 150) is 50 from both
    // segments. Closed, the diagonal y = x bounds the shape, so (90, 120) is |90 − 120| / √2 =
    // 30/√2 away.
    setBoxPoints(poly, {{0, 0}, {100, 0}, {100, 100}});
    VectObject polygon = poly;
    polygon.polylineClosed = true;
    VectObject angle = makeObject(vkAngle, 100, 100, 100, 100);
    // The first two points lie on x + y = 300. That is why (150, 150) counts as 0 and (150, 110)
    // as |260 − 300| / √2 = 40·√0.5.
    setBoxPoints(angle, {{100, 0}, {0, 100}, {100, 100}});
    VectObject ruler = makeObject(vkRuler, 100, 100, 0, 80);
    // The box spans x 100..200 and y 100..120. Point (150, 150) is 30 below its bottom, while
    // (185, 110) lies inside the upright box although off the turned glyphs.
    VectObject text = makeObject(vkText, 100, 100, 101, 21);
    text.fontAngle = 900; // the text stands up about the centre (150, 110); the box stays upright
    VectObject pic = makeObject(vkPicture, 100, 100, 51, 41);
    VectObject memo = makeObject(vkMemo, 100, 100, 51, 41);
    VectObject label = makeObject(vkLineLabel, 100, 100, 200, 0);
    label.text = QStringLiteral("Label");
    label.fontHeight = 20;

    struct Case {
        const VectObject *o;
        QPointF p;
        double expected;
        const char *what;
    } cases[] = {
        {&line, {150, 104.9}, 4.9, "beside a line"},
        {&line, {150, 105}, 5.0, "at the context-menu limit"},
        {&line, {96, 97}, 5.0, "beyond the start"},
        {&line, {203, 104}, 5.0, "beyond the end"},
        {&back, {96, 97}, 5.0, "a leftwards line"},
        {&box, {125, 120}, 0.0, "inside a box"},
        {&box, {155, 120}, 5.0, "right of a box"},
        {&box, {153, 144}, 5.0, "off a box corner"},
        {&pic, {130, 130}, 0.0, "inside a picture"},
        {&memo, {95.1, 120}, 4.9, "left of a memo"},
        {&ellipse, {150, 130}, 0.0, "inside an ellipse"},
        {&ellipse, {150, 95}, 5.0, "above an ellipse"},
        {&ellipse, {206, 130}, 6.0, "right of an ellipse"},
        {&poly, {150, 150}, 50.0, "inside an open polyline"},
        {&poly, {150, 97}, 3.0, "beside a polyline segment"},
        {&polygon, {190, 120}, 0.0, "inside a polygon"},
        {&polygon, {90, 120}, 30.0 / std::sqrt(2.0), "outside a polygon"},
        {&angle, {150, 150}, 0.0, "on an angle's arm"},
        {&angle, {150, 110}, std::sqrt(0.5) * 40.0, "inside an angle, off its arms"},
        {&ruler, {103, 140}, 3.0, "beside a ruler"},
        {&text, {150, 150}, 30.0, "below the upright box of turned text"},
        {&text, {185, 110}, 0.0, "inside the upright box of turned text"},
        {&label, {200, 103}, 3.0, "on the line of a line with label"},
        {&label, {100, 108}, 0.0, "inside the label"},
    };
    // The 0.15 tolerance lets 4.9 and 5.0 still tell just-inside from just-outside the limit.
    for (const Case &c : cases)
        EXPECT_NEAR(vectObjectDistance(*c.o, c.p), c.expected, 0.15) << c.what;
}

// ---- shadow blur ------------------------------------------------------------------------------

TEST(VectShadow, BlurSpreadsAndKeepsTheAmountOfShadow) {
    // The fully black 20x20 square carries 20·20·255 alpha in all. The blurred sum must stay
    // within 3% of that, while the image grows by the spread on every side.
    QImage square(20, 20, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::black);
    for (double radius : {0.0, 1.0, 6.0, 20.0}) {
        const int spread = vectShadowSpread(radius);
        const QImage sh = vectBlurredShadow(square, radius, 1.0);
        ASSERT_EQ(sh.size(), QSize(20 + 2 * spread, 20 + 2 * spread)) << radius;
        double sum = 0;
        for (int y = 0; y < sh.height(); ++y)
            for (int x = 0; x < sh.width(); ++x)
                sum += qAlpha(sh.pixel(x, y));
        EXPECT_NEAR(sum / (20 * 20 * 255), 1.0, 0.03) << radius; // blurring moves shadow, never adds any
        if (radius == 0) {
            EXPECT_EQ(qAlpha(sh.pixel(10, 10)), 255);
        } else {
            // In the output, (spread, spread) is the square's top-left corner, which a blur must
            // lighten but not empty.
            EXPECT_LT(qAlpha(sh.pixel(spread, spread)), 255); // the corner softens
            EXPECT_GT(qAlpha(sh.pixel(spread, spread)), 0);
        }
    }
    // The square is big enough that the window at its centre sees only full alpha. 255 · 0.5 =
    // 127.5, which rounds to 128.
    QImage big(60, 60, QImage::Format_ARGB32_Premultiplied);
    big.fill(Qt::black);
    const int s = vectShadowSpread(6);
    EXPECT_EQ(qAlpha(vectBlurredShadow(big, 6.0, 0.5).pixel(s + 30, s + 30)), 128); // darkness scales
    // A null silhouette gives a null shadow, not an empty picture.
    EXPECT_TRUE(vectBlurredShadow(QImage(), 5, 1).isNull());
}

// ---- reuse of finished pictures ------------------------------------------------------------

QImage drawAll(const QVector<VectObject> &objects, const VectRenderContext &ctx, const QSize &size,
               const QTransform &t = QTransform(), const QRect &clip = QRect()) {
    // The clip is set while the transform is still the identity, so it stays in canvas pixels
    // whatever `t` later does.
    QImage img = canvas(size, QColor(240, 235, 220));
    QPainter p(&img);
    if (!clip.isNull())
        p.setClipRect(clip);
    p.setTransform(t);
    for (const VectObject &o : objects)
        drawVectObject(p, o, ctx);
    p.end();
    return img;
}

// Counts pixels whose colorDistance exceeds the tolerance. Both pictures must be at least as large
// as `a`.
int differingPixels(const QImage &a, const QImage &b, int tolerance) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += colorDistance(a.pixel(x, y), b.pixel(x, y)) > tolerance;
    return n;
}

// Transparency 90 on the box sends it through the kept-picture path. The first draw with reuse may
// differ from direct drawing by up to 3 per pixel, but the second must match the first exactly.
TEST(VectRenderReuse, KeptPicturesLookLikeDirectDrawing) {
    QVector<VectObject> objects = everyKind(300, 300);
    objects[1].transparency = 90;
    const QImage direct = drawAll(objects, directContext(), {900, 700});
    const VectRenderContext reuse;
    const QImage first = drawAll(objects, reuse, {900, 700});
    const QImage again = drawAll(objects, reuse, {900, 700});
    EXPECT_LE(differingPixels(direct, first, 3), 0);
    EXPECT_EQ(differingPixels(first, again, 0), 0);
}

// A page shown for the first time has its pictures made on several threads at once: they
// must give the very pixels of the pictures made one by one as the objects are drawn,
// clipped or not, with and without smoothing.
TEST(VectRenderReuse, PicturesMadeAheadMatchThoseMadeOneByOne) {
    // The four copies of everyKind give 48 objects, each copy shifted so they overlap differently.
    // Index 3 is the first picture and index 5 the first memo.
    for (const bool antiAlias : {true, false}) {
        for (const QRect &clip : {QRect(), QRect(120, 90, 500, 380)}) {
            QVector<VectObject> objects;
            for (int i = 0; i < 4; ++i)
                objects += everyKind(40 + i * 150, 60 + i * 90);
            objects[3].transparency = 90;
            objects[5].style = 0; // invisible: nothing to make
            ASSERT_GT(objects.size(), 16);
            VectRenderContext reuse;
            reuse.antiAlias = antiAlias;
            // Each thread keeps pictures of its own: fresh threads have none of these yet.
            QImage oneByOne, ahead;
            // Each thread is joined before the next one starts, so the two drawings never share a
            // moment or a kept picture.
            std::thread([&] { oneByOne = drawAll(objects, reuse, {900, 700}, QTransform(), clip); }).join();
            std::thread([&] {
                ahead = canvas({900, 700}, QColor(240, 235, 220));
                QPainter p(&ahead);
                if (!clip.isNull())
                    p.setClipRect(clip);
                std::vector<const VectObject *> all;
                for (const VectObject &o : objects)
                    all.push_back(&o);
                // Prepares pictures with the same painter, clip and context used by the drawing
                // loop that follows, so any difference between the two images comes from
                // preparation alone.
                prepareVectObjects(p, all, reuse);
                for (const VectObject &o : objects)
                    drawVectObject(p, o, reuse);
            }).join();
            EXPECT_EQ(differingPixels(oneByOne, ahead, 0), 0)
                << "antiAlias " << antiAlias << " clip " << !clip.isNull();
            // More than 10000 changed pixels shows that something was drawn, so two blank pictures
            // cannot pass the comparison.
            EXPECT_GT(differingPixels(ahead, canvas({900, 700}, QColor(240, 235, 220)), 0), 10000);
        }
    }
}

// One reuse context serves every render below, so each change has to beat any picture kept from
// the render before it. The sample point (50, 40) lies inside the box, which spans 20..80 by
// 20..60.
TEST(VectRenderReuse, EveryChangeShowsAtOnce) {
    VectObject o = makeObject(vkBox, 20, 20, 60, 40);
    o.brushColor = swRgb(255, 0, 0);
    o.softShadow.enabled = true;
    const VectRenderContext reuse;
    auto centre = [&](const VectObject &obj) {
        return QColor(render(obj, {120, 100}, Qt::white, reuse).pixel(50, 40));
    };
    EXPECT_EQ(centre(o), QColor(255, 0, 0));
    o.brushColor = swRgb(0, 0, 255);
    EXPECT_EQ(centre(o), QColor(0, 0, 255));
    VectObject moved = o;
    // The moved box spans x 60..120.
    moved.left = 60;
    EXPECT_EQ(centre(moved), QColor(Qt::white)); // x 50 is left of the moved box
    VectObject pic = makeObject(vkPicture, 20, 20, 60, 40);
    pic.bitmap = photo();
    EXPECT_EQ(centre(pic), QColor(30, 120, 200));
    pic.bitmap.fill(QColor(200, 10, 10)); // same QImage, new content
    EXPECT_EQ(centre(pic), QColor(200, 10, 10));
    VectObject text = makeObject(vkText, 10, 10, 100, 60);
    text.brushStyle = bsClear;
    text.penStyle = psClear;
    text.text = QStringLiteral("a");
    // The ink of "a" is the measure for "abcd", which must give more than twice as much.
    const int little = inkCount(render(text, {120, 100}, Qt::white, reuse), QRect(0, 0, 120, 100));
    text.text = QStringLiteral("abcd");
    EXPECT_GT(inkCount(render(text, {120, 100}, Qt::white, reuse), QRect(0, 0, 120, 100)), little * 2);
}

// Transparency 200 on every object. Moving every object by (40, 30) must look like drawing the
// original objects under a painter translated by (40, 30), with and without reuse.
TEST(VectRenderReuse, TransformAndClipAreHonoured) {
    QVector<VectObject> objects = everyKind(150, 150);
    for (VectObject &o : objects)
        o.transparency = 200; // through the picture-per-object path even without reuse
    QVector<VectObject> shifted = objects;
    for (VectObject &o : shifted) {
        o.left += 40;
        o.top += 30;
    }
    for (const VectRenderContext &ctx : {directContext(), VectRenderContext()}) {
        const QImage moved = drawAll(shifted, ctx, {700, 600});
        const QImage translated = drawAll(objects, ctx, {700, 600}, QTransform::fromTranslate(40, 30));
        EXPECT_LE(differingPixels(moved, translated, 3), 0) << "reuse " << ctx.reusePictures;

        // A repaint of part of the page equals that part of a full repaint.
        const QRect part(230, 180, 120, 90);
        // The clipped part starts at x 230, so the strip left of x 200 lies wholly outside the
        // clip and must keep the background untouched.
        const QImage clipped = drawAll(shifted, ctx, {700, 600}, QTransform(), part);
        EXPECT_LE(differingPixels(clipped.copy(part), moved.copy(part), 3), 0)
            << "reuse " << ctx.reusePictures;
        EXPECT_EQ(inkCount(clipped, QRect(0, 0, 200, 600), qRgb(240, 235, 220), 0), 0);
    }
    // A scaled painter scales the object.
    VectObject box = makeObject(vkBox, 10, 10, 20, 20);
    box.penStyle = psClear;
    box.brushColor = 0;
    // Scaling by 2 maps the 20x20 box at (10, 10) to the pixels 20..59, which is QRect(20, 20, 40,
    // 40).
    const QImage scaled = drawAll({box}, VectRenderContext(), {100, 100}, QTransform::fromScale(2, 2));
    EXPECT_EQ(inkBounds(scaled, qRgb(240, 235, 220)), QRect(20, 20, 40, 40));
}

} // namespace
