/*
 * Checks the pen presets at three levels: their default field values, how they hand those values
 * to a BrushEngine, and what a stroke painted with them looks like. expectEngineHolds compares an
 * engine with a preset field by field. paintWith and overWhite turn a preset into pixels: a black
 * closed stroke on a transparent layer, then that layer laid over white. A last test pins the
 * shape of the default quick palette: its count, the notation of each entry and that no entry
 * repeats.
 */
#include "brushengine.h"
#include "drawquickpalette.h"
#include "kxdrawprophighlighter.h"
#include "kxdrawproppencil.h"

#include <QPainter>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// Covers all 21 preset fields but not the colour, so tests can set the colour on their own. EXPECT
// rather than ASSERT reports every mismatching field, not just the first.
void expectEngineHolds(const BrushEngine &e, const TkxDrawPropItem &p) {
    EXPECT_EQ(e.paintMode(), p.PaintMode);
    EXPECT_EQ(e.brushSize(), p.BrushSize);
    EXPECT_EQ(e.engineImage1(), p.EngineImage1);
    EXPECT_EQ(e.cloneSource(), p.CloneSource);
    EXPECT_EQ(e.cloneTarget(), p.CloneTarget);
    EXPECT_EQ(e.dabShortMoves(), p.DabShortMoves);
    EXPECT_EQ(e.grain(), p.Grain);
    EXPECT_EQ(e.effectStrength(), p.EffectStrength);
    EXPECT_EQ(e.alphaPass(), p.AlphaPass);
    EXPECT_EQ(e.viewCheck(), p.ViewCheck);
    EXPECT_EQ(e.softness(), p.Softness);
    EXPECT_EQ(e.engineImage2(), p.EngineImage2);
    EXPECT_EQ(e.singleDab(), p.SingleDab);
    EXPECT_EQ(e.brushKind(), p.BrushKind);
    EXPECT_EQ(e.dabSpacing(), p.DabSpacing);
    EXPECT_EQ(e.secondMask(), p.SecondMask);
    EXPECT_EQ(e.strokeStartRoutine(), p.StrokeStartRoutine);
    EXPECT_EQ(e.cursorOutline(), p.CursorOutline);
    EXPECT_EQ(e.cloneFollow(), p.CloneFollow);
    EXPECT_EQ(e.engineImage3(), p.EngineImage3);
    EXPECT_EQ(e.strokeTransparency(), p.StrokeTransparency);
}

// Different fill colours give images that compare unequal, so an image placed in the wrong one of
// the three engine slots fails expectEngineHolds.
QImage solidImage(QRgb c) {
    QImage img(4, 4, QImage::Format_ARGB32_Premultiplied);
    img.fill(c);
    return img;
}

