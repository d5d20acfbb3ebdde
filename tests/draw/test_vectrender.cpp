// Drawing of vector objects: reference pictures per kind and pixel checks that do not
// depend on them.
#include "imagecompare.h"
#include "test_vectrender_support.h"
#include "vectreadout.h"

#include <QDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Arrow-head brush colour, compared exactly in ArrowHeadsOutAndIn.
const QColor Red(255, 0, 0);

// ---- reference pictures ---------------------------------------------------------------

struct Fixture {
    // Names both the test instance and the reference picture file.
    const char *name;
    QSize size;
    // Builds the objects anew for each run.
    std::function<QVector<VectObject>()> objects;
    int maxBad; // anti-aliased edges and glyph rendering may differ slightly
};

// Four distinct colours, one per pixel. When the picture is stretched over a box, each quadrant
// shows a single known colour, which PictureFillsItsBoxWithOptionalBorder checks.
QImage twoByTwo() {
    QImage img(2, 2, QImage::Format_RGB32);
    img.setPixel(0, 0, qRgb(220, 40, 40));
    img.setPixel(1, 0, qRgb(40, 160, 40));
    img.setPixel(0, 1, qRgb(40, 60, 220));
    img.setPixel(1, 1, qRgb(240, 200, 40));
    return img;
}

// Each entry's objects are drawn on a canvas of its size and compared with render/<name>.png.
const Fixture fixtures[] = {
    {"line_styles",
     {160, 110},
     [] {
         QVector<VectObject> v;
         // One line per pen style from psSolid to psDashDotDot, spaced 20 pixels apart, each one
         // pixel wider than the last.
         for (int s = psSolid; s <= psDashDotDot; ++s) {
             VectObject o = makeObject(vkLine, 10, 10 + s * 20, 140, 0);
             o.penStyle = quint8(s);
             o.penWidth = 1 + s;
             v.append(o);
         }
         return v;
     },
     20},
    {"line_arrows",
     {200, 120},
     [] {
         // a runs left to right with a head at both ends. b runs from (160, 100) back to (40, 70)
         // with a negative width and height, dashed, with a head at its end.
         VectObject a = makeObject(vkLine, 40, 30, 120, 0);
         a.penWidth = 3;
         a.brushColor = swRgb(250, 200, 0);
         a.beginShape = esArrowIn;
         a.endShape = esArrowOut;
         VectObject b = makeObject(vkLine, 160, 100, -120, -30);
         b.penColor = swRgb(200, 0, 0);
         b.brushColor = swRgb(200, 0, 0);
         b.endShape = esArrowOut;
         b.penStyle = psDash;
         b.penWidth = 2;
         return QVector<VectObject>{a, b};
     },
     30},
    {"box_fills",
     {420, 60},
     [] {
         QVector<VectObject> v;
         // One 44-pixel box per brush style from bsSolid to bsDiagCross, spaced 52 pixels apart.
         for (int s = bsSolid; s <= bsDiagCross; ++s) {
             VectObject o = makeObject(vkBox, 5 + s * 52, 8, 44, 44);
             o.brushStyle = quint8(s);
             o.brushColor = swRgb(30, 100, 220);
             o.penWidth = 2;
             v.append(o);
         }
         return v;
     },
     20},
    {"ellipse",
     {140, 100},
     [] {
         VectObject o = makeObject(vkEllipse, 10, 10, 120, 80);
         o.penWidth = 4;
         o.penColor = swRgb(120, 0, 120);
         o.brushColor = swRgb(250, 220, 120);
         return QVector<VectObject>{o};
     },
     20},
    {"picture",
     {140, 110},
     [] {
         VectObject o = makeObject(vkPicture, 10, 10, 120, 90);
         o.bitmap = twoByTwo();
         o.bitmapBorder = true;
         o.penWidth = 3;
         return QVector<VectObject>{o};
     },
     40},
    {"text",
     {220, 90},
     [] {
         VectObject o = makeObject(vkText, 10, 10, 200, 44);
         o.text = QStringLiteral("Slate 42");
         o.fontHeight = 26;
         o.fontStyles = fsBold | fsUnderline;
         o.penColor = swRgb(0, 60, 160);
         o.penWidth = 2;
         o.brushColor = swRgb(230, 240, 255);
         // r has no box fill or outline. Its fontAngle of 100 is 10 degrees on the scale
         // TextStylesAndAngle uses, where 900 is a quarter turn.
         VectObject r = makeObject(vkText, 40, 56, 140, 30);
         r.text = QStringLiteral("turned");
         r.fontHeight = 18;
         r.fontAngle = 100;
         r.fontStyles = fsItalic | fsStrikeout;
         r.brushStyle = bsClear;
         r.penStyle = psClear;
         return QVector<VectObject>{o, r};
     },
     120},
    {"memo",
     {180, 130},
     [] {
         VectObject o = makeObject(vkMemo, 10, 10, 160, 110);
         o.text = QStringLiteral("Words wrap inside the memo box on their own.");
         o.fontHeight = 18;
         o.brushColor = swRgb(255, 250, 200);
         return QVector<VectObject>{o};
     },
     120},
    {"ruler",
     {260, 80},
     [] {
         VectObject o = makeObject(vkRuler, 20, 40, 220, 0);
         o.penColor = swRgb(0, 0, 255);
         o.penWidth = 2;
         return QVector<VectObject>{o};
     },
     80},
    {"polyline_polygon",
     {260, 120},
     [] {
         VectObject a = makeObject(vkPolyline, 10, 10, 100, 100);
         // a's four points make an open zigzag; b's five points are closed and filled.
         setBoxPoints(a, {{0, 100}, {30, 0}, {60, 80}, {100, 20}});
         a.penWidth = 3;
         a.penColor = swRgb(0, 120, 200);
         VectObject b = makeObject(vkPolyline, 140, 10, 100, 100);
         setBoxPoints(b, {{50, 0}, {100, 40}, {80, 100}, {20, 100}, {0, 40}});
         b.polylineClosed = true;
         b.brushColor = swRgb(160, 230, 160);
         b.penWidth = 2;
         return QVector<VectObject>{a, b};
     },
     30},
    {"angle",
     {180, 130},
     [] {
         // The middle point is the vertex, as the readout cases in ReadoutsOfRulersAndAngles show.
         VectObject o = makeObject(vkAngle, 20, 10, 150, 110);
         setBoxPoints(o, {{150, 0}, {0, 110}, {150, 110}});
         o.penWidth = 2;
         o.penColor = swRgb(160, 40, 160);
         o.fontHeight = 18;
         return QVector<VectObject>{o};
     },
     80},
    {"line_label",
     {240, 100},
     [] {
         VectObject o = makeObject(vkLineLabel, 50, 30, 160, 50);
         o.text = QStringLiteral("Leaf");
         o.fontHeight = 18;
         o.penWidth = 2;
         o.endShape = esArrowOut;
         o.brushColor = 0;
         return QVector<VectObject>{o};
     },
     80},
    {"shadow_transparency",
     {200, 120},
     [] {
         // a throws a soft shadow offset by (8, 8). b overlaps it at transparency 127, about half
         // strength by TransparencyAppliesToTheWholeObject.
         VectObject a = makeObject(vkBox, 15, 15, 100, 70);
         a.brushColor = swRgb(90, 170, 250);
         a.penWidth = 2;
         a.softShadow.enabled = true;
         a.softShadow.radius = 6;
         a.softShadow.offsetX = 8;
         a.softShadow.offsetY = 8;
         VectObject b = makeObject(vkEllipse, 70, 40, 110, 70);
         b.brushColor = swRgb(250, 60, 60);
         b.penWidth = 3;
         b.transparency = 127;
         return QVector<VectObject>{a, b};
     },
     30},
};

