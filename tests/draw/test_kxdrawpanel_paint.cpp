/*
 * Checks how the draw panel turns freehand strokes into pictures. While a group of strokes is
 * pending, PaintTimerTag is 1. Either pause() or CommitStroke cuts that group into its own layer
 * between the page and the paint layer. Leaving draw mode or calling EndPainting then turns each
 * cut group, and any pending one, into one vkPicture object.
 */
#include "kxdrawpanel.h"

#include <gtest/gtest.h>

#include <QTimer>

namespace {

class PaintingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        panel.resize(400, 300);
        panel.UseForFullScreen = true; // as on the overlay: no screen grab of its own
        QImage page(400, 300, QImage::Format_RGB32);
        page.fill(Qt::white);
        panel.layer()->setPageImage(page);
        panel.SetPaintEngine(&engine);
        // The first test uses this brush size as the least margin the cut group keeps beyond the
        // stroke ends.
        engine.setBrushSize(4);
        panel.SetOperationMode(dpomDraw);
    }

    // Sends a press, ten evenly spaced moves and a release. For (50,50) to (100,60), the fifth
    // move lands on (50,50) + (50,10)·5/10 = (75,55), and the tenth equals the end point.
    void stroke(QPoint from, QPoint to) {
        panel.IEVectMouseDown(Qt::LeftButton, Qt::NoModifier, from.x(), from.y());
        const int steps = 10;
        for (int i = 1; i <= steps; ++i) {
            const QPoint p = from + (to - from) * i / steps;
            panel.IEVectMouseMove(Qt::NoModifier, p.x(), p.y());
        }
        panel.IEVectMouseUp(Qt::LeftButton, Qt::NoModifier, to.x(), to.y());
    }
    // What the 1000 ms timer does when it fires.
    void pause() { panel.PaintTimerToCreateObjectTimer(); }

    int pictureCount() {
        int n = 0;
        for (int i = 0; i < panel.layer()->objectCount(); ++i)
            n += panel.layer()->object(panel.layer()->handleAt(i)).kind == vkPicture;
        return n;
    }

    BrushEngine engine;
    TkxDrawPanel panel;
};

TEST_F(PaintingTest, QuickStrokesFormOneGroupAndAPauseStartsAnother) {
    ASSERT_TRUE(panel.IsPainting());
    stroke({50, 50}, {100, 60});
    stroke({60, 80}, {120, 90});
    stroke({70, 100}, {130, 110});
    EXPECT_EQ(panel.PaintTimerTag, 1);
    EXPECT_TRUE(panel.PaintTimerToCreateObject->isActive());
    pause();
    EXPECT_EQ(panel.layer()->layerCount(), 3); // page, one group, paint layer
    stroke({200, 200}, {250, 220});
    pause();
    EXPECT_EQ(panel.layer()->layerCount(), 4);

    panel.SetOperationMode(dpomDesign);
    EXPECT_FALSE(panel.IsPainting());
    EXPECT_EQ(pictureCount(), 2);
    // The first group covers all three strokes and no more than their bounds plus the margin.
    const VectObject &first = panel.layer()->object(panel.layer()->handleAt(0));
    // The strokes span x 50 to 130, so the group's left edge is at most 46 and its right edge at
    // least 134. Its width stays under 80 + 2·10 = 100.
    EXPECT_LE(first.left, 50 - 4);
    EXPECT_GE(first.left + first.width, 130 + 4);
    EXPECT_LT(first.width, 130 - 50 + 2 * (4 + 6));
}

