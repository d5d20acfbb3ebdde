// The quick ways of drawing give what the plain ones give: the shadow blur against a
// plain box blur, kept scaled pictures against scaling while drawing, objects drawn
// without working out their full bounds, and hatches filled in bands of rows.
#include "test_vectrender_support.h"
#include "vectshadow.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Three passes of a box blur over rows, then three over columns, the surroundings
// empty, each pass's mean rounded as sum * (2^24 / window) + 2^23 >> 24.
QImage plainBlur(const QImage &silhouette, double radius, double darkness) {
    const int spread = vectShadowSpread(radius), r = spread / 3;
    const int w = silhouette.width() + 2 * spread, h = silhouette.height() + 2 * spread;
    std::vector<int> a(size_t(w) * size_t(h), 0);
    auto at = [&](int x, int y) -> int & { return a[size_t(y) * size_t(w) + size_t(x)]; };
    for (int y = 0; y < silhouette.height(); ++y)
        for (int x = 0; x < silhouette.width(); ++x)
            at(x + spread, y + spread) = qAlpha(silhouette.pixel(x, y));
    const quint32 scale = (1u << 24) / quint32(2 * r + 1);
    auto pass = [&](bool rows) {
        std::vector<int> out(a.size());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                quint32 sum = 0;
                for (int k = -r; k <= r; ++k) {
                    const int u = rows ? x + k : x, v = rows ? y : y + k;
                    if (u >= 0 && u < w && v >= 0 && v < h)
                        sum += quint32(at(u, v));
                }
                out[size_t(y) * size_t(w) + size_t(x)] = int((sum * scale + (1u << 23)) >> 24);
            }
        a = out;
    };
    if (r > 0)
        for (bool rows : {true, true, true, false, false, false})
            pass(rows);
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgba(0, 0, 0, int(std::lround(at(x, y) * darkness))));
    return img;
}

TEST(VectRenderFastPaths, ShadowBlurEqualsPlainBoxBlur) {
    QRandomGenerator rng(99);
    struct Case {
        QSize size;
        int content; // 0 opaque, 1 random alpha, 2 sparse dots
        double radius, darkness;
    } cases[] = {
        {{1, 1}, 0, 3, 1.0},    {{40, 40}, 0, 8, 0.5},   {{3, 50}, 1, 3, 0.5}, {{50, 3}, 1, 6, 1.0},
        {{17, 33}, 1, 1, 0.7},  {{33, 17}, 2, 20, 0.5},  {{21, 9}, 1, 0, 0.5}, {{9, 21}, 2, 150, 1.0},
        {{70, 45}, 2, 12, 0.3}, {{16, 16}, 1, 0.4, 0.9},
    };
    for (const Case &c : cases) {
        QImage s(c.size, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x) {
                const int alpha = c.content == 0   ? 255
                                  : c.content == 1 ? int(rng.bounded(256))
                                                   : (rng.bounded(12) == 0 ? 255 : 0);
                s.setPixel(x, y, qRgba(0, 0, 0, alpha));
            }
        EXPECT_EQ(vectBlurredShadow(s, c.radius, c.darkness), plainBlur(s, c.radius, c.darkness))
            << c.size.width() << "x" << c.size.height() << " radius " << c.radius;
    }
}

QImage photo() {
    QImage img(64, 48, QImage::Format_ARGB32);
    QRandomGenerator rng(5);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y,
                         qRgba(x * 4, y * 5, int(rng.bounded(256)), (x / 8 + y / 8) % 3 ? 255 : 90 + x));
    return img;
}

// What drawing a picture object does without any kept picture.
QImage scaledWhileDrawing(const QImage &bitmap, const QRect &box, const QPointF &shift, bool antiAlias) {
    QImage img = canvas({160, 140}, QColor(230, 240, 250));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, antiAlias);
    p.setRenderHint(QPainter::SmoothPixmapTransform, antiAlias);
    p.translate(shift);
    p.drawImage(QRectF(box), bitmap);
    return img;
}