QString fixturePath(const char *name) {
    // SW_TEST_DATA_DIR is joined to the literal at compile time and the name fills %1, so ellipse
    // gives <data dir>/render/ellipse.png.
    return QStringLiteral(SW_TEST_DATA_DIR "/render/%1.png").arg(QLatin1String(name));
}

class RenderFixture : public ::testing::TestWithParam<Fixture> {};

// With SW_WRITE_RENDER_FIXTURES=1 the pictures are written (to be looked at before
// they are committed) instead of compared.
TEST_P(RenderFixture, MatchesReferencePicture) {
    const Fixture &f = GetParam();
    QImage img = canvas(f.size, QColor(250, 250, 247));
    QPainter p(&img);
    // Objects are drawn in order, each later one over the earlier ones, on an off-white canvas.
    for (const VectObject &o : f.objects())
        drawVectObject(p, o, directContext());
    // The painter is ended before the image is saved or compared, so all drawing has reached it.
    p.end();
    // In writing mode the picture is saved and the test skipped, so nothing is compared against a
    // file that was just written.
    if (qEnvironmentVariableIntValue("SW_WRITE_RENDER_FIXTURES") == 1) {
        QDir().mkpath(QStringLiteral(SW_TEST_DATA_DIR "/render"));
        ASSERT_TRUE(img.save(fixturePath(f.name)));
        GTEST_SKIP() << "written " << qPrintable(fixturePath(f.name));
    }
    const QImage expected(fixturePath(f.name));
    // A missing reference fails the test instead of letting it pass.
    ASSERT_FALSE(expected.isNull()) << "missing " << qPrintable(fixturePath(f.name));
    QString why;
    // The image name render_<name>, the 24 and the fixture's maxBad are passed on to
    // compareImages, which fills why on a mismatch.
    EXPECT_TRUE(compareImages(img, expected, QStringLiteral("render_%1").arg(QLatin1String(f.name)), 24,
                              f.maxBad, &why))
        << qPrintable(why);
}

