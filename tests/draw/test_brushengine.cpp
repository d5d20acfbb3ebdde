/*
 * Tests drive a BrushEngine over transparent premultiplied ARGB images and read pixels back as raw
 * 32-bit words. Each test attaches a layer, applies settings through configure, paints with start,
 * moveTo and stop, then checks alpha, colour, the dirty and painted rectangles or the started and
 * finished signals. Settings are taken when a stroke starts, so the helpers always configure
 * before starting.
 */
#include "brushengine.h"

#include <QImage>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

QImage transparentLayer(int w = 200, int h = 120) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// Reads the stored word without conversion, so channels are premultiplied and laid out 0xAARRGGBB,
// which the colour checks compare against directly.
quint32 raw(const QImage &img, int x, int y) {
    return reinterpret_cast<const quint32 *>(img.constScanLine(y))[x];
}

int alphaAt(const QImage &img, int x, int y) {
    return int(raw(img, x, y) >> 24);
}

// Bounding box of the pixels with any alpha.
QRect paintedPixels(const QImage &img) {
    // A null rectangle grows by union with each painted 1x1 pixel into their bounding box; it
    // stays empty when nothing has alpha.
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (alphaAt(img, x, y))
                r |= QRect(x, y, 1, 1);
    return r;
}

// Field order matters for aggregate initialisation: Brush{6, 55, 127, false, 1} is radius 6,
// softness 55, transparency 127, no alpha pass, spacing 1.
struct Brush {
    int radius = 6;
    int softness = 55;
    int transparency = 0;
    bool alphaPass = true;
    int spacing = 1;
};

void configure(BrushEngine &e, const Brush &s) {
    e.setBrushSize(s.radius);
    e.setSoftness(s.softness);
    e.setStrokeTransparency(quint8(s.transparency));
    e.setAlphaPass(s.alphaPass);
    e.setDabSpacing(s.spacing);
}

void stroke(BrushEngine &e, const std::vector<QPointF> &pts) {
    ASSERT_TRUE(e.start(pts.front()));
    for (size_t i = 1; i < pts.size(); ++i)
        e.moveTo(pts[i]);
    e.stop();
}

} // namespace

// One dab: alpha at distance d is (255 - S) * (1 - min(1, 1.02 * (d / r) ^ (10 - 9.55 * softness / 100))).
TEST(BrushEngine, DabFollowsSoftnessAndTransparencyFloor) {
    struct Case {
        int softness;
        int transparency;
        double distance;
    };
    const Case cases[] = {
        {0, 0, 0},    {0, 0, 20},   {0, 0, 36},    {0, 0, 39},    {55, 0, 0},   {55, 0, 10},
        {55, 0, 20},  {55, 0, 30},  {55, 0, 38},   {100, 0, 1},   {100, 0, 10}, {100, 0, 25},
        {100, 0, 39}, {55, 127, 0}, {55, 127, 20}, {100, 200, 5}, {0, 127, 30},
    };
    const double radius = 40;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "softness " << c.softness << " floor " << c.transparency
                                        << " distance " << c.distance);
        QImage img = transparentLayer(120, 120);
        BrushEngine e;
        e.attach(&img);
        configure(e, Brush{int(radius), c.softness, c.transparency, true, 1});
        ASSERT_TRUE(e.start(QPointF(60, 60)));
        e.stop();
        // Worked case: softness 55 gives exponent 4.7475; at distance 20 of radius 40, 1.02 *
        // 0.5^4.7475 is about 0.038, so alpha is about 245.
        const double ex = 10.0 - 9.55 * c.softness / 100.0;
        // With softness 100 the exponent is 0.45, and at distance 39 the term is about 1.008, so
        // the min caps it and alpha is 0.
        const double t = std::min(1.0, 1.02 * std::pow(c.distance / radius, ex));
        const double expected = (255 - c.transparency) * (1 - t);
        EXPECT_NEAR(alphaAt(img, 60 + int(c.distance), 60), expected, 2.0);
    }
}

TEST(BrushEngine, FullyTransparentStrokePaintsNothing) {
    QImage img = transparentLayer();
    BrushEngine e;
    e.attach(&img);
    // Transparency 255 leaves 255 - 255 = 0 as the highest alpha, so nothing may be painted.
    configure(e, Brush{10, 55, 255, true, 1});
    stroke(e, {{50, 50}, {120, 60}});
    EXPECT_TRUE(e.paintedRect().isEmpty());
    EXPECT_TRUE(paintedPixels(img).isEmpty());
}

