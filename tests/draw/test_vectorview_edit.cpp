// Selecting and editing objects with the mouse and keyboard on the draw panel's view.
#include "test_vectorview_fixture.h"

#include <QPaintEvent>

namespace {

// Each test starts in design mode with an empty event log, so the log holds only the events raised
// by the test's own clicks, drags and keys.
class EditTest : public ViewTest {
  protected:
    // The base SetUp leaves the panel in dpomVect, so design mode has to be set after it. The log
    // is cleared last so that expectations see only events raised by the test body.
    void SetUp() override {
        ViewTest::SetUp();
        panel.SetOperationMode(dpomDesign);
        log.clear();
    }
    // Returns handles in the layer's selection order. The tests compare against ordered vectors,
    // so the order in which objects joined the selection matters.
    QVector<int> sel() { return layer()->selection(); }
    // Rebuilds the object's frame from its fields as they are. Lines and rulers may hold a
    // negative width or height, and QRect keeps these without normalising, so the grip cases can
    // check direction.
    QRect box(int h) { return QRect(obj(h).left, obj(h).top, obj(h).width, obj(h).height); }
};

// The boxes span x 10-60, 100-150 and 200-250 at y 10-60. So (30, 30) hits a, (120, 30) hits b,
// (220, 30) hits c, and (400, 300) hits nothing.
TEST_F(EditTest, ClickSelectsAndCtrlOrShiftClickTogglesKeepingTheOrder) {
    const int a = add(vkBox, 10, 10, 50, 50);
    const int b = add(vkBox, 100, 10, 50, 50);
    const int c = add(vkBox, 200, 10, 50, 50);
    click(QPoint(120, 30));
    EXPECT_EQ(sel(), QVector<int>({b}));
    EXPECT_EQ(log, (std::vector<std::string>{"select 1", "up"})) << "notified once, at the release";
    // Ctrl and Shift both append the clicked object, giving b, a, c. A second Ctrl click on a then
    // drops it and leaves b, c in their order.
    click(QPoint(30, 30), Qt::ControlModifier);
    click(QPoint(220, 30), Qt::ShiftModifier);
    EXPECT_EQ(sel(), QVector<int>({b, a, c}));
    click(QPoint(30, 30), Qt::ControlModifier);
    EXPECT_EQ(sel(), QVector<int>({b, c}));
    // A plain click on one of several selected keeps it alone.
    click(QPoint(220, 30));
    EXPECT_EQ(sel(), QVector<int>({c}));
    // A click on empty page clears the whole selection.
    click(QPoint(400, 300));
    EXPECT_TRUE(sel().isEmpty());
}

// The upper box leaves out vsSelectable. (175, 175) lies in both boxes and (230, 230) only in the
// upper one. The 50-300 band wholly contains both, yet only the lower box is ever picked.
TEST_F(EditTest, ObjectsThatAreNotSelectableCannotBePicked) {
    const int under = add(vkBox, 100, 100, 100, 100);
    add(vkBox, 150, 150, 100, 100, vsVisible | vsMovable | vsSizeable); // on top
    click(QPoint(175, 175));
    EXPECT_EQ(sel(), QVector<int>({under})) << "the pick passes through to the object beneath";
    click(QPoint(230, 230));
    EXPECT_TRUE(sel().isEmpty());
    drag(QPoint(50, 50), QPoint(300, 300));
    EXPECT_EQ(sel(), QVector<int>({under}));
}

// The band spans x 90-200 and y 90-210. The inside box (100-150) and the line from (110, 200) to
// (150, 200) fit in it. The across box reaches x 230 and stays out, and the outside box lies
// beyond the band.
TEST_F(EditTest, RubberBandSelectsWhatIsWhollyInside) {
    const int inside = add(vkBox, 100, 100, 50, 50);
    const int across = add(vkBox, 180, 100, 50, 50);
    const int line = add(vkLine, 110, 200, 40, 0);
    const int outside = add(vkBox, 400, 400, 20, 20);
    // Cleared again so that only the band's own events are compared below.
    log.clear();
    drag(QPoint(90, 90), QPoint(200, 210));
    EXPECT_EQ(sel(), QVector<int>({inside, line}));
    EXPECT_EQ(log, (std::vector<std::string>{"select 2", "up"}));
    // A Ctrl band adds what it encloses after the current selection instead of replacing it.
    drag(QPoint(390, 390), QPoint(430, 430), Qt::ControlModifier);
    EXPECT_EQ(sel(), QVector<int>({inside, line, outside}));
    Q_UNUSED(across);
}

// The fixed box lacks vsMovable. The drag offsets by (30, 20), taking a from (10, 10) to (40, 30)
// and b from (100, 10) to (130, 30). Both moves count as a single undo entry, and one Ctrl+Z
// undoes them together.
TEST_F(EditTest, DraggingMovesTheSelectedMovableObjectsAsOneUndoStep) {
    const int a = add(vkBox, 10, 10, 50, 50);
    const int b = add(vkEllipse, 100, 10, 50, 50);
    const int fixed = add(vkBox, 200, 10, 50, 50, vsSelectable | vsSizeable | vsVisible);
    click(QPoint(30, 30));
    click(QPoint(125, 35), Qt::ControlModifier);
    click(QPoint(225, 35), Qt::ShiftModifier);
    const int undoBefore = layer()->undoCount();
    drag(QPoint(30, 30), QPoint(60, 50));
    EXPECT_EQ(box(a), QRect(40, 30, 50, 50));
    EXPECT_EQ(box(b), QRect(130, 30, 50, 50));
    EXPECT_EQ(box(fixed), QRect(200, 10, 50, 50));
    EXPECT_EQ(sel(), QVector<int>({a, b, fixed})) << "a drag keeps the selection";
    EXPECT_EQ(layer()->undoCount(), undoBefore + 1);
    keyUp(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box(a), QRect(10, 10, 50, 50));
    EXPECT_EQ(box(b), QRect(100, 10, 50, 50));
}

// Each case drags one grip of a fresh object. Top-left dragged from (100, 100) to (250, 180)
// passes the fixed corner (200, 150), so the box comes out as (200, 150, 50, 30). The aspect
// corner dragged 100 right doubles both sides to 200 by 100. Line and ruler grips keep the other
// end fixed and a signed width: the ruler start moved to 260 leaves its end at 200, so the width
// is -60.
TEST_F(EditTest, GripsResizeHonouringAspectRatioAndKeepingLineCorners) {
    struct Case {
        const char *name;
        VectKind kind;
        QRect start;
        bool aspect;
        QPoint grip, to;
        QRect expected;
    };
    const Case cases[] = {
        {"bottom-right", vkBox, QRect(100, 100, 100, 50), false, QPoint(200, 150), QPoint(220, 160),
         QRect(100, 100, 120, 60)},
        {"right middle moves only the right side", vkEllipse, QRect(100, 100, 100, 50), false,
         QPoint(200, 125), QPoint(210, 224), QRect(100, 100, 110, 50)},
        {"top-left past the opposite corner comes out in order", vkBox, QRect(100, 100, 100, 50), false,
         QPoint(100, 100), QPoint(250, 180), QRect(200, 150, 50, 30)},
        {"aspect ratio kept by a corner", vkPicture, QRect(100, 100, 100, 50), true, QPoint(200, 150),
         QPoint(300, 150), QRect(100, 100, 200, 100)},
        {"line end", vkLine, QRect(100, 100, 100, 0), false, QPoint(200, 100), QPoint(150, 50),
         QRect(100, 100, 50, -50)},
        {"line start past its end keeps the direction", vkRuler, QRect(100, 100, 100, 0), false,
         QPoint(100, 100), QPoint(260, 100), QRect(260, 100, -60, 0)},
    };
    for (const Case &c : cases) {
        const int h = add(c.kind, c.start.x(), c.start.y(), c.start.width(), c.start.height());
        // aspectRatio is set after creation because add takes no such argument.
        layer()->updateObject(h, [&](VectObject &o) { o.aspectRatio = c.aspect; });
        // Only this case's object is selected, so the grip under the drag belongs to it.
        layer()->unselectAll();
        layer()->addSelected(h);
        drag(c.grip, c.to);
        EXPECT_EQ(box(h), c.expected) << c.name;
        // Removing the object keeps it out from under the next case's grips, which use the same
        // coordinates.
        layer()->removeObject(h);
    }
}

// The box lacks vsSizeable. A drag starting on its bottom-right grip at (200, 150) moves it by
// (30, 20) to (130, 120), with its size unchanged.
TEST_F(EditTest, ObjectThatIsNotSizeableMovesFromItsGrip) {
    const int h = add(vkBox, 100, 100, 100, 50, vsSelectable | vsMovable | vsVisible);
    click(QPoint(150, 125));
    drag(QPoint(200, 150), QPoint(230, 170));
    EXPECT_EQ(box(h), QRect(130, 120, 100, 50));
}

// The polyline is built directly from page points. In polyline edit mode, dragging the vertex at
// (200, 100) to (260, 80) moves only that vertex and records one undo entry.
TEST_F(EditTest, EditPolylineMovesOnePoint) {
    const int h = layer()->addObject();
    layer()->updateObject(h, [](VectObject &o) {
        o.kind = vkPolyline;
        o.setPagePoints({{100, 100}, {200, 100}, {150, 200}});
    });
    panel.EditPolyline();
    layer()->addSelected(h);
    const int undoBefore = layer()->undoCount();
    drag(QPoint(200, 100), QPoint(260, 80));
    const QVector<QPointF> pts = obj(h).pagePoints();
    ASSERT_EQ(pts.size(), 3);
    const QPointF expected[] = {{100, 100}, {260, 80}, {150, 200}};
    for (int i = 0; i < 3; ++i) {
        // Points are floating-point, so they are compared within a small tolerance rather than
        // exactly.
        EXPECT_NEAR(pts[i].x(), expected[i].x(), 1e-6);
        EXPECT_NEAR(pts[i].y(), expected[i].y(), 1e-6);
    }
    EXPECT_EQ(layer()->undoCount(), undoBefore + 1);
}

TEST_F(EditTest, RightReleaseSelectsBelowFivePixelsOnly) {
    // A shallow line; (120, 105) lies 4.9 pixels from it, (303, 105) 5.0 from its end.
    const int line = add(vkLine, 100, 100, 200, 1);
    // findObjectAt reports the distance through its pointer. The asserts pin the two test points
    // at just under 5 pixels and exactly 5, so the releases below test the boundary.
    double d = 0;
    ASSERT_EQ(layer()->findObjectAt(QPointF(120, 105), &d), line);
    ASSERT_NEAR(d, 4.9, 0.001);
    ASSERT_EQ(layer()->findObjectAt(QPointF(303, 105), &d), line);
    ASSERT_DOUBLE_EQ(d, 5.0);
    std::vector<QPoint> popups;
    // Records each popup position in the order the popups are raised.
    panel.OnPopupMenu = [&](TkxDrawPanel *, int x, int y) { popups.push_back(QPoint(x, y)); };

    // A right release at exactly 5.0 pixels selects nothing, while one at 4.9 selects the line.
    // The popup is raised for both releases.
    press(QPoint(303, 105), {}, Qt::RightButton);
    release(QPoint(303, 105), {}, Qt::RightButton);
    EXPECT_TRUE(sel().isEmpty());
    press(QPoint(120, 105), {}, Qt::RightButton);
    release(QPoint(120, 105), {}, Qt::RightButton);
    EXPECT_EQ(sel(), QVector<int>({line}));
    EXPECT_EQ(popups, (std::vector<QPoint>{QPoint(303, 105), QPoint(120, 105)}));
    // Right-button handling must leave the panel no longer busy.
    EXPECT_FALSE(panel.isBusy());
}

TEST_F(EditTest, ShortcutsActOnKeyReleaseWithTheirModifiersOnly) {
    // Shift+Delete and Ctrl+L do nothing here. Plain L and T align the other box to the first
    // selected one, at left 10 and top 10. Ctrl+Right then nudges by 10 and Down by 1, giving (20,
    // 11). Ctrl+A reselects both in the order they were added, and Delete removes both.
    const int ref = add(vkBox, 10, 10, 10, 10);
    const int other = add(vkBox, 50, 60, 10, 10);
    layer()->addSelected(ref);
    layer()->addSelected(other);
    QTest::keyPress(view(), Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(layer()->objectCount(), 2) << "a press does nothing";
    QTest::keyRelease(view(), Qt::Key_Delete, Qt::ShiftModifier);
    keyUp(Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(layer()->objectCount(), 2);
    EXPECT_EQ(obj(other).left, 50);
    keyUp(Qt::Key_L);
    EXPECT_EQ(obj(other).left, 10);
    keyUp(Qt::Key_T);
    EXPECT_EQ(obj(other).top, 10);
    keyUp(Qt::Key_Right, Qt::ControlModifier);
    keyUp(Qt::Key_Down);
    EXPECT_EQ(box(other), QRect(20, 11, 10, 10));
    layer()->unselectAll();
    keyUp(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(sel(), QVector<int>({ref, other}));
    keyUp(Qt::Key_Delete);
    EXPECT_EQ(layer()->objectCount(), 0);
}

// The modifiers count as they were at the key's press: Ctrl let go a moment before the
// letter (as fast typists and xdotool do) still makes Ctrl+A; one pressed after it does not.
TEST_F(EditTest, ShortcutsTakeTheModifiersOfTheKeyPress) {
    const int a = add(vkBox, 10, 10, 10, 10);
    const int b = add(vkBox, 50, 60, 10, 10);
    // Ctrl is held at the press and gone at the release, yet the stroke still acts as Ctrl+A and
    // selects both boxes.
    QTest::keyPress(view(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyRelease(view(), Qt::Key_A, Qt::NoModifier);
    EXPECT_EQ(sel(), QVector<int>({a, b}));
    // In the same way, Ctrl+Down moves the selected boxes by 10, taking a from 10 to 20.
    QTest::keyPress(view(), Qt::Key_Down, Qt::ControlModifier);
    QTest::keyRelease(view(), Qt::Key_Down, Qt::NoModifier);
    EXPECT_EQ(obj(a).top, 20) << "Ctrl+Down moves by 10";
    // The reverse case: plain L at the press and Ctrl at the release still aligns b's left to a's,
    // at 10.
    QTest::keyPress(view(), Qt::Key_L, Qt::NoModifier);
    QTest::keyRelease(view(), Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(obj(b).left, 10) << "plain L pressed: AlignLeft, whatever is held at the release";
}

// Drag a box, press Right ten times, Undo: the box goes back to where the drag left it.
TEST_F(EditTest, UndoAfterNudgesKeepsTheDragAndRedoReturns) {
    // A press on an unselected box drags it at once. Ten Right nudges of 1 take it from 40 to 50,
    // and one Ctrl+Z undoes all ten together. A second Ctrl+Z undoes the drag, Ctrl+Y redoes the
    // drag, and Ctrl+Shift+Z redoes the nudges.
    const int a = add(vkBox, 10, 10, 50, 50);
    drag(QPoint(30, 30), QPoint(60, 50));
    ASSERT_EQ(box(a), QRect(40, 30, 50, 50));
    for (int i = 0; i < 10; ++i)
        keyUp(Qt::Key_Right);
    EXPECT_EQ(box(a).left(), 50);
    keyUp(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box(a), QRect(40, 30, 50, 50));
    keyUp(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box(a), QRect(10, 10, 50, 50));
    keyUp(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(box(a), QRect(40, 30, 50, 50));
    keyUp(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(box(a).left(), 50);
}

TEST_F(EditTest, GripsDrawnInGreyAndSilverOrAsTheGivenPicture) {
    const int h = add(vkBox, 100, 100, 100, 60);
    layer()->updateObject(h, [](VectObject &o) { o.brushColor = 0xFFFFFF; });
    layer()->addSelected(h);
    // The box's top-left corner (100, 100) is the centre of a grip. The corner is silver, the grey
    // outline sits at x 93 (seven pixels left), and x 91 is page white.
    QImage shot = view()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(100, 100), QColor(0xC0, 0xC0, 0xC0)) << "inside the grip";
    EXPECT_EQ(shot.pixelColor(93, 100), QColor(0x80, 0x80, 0x80)) << "grip outline at half-size 7";
    EXPECT_EQ(shot.pixelColor(91, 100), QColor(Qt::white)) << "nothing beyond it";

    // A 5 x 5 green grip image replaces the drawn grips. The bottom-right corner (200, 160) turns
    // green, and x 93, where the outline was, shows page white.
    QImage grip(5, 5, QImage::Format_RGB32);
    grip.fill(QColor(0, 128, 0));
    view()->setGripImage(grip);
    shot = view()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(200, 160), QColor(0, 128, 0));
    EXPECT_EQ(shot.pixelColor(93, 100), QColor(Qt::white));
}

// Records the areas the view repaints.
class PaintSpy : public QObject {
  public:
    // Union of every paint region seen while the filter is installed.
    QRegion painted;
    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent *>(e)->region();
        // Returning false lets the view paint as usual; the spy only watches.
        return false;
    }
};

TEST_F(EditTest, MovingRepaintsOnlyWhereTheObjectAndItsGripsWere) {
    // The far ellipse must not be repainted. The move by (20, 10) takes the box from (100, 100,
    // 40, 30) to (120, 110, 40, 30), and the union of the two is (100, 100, 60, 40). A 12-pixel
    // margin on each side leaves room for the grips around both positions.
    const int h = add(vkBox, 100, 100, 40, 30);
    add(vkEllipse, 400, 300, 100, 100);
    click(QPoint(120, 115));
    // Flushes the repaints from the click's selection before the spy is installed, so they are not
    // counted.
    QApplication::processEvents();
    PaintSpy spy;
    view()->installEventFilter(&spy);
    press(QPoint(120, 115));
    moveTo(QPoint(130, 120));
    // Processing events between moves lets an intermediate repaint happen, so the spy sees the
    // first step and not just one final update.
    QApplication::processEvents();
    moveTo(QPoint(140, 125));
    release(QPoint(140, 125));
    QApplication::processEvents();
    view()->removeEventFilter(&spy);
    EXPECT_EQ(box(h), QRect(120, 110, 40, 30));
    ASSERT_FALSE(spy.painted.isEmpty());
    const QRect around = QRect(100, 100, 60, 40).adjusted(-12, -12, 12, 12);
    EXPECT_TRUE(around.contains(spy.painted.boundingRect()))
        << "painted " << spy.painted.boundingRect().x() << "," << spy.painted.boundingRect().y() << " "
        << spy.painted.boundingRect().width() << "x" << spy.painted.boundingRect().height();
}

} // namespace