// Instance names come from the fixture names, so those names must stay valid gtest parameter
// names: letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, RenderFixture, ::testing::ValuesIn(fixtures),
                         [](const ::testing::TestParamInfo<Fixture> &i) {
                             return std::string(i.param.name);
                         });

// ---- pen, fill and transparency ---------------------------------------------------------

// Lengths of the inked and blank runs along row y between x0 and x1.
std::vector<int> runs(const QImage &img, int y, int x0, int x1) {
    // Runs alternate between ink and blank, starting with whichever state pixel x0 has. A pixel
    // counts as ink when its colour distance from white exceeds 100. For W W I I I W the result is
    // {2, 3, 1}. The last run is always pushed, so the result is never empty.
    std::vector<int> r;
    bool inked = colorDistance(img.pixel(x0, y), 0xFFFFFFFF) > 100;
    int len = 0;
    for (int x = x0; x <= x1; ++x) {
        const bool now = colorDistance(img.pixel(x, y), 0xFFFFFFFF) > 100;
        if (now != inked) {
            r.push_back(len);
            len = 0;
            inked = now;
        }
        ++len;
    }
    r.push_back(len);
    return r;
}

TEST(VectRender, PenStylesDrawTheirDashPatterns) {
    struct Case {
        quint8 style;
        int minGaps, maxGaps; // blank runs along 200 pixels at width 2
    } cases[] = {
        {psSolid, 0, 0}, {psDash, 15, 30}, {psDot, 25, 40}, {psDashDot, 15, 30}, {psDashDotDot, 15, 30},
    };
    // The line covers x 10-210 on row 10, and sampling x 12-208 keeps the ends out. A line that
    // starts and ends in ink with n gaps gives 2n + 1 runs, so size / 2 is n. A solid line gives
    // one run and 0 gaps.
    for (const Case &c : cases) {
        VectObject o = makeObject(vkLine, 10, 10, 200, 0);
        o.penWidth = 2;
        o.penStyle = c.style;
        const QImage img = render(o, {230, 20}, Qt::white, directContext(false));
        const std::vector<int> r = runs(img, 10, 12, 208);
        const int gaps = int(r.size()) / 2;
        EXPECT_GE(gaps, c.minGaps) << "style " << int(c.style);
        EXPECT_LE(gaps, c.maxGaps) << "style " << int(c.style);
    }
    // Dots are shorter than dashes.
    auto longestInk = [](quint8 style) {
        VectObject o = makeObject(vkLine, 10, 10, 200, 0);
        o.penWidth = 2;
        o.penStyle = style;
        const QImage img = render(o, {230, 20}, Qt::white, directContext(false));
        const std::vector<int> r = runs(img, 10, 12, 208);
        int m = 0;
        // Starts at run 0 when the first run is ink, otherwise at run 1, and steps by 2 so only
        // ink runs are compared.
        for (size_t i = colorDistance(img.pixel(12, 10), 0xFFFFFFFF) > 100 ? 0 : 1; i < r.size(); i += 2)
            m = std::max(m, r[i]);
        return m;
    };
    EXPECT_LT(longestInk(psDot), longestInk(psDash));

    // psClear must leave every pixel blank, using render's default background and context.
    VectObject clear = makeObject(vkLine, 10, 10, 200, 0);
    clear.penStyle = psClear;
    EXPECT_EQ(inkCount(render(clear, {230, 20}), QRect(0, 0, 230, 20)), 0);
}

// With anti-aliasing off, a 7-pixel pen across row 20 inks exactly seven rows at x 60, and its
// pixel on the line is exactly the pen colour.
TEST(VectRender, PenColourAndWidth) {
    VectObject o = makeObject(vkLine, 10, 20, 100, 0);
    o.penColor = swRgb(10, 200, 30);
    o.penWidth = 7;
    const QImage img = render(o, {130, 40}, Qt::white, directContext(false));
    EXPECT_EQ(QColor(img.pixel(60, 20)), QColor(10, 200, 30));
    int rows = 0;
    for (int y = 0; y < 40; ++y)
        rows += colorDistance(img.pixel(60, y), 0xFFFFFFFF) > 100;
    EXPECT_EQ(rows, 7);
}

