// Undo and redo on the draw panel: every command that changes objects is one step, painting
// included, and nothing the user did before is lost by undoing the latest step.
#include "kxdrawpanel.h"
#include "vectbuilders.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <functional>
#include <string>

namespace {

// Same page, brush and stroke helpers as the painting tests, but with an undo limit and starting
// in dpomVect, so shapes can be added and commands run on selections first.
class UndoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        panel.resize(400, 300);
        panel.UseForFullScreen = true; // as on the overlay: no screen grab of its own
        QImage page(400, 300, QImage::Format_RGB32);
        page.fill(Qt::white);
        panel.layer()->setPageImage(page);
        panel.SetPaintEngine(&engine);
        engine.setBrushSize(4);
        panel.SetUndoLimit(50); // as the overlay keeps it
        panel.SetOperationMode(dpomVect);
    }

    VectorLayer *layer() { return panel.layer(); }
    const VectObject &obj(int h) { return layer()->object(h); }

    int add(VectKind kind, int left, int top, int width, int height) {
        return testshapes::addShape(layer(), kind, left, top, width, height);
    }
    // Clears the selection before adding, so the given handles replace it rather than extend it.
    void select(std::initializer_list<int> handles) {
        layer()->unselectAll();
        for (int h : handles)
            layer()->addSelected(h);
    }
    void stroke(QPoint from, QPoint to) {
        panel.IEVectMouseDown(Qt::LeftButton, Qt::NoModifier, from.x(), from.y());
        for (int i = 1; i <= 10; ++i) {
            const QPoint p = from + (to - from) * i / 10;
            panel.IEVectMouseMove(Qt::NoModifier, p.x(), p.y());
        }
        panel.IEVectMouseUp(Qt::LeftButton, Qt::NoModifier, to.x(), to.y());
    }
    // Runs the timer callback at once, closing the pending group as a pause would.
    void pause() { panel.PaintTimerToCreateObjectTimer(); }
    QVector<int> kinds() {
        QVector<int> out;
        for (int h : layer()->handles())
            out << obj(h).kind;
        return out;
    }
    // Everything undo must give back, per object in drawing order.
    std::string state() {
        // Only the fields listed here take part in the comparison. Brush settings and bitmaps are
        // not compared, and handles and order are included.
        std::string s;
        for (int h : layer()->handles()) {
            const VectObject &o = obj(h);
            s += std::to_string(h) + ":" + std::to_string(o.kind) + "@" + std::to_string(o.left) + "," +
                 std::to_string(o.top) + " " + std::to_string(o.width) + "x" + std::to_string(o.height) +
                 " pw" + std::to_string(o.penWidth) + " pc" + std::to_string(o.penColor) + " sh" +
                 std::to_string(o.softShadow.radius) + " st" + std::to_string(o.style) + ";";
        }
        return s;
    }

    BrushEngine engine;
    TkxDrawPanel panel;
};

// Draw a line in Shapes, write two strokes in Presentation, go to Mouse and back, Undo.
TEST_F(UndoTest, InkThenUndoKeepsTheEarlierLine) {
    // The line is added before painting, so the two undos at the end remove first the session's
    // ink and then the line itself. That leaves no objects and nothing more to undo.
    const int line = add(vkLine, 20, 20, 200, 100);
    panel.SetOperationMode(dpomDraw);
    stroke({50, 150}, {150, 160});
    pause();
    stroke({50, 200}, {150, 210});
    pause();
    panel.SetOperationMode(dpomMouse);
    panel.SetOperationMode(dpomVect);
    ASSERT_EQ(kinds(), (QVector<int>{vkLine, vkPicture, vkPicture}));
    EXPECT_EQ(layer()->handleAt(0), line) << "painting keeps the handles the history knows";
    // An equal cacheKey after redo shows the object holds the same image data rather than a newly
    // made image.
    const qint64 inkKey = obj(layer()->handleAt(2)).bitmap.cacheKey();

    panel.Undo();
    EXPECT_EQ(kinds(), QVector<int>{vkLine}) << "undo takes the ink of the session, nothing more";
    EXPECT_EQ(obj(line).left, 20);
    panel.Redo();
    ASSERT_EQ(kinds(), (QVector<int>{vkLine, vkPicture, vkPicture}));
    EXPECT_EQ(obj(layer()->handleAt(2)).bitmap.cacheKey(), inkKey) << "the same picture comes back";
    panel.Undo();
    panel.Undo();
    EXPECT_EQ(layer()->objectCount(), 0);
    EXPECT_FALSE(panel.CanUndo());
}