// Colours arrive as 0x00BBGGRR: a red low byte must come out red, not blue.
TEST(BrushEngine, OpaquePenCentreHasExactColour) {
    QImage img = transparentLayer();
    BrushEngine e;
    e.attach(&img);
    configure(e, Brush{8, 55, 0, true, 1});
    e.setColor(swRgb(200, 30, 10));
    stroke(e, {{40, 40}, {90, 40}});
    // 0xFFC81E0A is alpha 255 with red 200, green 30, blue 10; opaque premultiplied channels equal
    // the colour.
    EXPECT_EQ(raw(img, 60, 40), 0xFFC81E0Au);
    EXPECT_EQ(img.pixelColor(60, 40), QColor(200, 30, 10));
}

TEST(BrushEngine, AlphaPassKeepsSelfCrossingStrokeEven) {
    QImage img = transparentLayer();
    BrushEngine e;
    e.attach(&img);
    configure(e, Brush{6, 55, 127, true, 1});
    // Across, back up diagonally, then straight down through the first line.
    stroke(e, {{20, 50}, {100, 50}, {60, 10}, {60, 90}});

    const int line = alphaAt(img, 40, 50);
    EXPECT_NEAR(line, 128, 1);
    EXPECT_EQ(alphaAt(img, 60, 50), line) << "crossing";
    EXPECT_EQ(alphaAt(img, 60, 75), line);
    EXPECT_EQ(alphaAt(img, 80, 30), line) << "diagonal";
    // With the alpha pass, crossings do not add up: transparency 127 caps every pixel at 255 - 127
    // = 128.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            ASSERT_LE(alphaAt(img, x, y), 128) << x << "," << y;
}

TEST(BrushEngine, WithoutAlphaPassDabsBuildUp) {
    QImage img = transparentLayer();
    BrushEngine e;
    e.attach(&img);
    configure(e, Brush{6, 55, 127, false, 1});
    stroke(e, {{20, 50}, {100, 50}});
    // Without the alpha pass, overlapping dabs at spacing 1 accumulate well past the 128 cap.
    EXPECT_GT(alphaAt(img, 60, 50), 200);
}

// The stroke's coverage is laid over the layer as it was when the stroke began, so a second
// stroke blends over the first.
TEST(BrushEngine, NewStrokeBlendsOverOldOne) {
    QImage img = transparentLayer();
    BrushEngine e;
    e.attach(&img);
    configure(e, Brush{6, 55, 127, true, 1});
    e.setColor(swRgb(255, 0, 0));
    stroke(e, {{20, 50}, {100, 50}});
    e.setColor(swRgb(0, 0, 255));
    stroke(e, {{60, 10}, {60, 90}});

    const quint32 crossing = raw(img, 60, 50);
    // Second stroke's alpha 128 over the first's 128: 128 + 128 * 127 / 255 = 191.
    EXPECT_NEAR(int(crossing >> 24), 128 + 128 * 127 / 255, 2);
    // Red below keeps 128 scaled by 1 - 128/255, about 64; away from the crossing only blue
    // remains.
    EXPECT_NEAR(int((crossing >> 16) & 0xFF), 64, 2) << "red below";
    EXPECT_NEAR(int(crossing & 0xFF), 128, 2) << "blue on top";
    EXPECT_EQ(raw(img, 60, 75), 0x80000080u) << "blue alone, premultiplied";
}