// Each hatch must stay unchanged under its own one-pixel shift and under no other. The 40 x 40
// inner square keeps the shifted reads inside the 80 x 80 image and away from the box edges. Its
// ink must fall between 160 and 1200 of its 1600 pixels.
TEST(VectRender, FillPatternsRunTheirWay) {
    // Which shifts leave the hatch unchanged inside the box.
    struct Case {
        quint8 style;
        bool alongX, alongY, downRight, upRight;
    } cases[] = {
        {bsHorizontal, true, false, false, false}, {bsVertical, false, true, false, false},
        {bsFDiagonal, false, false, true, false},  {bsBDiagonal, false, false, false, true},
        {bsCross, false, false, false, false},     {bsDiagCross, false, false, false, false},
    };
    for (const Case &c : cases) {
        VectObject o = makeObject(vkBox, 0, 0, 80, 80);
        o.penStyle = psClear;
        o.brushStyle = c.style;
        o.brushColor = swRgb(0, 0, 200);
        const QImage img = render(o, {80, 80});
        const QRect inner(20, 20, 40, 40);
        auto invariant = [&](int dx, int dy) {
            for (int y = inner.top(); y <= inner.bottom(); ++y)
                for (int x = inner.left(); x <= inner.right(); ++x)
                    if (colorDistance(img.pixel(x, y), img.pixel(x + dx, y + dy)) > 40)
                        return false;
            return true;
        };
        const int ink = inkCount(img, inner);
        EXPECT_GT(ink, inner.width() * inner.height() / 10) << "style " << int(c.style);
        EXPECT_LT(ink, inner.width() * inner.height() * 3 / 4) << "style " << int(c.style);
        EXPECT_EQ(invariant(1, 0), c.alongX) << "style " << int(c.style);
        EXPECT_EQ(invariant(0, 1), c.alongY) << "style " << int(c.style);
        EXPECT_EQ(invariant(1, 1), c.downRight) << "style " << int(c.style);
        EXPECT_EQ(invariant(1, -1), c.upRight) << "style " << int(c.style);
        // The crosses match no single shift, so the straight cross is checked for one fully inked
        // row and one fully inked column instead. The inner square is square, so one index serves
        // for both.
        if (c.style == bsCross) { // a full row and a full column of ink
            bool row = false, col = false;
            for (int i = inner.top(); i <= inner.bottom(); ++i) {
                row = row || inkCount(img, QRect(inner.left(), i, inner.width(), 1)) == inner.width();
                col = col || inkCount(img, QRect(i, inner.top(), 1, inner.height())) == inner.height();
            }
            EXPECT_TRUE(row && col);
        }
    }

    // With no pen, the default brush fills all 1600 pixels, and bsClear leaves none.
    VectObject solid = makeObject(vkBox, 0, 0, 40, 40);
    solid.penStyle = psClear;
    solid.brushColor = swRgb(0, 0, 200);
    EXPECT_EQ(inkCount(render(solid, {40, 40}), QRect(0, 0, 40, 40)), 40 * 40);
    solid.brushStyle = bsClear;
    EXPECT_EQ(inkCount(render(solid, {40, 40}), QRect(0, 0, 40, 40)), 0);
}

// Red at transparency 127 over white gives about (255, 128, 128). The red channel stays at 255 and
// the other two drop to about half.
TEST(VectRender, TransparencyAppliesToTheWholeObject) {
    VectObject o = makeObject(vkBox, 10, 10, 60, 60);
    o.brushColor = swRgb(255, 0, 0);
    o.penStyle = psClear;
    o.transparency = 127;
    QImage img = render(o, {80, 80});
    EXPECT_LE(colorDistance(img.pixel(40, 40), qRgb(255, 128, 128)), 2);

    // The outline over the fill blends once with the page, not with its own fill.
    o.penStyle = psSolid;
    // A black 5-pixel outline at the left edge must read neutral grey 128, which is black blended
    // with the page once. Blending it over the half-red fill as well would tint it.
    o.penColor = 0;
    o.penWidth = 5;
    img = render(o, {80, 80});
    EXPECT_LE(colorDistance(img.pixel(10, 40), qRgb(128, 128, 128)), 2);

    // Transparency 0 draws nothing, and 255 draws fully opaque.
    o.transparency = 0;
    EXPECT_EQ(inkCount(render(o, {80, 80}), QRect(0, 0, 80, 80)), 0);
    o.transparency = 255;
    EXPECT_EQ(QColor(render(o, {80, 80}).pixel(10, 40)), QColor(Qt::black));
}