TEST_F(PaintingTest, GroupIsCutThreePixelsAroundTheReportedRectangle) {
    // Setting the tag by hand gives the commit a pending group without a stroke, so only the
    // rectangle passed next decides the cut.
    panel.PaintTimerTag = 1;
    panel.ExtendStrokeBounds(QRect(100, 100, 100, 50)); // left 100, top 100, right 200, bottom 150
    panel.CommitStroke();
    ASSERT_EQ(panel.layer()->layerCount(), 3);
    // The cut adds three pixels on each side: 100 − 3 = 97 for the position, and a size of 100 + 6
    // = 106 by 50 + 6 = 56.
    EXPECT_EQ(panel.layer()->layer(1).pos, QPoint(97, 97));
    EXPECT_EQ(panel.layer()->layer(1).image.size(), QSize(106, 56));
    EXPECT_EQ(panel.PaintTimerTag, 0);
    panel.EndPainting();
    ASSERT_EQ(panel.layer()->objectCount(), 1);
    const VectObject &o = panel.layer()->object(panel.layer()->handleAt(0));
    EXPECT_EQ(o.kind, vkPicture);
    EXPECT_EQ(o.left, 97);
    EXPECT_EQ(o.top, 97);
    EXPECT_TRUE(o.aspectRatio);
}

TEST_F(PaintingTest, ACommitBetweenStrokesMakesTwoGroups) {
    stroke({50, 50}, {100, 60});
    panel.CommitStroke(); // a colour click commits
    stroke({60, 80}, {120, 90});
    panel.EndPainting();
    EXPECT_EQ(pictureCount(), 2);
}

// Undo drops only the second cut group. The third stroke stays pending and EndPainting commits it,
// giving two pictures.
TEST_F(PaintingTest, UndoWhilePaintingRemovesTheLastGroupAndKeepsPending) {
    stroke({50, 50}, {100, 60});
    pause();
    stroke({50, 150}, {100, 160});
    pause();
    stroke({200, 50}, {250, 60}); // pending
    ASSERT_EQ(panel.layer()->layerCount(), 4);
    panel.IEVectKeyDown(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(panel.layer()->layerCount(), 3);
    EXPECT_EQ(panel.PaintTimerTag, 1);
    panel.EndPainting();
    EXPECT_EQ(pictureCount(), 2);
}

TEST_F(PaintingTest, TemporaryInkKeepsOnlyTheLatestGroupAndNeverBecomesAnObject) {
    // Temporary ink is tracked as TemporaryStrokeLayer, and no object is made from it.
    panel.TemporaryPaint = true;
    stroke({50, 50}, {100, 60});
    pause();
    EXPECT_EQ(panel.TemporaryStrokeLayer(), 1);
    stroke({50, 150}, {100, 160}); // the first press of a new group drops the previous one
    pause();
    EXPECT_EQ(panel.layer()->layerCount(), 3);
    panel.SetOperationMode(dpomDesign);
    EXPECT_EQ(pictureCount(), 0);
}

TEST_F(PaintingTest, LeavingDrawModeRestoresThePageWithoutDuplicatingObjects) {
    panel.SetOperationMode(dpomVect);
    VectorLayer *l = panel.layer();
    const int box = l->addObject();
    l->updateObject(box, [](VectObject &o) {
        o.kind = vkBox;
        o.left = 10;
        o.top = 10;
        o.width = 50;
        o.height = 50;
        o.brushColor = 0x0000FF;
        o.brushStyle = bsSolid;
    });
    panel.SetOperationMode(dpomDraw);
    EXPECT_EQ(l->objectCount(), 0);
    // While painting, the box exists only as pixels of the page image, read here at a point inside
    // it.
    EXPECT_EQ(QColor(l->pageImage().pixel(30, 30)), QColor(Qt::red)); // flattened so ink covers it
    stroke({200, 200}, {250, 220});
    panel.SetOperationMode(dpomDesign); // commits the pending group
    EXPECT_EQ(QColor(l->pageImage().pixel(30, 30)), QColor(Qt::white));
    ASSERT_EQ(l->objectCount(), 2);
    EXPECT_EQ(l->object(l->handleAt(0)).kind, vkBox); // ink lies above the shapes
    EXPECT_EQ(l->object(l->handleAt(1)).kind, vkPicture);
}

TEST_F(PaintingTest, MoveRightAfterAStrokeCommitsIt) {
    stroke({50, 50}, {100, 60});
    panel.CommitStroke();
    panel.SetOperationMode(dpomDesign);
    panel.layer()->unselectAll();
    EXPECT_EQ(pictureCount(), 1);
    EXPECT_EQ(panel.layer()->selectedCount(), 0);
}

} // namespace