TEST(VectRenderFastPaths, KeptScaledPicturesEqualScalingWhileDrawing) {
    VectObject o = makeObject(vkPicture, 7, 5, 0, 0);
    o.bitmap = photo();
    for (bool antiAlias : {true, false}) {
        for (const QSize &size : {QSize(100, 60), QSize(37, 91), QSize(64, 48), QSize(100, 60)}) {
            for (const QPointF &shift : {QPointF(0, 0), QPointF(3, 2), QPointF(0.5, 0.25)}) {
                o.width = size.width();
                o.height = size.height();
                QImage img = canvas({160, 140}, QColor(230, 240, 250));
                QPainter p(&img);
                p.translate(shift);
                drawVectObject(p, o, directContext(antiAlias));
                p.end();
                EXPECT_EQ(img, scaledWhileDrawing(o.bitmap, QRect(7, 5, o.width, o.height), shift, antiAlias))
                    << size.width() << "x" << size.height() << " shifted " << shift.x() << "," << shift.y()
                    << " anti-aliased " << antiAlias;
            }
        }
    }
    // A picture changed in place shows its new pixels at a size it was drawn at before.
    o.width = 100;
    o.height = 60;
    o.bitmap.fill(qRgb(200, 30, 30));
    const QImage img = render(o, {160, 140}, QColor(230, 240, 250));
    EXPECT_EQ(img, scaledWhileDrawing(o.bitmap, QRect(7, 5, 100, 60), QPointF(), true));
    EXPECT_EQ(QColor(img.pixel(50, 30)), QColor(200, 30, 30));
}

TEST(VectRenderFastPaths, ObjectsShowWhatReachesIntoTheVisiblePart) {
    // Parts that lie outside the object's own box or line: a wide outline, a label
    // centred on the start of a line, a long ruler readout.
    VectObject box = makeObject(vkBox, 20, 20, 60, 40);
    box.penWidth = 30;
    VectObject label = makeObject(vkLineLabel, 180, 40, 100, 0);
    label.text = QStringLiteral("a long label at the start");
    label.fontHeight = 18;
    VectObject ruler = makeObject(vkRuler, 200, 150, 60, 0);
    ruler.penWidth = 2;
    for (const QPointF &shift : {QPointF(0, 0), QPointF(-20.5, 10)}) {
        struct Case {
            const VectObject *o;
            QRect visible; // a part of the page that misses the object's box or line
        } cases[] = {{&box, {0, 0, 18, 100}}, {&label, {0, 0, 175, 100}}, {&ruler, {180, 100, 120, 45}}};
        for (const Case &c : cases) {
            QImage whole = canvas({320, 220}), part = canvas({320, 220});
            QPainter wp(&whole), pp(&part);
            wp.translate(shift);
            pp.setClipRect(c.visible);
            pp.translate(shift);
            drawVectObject(wp, *c.o, directContext());
            drawVectObject(pp, *c.o, directContext());
            wp.end();
            pp.end();
            EXPECT_GT(inkCount(whole, c.visible), 20)
                << "kind " << int(c.o->kind); // the case means something
            EXPECT_EQ(part.copy(c.visible), whole.copy(c.visible))
                << "kind " << int(c.o->kind) << " shifted " << shift.x();
        }
    }
}

TEST(VectRenderFastPaths, TallHatchesRunUnbrokenAndStayInsideTheClip) {
    for (VectKind kind : {vkBox, vkEllipse}) {
        VectObject o = makeObject(kind, 0, 0, 60, 300);
        o.penStyle = psClear;
        o.brushStyle = bsHorizontal;
        o.brushColor = swRgb(0, 0, 200);
        const QImage img = render(o, {60, 300});
        // The lines keep one spacing from top to bottom, across every band.
        for (int y = 10; y < 290; ++y) {
            const bool line = inkCount(img, QRect(0, y, 60, 1)) > 0;
            EXPECT_EQ(line, inkCount(img, QRect(0, y + 10, 60, 1)) > 0)
                << "kind " << int(kind) << " row " << y;
            if (kind == vkBox) {
                EXPECT_EQ(line, inkCount(img, QRect(0, y, 60, 1)) == 60) << "row " << y;
            }
        }
        EXPECT_GT(inkCount(img, QRect(0, 0, 60, 300)), 60 * 300 / 10);

        // A clip set by the caller still holds.
        QImage clipped = canvas({60, 300});
        QPainter p(&clipped);
        p.setClipRect(QRect(0, 30, 60, 100));
        drawVectObject(p, o, directContext());
        p.end();
        EXPECT_EQ(inkCount(clipped, QRect(0, 0, 60, 30)) + inkCount(clipped, QRect(0, 130, 60, 170)), 0)
            << "kind " << int(kind);
        EXPECT_EQ(clipped.copy(0, 30, 60, 100), img.copy(0, 30, 60, 100)) << "kind " << int(kind);
    }
}

} // namespace