TEST(VectRender, BoxHighlightKeepsOnlyTheFillBits) {
    VectObject o = makeObject(vkBox, 10, 10, 40, 30);
    // The inside comes out as page AND brush, bit by bit: 5A & FF = 5A, 3C & F0 = 30, F3 & 0F =
    // 03. The box covers x 10-49, so the 1-pixel outline lies at x 10 and 49, x 11 is already
    // fill, and x 9 and 50 are page. This holds with and without anti-aliasing.
    o.boxHighlight = true;
    o.brushColor = swRgb(0xFF, 0xF0, 0x0F);
    o.penColor = swRgb(0, 0, 0);
    o.penWidth = 9; // a highlight's outline is 1 pixel whatever the pen says
    for (bool aa : {true, false}) {
        const QImage img = render(o, {60, 50}, QColor(0x5A, 0x3C, 0xF3), directContext(aa));
        EXPECT_EQ(QColor(img.pixel(30, 25)), QColor(0x5A, 0x30, 0x03));
        EXPECT_EQ(QColor(img.pixel(10, 25)), QColor(Qt::black)); // outline
        EXPECT_EQ(QColor(img.pixel(11, 25)), QColor(0x5A, 0x30, 0x03));
        EXPECT_EQ(QColor(img.pixel(9, 25)), QColor(0x5A, 0x3C, 0xF3)); // outside untouched
        EXPECT_EQ(QColor(img.pixel(49, 25)), QColor(Qt::black));
        EXPECT_EQ(QColor(img.pixel(50, 25)), QColor(0x5A, 0x3C, 0xF3));
    }
}

TEST(VectRender, AntiAliasSwitch) {
    // A sloped 3-pixel line. Pixels whose red channel lies strictly between 10 and 245 count as
    // blended edge pixels: none without anti-aliasing, more than 50 with it.
    VectObject o = makeObject(vkLine, 5, 5, 90, 37);
    o.penWidth = 3;
    auto blends = [&](bool aa) {
        const QImage img = render(o, {100, 50}, Qt::white, directContext(aa));
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const int v = qRed(img.pixel(x, y));
                n += v > 10 && v < 245;
            }
        return n;
    };
    EXPECT_EQ(blends(false), 0);
    EXPECT_GT(blends(true), 50);
}

TEST(VectRender, InvisibleObjectsDrawNothing) {
    // The style leaves out vsVisible, so neither the text nor the enabled shadow may show.
    for (VectKind k : {vkLine, vkBox, vkEllipse, vkText, vkRuler, vkLineLabel}) {
        VectObject o = makeObject(k, 10, 10, 60, 40);
        o.text = QStringLiteral("hidden");
        o.softShadow.enabled = true;
        o.style = vsSelectable | vsMovable | vsSizeable;
        EXPECT_EQ(inkCount(render(o, {100, 80}), QRect(0, 0, 100, 80)), 0) << int(k);
    }
}

// ---- geometry of each kind ----------------------------------------------------------------

TEST(VectRender, LinesDrawnLeftwardsAndUpwardsKeepTheirEnds) {
    // Drawn from (80, 60) to (20, 20). Both ends and the midpoint (50, 40) are inked, and the
    // ink's bounds span exactly those ends.
    VectObject o = makeObject(vkLine, 80, 60, -60, -40);
    o.penWidth = 1;
    const QImage img = render(o, {100, 80}, Qt::white, directContext(false));
    EXPECT_NE(QColor(img.pixel(80, 60)), QColor(Qt::white));
    EXPECT_NE(QColor(img.pixel(20, 20)), QColor(Qt::white));
    EXPECT_NE(QColor(img.pixel(50, 40)), QColor(Qt::white));
    EXPECT_EQ(inkBounds(img), QRect(QPoint(20, 20), QPoint(80, 60)));
}