// Paints a short stroke with the preset in black and returns the paint layer.
QImage paintWith(const TkxDrawPropItem &preset) {
    // The layer starts fully transparent, so any pixel with non-zero alpha afterwards was laid
    // down by the stroke.
    QImage layer(160, 100, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    BrushEngine e;
    // The colour is set before the preset is applied, which works because applying a preset leaves
    // the colour alone (checked in ApplyToEngineHandsOverEveryValue).
    e.setColor(swRgb(0, 0, 0));
    preset.ApplyToEngine(e);
    e.attach(&layer);
    // The path (30,50) → (80,30) → (130,70) → (30,50) turns at (80,30) and ends on its own start,
    // which gives the overlap points that the highlighter test samples.
    EXPECT_TRUE(e.start(QPointF(30, 50)));
    e.moveTo(QPointF(80, 30));
    e.moveTo(QPointF(130, 70));
    e.moveTo(QPointF(30, 50));
    e.stop();
    return layer;
}

// With black paint of alpha a composited source-over onto white, the red channel comes out as 255
// − a. For example, a = 128 gives 127.
QImage overWhite(const QImage &layer) {
    QImage page(layer.size(), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter p(&page);
    p.drawImage(0, 0, layer);
    return page;
}

} // namespace

TEST(PenPresets, Defaults) {
    const TkxDrawPropPencil pen;
    EXPECT_EQ(pen.PaintMode, 0);
    EXPECT_EQ(pen.BrushSize, 15);
    EXPECT_TRUE(pen.EngineImage1.isNull());
    EXPECT_EQ(pen.CloneSource, QPoint(0, 0));
    EXPECT_EQ(pen.CloneTarget, QPoint(0, 0));
    EXPECT_TRUE(pen.DabShortMoves);
    EXPECT_EQ(pen.Grain, 0);
    EXPECT_EQ(pen.EffectStrength, 0);
    EXPECT_TRUE(pen.AlphaPass);
    EXPECT_FALSE(pen.ViewCheck);
    EXPECT_EQ(pen.Softness, 55);
    EXPECT_TRUE(pen.EngineImage2.isNull());
    EXPECT_FALSE(pen.SingleDab);
    EXPECT_EQ(pen.BrushKind, 0);
    EXPECT_EQ(pen.DabSpacing, 1);
    EXPECT_FALSE(pen.SecondMask);
    EXPECT_FALSE(pen.StrokeStartRoutine);
    EXPECT_FALSE(pen.CursorOutline);
    EXPECT_FALSE(pen.CloneFollow);
    EXPECT_TRUE(pen.EngineImage3.isNull());
    EXPECT_EQ(pen.StrokeTransparency, 0);
    EXPECT_EQ(pen.LayoutName(), "DrawQuick.swlay");

    // The highlighter is the pen with a transparency floor: handing it to an engine that holds
    // the pen's values changes nothing else.
    const TkxDrawPropHighlighter highlighter;
    EXPECT_EQ(highlighter.StrokeTransparency, 127);
    EXPECT_EQ(highlighter.LayoutName(), "DrawQuick.swlay");
    // The expected engine state is the pen defaults plus the highlighter's floor of 127. Matching
    // it field by field shows that, from the engine's side, the two presets differ only in that
    // one field.
    TkxDrawPropPencil penWithFloor;
    penWithFloor.StrokeTransparency = 127;
    BrushEngine e;
    highlighter.ApplyToEngine(e);
    expectEngineHolds(e, penWithFloor);
}

TEST(PenPresets, ApplyToEngineHandsOverEveryValue) {
    TkxDrawPropPencil custom;
    // Every field is set away from its default, so a field that ApplyToEngine drops or swaps shows
    // up as a mismatch.
    custom.PaintMode = 3;
    custom.BrushSize = 42;
    custom.EngineImage1 = solidImage(0xFF112233);
    custom.CloneSource = QPoint(5, 6);
    custom.CloneTarget = QPoint(7, 8);
    custom.DabShortMoves = false;
    custom.Grain = 12;
    custom.EffectStrength = 200;
    custom.AlphaPass = false;
    custom.ViewCheck = true;
    custom.Softness = 80;
    custom.EngineImage2 = solidImage(0xFF445566);
    custom.SingleDab = true;
    custom.BrushKind = 9;
    custom.DabSpacing = 4;
    custom.SecondMask = true;
    custom.StrokeStartRoutine = true;
    custom.CursorOutline = true;
    custom.CloneFollow = true;
    custom.EngineImage3 = solidImage(0xFF778899);
    custom.StrokeTransparency = 33;

    BrushEngine e;
    e.setColor(swRgb(1, 2, 3));
    custom.ApplyToEngine(&e);
    expectEngineHolds(e, custom);
    EXPECT_EQ(e.color(), swRgb(1, 2, 3)) << "the colour is not part of a preset";

    const TkxDrawPropPencil pen;
    // Applying the defaults over the custom values must restore each field, so no field may be
    // carried over from the earlier preset.
    pen.ApplyToEngine(e);
    expectEngineHolds(e, pen);

    // The test passes only if this call with a null engine returns without crashing.
    pen.ApplyToEngine(static_cast<BrushEngine *>(nullptr));
}

TEST(PenPresets, HighlighterOverWhiteStaysHalfTransparent) {
    const QImage layer = paintWith(TkxDrawPropHighlighter());
    const QImage page = overWhite(layer);
    int painted = 0;
    for (int y = 0; y < layer.height(); ++y) {
        for (int x = 0; x < layer.width(); ++x) {
            const int alpha = qAlpha(layer.pixel(x, y));
            if (alpha == 0)
                continue;
            ++painted;
            // The limit of 128 must hold on every painted pixel, including places where dabs
            // overlap, so the coverage must not build up past the floor.
            ASSERT_LE(alpha, 128) << x << "," << y;
            // This is the same bound seen over white: 255 − 128 = 127.
            ASSERT_GE(qRed(page.pixel(x, y)), 127) << x << "," << y;
        }
    }
    // This guards against a stroke that paints almost nothing, which would pass both loops above
    // without testing anything.
    EXPECT_GT(painted, 1000);
    // A red value of 127 ± 1, taken together with alpha ≤ 128, leaves alpha at 127 or 128 at the
    // turn and at the start/end overlap.
    EXPECT_NEAR(qRed(page.pixel(80, 30)), 127, 1) << "even where the stroke crosses itself or turns";
    EXPECT_NEAR(qRed(page.pixel(30, 50)), 127, 1);
}

TEST(PenPresets, PenCentreIsOpaque) {
    const QImage layer = paintWith(TkxDrawPropPencil());
    // (80,30) is the turn. (55,40) is the middle of the first segment: ((30+80)/2, (50+30)/2).
    EXPECT_EQ(layer.pixel(80, 30), 0xFF000000u);
    EXPECT_EQ(layer.pixel(55, 40), 0xFF000000u);
    // (105,50) is the middle of the second segment. Seen over white, pure black means none of the
    // white shows through.
    EXPECT_EQ(overWhite(layer).pixel(105, 50), 0xFF000000u);
}

TEST(PenPresets, DefaultQuickPalette) {
    const QStringList colors = defaultQuickPaletteColors();
    ASSERT_EQ(colors.size(), 40);
    // Each entry must be "$00" followed by six upper-case hex digits.
    const QRegularExpression notation(QStringLiteral("^\\$00[0-9A-F]{6}$"));
    for (const QString &c : colors)
        EXPECT_TRUE(notation.match(c).hasMatch()) << c.toStdString();
    // Building a set from the list and getting 40 back means no colour appears twice.
    EXPECT_EQ(QSet<QString>(colors.begin(), colors.end()).size(), 40);
    EXPECT_EQ(colors.first(), "$00000000");
    EXPECT_EQ(colors.at(33), "$00FFFFFF");
}