TEST(BrushEngine, RectanglesCoverEveryPaintedPixel) {
    struct Case {
        const char *name;
        Brush setup;
        std::vector<QPointF> points;
    };
    const Case cases[] = {
        {"zigzag", {6, 55, 0, true, 1}, {{30, 30}, {60, 80}, {90, 25}, {130, 90}, {131, 91}}},
        {"thin, sub-pixel", {2, 55, 0, true, 1}, {{10.3, 10.6}, {40.7, 33.1}, {80.2, 12.9}}},
        {"no alpha pass", {9, 30, 60, false, 1}, {{150, 20}, {110, 100}, {20, 60}}},
        {"off the edge", {12, 55, 0, true, 1}, {{180, 60}, {230, 60}, {230, -40}, {100, -30}, {100, 5}}},
        {"click", {15, 55, 0, true, 1}, {{70, 70}}},
        {"wide spacing", {5, 0, 0, true, 7}, {{10, 100}, {190, 100}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QImage img = transparentLayer();
        BrushEngine e;
        e.attach(&img);
        configure(e, c.setup);
        QRect dirtyUnion;
        QImage before = img.copy();
        ASSERT_TRUE(e.start(c.points.front()));
        for (size_t i = 0; i < c.points.size(); ++i) {
            if (i > 0)
                e.moveTo(c.points[i]);
            for (int y = 0; y < img.height(); ++y) {
                for (int x = 0; x < img.width(); ++x) {
                    // Each move is compared with the frame before it, so every changed pixel must
                    // lie in that move's dirtyRect.
                    if (raw(img, x, y) != raw(before, x, y)) {
                        ASSERT_TRUE(e.dirtyRect().contains(x, y))
                            << "move " << i << " changed " << x << "," << y;
                    }
                }
            }
            dirtyUnion |= e.dirtyRect();
            before = img.copy();
        }
        e.stop();
        const QRect painted = paintedPixels(img);
        ASSERT_FALSE(painted.isEmpty());
        // paintedRect must equal the exact bounding box, and the dirty rectangles together must
        // cover exactly that box.
        EXPECT_EQ(e.paintedRect(), painted);
        EXPECT_EQ(dirtyUnion, painted);
        EXPECT_NE(e.paintedRect(), img.rect());
    }
}

TEST(BrushEngine, BrushSizeIsCappedAt200) {
    BrushEngine e;
    // The setters clamp: size 1000 reads back as 200, pen size 0 as 1.
    e.setBrushSize(1000);
    EXPECT_EQ(e.brushSize(), 200);
    e.setPenSize(0);
    EXPECT_EQ(e.penSize(), 1);

    QImage img = transparentLayer(500, 500);
    e.attach(&img);
    // Radius 5000 clamps to 200, so a hard dab spans about 400 pixels.
    configure(e, Brush{5000, 0, 0, true, 1});
    ASSERT_TRUE(e.start(QPointF(250, 250)));
    e.stop();
    EXPECT_GE(e.paintedRect().width(), 395);
    EXPECT_LE(e.paintedRect().width(), 401);
}

TEST(BrushEngine, PressureScalesRadius) {
    QImage img = transparentLayer();
    BrushEngine e;
    e.attach(&img);
    configure(e, Brush{20, 0, 0, true, 1});
    ASSERT_TRUE(e.start(QPointF(60, 60), 0.5));
    e.stop();
    // Pressure 0.5 halves radius 20 to about 10, giving a width near 19.
    EXPECT_NEAR(e.paintedRect().width(), 19, 2);
}

// Hard dabs of radius 2 cover x - 1 .. x + 1, so a dab at x and none at x +- 2 tell dabs apart.
TEST(BrushEngine, DabPlacement) {
    struct Case {
        const char *name;
        int spacing;
        bool singleDab;
        bool dabShortMoves;
        std::vector<int> path;
        std::vector<int> dabs;
        std::vector<int> gaps;
    };
    // Each case lists move ends on row 20, columns needing a full dab, and midway columns that
    // must stay empty.
    const Case cases[] = {
        {"spacing", 10, false, true, {10, 40}, {10, 20, 30, 40}, {15, 25, 35}},
        {"spacing carries over moves", 10, false, false, {10, 14, 18, 22, 26}, {10, 20}, {14, 18, 22, 26}},
        {"spacing continues across moves", 10, false, true, {10, 25, 40}, {10, 20, 30, 40}, {15, 25, 35}},
        {"short moves dab", 10, false, true, {10, 14, 18, 22, 26}, {10, 14, 18, 22, 26}, {12, 16, 20, 24}},
        {"single dab per step", 10, true, true, {10, 40, 60}, {10, 40, 60}, {20, 30, 50}},
        {"single dab ignores spacing", 1, true, false, {10, 16}, {10, 16}, {13}},
        {"spacing 1 is continuous", 1, false, false, {10, 40}, {10, 13, 20, 27, 33, 40}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QImage img = transparentLayer(100, 40);
        BrushEngine e;
        e.attach(&img);
        configure(e, Brush{2, 0, 0, false, c.spacing});
        // Single dab puts one dab at each move's end regardless of spacing; otherwise spacing
        // carries across moves, so 4-pixel moves still dab at 20, between ends 18 and 22.
        e.setSingleDab(c.singleDab);
        e.setDabShortMoves(c.dabShortMoves);
        std::vector<QPointF> pts;
        for (int x : c.path)
            pts.emplace_back(x, 20);
        stroke(e, pts);
        for (int x : c.dabs)
            EXPECT_EQ(alphaAt(img, x, 20), 255) << "dab at " << x;
        for (int x : c.gaps)
            EXPECT_EQ(alphaAt(img, x, 20), 0) << "gap at " << x;
    }
}

TEST(BrushEngine, NotificationsPairUp) {
    QImage img = transparentLayer();
    BrushEngine e;
    QSignalSpy startedSpy(&e, &BrushEngine::started);
    QSignalSpy finishedSpy(&e, &BrushEngine::finished);

    EXPECT_FALSE(e.start(QPointF(10, 10))) << "no layer";
    e.stop();
    EXPECT_EQ(startedSpy.count(), 0);
    EXPECT_EQ(finishedSpy.count(), 0);

    e.attach(&img);
    ASSERT_TRUE(e.start(QPointF(10, 10)));
    EXPECT_TRUE(e.isRunning());
    // Restarting ends the running stroke first, so one finished signal lies between two started
    // ones.
    ASSERT_TRUE(e.start(QPointF(50, 50))) << "restart stops the running stroke";
    EXPECT_EQ(startedSpy.count(), 2);
    EXPECT_EQ(finishedSpy.count(), 1);
    e.stop();
    e.stop();
    EXPECT_EQ(finishedSpy.count(), 2);
    EXPECT_FALSE(e.isRunning());

    const QImage after = img.copy();
    e.moveTo(QPointF(90, 90));
    EXPECT_TRUE(e.dirtyRect().isEmpty());
    EXPECT_EQ(img, after) << "no painting once stopped";

    ASSERT_TRUE(e.start(QPointF(10, 10)));
    e.terminate();
    EXPECT_EQ(finishedSpy.count(), 3);
    EXPECT_EQ(e.target(), nullptr);
}

// Settings are taken when a stroke starts.
TEST(BrushEngine, SettingsApplyFromNextStroke) {
    QImage img = transparentLayer();
    BrushEngine e;
    e.attach(&img);
    configure(e, Brush{4, 55, 0, true, 1});
    e.setColor(swRgb(0, 255, 0));
    ASSERT_TRUE(e.start(QPointF(20, 20)));
    // Colour and size changed mid-stroke wait for the next start, so this stroke stays green with
    // radius 4.
    e.setColor(swRgb(255, 0, 0));
    e.setBrushSize(30);
    e.moveTo(QPointF(60, 20));
    e.stop();
    EXPECT_EQ(img.pixelColor(40, 20), QColor(0, 255, 0));
    EXPECT_EQ(alphaAt(img, 40, 30), 0);

    stroke(e, {{20, 80}, {60, 80}});
    EXPECT_EQ(img.pixelColor(40, 80), QColor(255, 0, 0));
    EXPECT_GT(alphaAt(img, 40, 95), 0);
}

TEST(BrushEngine, HostileInputStaysSafe) {
    QImage img = transparentLayer();
    BrushEngine e;
    QSignalSpy finishedSpy(&e, &BrushEngine::finished);
    e.attach(&img);
    configure(e, Brush{10, 55, 0, true, 1});

    // A non-finite start is refused; a non-finite move is dropped while the stroke keeps running.
    EXPECT_FALSE(e.start(QPointF(qQNaN(), 5)));
    ASSERT_TRUE(e.start(QPointF(100, 60)));
    e.moveTo(QPointF(qInf(), 3));
    EXPECT_TRUE(e.dirtyRect().isEmpty());
    EXPECT_TRUE(e.isRunning());
    // A wild position far away: only the part of the path on the layer is painted.
    e.moveTo(QPointF(1e12, 60));
    // The path toward 1e12 is clipped, so the dirty rectangle ends at the last column, 199.
    EXPECT_EQ(e.dirtyRect().right(), img.width() - 1);
    e.moveTo(QPointF(-1e12, -1e12));
    e.stop();
    EXPECT_TRUE(img.rect().contains(e.paintedRect()));
    EXPECT_GT(alphaAt(img, 199, 60), 0);

    // The layer replaced under a running stroke ends the stroke instead of painting into it.
    ASSERT_TRUE(e.start(QPointF(20, 20)));
    // Replacing the image behind the engine's pointer makes the next move end the stroke without
    // painting.
    img = transparentLayer(50, 50);
    e.moveTo(QPointF(30, 30));
    EXPECT_FALSE(e.isRunning());
    EXPECT_EQ(finishedSpy.count(), 2);
    EXPECT_TRUE(paintedPixels(img).isEmpty());

    // A layer of another format is converted, not misread.
    QImage rgb(60, 60, QImage::Format_RGB32);
    rgb.fill(Qt::white);
    e.attach(&rgb);
    e.setColor(swRgb(0, 0, 0));
    stroke(e, {{30, 30}});
    // An RGB32 layer is converted in place to premultiplied ARGB, keeping its white background.
    EXPECT_EQ(rgb.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(rgb.pixelColor(30, 30), QColor(0, 0, 0));
    EXPECT_EQ(rgb.pixelColor(5, 5), QColor(255, 255, 255));
}

TEST(BrushEngine, GrainRoughensTheDab) {
    QImage smooth = transparentLayer(), grainy = transparentLayer();
    for (QImage *img : {&smooth, &grainy}) {
        BrushEngine e;
        e.attach(img);
        configure(e, Brush{20, 0, 0, true, 1});
        // Same hard radius 20 click on both; only grain differs, and grain 80 must pull more than
        // 5 of 21 centre pixels below 240.
        e.setGrain(img == &grainy ? 80 : 0);
        stroke(e, {{60, 60}});
    }
    int rougher = 0;
    for (int x = 50; x <= 70; ++x) {
        EXPECT_EQ(alphaAt(smooth, x, 60), 255);
        rougher += alphaAt(grainy, x, 60) < 240;
    }
    EXPECT_GT(rougher, 5);
}