TEST(VectRender, ArrowHeadsOutAndIn) {
    // A level line from x 40 to 160 with a 20 x 33 head at its end.
    auto draw = [](quint8 endShape) {
        VectObject o = makeObject(vkLine, 40, 50, 120, 0);
        o.penWidth = 1;
        o.penColor = 0;
        o.brushColor = swRgb(255, 0, 0);
        o.endShape = endShape;
        return render(o, {240, 100}, Qt::white, directContext(false));
    };
    const QImage none = draw(esNone), out = draw(esArrowOut), in = draw(esArrowIn);
    // "Arrow out": filled head on the line's last 33 pixels, 20 across at its base.
    EXPECT_EQ(QColor(out.pixel(140, 54)), Red);
    EXPECT_EQ(QColor(none.pixel(140, 54)), QColor(Qt::white));
    EXPECT_NEAR(inkBounds(out).right(), 160, 1); // the tip ends at the line's end
    // "Arrow in": the head lies beyond the end and points back onto it.
    EXPECT_EQ(QColor(in.pixel(180, 54)), Red);
    EXPECT_GE(inkBounds(in).right(), 160 + 33);
    EXPECT_EQ(QColor(in.pixel(140, 54)), QColor(Qt::white));
    // The head's size follows ShapeWidth x ShapeHeight.
    VectObject big = makeObject(vkLine, 40, 50, 120, 0);
    big.endShape = esArrowOut;
    big.shapeWidth = 40;
    big.shapeHeight = 60;
    // With shapeWidth 40, the head's ink comes within 2 of 42 pixels tall.
    const QRect b = inkBounds(render(big, {240, 100}, Qt::white, directContext(false)));
    EXPECT_NEAR(b.height(), 40 + 2, 2);
    // Kinds without end-cap settings draw none, whatever the defaults carried over.
    VectObject ruler = makeObject(vkRuler, 40, 50, 120, 0);
    ruler.endShape = esArrowIn;
    EXPECT_LT(inkBounds(render(ruler, {240, 100})).right(), 175);
}

TEST(VectRender, PictureFillsItsBoxWithOptionalBorder) {
    // The 2 x 2 picture stretched over 100 x 60 gives 50 x 30 quadrants, each sampled near its
    // middle. Without bitmapBorder the pen is not drawn, so the ink stays within the box and the
    // edge pixel is picture colour. With bitmapBorder the edges turn black.
    VectObject o = makeObject(vkPicture, 10, 10, 100, 60);
    o.bitmap = twoByTwo();
    o.penColor = swRgb(0, 0, 0);
    o.penWidth = 3;
    QImage img = render(o, {120, 80}, Qt::white, directContext(false));
    EXPECT_EQ(QColor(img.pixel(30, 25)), QColor(220, 40, 40));
    EXPECT_EQ(QColor(img.pixel(90, 25)), QColor(40, 160, 40));
    EXPECT_EQ(QColor(img.pixel(30, 55)), QColor(40, 60, 220));
    EXPECT_EQ(QColor(img.pixel(90, 55)), QColor(240, 200, 40));
    EXPECT_EQ(inkBounds(img), QRect(10, 10, 100, 60));
    EXPECT_EQ(QColor(img.pixel(10, 25)), QColor(220, 40, 40));

    o.bitmapBorder = true;
    img = render(o, {120, 80}, Qt::white, directContext(false));
    EXPECT_EQ(QColor(img.pixel(10, 40)), QColor(Qt::black));
    EXPECT_EQ(QColor(img.pixel(60, 10)), QColor(Qt::black));
}

TEST(VectRender, TextStylesAndAngle) {
    // Only the text is drawn, since the box's pen and brush are clear. The 240 x 260 image leaves
    // room for the rotated case.
    auto ink = [](quint8 styles, int angle = 0) {
        VectObject o = makeObject(vkText, 20, 100, 200, 40);
        o.text = QStringLiteral("Lesson");
        o.fontHeight = 28;
        o.fontStyles = styles;
        o.fontAngle = angle;
        o.penStyle = psClear;
        o.brushStyle = bsClear;
        return render(o, {240, 260});
    };
    const QImage plain = ink(0);
    const int plainInk = inkCount(plain, plain.rect());
    ASSERT_GT(plainInk, 200);
    // Bold must add more than a tenth more ink than plain text.
    EXPECT_GT(inkCount(ink(fsBold), plain.rect()), plainInk * 11 / 10);
    // Underline and strikeout each add a long straight run of ink.
    auto longestRow = [](const QImage &img) {
        int best = 0;
        for (int y = 0; y < img.height(); ++y)
            best = std::max(best, inkCount(img, QRect(0, y, img.width(), 1)));
        return best;
    };
    // A plain word's longest inked row stays under 80% of its width. Underline and strikeout must
    // each produce a row covering at least 90% of it.
    const int wordWidth = inkBounds(plain).width();
    EXPECT_LT(longestRow(plain), wordWidth * 8 / 10);
    EXPECT_GE(longestRow(ink(fsUnderline)), wordWidth * 9 / 10);
    EXPECT_GE(longestRow(ink(fsStrikeout)), wordWidth * 9 / 10);
    // Italic leans: the same ink, shifted differently from row to row.
    EXPECT_NE(inkBounds(ink(fsItalic)), inkBounds(plain));

    // A quarter turn (counter-clockwise) stands the text up about the box's centre
    // (120, 120): it reads upwards, its start below the centre.
    const QRect upright = inkBounds(ink(0, 900));
    EXPECT_GT(upright.height(), upright.width() * 2);
    EXPECT_NEAR(upright.center().x(), 120, 10);
    EXPECT_GT(upright.top(), 90);
    EXPECT_GT(upright.bottom(), 180);
}