TEST_F(UndoTest, RedoWhilePaintingPutsBackTheUndoneGroupUntilANewOne) {
    // Two groups give four layers: page, two groups and the paint layer. Ctrl+Z removes the second
    // group and Ctrl+Y restores it at the same position.
    panel.SetOperationMode(dpomDraw);
    stroke({50, 50}, {100, 60});
    pause();
    stroke({50, 150}, {100, 160});
    pause();
    ASSERT_EQ(layer()->layerCount(), 4);
    const QPoint second = layer()->layer(2).pos;
    panel.IEVectKeyDown(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(layer()->layerCount(), 3);
    panel.IEVectKeyDown(Qt::Key_Y, Qt::ControlModifier);
    ASSERT_EQ(layer()->layerCount(), 4);
    EXPECT_EQ(layer()->layer(2).pos, second);
    EXPECT_EQ(layer()->currentLayer(), 3) << "the paint layer stays the current one";
    // After this undo a fresh group is cut. That drops the redo entry, so ending painting yields
    // only the first group and the new one as pictures.
    panel.Undo();
    stroke({200, 50}, {250, 60});
    pause();
    EXPECT_FALSE(panel.CanRedo()) << "a new group makes the undone one final";
    panel.EndPainting();
    EXPECT_EQ(kinds(), (QVector<int>{vkPicture, vkPicture}));
}

// The store holds the objects aside while painting: no history there, and the pictures are
// the same pictures after any number of switches (not decoded again).
TEST_F(UndoTest, ModeSwitchesKeepNoCopiesOfTheObjects) {
    panel.SetOperationMode(dpomDraw);
    // Each stroke is followed by a pause, so four separate groups become four pictures when the
    // mode changes.
    for (int i = 0; i < 4; ++i) {
        stroke({20 + 80 * i, 50}, {80 + 80 * i, 120});
        pause();
    }
    panel.SetOperationMode(dpomVect);
    ASSERT_EQ(layer()->objectCount(), 4);
    QVector<qint64> keys;
    for (int h : layer()->handles())
        keys << obj(h).bitmap.cacheKey();
    const int steps = layer()->undoCount();
    for (int i = 0; i < 50; ++i) {
        panel.SetOperationMode(dpomDraw);
        panel.SetOperationMode(dpomVect);
    }
    // While in a non-draw mode, the layer behind ClipboardIEVect must end empty and without
    // history after fifty round trips. The main layer keeps its step count and its bitmaps' cache
    // keys.
    VectorLayer *store = panel.ClipboardIEVect->layer();
    EXPECT_EQ(store->undoCount(), 0);
    EXPECT_EQ(store->objectCount(), 0);
    EXPECT_EQ(layer()->undoCount(), steps) << "switching without ink is no step";
    QVector<qint64> after;
    for (int h : layer()->handles())
        after << obj(h).bitmap.cacheKey();
    EXPECT_EQ(after, keys);
}

// Drag a box, nudge it ten times, Undo: the nudges go, the drag stays.
TEST_F(UndoTest, NudgeRunIsOneStepAndUndoKeepsTheDrag) {
    // The box starts at left 10. The drag adds 30 (40), ten Right presses add 1 each (50) and
    // Ctrl+Down adds 10 to top (20). The first undo reverts all eleven key presses together; the
    // second reverts the drag.
    const int box = add(vkBox, 10, 10, 50, 50);
    const int other = add(vkBox, 100, 100, 20, 20);
    select({box});
    {
        VectorLayer::Step drag(layer()); // as the view does from press to release
        layer()->updateObject(box, [](VectObject &o) { o.left += 30; });
    }
    for (int i = 0; i < 10; ++i)
        panel.IEVectKeyDown(Qt::Key_Right, Qt::NoModifier);
    panel.IEVectKeyDown(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(obj(box).left, 50);
    EXPECT_EQ(obj(box).top, 20);
    panel.Undo();
    EXPECT_EQ(obj(box).left, 40) << "the drag is kept";
    EXPECT_EQ(obj(box).top, 10);
    panel.Undo();
    EXPECT_EQ(obj(box).left, 10);

    // Another object's nudges are a step of their own.
    panel.Redo();
    // With the box back at 50, the other box and then this box each move 1 left. One undo restores
    // only the box to 50, while the other keeps 99.
    panel.Redo();
    select({other});
    panel.MoveSelLeft(1);
    select({box});
    panel.MoveSelLeft(1);
    panel.Undo();
    EXPECT_EQ(obj(box).left, 50);
    EXPECT_EQ(obj(other).left, 99);
}

TEST_F(UndoTest, StyleChangeIsUndoneAloneAndRedoIsClearedByANewChange) {
    // Both boxes are selected, so each style setter changes the pair in one step.
    const int a = add(vkBox, 0, 0, 10, 10);
    const int b = add(vkBox, 20, 0, 10, 10);
    select({a, b});
    panel.SetSelPenWidth(5);
    panel.SetSelPenColor(0x0000FF);
    const int steps = layer()->undoCount();
    panel.SetSelPenColor(0x0000FF); // changes nothing: no step
    EXPECT_EQ(layer()->undoCount(), steps);

    // Ctrl+Z reverts the colour of both boxes in one step, and Ctrl+Shift+Z below reapplies it.
    panel.IEVectKeyDown(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(obj(a).penColor, 0u);
    EXPECT_EQ(obj(b).penColor, 0u);
    EXPECT_EQ(obj(a).penWidth, 5) << "only the latest change is undone";
    EXPECT_EQ(obj(VectorLayer::DefaultsHandle).penColor, 0x0000FFu) << "the next object keeps the style";
    panel.IEVectKeyDown(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(obj(a).penColor, 0x0000FFu);
    panel.Undo();
    ASSERT_TRUE(panel.CanRedo());
    // A new change after the undo drops the redo entry, so the Redo below does nothing: colour
    // stays 0 and width becomes 7.
    panel.SetSelPenWidth(7);
    EXPECT_FALSE(panel.CanRedo());
    panel.Redo();
    EXPECT_EQ(obj(a).penColor, 0u);
    EXPECT_EQ(obj(a).penWidth, 7);
}

// Each command: one step, and Undo gives back exactly the state before it.
TEST_F(UndoTest, EveryCommandIsOneStep) {
    // Each entry pairs a name for the failure message with a command run on the selection.
    const std::pair<const char *, std::function<void()>> commands[] = {
        {"AlignLeft", [&] { panel.AlignLeft(); }},
        {"AlignCenterHor", [&] { panel.AlignCenterHor(); }},
        {"ResizeHorToBiggest", [&] { panel.ResizeHorToBiggest(); }},
        {"ResizeVertToSmallest", [&] { panel.ResizeVertToSmallest(); }},
        {"SpaceHorizontally", [&] { panel.SpaceHorizontally(); }},
        {"SetSelPenWidth", [&] { panel.SetSelPenWidth(9); }},
        {"SetSelShadowRadius", [&] { panel.SetSelShadowRadius(12); }},
        {"MoveSelDown", [&] { panel.MoveSelDown(10); }},
        {"RemoveSelectedObjects", [&] { panel.RemoveSelectedObjects(); }},
        {"SendToBack",
         [&] {
             layer()->unselectAll();
             // Only the ellipse, third in order, is selected, so sending it to the back changes
             // the order that state() records.
             layer()->addSelected(layer()->handleAt(2));
             panel.SendToBack();
         }},
    };
    // Every command gets a fresh set of two boxes and an ellipse, all selected. Then exactly one
    // more undo step must appear, and one Undo must restore the snapshot.
    for (const auto &c : commands) {
        layer()->removeAllObjects();
        select({add(vkBox, 10, 10, 30, 20), add(vkBox, 50, 40, 60, 10), add(vkEllipse, 200, 5, 10, 70)});
        const std::string before = state();
        const int steps = layer()->undoCount();
        c.second();
        EXPECT_NE(state(), before) << c.first << " changed nothing";
        EXPECT_EQ(layer()->undoCount(), steps + 1) << c.first;
        panel.Undo();
        EXPECT_EQ(state(), before) << c.first;
    }
}

// Entering Presentation locks the objects; that is no edit, and an undo there keeps them locked.
TEST_F(UndoTest, ModeLockIsNoStepAndSurvivesUndo) {
    const int box = add(vkBox, 10, 10, 30, 20);
    // The box starts selectable and visible. Locking then removes vsSelectable without a step, and
    // unlocking puts it back.
    layer()->updateObject(box, [](VectObject &o) { o.style = vsSelectable | vsVisible; });
    QCoreApplication::processEvents(); // the next change is another user action
    layer()->updateObject(box, [](VectObject &o) { o.left = 50; });
    const int steps = layer()->undoCount();
    panel.SetObjectsLocked(true);
    EXPECT_EQ(layer()->undoCount(), steps);
    EXPECT_EQ(obj(box).style, vsVisible);
    panel.Undo(); // the move, recorded before the mode locked
    EXPECT_EQ(obj(box).left, 10);
    EXPECT_EQ(obj(box).style, vsVisible) << "still locked while the mode locks";
    panel.SetObjectsLocked(false);
    EXPECT_EQ(obj(box).style, vsSelectable | vsVisible);
}

TEST_F(UndoTest, NewPictureBackgroundWhilePaintingKeepsPendingInk) {
    // A solid box is flattened into the page on entering draw mode. Then a stroke is left pending
    // before the background is replaced.
    const int box = add(vkBox, 10, 10, 50, 50);
    layer()->updateObject(box, [](VectObject &o) {
        o.brushColor = 0x0000FF;
        o.brushStyle = bsSolid;
    });
    panel.SetOperationMode(dpomDraw);
    stroke({200, 200}, {250, 220});
    ASSERT_EQ(panel.PaintTimerTag, 1);
    QImage grey(400, 300, QImage::Format_RGB32);
    grey.fill(QColor(128, 128, 128));
    panel.SetBackgroundBitmap(grey);
    EXPECT_EQ(panel.PaintTimerTag, 1) << "the pending strokes are not committed";
    // Two layers, the page and the paint layer, show that no group was cut.
    EXPECT_EQ(layer()->layerCount(), 2);
    EXPECT_EQ(QColor(layer()->pageImage().pixel(300, 50)), QColor(128, 128, 128));
    EXPECT_EQ(QColor(layer()->pageImage().pixel(30, 30)), QColor(Qt::red)) << "objects stay flattened";
    panel.SetOperationMode(dpomVect);
    // On leaving, the box returns as an object and the pending stroke becomes a picture after it.
    // The page under the box is the new grey.
    EXPECT_EQ(kinds(), (QVector<int>{vkBox, vkPicture}));
    EXPECT_EQ(QColor(layer()->pageImage().pixel(30, 30)), QColor(128, 128, 128));
}

// A press that starts no stroke leaves the bounds at their reset values; the commit after it
// cuts nothing (no page-sized layer from an overflowing width).
TEST_F(UndoTest, CommitAfterAPressThatStartedNoStrokeCutsNothing) {
    panel.SetOperationMode(dpomDraw);
    // Without an engine the press paints nothing, yet the release still marks a pending group.
    panel.SetPaintEngine(nullptr);
    panel.IEVectMouseDown(Qt::LeftButton, Qt::NoModifier, 100, 100);
    panel.IEVectMouseUp(Qt::LeftButton, Qt::NoModifier, 100, 100);
    ASSERT_EQ(panel.PaintTimerTag, 1);
    panel.CommitStroke();
    EXPECT_EQ(panel.PaintTimerTag, 0);
    // The commit resets the tag but adds no layer, so only the page and paint layer remain.
    EXPECT_EQ(layer()->layerCount(), 2);
    panel.SetOperationMode(dpomVect);
    EXPECT_EQ(layer()->objectCount(), 0);
}

} // namespace