TEST(VectRender, TextBoxFillAndOutlineUseBrushAndPen) {
    // The box fill at (100, 35) takes the brush colour and its top edge at (70, 10) takes the pen
    // colour. With both clear, those pixels are page white, yet the letter is still drawn.
    VectObject o = makeObject(vkText, 10, 10, 120, 50);
    o.text = QStringLiteral("x");
    o.brushColor = swRgb(200, 230, 255);
    o.penColor = swRgb(200, 0, 0);
    o.penWidth = 2;
    QImage img = render(o, {140, 70}, Qt::white, directContext(false));
    EXPECT_EQ(QColor(img.pixel(100, 35)), QColor(200, 230, 255));
    EXPECT_EQ(QColor(img.pixel(70, 10)), QColor(200, 0, 0));
    o.brushStyle = bsClear;
    o.penStyle = psClear;
    img = render(o, {140, 70}, Qt::white, directContext(false));
    EXPECT_EQ(QColor(img.pixel(100, 35)), QColor(Qt::white));
    EXPECT_EQ(QColor(img.pixel(70, 10)), QColor(Qt::white));
    EXPECT_GT(inkCount(img, img.rect()), 10); // the text keeps the pen colour
}

TEST(VectRender, MemoWrapsInsideItsBox) {
    // The memo's box spans x 10-160. Twelve words at height 16 must wrap to more than three lines'
    // height without leaving it.
    VectObject o = makeObject(vkMemo, 10, 10, 150, 200);
    o.text = QStringLiteral("one two three four five six seven eight nine ten eleven twelve");
    o.fontHeight = 16;
    o.penStyle = psClear;
    o.brushStyle = bsClear;
    const QRect ink = inkBounds(render(o, {300, 240}));
    EXPECT_GE(ink.left(), 10);
    EXPECT_LE(ink.right(), 160);
    EXPECT_GT(ink.height(), 16 * 3); // several lines
}

TEST(VectRender, PolygonIsFilledPolylineIsNot) {
    // The points trace a square's top, right and bottom sides but not its left side. Open, the
    // centre stays white and the patch around x 10, y 40 is blank. Closed, the centre fills green
    // and the left edge is drawn.
    VectObject o = makeObject(vkPolyline, 10, 10, 80, 80);
    setBoxPoints(o, {{0, 0}, {80, 0}, {80, 80}, {0, 80}});
    o.brushColor = swRgb(0, 200, 0);
    QImage img = render(o, {100, 100});
    EXPECT_EQ(QColor(img.pixel(50, 50)), QColor(Qt::white));
    EXPECT_EQ(inkCount(img, QRect(8, 40, 5, 5)), 0); // open: no closing edge back to the start
    o.polylineClosed = true;
    img = render(o, {100, 100});
    EXPECT_EQ(QColor(img.pixel(50, 50)), QColor(0, 200, 0));
    EXPECT_GT(inkCount(img, QRect(8, 40, 5, 5)), 0);
}

TEST(VectRender, LineLabelSitsAtTheChosenEnd) {
    // Counts near-cyan pixels, the label's background colour, in the 81 x 41 window around a
    // point.
    auto labelPixels = [](const QImage &img, const QPoint &at) {
        int n = 0;
        for (int y = at.y() - 20; y <= at.y() + 20; ++y)
            for (int x = at.x() - 40; x <= at.x() + 40; ++x)
                n += colorDistance(img.pixel(x, y), qRgb(0, 255, 255)) <= 8;
        return n;
    };
    // Position 0 puts the label at the start (50, 50) and position 1 at the end (190, 50); the
    // other end must show none of it.
    for (quint8 pos : {quint8(0), quint8(1)}) {
        VectObject o = makeObject(vkLineLabel, 50, 50, 140, 0);
        o.text = QStringLiteral("Label");
        o.fontHeight = 16;
        o.labelPosition = pos;
        o.labelBrushColor = swRgb(0, 255, 255);
        const QImage img = render(o, {240, 100});
        const QPoint start(50, 50), end(190, 50);
        EXPECT_GT(labelPixels(img, pos == 0 ? start : end), 200) << "position " << int(pos);
        EXPECT_EQ(labelPixels(img, pos == 0 ? end : start), 0) << "position " << int(pos);
    }
}

TEST(VectRender, SoftShadowIsDarkSoftAndOffset) {
    // A white box on a white page, so only the shadow shows. Offset by 10, the shadow lies under x
    // 40-100 and y 40-80, softened by radius 8. (60, 72), just below the box, must be darker than
    // (60, 85) further out.
    VectObject o = makeObject(vkBox, 30, 30, 60, 40);
    o.penStyle = psClear;
    o.brushColor = swRgb(255, 255, 255);
    o.softShadow.enabled = true;
    o.softShadow.radius = 8;
    o.softShadow.offsetX = 10;
    o.softShadow.offsetY = 10;
    const QImage img = render(o, {140, 120}, QColor(255, 255, 255));
    // Below and to the right of the box the page darkens, fading with the distance.
    const int near = qRed(img.pixel(60, 72)), far = qRed(img.pixel(60, 85));
    EXPECT_LT(near, 200);
    EXPECT_LT(near, far);
    EXPECT_LT(far, 255);
    EXPECT_EQ(QColor(img.pixel(25, 25)), QColor(Qt::white)); // nothing above and to the left
    EXPECT_EQ(QColor(img.pixel(60, 50)), QColor(Qt::white)); // the object covers its shadow
    // Partly transparent objects throw a lighter shadow.
    o.transparency = 100;
    EXPECT_GT(qRed(render(o, {140, 120}).pixel(60, 72)), near);
}

TEST(VectRender, ReadoutsOfRulersAndAngles) {
    // 378 pixels at 3.78 per mm is 100 mm, and a height of -189 gives 50 mm with the sign dropped.
    // 300 by 400 pixels is a 500-pixel length, 132.3 mm at 96 dpi. A ppmm of 0 falls back to 96
    // dpi, so 100 pixels is about 26.5 mm, read as 26.
    struct RulerCase {
        int width, height;
        double ppmm;
        const char *text;
    } rulers[] = {
        {378, 0, 3.78, "100 mm"}, {0, -189, 3.78, "50 mm"}, {300, 400, 96.0 / 25.4, "132 mm"},
        {0, 0, 3.78, "0 mm"},     {100, 0, 0.0, "26 mm"}, // no usable scale: 96 dpi
    };
    for (const RulerCase &c : rulers) {
        const VectObject o = makeObject(vkRuler, 10, 10, c.width, c.height);
        EXPECT_EQ(vectRulerReadout(o, c.ppmm), QString::fromUtf8(c.text));
    }
    // (100, 0), (0, 100), (100, 100) give rays up-right and right from the vertex, so 45 degrees.
    // Rays in the same direction give 0 and opposite rays give 180. With only two points, or a
    // zero-length first ray, the readout is empty.
    struct AngleCase {
        QVector<QPointF> points;
        const char *text;
    } angles[] = {
        {{{100, 0}, {0, 100}, {100, 100}}, "45°"},
        {{{0, 0}, {0, 100}, {100, 100}}, "90°"},
        {{{100, 100}, {0, 100}, {0, 0}}, "90°"},
        {{{-100, 0}, {0, 100}, {100, 100}}, "135°"},
        {{{-100, 100}, {0, 100}, {100, 100}}, "180°"},
        {{{50, 100}, {0, 100}, {100, 100}}, "0°"},
        {{{0, 0}, {0, 100}}, ""},
        {{{0, 0}, {0, 0}, {100, 100}}, ""},
    };
    for (const AngleCase &c : angles) {
        VectObject o = makeObject(vkAngle, 10, 10, 100, 100);
        setBoxPoints(o, c.points);
        EXPECT_EQ(vectAngleReadout(o), QString::fromUtf8(c.text));
    }
}

TEST(VectRender, RulerShowsTicksAndReadout) {
    // The ruler runs from (20, 60) to (220, 60), and row 66, six pixels below, crosses the ticks.
    // At 96 dpi, 5 mm is about 18.9 pixels, so 200 pixels need at least 10 ticks, counted as half
    // the runs. The readout rectangle covers y 30-57, above the line.
    VectObject o = makeObject(vkRuler, 20, 60, 200, 0);
    o.penColor = swRgb(0, 0, 255);
    o.penWidth = 2;
    const QImage img = render(o, {240, 120});
    // Ticks hang below the line, at least one per 5 mm.
    const std::vector<int> r = runs(img, 66, 20, 220);
    EXPECT_GE(int(r.size()) / 2, int(200 / (5 * 96.0 / 25.4)));
    // The readout sits above the line.
    EXPECT_GT(inkCount(img, QRect(90, 30, 60, 28)), 30);
}

} // namespace
